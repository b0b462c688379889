// The software options window: language, internet access and the version check,
// and the behaviour of the tables.
#pragma once

#include "common/UDialog_Base.h"
#include "common/UStyle.h"
#include "options/Version_Check.h"

#include <QCheckBox>
#include <QLabel>
#include <QStringList>
#include <QTabWidget>

namespace Options {
class TFSoftOptions : public UComon::TDialog_Base {
    Q_OBJECT
public:
    explicit TFSoftOptions(QWidget* parent = nullptr);
    void Set_Lang();
    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void LangClick(int slot); // slot 1..6
    void Btn_NextClick(QWidget* sender);
    void CB_En_ConClick();
    void Update_CheckBox();
    void Btn_OKClick();
    void Btn_Check_UpdateClick();
    // The end of the question that Btn_Check_UpdateClick started.
    void Version_Checked(Options::Version_Result result);
    void LL_Check_UpdateLinkClick(const QString& Link);
    // Shows in LL_Check_Update that a question runs, or what the last one found.
    void Show_Check_Result();
    int Page_Count() const { return int((SL_Languages.size() + 5) / 6); }

    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    // Each language slot: its picture and name, inside the keyboard stop that chooses it.
    UComon::TChoice_Frame* P_L[6];
    QLabel* I_L[6];
    QLabel* L_L[6];
    UComon::TLbButton* Btn_Prev;
    UComon::TLbButton* Btn_Next;
    QLabel* L_Page_Lang;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    UComon::TLbButton* Btn_Check_Update;
    UComon::TChoice_Frame* P_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    Options::Version_Check_Job* Version_Job;
    Options::Version_Result Check_Result = Options::Version_Result::Not_Newer;

signals:
    // A language was chosen and its texts are loaded: the windows relabel themselves.
    void Language_Changed();
    // OK took the choices into the program's state (the caller writes the settings).
    void Options_Saved();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Moves the focus from slot `from` (0..5) with an arrow key; false for other keys.
    bool Move_Slot_Focus(int from, int key);
};

} // namespace Options
