/*
 * A dialog that compares the active project's data with either another configuration in PROJECTS
 * or the bank last sent to the device. Each time the dialog is shown, FormShow refills the list
 * without the active project and picks the kind of comparison. Btn_CompareClick loads both sides,
 * runs Diff_Sources and passes a headline and one text per difference to Show_Result. Enter in the
 * list, a double-click and the Compare button all lead to the same comparison. Placement is
 * absolute and is redone in resizeEvent.
 */
#include "app/UCompare.h"

#include "app/Projects.h"
#include "common/Comon_State.h"
#include "common/Grid_Cells.h"
#include "common/UMessages.h"
#include "common/UStyle.h"
#include "image/Image_Diff.h"
#include "update/Last_Update.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QResizeEvent>

using namespace UComon;
using namespace USaveBincc;

namespace Forms {

namespace {
// Line numbers in the text table that T reads.
constexpr int Line_Title = 64;
constexpr int Line_Description = 65;
constexpr int Line_With_Project = 66;
constexpr int Line_With_Last_Sent = 67;
constexpr int Line_Compare = 62;
constexpr int Line_Close = 1518;
constexpr int Line_Fields_Differ = 70;
constexpr int Line_Same = 71;
constexpr int Line_Nothing_Sent = 72;
constexpr int Line_Projects_Hint = 73;
constexpr int Line_Diff_Hint = 74;
constexpr int Line_No_Other_Project = 77;
} // namespace

// Btn_OK, Btn_Cancel and L_SW_Desc come from TDialog_Base; here they are only labelled and
// connected.
TFCompare::TFCompare(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FCompare"));
    setSizeGripEnabled(true);
    RB_Project = new QRadioButton(this);
    RB_Project->setObjectName(QStringLiteral("RB_Project"));
    ListBox_Projects = new QListWidget(this);
    ListBox_Projects->setObjectName(QStringLiteral("ListBox_Projects"));
    RB_Last_Sent = new QRadioButton(this);
    RB_Last_Sent->setObjectName(QStringLiteral("RB_Last_Sent"));
    // The group lets only one of the two radio buttons be checked at a time.
    auto* group = new QButtonGroup(this);
    group->addButton(RB_Project);
    group->addButton(RB_Last_Sent);
    L_Result = Make_Label(this, true);
    L_Result->setObjectName(QStringLiteral("L_Result"));
    L_Result->setWordWrap(true);
    ListBox_Diff = new QListWidget(this);
    ListBox_Diff->setObjectName(QStringLiteral("ListBox_Diff"));

    // Choosing a configuration in the list chooses that kind of comparison.
    connect(ListBox_Projects, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row becomes -1 when the list loses its current item, and that must not select the
        // project comparison.
        if (row >= 0)
            RB_Project->setChecked(true);
    });
    connect(ListBox_Projects, &QListWidget::itemDoubleClicked, this, &TFCompare::Btn_CompareClick);
    // Enter in the list compares, as the Compare button does.
    ListBox_Projects->installEventFilter(this);
    connect(Btn_OK, &QPushButton::clicked, this, &TFCompare::Btn_CompareClick);

    setTabOrder(RB_Project, ListBox_Projects);
    setTabOrder(ListBox_Projects, RB_Last_Sent);
    setTabOrder(RB_Last_Sent, Btn_OK);
    setTabOrder(Btn_OK, ListBox_Diff);
    setTabOrder(ListBox_Diff, Btn_Cancel);
    setMinimumSize(480, 420);
    Set_Client_Size(640, 520, false);
    Set_Lang();
}

void TFCompare::Set_Lang() {
    setWindowTitle(T(Line_Title));
    L_SW_Desc->setText(T(Line_Description));
    L_SW_Desc->adjustSize();
    RB_Project->setText(T(Line_With_Project));
    RB_Project->adjustSize();
    RB_Last_Sent->setText(T(Line_With_Last_Sent));
    RB_Last_Sent->adjustSize();
    ListBox_Projects->setToolTip(T(Line_Projects_Hint));
    ListBox_Diff->setToolTip(T(Line_Diff_Hint));
    Btn_OK->setText(T(Line_Compare));
    Btn_Cancel->setText(T(Line_Close));
}

