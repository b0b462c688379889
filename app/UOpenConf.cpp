/*
 * A dialog that lists the existing configurations and lets the user pick one. Name_Conf holds the
 * choice and follows the list's current row through ListBox1Click. On every showing, FormShow
 * reloads the names and preselects the active project, or the first entry if the active project is
 * not listed. OK, a double click and Enter all end in accept, which refuses names that
 * Project_Name_Allowed rejects. The list is laid out again on each resize so it fills the
 * resizable window.
 */
#include "app/UOpenConf.h"

#include "app/Projects.h"
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "common/UStyle.h"

#include <QKeyEvent>
#include <QResizeEvent>

using namespace UComon;

namespace Forms {

TFOpenConf::TFOpenConf(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FOpenConf"));
    setSizeGripEnabled(true);
    Label1 = Make_Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 70);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    // A double click opens the entry at once.
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
        ListBox1Click();
        accept();
    });
    // Enter in the list opens the selected entry, as OK does.
    ListBox1->installEventFilter(this);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    setMinimumSize(300, 220);
    Set_Client_Size(377, 351, false);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(T(200));
    L_SW_Desc->setText(T(201));
    L_SW_Desc->adjustSize();
    Label1->setText(T(202));
    Label1->adjustSize();
    Btn_OK->setText(T(203));
    Btn_Cancel->setText(T(204));
    ListBox1->setToolTip(T(205));
    Btn_OK->setToolTip(T(206));
    Btn_Cancel->setToolTip(T(207));
}

void TFOpenConf::FormShow() {
    SL = Load_Existing_Configuration();
    {
        // Signals are blocked so that clearing and refilling the list does not fire
        // currentRowChanged and overwrite Name_Conf partway through the reload.
        const QSignalBlocker block(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
    }
    // Strips the Projects_Dir prefix and the separator after it. For example, Projects_Dir "/p"
    // and Project_Dir "/p/A" give "A". This is empty when no project is active.
    const QString active = Project_Dir.isEmpty() ? QString() : Project_Dir.mid(Projects_Dir.size() + 1);
    int pos = Search_Open_Conf(SL, active);
    // When the active project is not in the list, the first entry is chosen. An empty list leaves
    // pos negative and Name_Conf empty.
    if (pos < 0 && !SL.isEmpty())
        pos = 0;
    Name_Conf = pos >= 0 ? SL.at(pos) : QString();
    if (pos >= 0) {
        const QSignalBlocker block(ListBox1);
        ListBox1->setCurrentRow(pos);
    }
    ListBox1->setFocus();
}

void TFOpenConf::ListBox1Click() {
    const int row = ListBox1->currentRow();
    // The row is -1 when the list is empty or nothing is selected, and in that case Name_Conf
    // keeps its value.
    if (row >= 0 && row < ListBox1->count())
        Name_Conf = ListBox1->item(row)->text();
}

bool TFOpenConf::eventFilter(QObject* o, QEvent* e) {
    if (o == ListBox1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListBox1Click();
            accept();
            // Returning true consumes the key, so the list does not also handle Enter.
            return true;
        }
    }
    return TDialog_Base::eventFilter(o, e);
}

void TFOpenConf::accept() {
    // An empty Name_Conf skips the check and is accepted.
    if (!Name_Conf.isEmpty() && !Project_Name_Allowed(Name_Conf)) {
        Show_Message_Text(Msg_Kind::Error, T(Line_Name_Not_Storable) + QLatin1Char('\n') + Name_Conf,
                          Line_Name_Not_Storable);
        return;
    }
    TDialog_Base::accept();
}

void TFOpenConf::showEvent(QShowEvent* e) {
    TDialog_Base::showEvent(e);
    FormShow();
}

void TFOpenConf::resizeEvent(QResizeEvent* e) {
    TDialog_Base::resizeEvent(e);
    // A 16 px margin on each side and 44 px below. For example, a 377 by 351 window gives a 345 by
    // 213 list.
    ListBox1->setGeometry(16, 94, width() - 32, height() - 94 - 40 - 4);
}

} // namespace Forms
