/*
 * The main window. FormCreate runs the start-up in a fixed order: it builds widgets, sets folders,
 * reads settings, restores the project and then labels everything. Every header and step button
 * goes through Btn_Click, which dispatches by button identity and refuses project tasks while no
 * project is open. A timer starts Version_Check_Job, and its answer drives the update link in the
 * header and the next interval. Closing the window saves the settings, including the window
 * position, once.
 */
#include "app/UDravianFirmWare.h"

#include "app/Projects.h"
#include "app/Report_Pdf.h"
#include "app/Settings.h"
#include "app/UCompare.h"
#include "app/UCopy_Project.h"
#include "app/UOpenConf.h"
#include "common/Comon_State.h"
#include "common/UMessages.h"
#include "common/UStyle.h"
#include "image/Build_Image.h"
#include "options/Version_Check.h"
#include "texts/Text_Table.h"
#include "update/Last_Update.h"
#include "update/UBoot.h"

#include <QFileInfo>
#include <QLocale>

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>

using namespace UComon;
using namespace Options;
using namespace Texts;

namespace Forms {

namespace {
// The first check comes after one minute (60000 ms), and later checks every two hours (7200000
// ms).
constexpr int First_Check_Interval_Ms = 60000;
constexpr int Later_Check_Interval_Ms = 7200000;

// The update refused while the project has no communication settings.
constexpr int Line_No_Communication_Settings = 41;
// The line about the last update: current, changed since, never sent.
constexpr int Line_Converter_Current = 42;
constexpr int Line_Changed_Since_Update = 43;
constexpr int Line_Never_Sent = 44;
constexpr int Line_Last_Update_Failed = 45;
// The button that copies the active project, and its hint.
constexpr int Line_Copy_Button = 52;
constexpr int Line_Copy_Hint = 53;
// The tools beside steps 3 and 4.
constexpr int Line_Report = 60;
constexpr int Line_Report_Hint = 61;
constexpr int Line_Compare = 62;
constexpr int Line_Compare_Hint = 63;
constexpr int Line_Save_Report = 75;
constexpr int Line_Pdf_Files = 76;
} // namespace

TFDravianFirmWare::TFDravianFirmWare(const QString& program_dir, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FDravianFirmWare"));
    FormCreate(program_dir);
}

// Order matters. Widgets must exist before Set_Lang fills them, and Program_Dir must be set before
// Read_Settings finds the file. Arm_Update_Timer needs the flags that were read. Restore_Project
// must precede Set_Lang, which reads Project_Name, and Set_Files, which reads Project_Dir.
// Place_Window needs the fixed size.
void TFDravianFirmWare::FormCreate(const QString& program_dir) {
    Text_Table.clear();
    Apply_Layout();
    Set_Program_Folders(program_dir);
    Read_Settings();
    Arm_Update_Timer();

    setWindowTitle(QString::fromLatin1(Maker_Web_Name) +
                   QStringLiteral(" - Configurator CF51730 - DALI / Modbus TCP Slave "));
    SW_Code = QString::fromLatin1(Software_Code);
    SW_Desc = QString::fromLatin1(Software_Desc);
    L_SW_Code->setText(SW_Code);
    L_SW_Code->adjustSize();
    L_SW_Desc->setText(SW_Desc);
    L_SW_Desc->adjustSize();

    Load_Language();
    Restore_Project();
    Set_Lang();
    Set_Files();
    Read_Back = true;
    Row_Clipboard.clear();
    Row_Clipboard_Checks.clear();
    Other_Model_List_1.clear();
    Other_Model_List_2.clear();
    Place_Window();
    Set_Main_Window(this);
}

void TFDravianFirmWare::Apply_Layout() {
    Apply_Window_Style(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    L_SW_Code = Make_SW_Code_Label(this);
    L_SW_Code->move(16, 8);
    L_SW_Desc = Make_SW_Desc_Label(this);
    L_SW_Desc->move(16, 42);

    // Each button passes itself to Btn_Click, which tells them apart by pointer.
    auto header_button = [this](const char* name, QStyle::StandardPixmap glyph, int left) {
        auto* b = new TLbButton(this, glyph, 50, 50);
        b->setObjectName(QLatin1String(name));
        b->move(left, 8);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_Info = header_button("Btn_Info", QStyle::SP_MessageBoxInformation, 516);
    Btn_Opz = header_button("Btn_Opz", QStyle::SP_FileDialogDetailedView, 574);
    Btn_Close = header_button("Btn_Close", QStyle::SP_DialogCloseButton, 632);

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->move(208, 19);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setWordWrap(true);
    // Links are not opened by the label; activation goes through LL_UpdateLinkClick and Open_Url.
    LL_Update->setOpenExternalLinks(false);
    connect(LL_Update, &QLabel::linkActivated, this, &TFDravianFirmWare::LL_UpdateLinkClick);
    LL_Update->hide();

    Shape2 = new QFrame(this);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setGeometry(80, 70, 348, 36);
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid silver; }"));

    L_Name_Conf = Make_Label(this);
    L_Name_Conf->setObjectName(QStringLiteral("L_Name_Conf"));
    L_Name_Conf->move(87, 75);
    L_Name_Conf_L2 = Make_Label(this);
    L_Name_Conf_L2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    L_Name_Conf_L2->move(87, 88);

    L_Begin = Make_Label(this, true);
    L_Begin->setObjectName(QStringLiteral("L_Begin"));
    L_Begin->move(16, 84);

    auto step_button = [this](const char* name, QStyle::StandardPixmap glyph, int left, int top) {
        auto* b = new TLbButton(this, glyph, 170, 36);
        b->setObjectName(QLatin1String(name));
        b->move(left, top);
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        return b;
    };
    Btn_New = step_button("Btn_New", QStyle::SP_FileIcon, 80, 112);
    Btn_Open = step_button("Btn_Open", QStyle::SP_DirOpenIcon, 258, 112);
    Btn_Copy = step_button("Btn_Copy", QStyle::SP_FileDialogNewFolder, 436, 112);
    Btn_Prm_Gen = step_button("Btn_Prm_Gen", QStyle::SP_ComputerIcon, 80, 156);
    Btn_DALI_Access = step_button("Btn_DALI_Access", QStyle::SP_FileDialogListView, 80, 200);
    Btn_CreateBin = step_button("Btn_CreateBin", QStyle::SP_DriveNetIcon, 80, 244);
    Btn_Compare = step_button("Btn_Compare", QStyle::SP_FileDialogContentsView, 258, 200);
    Btn_Report = step_button("Btn_Report", QStyle::SP_FileDialogInfoView, 258, 244);

    // Step labels sit at 128, 172, 216 and 260, each 16 pixels below the top of the step button in
    // its row (112, 156, 200, 244).
    QLabel** steps[] = {&L_Step_1, &L_Step_2, &L_Step_3, &L_Step_4};
    for (int i = 0; i < 4; ++i) {
        *steps[i] = Make_Label(this, true);
        (*steps[i])->setObjectName(QStringLiteral("L_Step_%1").arg(i + 1));
        (*steps[i])->move(16, 128 + 44 * i);
    }

    L_Varnel = Make_Label(this, true);
    L_Varnel->setObjectName(QStringLiteral("L_Varnel"));
    L_Varnel->move(565, L_Step_4->y());
    L_Varnel->setCursor(Qt::PointingHandCursor);
    L_Varnel->setText(QString::fromLatin1(Maker_Web_Host).mid(4)); // without "www."
    L_Varnel->adjustSize();
    L_Varnel->installEventFilter(this);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // The rule lies 51 pixels below the top of the 36-pixel update button; the window height is
    // 244 + 152 = 396.
    Shape1->setGeometry(10, Btn_CreateBin->y() + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("QFrame#Shape1 { background: silver; }"));

    L_Last_Update = Make_Label(this);
    L_Last_Update->setObjectName(QStringLiteral("L_Last_Update"));
    L_Last_Update->setGeometry(16, Shape1->y() + 10, 662, 32);
    L_Last_Update->setWordWrap(true);
    L_Last_Update->hide();

    Timer_Update = new QTimer(this);
    Timer_Update->setInterval(First_Check_Interval_Ms);
    connect(Timer_Update, &QTimer::timeout, this, &TFDravianFirmWare::Timer_UpdateTimer);
    Version_Job = new Version_Check_Job(this);
    connect(Version_Job, &Version_Check_Job::Finished, this, &TFDravianFirmWare::Version_Checked);

    setFixedSize(694, Btn_CreateBin->y() + 152);
}

// start() restarts the full interval; the checks run only while both the internet and update flags
// are set.
void TFDravianFirmWare::Arm_Update_Timer() {
    if (Enable_Internet && Enable_Update)
        Timer_Update->start();
    else
        Timer_Update->stop();
}

void TFDravianFirmWare::Show_Configuration_Labels() {
    if (!Project_Name.isEmpty()) {
        L_Name_Conf->setText(T(11));
        L_Name_Conf_L2->setText(Project_Name);
    } else {
        L_Name_Conf->setText(T(9));
        L_Name_Conf_L2->setText(T(10));
    }
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
    Show_Last_Update();
}

void TFDravianFirmWare::Show_Last_Update() {
    if (Project_Dir.isEmpty()) {
        L_Last_Update->hide();
        return;
    }
    UBoot::Last_Update last;
    // Changed and Unknown are shown alike, in orange; a current converter is shown in green and a
    // failure in red.
    const UBoot::Pending_State state = UBoot::Check_Pending(Project_Dir, &last);
    const QString when_where =
        QLocale().toString(last.time, QLocale::ShortFormat) + QStringLiteral(", ") + last.address;
    switch (state) {
    case UBoot::Pending_State::Never_Sent:
        L_Last_Update->setText(T(Line_Never_Sent));
        L_Last_Update->setStyleSheet(QString());
        break;
    case UBoot::Pending_State::Current:
        L_Last_Update->setText(T(Line_Converter_Current) + QLatin1Char(' ') + when_where);
        L_Last_Update->setStyleSheet(QStringLiteral("color: #2e7d32;"));
        break;
    case UBoot::Pending_State::Failed:
        L_Last_Update->setText(T(Line_Last_Update_Failed) + QLatin1Char(' ') + when_where);
        L_Last_Update->setStyleSheet(QStringLiteral("color: #b00020;"));
        break;
    case UBoot::Pending_State::Changed:
    case UBoot::Pending_State::Unknown:
        L_Last_Update->setText(T(Line_Changed_Since_Update) + QLatin1Char(' ') + when_where);
        L_Last_Update->setStyleSheet(QStringLiteral("color: #b35900;"));
        break;
    }
    L_Last_Update->show();
}

void TFDravianFirmWare::Set_Lang() {
    L_Begin->setText(T(0));
    L_Begin->adjustSize();
    QLabel* steps[] = {L_Step_1, L_Step_2, L_Step_3, L_Step_4};
    for (int i = 0; i < 4; ++i) {
        steps[i]->setText(T(1 + i));
        steps[i]->adjustSize();
    }
    Btn_Info->setToolTip(T(12));
    Btn_Opz->setToolTip(T(13));
    Btn_Close->setToolTip(T(14));
    Btn_New->setText(T(15));
    Btn_Open->setText(T(16));
    Btn_CreateBin->setText(T(17));
    Btn_Prm_Gen->setText(T(20));
    Btn_DALI_Access->setText(T(21));
    Btn_New->setToolTip(T(22));
    Btn_Open->setToolTip(T(23));
    Btn_Copy->setText(T(Line_Copy_Button));
    Btn_Copy->setToolTip(T(Line_Copy_Hint));
    Btn_Prm_Gen->setToolTip(T(24));
    Btn_DALI_Access->setToolTip(T(25));
    Btn_CreateBin->setToolTip(T(26));
    Btn_Compare->setText(T(Line_Compare));
    Btn_Compare->setToolTip(T(Line_Compare_Hint));
    Btn_Report->setText(T(Line_Report));
    Btn_Report->setToolTip(T(Line_Report_Hint));
    Show_Configuration_Labels();
    // Renders the update link again in the new language. A visible link while no check runs can
    // only be the newer-version link, since Version_Checked shows nothing else.
    if (Version_Job->Running())
        Show_Update_Link(Link_State::Checking);
    else if (!LL_Update->isHidden())
        Show_Update_Link(Link_State::Newer);
}

void TFDravianFirmWare::Show_Update_Link(Link_State state) {
    if (state == Link_State::Hidden) {
        LL_Update->hide();
        return;
    }
    if (state == Link_State::Newer)
        LL_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(Download_Page_Url(Update_Host).toString().toHtmlEscaped(), T(19).toHtmlEscaped()));
    else
        LL_Update->setText(T(50).toHtmlEscaped());
    // The text takes the room between the title and the header buttons, on more
    // lines or in a smaller type when it is long, and never covers a button.
    const QRect room(208, 4, Btn_Info->x() - 8 - 208, L_SW_Desc->y() - 2 - 4);
    QFont f = font();
    LL_Update->setFont(f);
    // The type shrinks in half-point steps until the text fits or the size reaches 5.5.
    while (LL_Update->heightForWidth(room.width()) > room.height() && f.pointSizeF() > 5.5) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        LL_Update->setFont(f);
    }
    const int h = qMin(room.height(), LL_Update->heightForWidth(room.width()));
    const int one_line_centre = 19 + QFontMetrics(font()).height() / 2;
    // The label is centred on a single line's middle at y 19, then clamped inside the room: a
    // height of 36 gives top 4.
    const int top = qBound(room.top(), one_line_centre - h / 2, room.bottom() + 1 - h);
    LL_Update->setGeometry(room.left(), top, room.width(), h);
    LL_Update->show();
}

