/*
 * A dialog that edits the communication settings in two collapsible group boxes, Modbus TCP slave
 * and DALI. All controls are built in code at fixed design places. Set_Lang fits the translated
 * captions, and Move_GroupBoxs then stacks the boxes, the buttons and the window height from the
 * current sizes and collapse flags. Each non-spontaneous show reloads the file into the fields and
 * clears Is_Change. OK runs the shared Check_ParGen through Controllo_Dati before saving, and
 * Cancel or Escape asks first when something changed. Collapsing a box takes its fields out of the
 * keyboard's reach, and "." in an address byte jumps to the next byte.
 */
#include "comm_settings/UParGen.h"

#include "comm_settings/ParGen_Check.h"
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "common/UStyle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

using namespace UComon;

namespace Comm_Settings {

namespace {

// Design sizes in pixels. The window width is Box_Left + Box_Width + 8 = 8 + 296 + 8 = 312, which
// is Client_Width.
constexpr int Box_Width = 296;
constexpr int Box_Left = 8;
constexpr int First_Box_Top = 70;
constexpr int Box_Gap = 6;
// A collapsed box keeps only its title strip and glyph button. Every control starting below this
// height is clipped by the box.
constexpr int Collapsed_Height = 26;
constexpr int Box_Bottom_Margin = 15;
constexpr int Client_Width = 312;
constexpr int Edit_Height = 21;
constexpr int Check_Height = 17;
constexpr int Glyph_Side = 11;

// The small glyph buttons of the group boxes: a diagonal cross collapses, a plus expands.
QToolButton* Make_Glyph_Button(QWidget* parent, const char* name, bool plus) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    // Odd sides put the plus's strokes on the centre pixel: side 7 gives side / 2 = 3, with each
    // stroke running from 0 to 6.
    const int side = plus ? 7 : 9;
    QPixmap pix(side, side);
    pix.fill(Qt::transparent);
    {
        // The painter lives in its own block so it has finished with the pixmap before the pixmap
        // becomes the icon.
        QPainter p(&pix);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        if (plus) {
            p.drawLine(side / 2, 0, side / 2, side - 1);
            p.drawLine(0, side / 2, side - 1, side / 2);
        } else {
            p.setRenderHint(QPainter::Antialiasing);
            // Half-pixel ends with antialiasing make the diagonals run exactly corner to corner of
            // the 9×9 pixmap.
            p.drawLine(QPointF(0.5, 0.5), QPointF(side - 0.5, side - 0.5));
            p.drawLine(QPointF(side - 0.5, 0.5), QPointF(0.5, side - 0.5));
        }
    }
    b->setIcon(QIcon(pix));
    b->setIconSize(QSize(side, side));
    b->setFixedSize(Glyph_Side, Glyph_Side);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid #c8c4b0; background: #ffffff; padding: 0; }"
                       "QToolButton:hover { background: #e3eefa; border-color: #6d9bd1; }"
                       "QToolButton:focus { border-color: #6d9bd1; }"));
    return b;
}

QLineEdit* Make_Edit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setGeometry(x, y, w, Edit_Height);
    return e;
}