void TFCompare::FormShow() {
    // The active name is Project_Dir minus the PROJECTS prefix and its separator. This relies on
    // Project_Dir being Join_Path(Projects_Dir, name), as Restore_Project builds it: "/x/PROJECTS"
    // and "/x/PROJECTS/Hall" give "Hall".
    const QString active = Project_Dir.isEmpty() ? QString() : Project_Dir.mid(Projects_Dir.size() + 1);
    {
        // Signals are blocked so that clear and setCurrentRow do not reach the row-change handler;
        // the radio choice is set explicitly below.
        const QSignalBlocker block(ListBox_Projects);
        ListBox_Projects->clear();
        for (const QString& name : Load_Existing_Configuration())
            if (name != active)
                ListBox_Projects->addItem(name);
        if (ListBox_Projects->count())
            ListBox_Projects->setCurrentRow(0);
    }
    // With no other configuration, the project choice is disabled and the last-sent comparison is
    // checked.
    const bool others = ListBox_Projects->count() > 0;
    RB_Project->setEnabled(others);
    ListBox_Projects->setEnabled(others);
    (others ? RB_Project : RB_Last_Sent)->setChecked(true);
    // Clears any earlier result; when nothing else can be compared, it shows that instead.
    Show_Result(others ? QString() : T(Line_No_Other_Project), {});
    if (others)
        ListBox_Projects->setFocus();
    else
        RB_Last_Sent->setFocus();
}

void TFCompare::Show_Result(const QString& head, const QStringList& lines) {
    L_Result->setText(head);
    ListBox_Diff->clear();
    ListBox_Diff->addItems(lines);
}

// Side a is always the active project, and side b depends on the checked radio button; a load
// error empties the result before the problem is shown.
void TFCompare::Btn_CompareClick() {
    Diff_Source a, b;
    File_Problem error;
    if (!Load_Diff_Source(Project_Dir, a, &error)) {
        Show_Result(QString(), {});
        Show_File_Problem(error);
        return;
    }
    QString head;
    if (RB_Last_Sent->isChecked()) {
        UBoot::Last_Update last;
        // Any false return is reported as nothing sent, whatever the cause.
        if (!UBoot::Read_Last_Sent_Bank(Project_Dir, b.bytes, &last)) {
            Show_Result(T(Line_Nothing_Sent), {});
            return;
        }
        // Side b is filled by hand here, since it did not come through Load_Diff_Source.
        b.path = UBoot::Last_Sent_Bank_Path(Project_Dir);
        b.kind = Bank_Kind::Standard;
        head = T(Line_With_Last_Sent) + QStringLiteral(" (") +
               QLocale().toString(last.time, QLocale::ShortFormat) + QStringLiteral(", ") + last.address +
               QStringLiteral(")\n");
    } else {
        // The guard covers an empty list, though the project choice is disabled in that case.
        const QListWidgetItem* item = ListBox_Projects->currentItem();
        if (!item) {
            Show_Result(T(Line_No_Other_Project), {});
            return;
        }
        if (!Load_Diff_Source(Join_Path(Projects_Dir, item->text()), b, &error)) {
            Show_Result(QString(), {});
            Show_File_Problem(error);
            return;
        }
        head = item->text() + QLatin1Char('\n');
    }
    QList<Diff_Line> lines;
    Diff_Sources(a, b, lines);
    QStringList texts;
    for (const Diff_Line& l : lines)
        texts << l.Text();
    // For 3 differing lines the headline is head followed by Line_Fields_Differ with 3 filled in;
    // with no lines it is head followed by Line_Same.
    Show_Result(head + (lines.isEmpty() ? T(Line_Same) : Fill_Numbers(T(Line_Fields_Differ), {lines.size()})),
                texts);
}

bool TFCompare::eventFilter(QObject* o, QEvent* e) {
    if (o == ListBox_Projects && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        // Returning true keeps the key from reaching the list, so it is handled once.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Btn_CompareClick();
            return true;
        }
    }
    return TDialog_Base::eventFilter(o, e);
}

void TFCompare::showEvent(QShowEvent* e) {
    TDialog_Base::showEvent(e);
    FormShow();
}

void TFCompare::resizeEvent(QResizeEvent* e) {
    TDialog_Base::resizeEvent(e);
    // w is the width less a 16-pixel margin on each side; the indented project list starts at 32
    // and is 16 narrower, so every right edge ends 16 pixels from the border.
    const int w = width() - 32;
    RB_Project->move(16, 78);
    ListBox_Projects->setGeometry(32, 100, w - 16, 96);
    RB_Last_Sent->move(16, 204);
    L_Result->setGeometry(16, 230, w, 40);
    // At a height of 520, the difference list is 520 − 274 − 46 = 200 pixels high.
    ListBox_Diff->setGeometry(16, 274, w, height() - 274 - 40 - 6);
}

} // namespace Forms