void TFDravianFirmWare::Change_Language() {
    Set_Lang();
    emit Language_Changed();
}

bool TFDravianFirmWare::Save_Setting() {
    File_Problem problem;
    if (Write_Settings(&problem))
        return true;
    Show_File_Problem(problem);
    return false;
}

void TFDravianFirmWare::Place_Window() {
    // Where it was left, as long as its title bar is still on a screen; else centred.
    if (Main_Window_Pos_Known) {
        // A 24-pixel strip at the saved position stands in for the title bar; at least 100 by 10
        // pixels of it must lie in some screen's available area.
        const QRect title_bar(Main_Window_Left, Main_Window_Top, width(), 24);
        for (const QScreen* s : QGuiApplication::screens()) {
            const QRect seen = s->availableGeometry().intersected(title_bar);
            if (seen.width() >= 100 && seen.height() >= 10) {
                move(Main_Window_Left, Main_Window_Top);
                return;
            }
        }
    }
    // Without a primary screen, the window stays where it is.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.x() + (a.width() - width()) / 2, a.y() + (a.height() - height()) / 2);
    }
}

void TFDravianFirmWare::closeEvent(QCloseEvent* e) {
    // FormClose: the settings are written however the window is closed, once; a
    // version question still on its way is given up.
    Version_Job->Abandon();
    Timer_Update->stop();
    // The flag stops a second closeEvent from saving again.
    if (!saved_on_close_) {
        saved_on_close_ = true;
        Main_Window_Left = x();
        Main_Window_Top = y();
        Main_Window_Pos_Known = true;
        Save_Setting();
    }
    e->accept();
}