QLabel* Make_Named_Label(QWidget* parent, const char* name, int x, int y) {
    QLabel* l = Make_Label(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    return l;
}

// A check box whose caption wraps onto further lines when it is wider than the
// room in its group box (long translations); a caption that fits keeps the
// single line of the design height.
class TWrap_Check_Box : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    // A caption that fits, or may not wrap, keeps the single line of height Check_Height; a
    // too-wide one is cut at max_width. Otherwise the text is measured word-wrapped in the room
    // right of the indicator, and 2 pixels are added for the one-pixel top offset used in
    // paintEvent.
    void Fit(int max_width, bool may_wrap) {
        wrapped_ = false;
        const int one_line = sizeHint().width();
        if (one_line <= max_width || !may_wrap) {
            resize(qMin(one_line, max_width), Check_Height);
            update();
            return;
        }
        wrapped_ = true;
        const QRect text = fontMetrics().boundingRect(QRect(0, 0, max_width - Text_Left(), 100000),
                                                      Qt::AlignLeft | Qt::TextWordWrap, this->text());
        resize(max_width, qMax(Check_Height, text.height() + 2));
        update();
    }

protected:
    // Once wrapped, the box draws itself: the indicator is centred on the first text line, and the
    // wrapped text starts at Text_Left. The focus frame goes around the text.
    void paintEvent(QPaintEvent* e) override {
        if (!wrapped_) {
            QCheckBox::paintEvent(e);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        QStyleOptionButton indicator = opt;
        const int iw = style()->pixelMetric(QStyle::PM_IndicatorWidth, &opt, this);
        const int ih = style()->pixelMetric(QStyle::PM_IndicatorHeight, &opt, this);
        indicator.rect = QRect(0, qMax(0, (fontMetrics().height() - ih) / 2 + 1), iw, ih);
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
        const QRect text_rect(Text_Left(), 1, width() - Text_Left(), height() - 1);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text_rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = text_rect;
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    // While wrapped, a click anywhere on the widget toggles it, including on the caption's extra
    // lines.
    bool hitButton(const QPoint& pos) const override {
        return wrapped_ ? rect().contains(pos) : QCheckBox::hitButton(pos);
    }

private:
    // The x where the caption starts: the indicator width plus the style's label spacing.
    int Text_Left() const {
        return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
               style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    }
    // Chooses between the custom painting and QCheckBox's own; each Fit sets it again.
    bool wrapped_ = false;
};

// Every check box is a TWrap_Check_Box, which is what makes the static_cast in Fit(QCheckBox*)
// valid. A check box made another way must not be passed to that Fit.
QCheckBox* Make_Check(QWidget* parent, const char* name, int x, int y) {
    auto* c = new TWrap_Check_Box(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->move(x, y);
    return c;
}

// Room for a caption that starts at x 16 in a group box, and for a label left of
// E_PORT (x 82) or of the DALI edit boxes (x 148).
constexpr int Caption_Room = Box_Width - 16 - 8;
// Caption_Room = 296 - 16 - 8 = 272, Beside_Port_Room = 82 - 16 - 4 = 62 and Beside_DALI_Edit_Room
// = 148 - 16 - 4 = 128, each leaving a 4-pixel gap before the edit.
constexpr int Beside_Port_Room = 82 - 16 - 4;
constexpr int Beside_DALI_Edit_Room = 148 - 16 - 4;

// Sizes a label to its text; a text wider than `max_width` wraps onto further
// lines, or is cut at that width where there is no room below it.
void Fit(QLabel* l, int max_width, bool may_wrap = true) {
    // Wrapping is switched off first so adjustSize measures the single line. Example: a port label
    // 90 pixels wide against room 62 wraps, and heightForWidth(62) gives its new height.
    l->setWordWrap(false);
    l->adjustSize();
    if (l->width() <= max_width)
        return;
    if (!may_wrap) {
        l->resize(max_width, l->height());
        return;
    }
    l->setWordWrap(true);
    l->resize(max_width, l->heightForWidth(max_width));
}

// Sizes a check box to its caption; the gateway check box must stay on one line
// because the gateway bytes stand right below it.
void Fit(QCheckBox* c, bool may_wrap = true) {
    static_cast<TWrap_Check_Box*>(c)->Fit(Caption_Room, may_wrap);
}

// Puts a label at its design place; a label of several lines is centred on the
// line where the single line would stand.
void Place_Label(QLabel* l, int x, int y) { l->move(x, y + (l->fontMetrics().height() - l->height()) / 2); }

// Keeps "." from moving focus into a byte that is disabled, hidden or made unreachable by a
// collapsed box.
bool Can_Focus(const QWidget* w) {
    return w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

} // namespace

TFParGen::TFParGen(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FParGen"));

    // OK and Cancel stand below the group boxes, where the layout puts them.
    P_Button->hide();
    Btn_OK->setParent(this);
    Btn_Cancel->setParent(this);
    Btn_OK->setFixedSize(112, 28);
    Btn_Cancel->setFixedSize(112, 28);
    // Cancel must go through Btn_CancelClick, which asks before rejecting when something changed;
    // a direct reject would skip that question.
    disconnect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);

    // Modbus TCP slave.
    GB_Modbus_TCP_Slave = new QGroupBox(this);
    GB_Modbus_TCP_Slave->setObjectName(QStringLiteral("GB_Modbus_TCP_Slave"));
    GB_Modbus_TCP_Slave->setGeometry(Box_Left, First_Box_Top, Box_Width, 257);
    QWidget* mb = GB_Modbus_TCP_Slave;
    // Columns are 66 pixels apart: a 60-pixel edit plus its 6-pixel dot. Example: the first dot
    // stands at 16 + 60 = 76, and the next byte starts at 82.
    const int byte_x[4] = {16, 82, 148, 214};
    // Writes each new edit into the member named by its pointer-to-pointer, so one lambda fills
    // all three rows.
    auto byte_row = [&](const char* const names[4], int y, QLineEdit** boxes[4], const char* dot_name) {
        for (int i = 0; i < 4; ++i)
            *boxes[i] = Make_Edit(mb, names[i], byte_x[i], y, 60);
        for (int i = 0; i < 3; ++i) {
            QLabel* dot = Make_Named_Label(mb, dot_name, byte_x[i] + 60, y);
            // The shared name passed to Make_Named_Label is replaced by a numbered one, giving
            // L_IP_Dot1 to L_IP_Dot3.
            dot->setObjectName(QString::fromLatin1(dot_name) + QString::number(i + 1));
            dot->setText(QStringLiteral("."));
            dot->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            dot->resize(6, Edit_Height - 4);
        }
    };
    L_ModTCPs_IP = Make_Named_Label(mb, "L_ModTCPs_IP", 16, 24);
    {
        const char* const names[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
        QLineEdit** boxes[4] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
        byte_row(names, 43, boxes, "L_IP_Dot");
    }
    L_ModTCPs_SM = Make_Named_Label(mb, "L_ModTCPs_SM", 16, 79);
    {
        const char* const names[4] = {"E_SM1", "E_SM2", "E_SM3", "E_SM4"};
        QLineEdit** boxes[4] = {&E_SM1, &E_SM2, &E_SM3, &E_SM4};
        byte_row(names, 98, boxes, "L_SM_Dot");
    }
    CB_ModTCPs_EN_GAT = Make_Check(mb, "CB_ModTCPs_EN_GAT", 16, 134);
    {
        const char* const names[4] = {"E_GAT1", "E_GAT2", "E_GAT3", "E_GAT4"};
        QLineEdit** boxes[4] = {&E_GAT1, &E_GAT2, &E_GAT3, &E_GAT4};
        byte_row(names, 154, boxes, "L_GAT_Dot");
    }
    L_ModTCPs_Port = Make_Named_Label(mb, "L_ModTCPs_Port", 16, 191);
    E_PORT = Make_Edit(mb, "E_PORT", 82, 188, 192);
    CB_Modbus_TCP_Slave_Map_DALI = Make_Check(mb, "CB_Modbus_TCP_Slave_Map_DALI", 16, 225);
    Btn_Modbus_TCP_Slave_Collapse = Make_Glyph_Button(mb, "Btn_Modbus_TCP_Slave_Collapse", false);
    Btn_Modbus_TCP_Slave_Expande = Make_Glyph_Button(mb, "Btn_Modbus_TCP_Slave_Expande", true);

    // DALI.
    GB_DALI = new QGroupBox(this);
    GB_DALI->setObjectName(QStringLiteral("GB_DALI"));
    GB_DALI->setGeometry(Box_Left, 333, Box_Width, 192);
    QWidget* db = GB_DALI;
    L_DALI_Console_Port = Make_Named_Label(db, "L_DALI_Console_Port", 16, 24);
    E_DALI_Console_Port = Make_Edit(db, "E_DALI_Console_Port", 148, 21, 126);
    CB_DALI_SwitchOff = Make_Check(db, "CB_DALI_SwitchOff", 16, 58);
    L_DALI_TimeOut = Make_Named_Label(db, "L_DALI_TimeOut", 16, 92);
    E_DALI_TimeOut = Make_Edit(db, "E_DALI_TimeOut", 148, 89, 126);
    CB_DALI_Disable_Scan = Make_Check(db, "CB_DALI_Disable_Scan", 16, 126);
    CB_DALI_En_DALI2 = Make_Check(db, "CB_DALI_En_DALI2", 16, 160);
    Btn_DALI_Collapse = Make_Glyph_Button(db, "Btn_DALI_Collapse", false);
    Btn_DALI_Expande = Make_Glyph_Button(db, "Btn_DALI_Expande", true);

    // Events.
    for (QLineEdit* e : Byte_Boxes()) {
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
        e->installEventFilter(this);
    }
    for (QLineEdit* e : {E_PORT, E_DALI_Console_Port, E_DALI_TimeOut})
        connect(e, &QLineEdit::textChanged, this, &TFParGen::On_Change);
    for (QCheckBox* c : {CB_ModTCPs_EN_GAT, CB_Modbus_TCP_Slave_Map_DALI, CB_DALI_SwitchOff,
                         CB_DALI_Disable_Scan, CB_DALI_En_DALI2})
        connect(c, &QCheckBox::toggled, this, &TFParGen::On_Click);
    // The lambdas pass the clicked button along, because Btn_GB_Collapse and Btn_GB_Expande decide
    // which box to act on by comparing that button.
    for (QToolButton* b : {Btn_Modbus_TCP_Slave_Collapse, Btn_DALI_Collapse})
        connect(b, &QToolButton::clicked, this, [this, b] { Btn_GB_Collapse(b); });
    for (QToolButton* b : {Btn_Modbus_TCP_Slave_Expande, Btn_DALI_Expande})
        connect(b, &QToolButton::clicked, this, [this, b] { Btn_GB_Expande(b); });

    // Tab order: OK, Cancel, then the Modbus box, then the DALI box.
    const QList<QWidget*> order = {Btn_OK,
                                   Btn_Cancel,
                                   E_IP1,
                                   E_IP2,
                                   E_IP3,
                                   E_IP4,
                                   E_SM1,
                                   E_SM2,
                                   E_SM3,
                                   E_SM4,
                                   E_GAT1,
                                   E_GAT2,
                                   E_GAT3,
                                   E_GAT4,
                                   CB_ModTCPs_EN_GAT,
                                   E_PORT,
                                   Btn_Modbus_TCP_Slave_Collapse,
                                   Btn_Modbus_TCP_Slave_Expande,
                                   CB_Modbus_TCP_Slave_Map_DALI,
                                   E_DALI_Console_Port,
                                   CB_DALI_SwitchOff,
                                   E_DALI_TimeOut,
                                   Btn_DALI_Collapse,
                                   Btn_DALI_Expande,
                                   CB_DALI_Disable_Scan,
                                   CB_DALI_En_DALI2};
    // Chains consecutive pairs, so focus follows the list from Btn_OK down to CB_DALI_En_DALI2.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // The window starts with the defaults a project without ParGen.xml shows.
    Set_Values(TParGen());
    FormCreate();
}

// The first collapse stores each field's own policy in a dynamic property and sets NoFocus. A
// second collapse finds the property already set and does not overwrite it with NoFocus. Expanding
// restores the stored policy and clears the property. Widgets that already had NoFocus, such as
// labels, are never touched.
void TFParGen::Set_Fields_Reachable(QGroupBox* box, bool reachable) {
    // The focus policy a field had before its box collapsed.
    const char* kept = "focus_policy_when_expanded";
    for (QWidget* w : box->findChildren<QWidget*>()) {
        if (qobject_cast<QToolButton*>(w)) // the box's own collapse and expand buttons
            continue;
        const QVariant before = w->property(kept);
        if (!reachable && !before.isValid() && w->focusPolicy() != Qt::NoFocus) {
            w->setProperty(kept, int(w->focusPolicy()));
            w->setFocusPolicy(Qt::NoFocus);
        } else if (reachable && before.isValid()) {
            w->setFocusPolicy(Qt::FocusPolicy(before.toInt()));
            w->setProperty(kept, QVariant());
        }
    }
}

QLineEdit* TFParGen::Field_Of_Line(int line) const {
    const QList<QLineEdit*> boxes = Byte_Boxes();
    if (line >= 411 && line <= 422)
        return boxes[line - 411];
    switch (line) {
    case 423:
        return E_PORT;
    case 466:
        return E_DALI_Console_Port;
    case 557:
        return E_DALI_TimeOut;
    default:
        return nullptr;
    }
}

// The order of this list is relied on by Field_Of_Line, KeyPress and the tooltips in Set_Lang: the
// first eight are address and mask, the last four are gateway.
QList<QLineEdit*> TFParGen::Byte_Boxes() const {
    return {E_IP1, E_IP2, E_IP3, E_IP4, E_SM1, E_SM2, E_SM3, E_SM4, E_GAT1, E_GAT2, E_GAT3, E_GAT4};
}

// The boxes start hidden and Move_GroupBoxs shows them again. Set_Lang runs last because fitting
// the captions can change the heights, and it lays the boxes out once more.
void TFParGen::FormCreate() {
    L_SW_Code->setText(SW_Code);
    L_SW_Code->adjustSize();
    GB_Modbus_TCP_Slave->hide();
    GB_DALI->hide();
    Collapse_Expand_Creation();
    Move_GroupBoxs();
    Set_Lang();
}

// All four glyph buttons share one spot, 280..291 inside the 296-wide box. Showing one of each
// pair and hiding the other makes them look like a single toggling button.
void TFParGen::Collapse_Expand_Creation() {
    GB_Modbus_TCP_Slave_Visible = true;
    GB_DALI_Visible = true;
    for (QToolButton* b :
         {Btn_Modbus_TCP_Slave_Collapse, Btn_Modbus_TCP_Slave_Expande, Btn_DALI_Collapse, Btn_DALI_Expande})
        b->move(280, 10);
    Btn_Modbus_TCP_Slave_Collapse->show();
    Btn_Modbus_TCP_Slave_Expande->hide();
    Btn_DALI_Collapse->show();
    Btn_DALI_Expande->hide();
}

// With single-line captions, the Modbus box is 225 + 17 + 15 = 257 high. The DALI box then starts
// at 70 + 257 + 6 = 333 and is 160 + 17 + 15 = 192 high, giving bottom 525, OK at 538 and a window
// height of 579. When the Modbus box is collapsed, the DALI box moves up to 70 + 26 + 6 = 102.
void TFParGen::Move_GroupBoxs() {
    // Modbus TCP slave box at the top; its height follows its last control.
    GB_Modbus_TCP_Slave->move(Box_Left, First_Box_Top);
    GB_Modbus_TCP_Slave->show();
    L_ModTCPs_Port->show();
    E_PORT->show();
    CB_Modbus_TCP_Slave_Map_DALI->show();
    // A collapsed box is not resized here, so it keeps the Collapsed_Height that Btn_GB_Collapse
    // gave it.
    if (GB_Modbus_TCP_Slave_Visible)
        GB_Modbus_TCP_Slave->resize(Box_Width, CB_Modbus_TCP_Slave_Map_DALI->y() +
                                                   CB_Modbus_TCP_Slave_Map_DALI->height() +
                                                   Box_Bottom_Margin);

    // DALI box below it.
    GB_DALI->show();
    CB_DALI_SwitchOff->move(16, 58);
    // The time-out label is placed again on each layout, because Set_Lang may have made it several
    // lines high.
    Place_Label(L_DALI_TimeOut, 16, 92);
    E_DALI_TimeOut->move(148, 89);
    CB_DALI_Disable_Scan->move(16, 126);
    CB_DALI_En_DALI2->move(16, 160);
    for (QWidget* w : {static_cast<QWidget*>(CB_DALI_SwitchOff), static_cast<QWidget*>(L_DALI_TimeOut),
                       static_cast<QWidget*>(E_DALI_TimeOut), static_cast<QWidget*>(CB_DALI_Disable_Scan),
                       static_cast<QWidget*>(CB_DALI_En_DALI2)})
        w->show();
    GB_DALI->move(Box_Left, GB_Modbus_TCP_Slave->y() + GB_Modbus_TCP_Slave->height() + Box_Gap);
    if (GB_DALI_Visible)
        GB_DALI->resize(Box_Width, CB_DALI_En_DALI2->y() + CB_DALI_En_DALI2->height() + Box_Bottom_Margin);

    // Buttons and window size follow the last box.
    const int bottom = GB_DALI->y() + GB_DALI->height();
    // The two 112-pixel buttons leave a 9-pixel gap between them (71 + 112 = 183, then 192), and
    // Cancel ends at 304.
    Btn_OK->move(71, bottom + 13);
    Btn_Cancel->move(192, Btn_OK->y());
    setFixedSize(Client_Width, bottom + 54);
}

// Only the controls that start within the collapsed height are hidden: the address caption and the
// console-port row. Everything further down is clipped by the 26-pixel box.
void TFParGen::Btn_GB_Collapse(QObject* Sender) {
    QToolButton* collapse = nullptr;
    QToolButton* expand = nullptr;
    if (Sender == Btn_Modbus_TCP_Slave_Collapse) {
        GB_Modbus_TCP_Slave->resize(Box_Width, Collapsed_Height);
        L_ModTCPs_IP->hide();
        GB_Modbus_TCP_Slave_Visible = false;
        collapse = Btn_Modbus_TCP_Slave_Collapse;
        expand = Btn_Modbus_TCP_Slave_Expande;
    } else if (Sender == Btn_DALI_Collapse) {
        GB_DALI->resize(Box_Width, Collapsed_Height);
        L_DALI_Console_Port->hide();
        E_DALI_Console_Port->hide();
        GB_DALI_Visible = false;
        collapse = Btn_DALI_Collapse;
        expand = Btn_DALI_Expande;
    }
    if (collapse) {
        Set_Fields_Reachable(static_cast<QGroupBox*>(collapse->parentWidget()), false);
        // Focus is read before the hide, because hiding the focused button would move the focus
        // elsewhere first.
        const bool had_focus = collapse->hasFocus();
        expand->show();
        collapse->hide();
        if (had_focus)
            expand->setFocus(Qt::OtherFocusReason); // the keyboard stays on the box's button
    }
    Move_GroupBoxs();
}

// Mirrors Btn_GB_Collapse. The box regains its full height in Move_GroupBoxs, which resizes it now
// that its flag is true.
void TFParGen::Btn_GB_Expande(QObject* Sender) {
    QToolButton* collapse = nullptr;
    QToolButton* expand = nullptr;
    if (Sender == Btn_Modbus_TCP_Slave_Expande) {
        L_ModTCPs_IP->show();
        GB_Modbus_TCP_Slave_Visible = true;
        collapse = Btn_Modbus_TCP_Slave_Collapse;
        expand = Btn_Modbus_TCP_Slave_Expande;
    } else if (Sender == Btn_DALI_Expande) {
        L_DALI_Console_Port->show();
        E_DALI_Console_Port->show();
        GB_DALI_Visible = true;
        collapse = Btn_DALI_Collapse;
        expand = Btn_DALI_Expande;
    }
    if (expand) {
        Set_Fields_Reachable(static_cast<QGroupBox*>(expand->parentWidget()), true);
        const bool had_focus = expand->hasFocus();
        collapse->show();
        expand->hide();
        if (had_focus)
            collapse->setFocus(Qt::OtherFocusReason);
    }
    Move_GroupBoxs();
}

// Texts are taken exactly as typed, with no conversion; Check_ParGen and the save decide what they
// mean.
TParGen TFParGen::Values() const {
    TParGen v;
    v.MTCPs_IP1 = E_IP1->text();
    v.MTCPs_IP2 = E_IP2->text();
    v.MTCPs_IP3 = E_IP3->text();
    v.MTCPs_IP4 = E_IP4->text();
    v.MTCPs_SUB1 = E_SM1->text();
    v.MTCPs_SUB2 = E_SM2->text();
    v.MTCPs_SUB3 = E_SM3->text();
    v.MTCPs_SUB4 = E_SM4->text();
    v.MTCPs_EN_GAT = CB_ModTCPs_EN_GAT->isChecked();
    v.MTCPs_GAT1 = E_GAT1->text();
    v.MTCPs_GAT2 = E_GAT2->text();
    v.MTCPs_GAT3 = E_GAT3->text();
    v.MTCPs_GAT4 = E_GAT4->text();
    v.MTCPs_PORT = E_PORT->text();
    v.Modbus_TCP_Slave_DALI_Map = CB_Modbus_TCP_Slave_Map_DALI->isChecked();
    v.DALI_CONSOLE_PORT = E_DALI_Console_Port->text();
    v.DALI_SWITCH_OFF = CB_DALI_SwitchOff->isChecked();
    v.DALI_TIMEOUT = E_DALI_TimeOut->text();
    v.DALI_DISABLE_SCAN = CB_DALI_Disable_Scan->isChecked();
    v.DALI_ENABLE_DALI_2 = CB_DALI_En_DALI2->isChecked();
    return v;
}

// setText and setChecked fire textChanged and toggled, so any call here marks the window as
// changed.
void TFParGen::Set_Values(const TParGen& v) {
    E_IP1->setText(v.MTCPs_IP1);
    E_IP2->setText(v.MTCPs_IP2);
    E_IP3->setText(v.MTCPs_IP3);
    E_IP4->setText(v.MTCPs_IP4);
    E_SM1->setText(v.MTCPs_SUB1);
    E_SM2->setText(v.MTCPs_SUB2);
    E_SM3->setText(v.MTCPs_SUB3);
    E_SM4->setText(v.MTCPs_SUB4);
    CB_ModTCPs_EN_GAT->setChecked(v.MTCPs_EN_GAT);
    E_GAT1->setText(v.MTCPs_GAT1);
    E_GAT2->setText(v.MTCPs_GAT2);
    E_GAT3->setText(v.MTCPs_GAT3);
    E_GAT4->setText(v.MTCPs_GAT4);
    E_PORT->setText(v.MTCPs_PORT);
    CB_Modbus_TCP_Slave_Map_DALI->setChecked(v.Modbus_TCP_Slave_DALI_Map);
    E_DALI_Console_Port->setText(v.DALI_CONSOLE_PORT);
    CB_DALI_SwitchOff->setChecked(v.DALI_SWITCH_OFF);
    E_DALI_TimeOut->setText(v.DALI_TIMEOUT);
    CB_DALI_Disable_Scan->setChecked(v.DALI_DISABLE_SCAN);
    CB_DALI_En_DALI2->setChecked(v.DALI_ENABLE_DALI_2);
}

void TFParGen::FormShow() {
    TParGen v;
    // On a failed read, v keeps its defaults, so the fields show those.
    const File_Problem problem = Load_ParGen(ParGen_File, XML1, v);
    Set_Values(v); // the defaults unless the file was read
    // Must follow Set_Values, whose signals have just set Is_Change.
    Is_Change = false;
    // Collapse states are kept across shows; only the layout is redone.
    Move_GroupBoxs();
    // The problem is reported after the fields are filled, so the window behind the message
    // already shows the defaults.
    if (!problem.Ok() && !problem.missing)
        Show_File_Problem(As_Not_Loaded(problem));
}

// A window placed above the top of the screen is pulled down to y 0 on each activation.
void TFParGen::FormActivate() {
    if (y() < 0)
        move(x(), 0);
}

void TFParGen::On_Change() { Is_Change = true; }

void TFParGen::On_Click() { Is_Change = true; }

// Returns true for every ".", so the dot is never typed. Example: "." in E_IP4 moves to E_SM1.
// E_GAT4 has no next box, so the key is only swallowed there.
bool TFParGen::KeyPress(QLineEdit* Sender, QKeyEvent* Key) {
    if (Key->text() != QLatin1String("."))
        return false;
    const QList<QLineEdit*> boxes = Byte_Boxes();
    const qsizetype i = boxes.indexOf(Sender);
    if (i >= 0 && i + 1 < boxes.size() && Can_Focus(boxes[i + 1]))
        boxes[i + 1]->setFocus(Qt::TabFocusReason);
    return true; // the "." itself never reaches the box
}

// Runs the same checks as the command-line check. A refused field in a collapsed box is expanded
// first, using its box's expand button as the sender, so the field is visible and focusable again
// when it is selected after the message.
bool TFParGen::Controllo_Dati() {
    const Check_Result r = Check_ParGen(Values());
    if (r.ok())
        return true;
    // A field out of sight in a collapsed box is brought back, then shown to the user.
    QLineEdit* field = Field_Of_Line(r.line);
    const bool in_collapsed =
        field && ((field->parentWidget() == GB_Modbus_TCP_Slave && !GB_Modbus_TCP_Slave_Visible) ||
                  (field->parentWidget() == GB_DALI && !GB_DALI_Visible));
    if (in_collapsed)
        Btn_GB_Expande(field->parentWidget() == GB_DALI ? Btn_DALI_Expande : Btn_Modbus_TCP_Slave_Expande);
    Error_Message(r.line);
    if (in_collapsed) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    return false;
}

// The dialog closes only after both the check and the save succeed.
void TFParGen::Btn_OKClick() {
    if (!Controllo_Dati())
        return;
    File_Problem problem;
    if (!Save_ParGen(ParGen_File, XML1, Values(), &problem)) {
        // The previous file is untouched and every entry stays as typed.
        Show_File_Problem(problem);
        return;
    }
    accept();
}

// A declined question leaves the dialog open with every entry as typed.
void TFParGen::Btn_CancelClick() {
    if (Is_Change && !Confirm_Message(424))
        return;
    reject();
}

// Each caption is fitted right after its text is set, and labels are placed only after fitting,
// because their height is known only then. The eight address and mask boxes take tooltips 427 to
// 434, and the gateway boxes take 436 to 439.
void TFParGen::Set_Lang() {
    setWindowTitle(T(400));
    L_SW_Desc->setText(T(401));
    Fit(L_SW_Desc, Client_Width - 16 - 8);
    Btn_OK->setText(T(402));
    Btn_Cancel->setText(T(403));
    Btn_OK->setToolTip(T(425));
    Btn_Cancel->setToolTip(T(426));

    GB_Modbus_TCP_Slave->setTitle(T(404));
    L_ModTCPs_IP->setText(T(405));
    Fit(L_ModTCPs_IP, Caption_Room, false); // the address bytes stand right below
    L_ModTCPs_SM->setText(T(406));
    Fit(L_ModTCPs_SM, Caption_Room, false);
    CB_ModTCPs_EN_GAT->setText(T(407));
    Fit(CB_ModTCPs_EN_GAT, false);
    L_ModTCPs_Port->setText(T(408));
    Fit(L_ModTCPs_Port, Beside_Port_Room);
    Place_Label(L_ModTCPs_Port, 16, 191);
    const QList<QLineEdit*> boxes = Byte_Boxes();
    for (int i = 0; i < 8; ++i)
        boxes[i]->setToolTip(T(427 + i));
    CB_ModTCPs_EN_GAT->setToolTip(T(435));
    for (int i = 0; i < 4; ++i)
        boxes[8 + i]->setToolTip(T(436 + i));
    E_PORT->setToolTip(T(440));
    CB_Modbus_TCP_Slave_Map_DALI->setText(T(1262));
    Fit(CB_Modbus_TCP_Slave_Map_DALI);
    CB_Modbus_TCP_Slave_Map_DALI->setToolTip(T(1263));

    GB_DALI->setTitle(T(463));
    L_DALI_Console_Port->setText(T(464));
    Fit(L_DALI_Console_Port, Beside_DALI_Edit_Room);
    Place_Label(L_DALI_Console_Port, 16, 24);
    E_DALI_Console_Port->setToolTip(T(465));
    CB_DALI_SwitchOff->setText(T(553));
    Fit(CB_DALI_SwitchOff);
    CB_DALI_SwitchOff->setToolTip(T(555));
    L_DALI_TimeOut->setText(T(554));
    Fit(L_DALI_TimeOut, Beside_DALI_Edit_Room);
    E_DALI_TimeOut->setToolTip(T(556));
    CB_DALI_Disable_Scan->setText(T(1290));
    Fit(CB_DALI_Disable_Scan);
    CB_DALI_Disable_Scan->setToolTip(T(1291));
    CB_DALI_En_DALI2->setText(T(1292));
    Fit(CB_DALI_En_DALI2);
    CB_DALI_En_DALI2->setToolTip(T(1293));

    for (QToolButton* b : {Btn_Modbus_TCP_Slave_Collapse, Btn_DALI_Collapse})
        b->setToolTip(T(409));
    for (QToolButton* b : {Btn_Modbus_TCP_Slave_Expande, Btn_DALI_Expande})
        b->setToolTip(T(410));

    // Captions of another length may change the heights of the boxes.
    Move_GroupBoxs();
}

// Spontaneous shows come from the window system, for example restoring from minimised. Only a show
// made by the program reloads the file, so edits survive a minimise.
void TFParGen::showEvent(QShowEvent* e) {
    TDialog_Base::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

// QDialog's handler is called directly, skipping TDialog_Base's. The 69-pixel title panel ends
// just above First_Box_Top.
void TFParGen::resizeEvent(QResizeEvent* e) {
    // The buttons stand where Move_GroupBoxs puts them, not in the bottom panel.
    QDialog::resizeEvent(e);
    P_Title->setGeometry(0, 0, width(), 69);
}

void TFParGen::keyPressEvent(QKeyEvent* e) {
    // Escape is Cancel, with its question when something was changed.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Btn_CancelClick();
        return;
    }
    TDialog_Base::keyPressEvent(e);
}

bool TFParGen::event(QEvent* e) {
    // Runs on every activation, not only the first.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return TDialog_Base::event(e);
}

// Only the byte boxes have this filter installed; a "." consumed by KeyPress never reaches the
// box.
bool TFParGen::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* box = qobject_cast<QLineEdit*>(o);
        if (box && KeyPress(box, static_cast<QKeyEvent*>(e)))
            return true;
    }
    return TDialog_Base::eventFilter(o, e);
}

} // namespace Comm_Settings
