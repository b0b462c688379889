/*
 * A dialog that copies the active project under a new name. FormShow fills the name field with the
 * current name, selected. Btn_OKClick passes the name to Copy_Project. On refusal, the returned
 * nonzero text line is shown as an error together with the detail lines. On success the copy is
 * activated and the dialog is accepted.
 */
#include "app/UCopy_Project.h"

#include "app/Projects.h"
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "common/UStyle.h"

using namespace UComon;

namespace Forms {

TFCopy_Project::TFCopy_Project(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FCopy_Project"));
    L_Source = Make_Label(this);
    L_Source->setObjectName(QStringLiteral("L_Source"));
    L_Source->move(16, 76);
    L_Source_Name = Make_Label(this, true);
    L_Source_Name->setObjectName(QStringLiteral("L_Source_Name"));
    Label1 = Make_Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(16, 100);
    E_Copy_Name = new QLineEdit(this);
    E_Copy_Name->setObjectName(QStringLiteral("E_Copy_Name"));
    E_Copy_Name->setGeometry(16, 122, 297, 21);
    // Enter in the name field confirms, like OK.
    connect(E_Copy_Name, &QLineEdit::returnPressed, this, &TFCopy_Project::Btn_OKClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFCopy_Project::Btn_OKClick);
    Set_Client_Size(331, 190);
    Set_Lang();
}

void TFCopy_Project::Set_Lang() {
    setWindowTitle(T(111));
    L_SW_Desc->setText(T(112));
    L_SW_Desc->adjustSize();
    L_Source->setText(T(113));
    L_Source->adjustSize();
    // Placed after L_Source's adjusted width, so this must follow adjustSize and run again when
    // the language changes the label's width.
    L_Source_Name->move(L_Source->x() + L_Source->width() + 6, L_Source->y());
    Label1->setText(T(114));
    Label1->adjustSize();
    Btn_OK->setText(T(115));
    Btn_Cancel->setText(T(116));
    E_Copy_Name->setToolTip(T(117));
    Btn_OK->setToolTip(T(118));
    Btn_Cancel->setToolTip(T(119));
}

void TFCopy_Project::FormShow() {
    L_Source_Name->setText(Project_Name);
    L_Source_Name->adjustSize();
    // The copy's name starts as the source's, selected, so that typing replaces it.
    E_Copy_Name->setText(Project_Name);
    E_Copy_Name->selectAll();
    E_Copy_Name->setFocus();
}

void TFCopy_Project::showEvent(QShowEvent* e) {
    TDialog_Base::showEvent(e);
    FormShow();
}

void TFCopy_Project::Btn_OKClick() {
    const QString name = E_Copy_Name->text();
    QStringList details;
    // A nonzero result is the text line of the refusal, and it also serves as the message number
    // below.
    const int refusal = Copy_Project(Project_Dir, Projects_Dir, name, &details);
    if (refusal != 0) {
        QString text = T(refusal);
        for (const QString& d : details)
            text += QLatin1Char('\n') + d;
        Show_Message_Text(Msg_Kind::Error, text, refusal);
        return;
    }
    // Activating by name makes the copy the active project before the caller refreshes its labels.
    Activate_Project(name);
    accept();
}

} // namespace Forms
