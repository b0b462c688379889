// The common look of the program's windows: cream background, Verdana 8, the grey
// title labels and flat buttons that highlight under the mouse.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStyle>

class QWidget;

namespace UComon {

inline constexpr int Background_Red = 248, Background_Green = 247, Background_Blue = 237;

// Background colour and font of a window.
void Apply_Window_Style(QWidget* w);

// The large grey software-code label (top-left of every window's title panel).
QLabel* Make_SW_Code_Label(QWidget* parent);
// The bold grey description label below it.
QLabel* Make_SW_Desc_Label(QWidget* parent);

// A plain label in the common grey, bold when asked. Its text is shown as plain
// text: a name such as "<b>x</b>" appears as typed.
QLabel* Make_Label(QWidget* parent, bool bold = false);

// A flat button with an optional standard glyph.
class TLbButton : public QPushButton {
    Q_OBJECT
public:
    explicit TLbButton(QWidget* parent, QStyle::StandardPixmap glyph = QStyle::SP_CustomBase, int w = 110,
                       int h = 28);

protected:
    // A caption longer than the fixed button is drawn in a smaller font, never cut off.
    void paintEvent(QPaintEvent* e) override;
    // Enter presses the focused button, as the space bar does.
    void keyPressEvent(QKeyEvent* e) override;
};

// A keyboard stop for what otherwise only reacts to the mouse (a picture and its
// name, a link): Tab reaches it, it shows the focus with the blue border of the
// buttons, and Space or Enter sends Chosen(), as a click on its contents does.
// The pictures and texts inside it are its children and keep their look; the
// mouse is left to them. Other keys (the arrows) go on to the parent.
class TChoice_Frame : public QWidget {
    Q_OBJECT
public:
    explicit TChoice_Frame(QWidget* parent);
    // Where the focus border is drawn, in the frame's own coordinates; empty: all of it.
    void Set_Focus_Rect(const QRect& r);

signals:
    void Chosen();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QRect focus_rect_;
};

} // namespace UComon