bool TFDravianFirmWare::eventFilter(QObject* o, QEvent* e) {
    if (o == L_Varnel && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        L_VarnelClick();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// New, Open, Close, Info and Options work without a project; every other button needs Project_Dir
// and otherwise shows error 18.
void TFDravianFirmWare::Btn_Click(QWidget* button) {
    if (button == Btn_New) {
        Create_New_Project();
        return;
    }
    if (button == Btn_Open) {
        Open_Project();
        return;
    }
    if (button == Btn_Close) {
        close();
        return;
    }
    if (button == Btn_Info) {
        Show_Modal(windows_.About);
        return;
    }
    if (button == Btn_Opz) {
        // Accepted options may change the update flags, so the settings are saved and the timer is
        // armed again.
        if (Show_Modal(windows_.SoftOptions) == QDialog::Accepted) {
            Save_Setting();
            Arm_Update_Timer();
        }
        return;
    }
    if (Project_Dir.isEmpty()) {
        Error_Message(18);
        return;
    }
    if (button == Btn_Copy)
        Copy_Project();
    else if (button == Btn_Prm_Gen)
        Show_Modal(windows_.ParGen);
    else if (button == Btn_DALI_Access)
        Show_Modal(windows_.DALI_Access);
    else if (button == Btn_CreateBin)
        Update_Device();
    else if (button == Btn_Compare)
        Compare_Projects();
    else if (button == Btn_Report)
        Write_Commissioning_Report();
    // Runs after each project task, since an update or a copy can change the last-update status.
    Show_Last_Update();
}

void TFDravianFirmWare::Create_New_Project() {
    if (Show_Modal(windows_.New_Project) == QDialog::Accepted)
        Show_Configuration_Labels();
}

void TFDravianFirmWare::Open_Project() {
    if (Show_Modal(windows_.OpenConf) != QDialog::Accepted)
        return;
    Activate_Project(windows_.OpenConf->Name_Conf);
    Show_Configuration_Labels();
}

void TFDravianFirmWare::Copy_Project() {
    if (Show_Modal(windows_.Copy_Project) == QDialog::Accepted)
        Show_Configuration_Labels();
}

void TFDravianFirmWare::Update_Device() {
    // Without its communication settings the image would carry addresses that the
    // communication window never showed.
    if (!QFileInfo(ParGen_File).isFile()) {
        Error_Message(Line_No_Communication_Settings);
        return;
    }
    // The updater loads the bank files: without a complete, current set it must not start.
    File_Problem problem;
    // The image files are written only if building succeeds; both steps report into the same
    // problem.
    if (!USaveBincc::Build_Image(&problem) || !USaveBincc::Write_Image_Files(&problem)) {
        Show_File_Problem(problem);
        return;
    }
    windows_.Boot->Form_Type = 1;
    Show_Modal(windows_.Boot);
}

void TFDravianFirmWare::Compare_Projects() { Show_Modal(windows_.Compare); }

// The save dialog offers <project>.pdf in the project folder.
void TFDravianFirmWare::Write_Commissioning_Report() {
    QFileDialog dialog(this, T(Line_Save_Report),
                       Join_Path(Project_Dir, Project_Name + QStringLiteral(".pdf")),
                       T(Line_Pdf_Files) + QStringLiteral(" (*.pdf)"));
    dialog.setObjectName(QStringLiteral("Save_Report"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (Show_Modal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = dialog.selectedFiles().constFirst();
    // A name whose extension names no format gets ".pdf" added: "report.txt" becomes
    // "report.txt.pdf".
    if (Report_Format_Of(path) == Report_Format::Unknown)
        path += QStringLiteral(".pdf");
    File_Problem problem;
    if (!Write_Report(Project_Dir, path, &problem)) {
        Show_File_Problem(problem);
        return;
    }
    // The written report is opened right away.
    Open_Url(QUrl::fromLocalFile(path));
}

void TFDravianFirmWare::L_VarnelClick() { Open_Url(Home_Page_Url()); }

void TFDravianFirmWare::LL_UpdateLinkClick(const QString& link) { Open_Url(QUrl(link)); }

void TFDravianFirmWare::Timer_UpdateTimer() {
    // The question runs while the window keeps working; the timer waits for its end.
    Timer_Update->stop();
    // If Start refuses, the timer stays stopped until something arms it again, such as accepted
    // options.
    if (!Version_Job->Start(Update_Host))
        return;
    // With no update server set, nothing is asked and nothing is shown.
    if (!Is_Placeholder_Host(Update_Host) && Is_Valid_Host(Update_Host))
        Show_Update_Link(Link_State::Checking);
}

void TFDravianFirmWare::Version_Checked(Version_Result result) {
    // The automatic question shows only a newer version; a failure stays silent.
    Show_Update_Link(result == Version_Result::Newer ? Link_State::Newer : Link_State::Hidden);
    // After the first answer, the two-hour interval applies; Arm_Update_Timer restarts the timer
    // only if the flags still allow it.
    Timer_Update->setInterval(Later_Check_Interval_Ms);
    Arm_Update_Timer();
}

} // namespace Forms
