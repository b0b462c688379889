// The main window: the four steps of a configuration job.
#pragma once

#include "options/Version_Check.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>

namespace UComon {
class TLbButton;
}
namespace UBoot {
class TFBoot;
}

namespace Forms {
class TFOpenConf;

class TFDravianFirmWare : public QWidget {
    Q_OBJECT
public:
    // Runs the whole start-up sequence for the program in `program_dir`.
    explicit TFDravianFirmWare(const QString& program_dir, QWidget* parent = nullptr);

    // The windows that the buttons open; app/UForms hands them over once it has
    // created them.
    struct Windows {
        QDialog* New_Project = nullptr;
        TFOpenConf* OpenConf = nullptr;
        QDialog* Copy_Project = nullptr;
        QDialog* Compare = nullptr;
        QDialog* About = nullptr;
        QDialog* SoftOptions = nullptr;
        QDialog* ParGen = nullptr;
        QDialog* DALI_Access = nullptr;
        UBoot::TFBoot* Boot = nullptr;
    };
    void Set_Windows(const Windows& w) { windows_ = w; }

    void Set_Lang();
    // Relabels this window, then every other one through Language_Changed.
    void Change_Language();
    bool Save_Setting(); // false when the file could not be written
    void Btn_Click(QWidget* button);
    void Create_New_Project();
    void Open_Project();
    // Copies the active project under a new name and makes the copy active.
    void Copy_Project();
    void Update_Device();
    // Compares the active project with another one or with what the converter got.
    void Compare_Projects();
    // Writes the commissioning report of the active project where the user chooses and opens it.
    void Write_Commissioning_Report();
    void L_VarnelClick();
    void LL_UpdateLinkClick(const QString& link);
    void Timer_UpdateTimer();
    // The end of the question that Timer_UpdateTimer started.
    void Version_Checked(Options::Version_Result result);
    // Turns the version timer on exactly when both internet flags allow it.
    void Arm_Update_Timer();

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    UComon::TLbButton* Btn_Info;
    UComon::TLbButton* Btn_Opz;
    UComon::TLbButton* Btn_Close;
    QLabel* LL_Update;
    QLabel* L_Begin;
    QFrame* Shape2;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* L_Step_1;
    QLabel* L_Step_2;
    QLabel* L_Step_3;
    QLabel* L_Step_4;
    UComon::TLbButton* Btn_New;
    UComon::TLbButton* Btn_Open;
    UComon::TLbButton* Btn_Copy;
    UComon::TLbButton* Btn_Prm_Gen;
    UComon::TLbButton* Btn_DALI_Access;
    UComon::TLbButton* Btn_CreateBin;
    // Tools beside steps 3 and 4: compare and commissioning report.
    UComon::TLbButton* Btn_Compare;
    UComon::TLbButton* Btn_Report;
    QFrame* Shape1;
    QLabel* L_Varnel;
    // Whether the converter holds the active project's configuration (free band).
    QLabel* L_Last_Update;
    void Show_Last_Update();
    QTimer* Timer_Update;
    Options::Version_Check_Job* Version_Job;

signals:
    // Sent by Change_Language after this window's own texts; app/UForms connects
    // each window's Set_Lang to it in the program's fixed order.
    void Language_Changed();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void FormCreate(const QString& program_dir);
    void Apply_Layout();
    void Show_Configuration_Labels();
    // Centred on the screen the first time, afterwards where it was left.
    void Place_Window();
    enum class Link_State { Hidden, Checking, Newer };
    void Show_Update_Link(Link_State state);
    bool saved_on_close_ = false;
    Windows windows_;
};

} // namespace Forms
