/*
 * Gives windows, labels and buttons the program's shared look: a window background and small font,
 * grey plain-text labels, flat buttons whose caption font shrinks to fit, and a frame that draws a
 * focus outline around a clickable choice area. TLbButton and TChoice_Frame handle Enter
 * themselves (the frame also Space), acting only on the first press of a held key and consuming
 * the event.
 */
#include "common/UStyle.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace UComon {

namespace {
const QColor Grey(0x80, 0x80, 0x80);
}

// The Window colour is painted only because autoFillBackground is set; the 8 pt font set here
// passes to child widgets that do not set their own.
void Apply_Window_Style(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(Background_Red, Background_Green, Background_Blue));
    w->setPalette(p);
    w->setAutoFillBackground(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    w->setFont(f);
}

QLabel* Make_Label(QWidget* parent, bool bold) {
    auto* l = new QLabel(parent);
    // Plain text keeps names containing '<' or '&' from being read as markup.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Grey);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

QLabel* Make_SW_Code_Label(QWidget* parent) {
    QLabel* l = Make_Label(parent);
    // The object name lets the label be found by name; the 32-pixel size is independent of screen
    // resolution.
    l->setObjectName(QStringLiteral("L_SW_Code"));
    QFont f = l->font();
    f.setPixelSize(32);
    l->setFont(f);
    return l;
}

QLabel* Make_SW_Desc_Label(QWidget* parent) {
    QLabel* l = Make_Label(parent, true);
    l->setObjectName(QStringLiteral("L_SW_Desc"));
    return l;
}

TLbButton::TLbButton(QWidget* parent, QStyle::StandardPixmap glyph, int w, int h) : QPushButton(parent) {
    setFlat(true);
    setFixedSize(w, h);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false); // Enter belongs to the focused control, not to a default button
    // SP_CustomBase means no icon. Icon side: a height of 50 or more gives 32, otherwise h - 8
    // capped at 20 (h = 24 gives 16, h = 40 gives 20).
    if (glyph != QStyle::SP_CustomBase) {
        setIcon(style()->standardIcon(glyph));
        const int side = h >= 50 ? 32 : qMin(20, h - 8);
        setIconSize(QSize(side, side));
    }
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #c8c4b0; border-radius: 3px;"
                                 " background: #f8f7ed; color: #404040; }"
                                 "QPushButton:hover { background: #e3eefa; border-color: #6d9bd1; }"
                                 "QPushButton:pressed { background: #c9dcf3; }"
                                 "QPushButton:disabled { color: #a8a8a8; border-color: #dedbd0; }"
                                 "QPushButton:focus { border-color: #6d9bd1; }"));
}

} // namespace UComon

namespace UComon {

void TLbButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    QFont f = font();
    // Room left for the caption, for example a 100-wide button with a 20-pixel icon: 100 - 10 - 24
    // = 66. The font then drops by 0.5 pt until the text fits or reaches 5.5 pt.
    const int room = width() - 10 - (opt.icon.isNull() ? 0 : opt.iconSize.width() + 4);
    while (f.pointSizeF() > 5.5 && QFontMetrics(f).horizontalAdvance(opt.text) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    p.setFont(f);
    opt.fontMetrics = QFontMetrics(f);
    p.drawControl(QStyle::CE_PushButtonLabel, opt);
}

void TLbButton::keyPressEvent(QKeyEvent* e) {
    // Enter with no modifier other than the keypad's clicks the button and is consumed, so it
    // never reaches a dialog's default button.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!e->isAutoRepeat())
            click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

} // namespace UComon

namespace UComon {

TChoice_Frame::TChoice_Frame(QWidget* parent) : QWidget(parent) {
    // Only the keyboard: a click chooses through the contents and leaves the focus
    // (and the look) where it was.
    setFocusPolicy(Qt::TabFocus);
}

void TChoice_Frame::Set_Focus_Rect(const QRect& r) {
    focus_rect_ = r;
    update();
}

void TChoice_Frame::paintEvent(QPaintEvent*) {
    if (!hasFocus())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x6d, 0x9b, 0xd1), 1));
    p.setBrush(Qt::NoBrush);
    // An empty focus rectangle means the whole widget; any other is clipped to the widget, and the
    // -1 and 0.5 offsets put the 1-pixel pen on pixel centres inside the edge.
    const QRect r = (focus_rect_.isEmpty() ? rect() : focus_rect_ & rect()).adjusted(0, 0, -1, -1);
    p.drawRoundedRect(QRectF(r).translated(0.5, 0.5), 3, 3);
}

void TChoice_Frame::keyPressEvent(QKeyEvent* e) {
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        if (!e->isAutoRepeat())
            emit Chosen();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TChoice_Frame::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // Repainting on every focus change is what draws or erases the outline, since paintEvent draws
    // nothing without focus.
    update();
}

void TChoice_Frame::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

} // namespace UComon
