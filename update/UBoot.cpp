/*
 * Dialog that sends a configuration or firmware update to a converter whose address is typed into
 * four boxes. Clicking update checks the master files, checks that the converter answers echo
 * requests, writes a job file and runs the external updater through Start_Program. An updater
 * still running after the wait is tracked through its Program_Watch. When it ends, Show_Outcome
 * builds the result panel from the exit code and the log's last outcome line, and Updater_Ended
 * records configuration updates with the project. Panels are shown per Form_Type and stacked by
 * Layout_Panels.
 */
#include "update/UBoot.h"

#include "common/Comon_State.h"
#include "common/File_Problem.h"
#include "common/Ip_Address.h"
#include "common/Serial_Ports.h"
#include "common/UMessages.h"
#include "common/UStyle.h"
#include "update/Job_File.h"
#include "update/Last_Update.h"
#include "update/Run_Outcome.h"
#include "update/Run_Program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QScopeGuard>
#include <QUrl>

using namespace UComon;

namespace UBoot {

namespace {

// Panel heights in pixels; with only the IP and options panels the client height is 69 + 49 + 72 +
// 40 = 230.
constexpr int Client_Width = 449;
constexpr int Title_Height = 69;
constexpr int IP_Address_Height = 49;
constexpr int Eth_Search_Height = 120;
constexpr int Serial_Height = 49;
constexpr int Options_Height = 72;
constexpr int Button_Height = 40;
constexpr int Result_Height = 44;

// Each echo request carries Echo_Size bytes, and Send_Ping stops early once Echo_Successes
// requests have been answered.
constexpr int Echo_Size = 1024;
constexpr int Echo_Successes = 2;

// Further text lines of this window.
constexpr int Line_Update_Running = 860;
constexpr int Line_Updater_Not_Started = 861;
constexpr int Line_Echo_Refused = 862;
constexpr int Line_Looking_At = 838;
constexpr int Line_No_Answer_From = 839;
constexpr int Line_Echo_Not_Allowed = 840;
constexpr int Line_Completed_In = 841;
constexpr int Line_Failed_Silent = 842;
constexpr int Line_Failed_Refused = 843;
constexpr int Line_Failed_Read_Back = 844;
constexpr int Line_Failed_Job = 845;
constexpr int Line_Ended_Without_Result = 846;
constexpr int Line_Open_Log = 847;
constexpr int Line_Open_Log_Hint = 848;
constexpr int Line_Still_Running = 849;
constexpr int Line_Wait_For_Updater = 850;
constexpr int Line_Master_File_Missing = 851;
constexpr int Line_No_Log = 852;

QWidget* Make_Panel(QWidget* parent, const char* name) {
    auto* p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    return p;
}

} // namespace

TFBoot::TFBoot(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FBoot"));
    // Send_Ping asks this factory for a new echo client on each call.
    Ping_Factory = [] { return UBoot::Make_System_Echo_Client(); };

    // Address of the converter.
    P_IP_Address = Make_Panel(this, "P_IP_Address");
    L_IP_Address = Make_Label(P_IP_Address, true);
    L_IP_Address->setObjectName(QStringLiteral("L_IP_Address"));
    L_IP_Address->move(16, 6);
    QLineEdit** boxes[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(P_IP_Address);
        e->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        // Each box is 41 px wide and followed by a 12 px dot, hence the 53 px step; the first dot
        // sits at x = 57 and the second box at x = 69.
        e->setGeometry(16 + 53 * i, 22, 41, 21);
        e->setText(QStringLiteral("0"));
        e->setAlignment(Qt::AlignCenter);
        // Key presses in the boxes pass through eventFilter, which lets a typed point jump to the
        // next box.
        e->installEventFilter(this);
        *boxes[i] = e;
        if (i < 3) {
            QLabel* dot = Make_Label(P_IP_Address, true);
            dot->setObjectName(QStringLiteral("L_Dot%1").arg(i + 1));
            dot->setText(QStringLiteral("."));
            dot->setGeometry(16 + 53 * i + 41, 22, 12, 21);
            dot->setAlignment(Qt::AlignCenter);
        }
    }

    // Search for converters on the network (not offered in this build).
    P_Eth_Search = Make_Panel(this, "P_Eth_Search");
    L_Eth_Search = Make_Label(P_Eth_Search, true);
    L_Eth_Search->setObjectName(QStringLiteral("L_Eth_Search"));
    L_Eth_Search->move(16, 6);
    Btn_Eth_Search = new TLbButton(P_Eth_Search, QStyle::SP_BrowserReload, 110, 28);
    Btn_Eth_Search->setObjectName(QStringLiteral("Btn_Eth_Search"));
    Btn_Eth_Search->move(16, 24);
    LB_Eth_Devices = new QListWidget(P_Eth_Search);
    LB_Eth_Devices->setObjectName(QStringLiteral("LB_Eth_Devices"));
    LB_Eth_Devices->setGeometry(136, 24, 297, 64);
    L_Eth_Found = Make_Label(P_Eth_Search);
    L_Eth_Found->setObjectName(QStringLiteral("L_Eth_Found"));
    L_Eth_Found->move(136, 94);
    Btn_Eth_Use = new TLbButton(P_Eth_Search, QStyle::SP_DialogApplyButton, 110, 28);
    Btn_Eth_Use->setObjectName(QStringLiteral("Btn_Eth_Use"));
    Btn_Eth_Use->move(16, 60);

    // Serial port (for the serial form, not offered in this build).
    P_Serial = Make_Panel(this, "P_Serial");
    L_COM_Port = Make_Label(P_Serial, true);
    L_COM_Port->setObjectName(QStringLiteral("L_COM_Port"));
    L_COM_Port->move(16, 6);
    CB_COM_Port = new QComboBox(P_Serial);
    CB_COM_Port->setObjectName(QStringLiteral("CB_COM_Port"));
    CB_COM_Port->setGeometry(16, 22, 120, 22);
    Btn_COM_List = new TLbButton(P_Serial, QStyle::SP_BrowserReload, 110, 24);
    Btn_COM_List->setObjectName(QStringLiteral("Btn_COM_List"));
    Btn_COM_List->move(146, 21);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBoot::Btn_COM_ListClick);
    L_COM_Info = Make_Label(P_Serial);
    L_COM_Info->setObjectName(QStringLiteral("L_COM_Info"));
    L_COM_Info->move(266, 26);

    // What to update.
    P_Options = Make_Panel(this, "P_Options");
    L_Update_Option = Make_Label(P_Options, true);
    L_Update_Option->setObjectName(QStringLiteral("L_Update_Option"));
    L_Update_Option->move(16, 4);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(16, 20, 200, 22);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 48, 200, 18);
    CB_Update_Option_Read_Back->setChecked(true);
    L_Update_Running = Make_Label(P_Options, true);
    L_Update_Running->setObjectName(QStringLiteral("L_Update_Running"));
    L_Update_Running->setGeometry(232, 18, 201, 44);
    L_Update_Running->setWordWrap(true);
    L_Update_Running->setStyleSheet(QStringLiteral("color: #1f5fa8;"));
    L_Update_Running->hide();

    // How the last update ended.
    P_Result = Make_Panel(this, "P_Result");
    L_Outcome = Make_Label(P_Result, true);
    L_Outcome->setObjectName(QStringLiteral("L_Outcome"));
    L_Outcome->setGeometry(16, 4, 300, 36);
    L_Outcome->setWordWrap(true);
    L_Outcome->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Btn_Log = new TLbButton(P_Result, QStyle::SP_FileDialogContentsView, 110, 28);
    Btn_Log->setObjectName(QStringLiteral("Btn_Log"));
    Btn_Log->move(323, 8);
    connect(Btn_Log, &QPushButton::clicked, this, &TFBoot::Btn_LogClick);
    P_Result->hide();

    // Buttons: the update button takes the place of OK.
    Btn_OK->hide();
    Btn_Update = new TLbButton(P_Button, QStyle::SP_ArrowUp, 170, 28);
    Btn_Update->setObjectName(QStringLiteral("Btn_Update"));
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);

    P_IP_Address->setGeometry(0, Title_Height, Client_Width, IP_Address_Height);
    P_Options->setGeometry(0, Title_Height + IP_Address_Height, Client_Width, Options_Height);
    P_Eth_Search->hide();
    P_Serial->hide();
    Set_Client_Size(Client_Width, Title_Height + IP_Address_Height + Options_Height + Button_Height);
    Set_Lang();
}

void TFBoot::Set_Lang() {
    // Form_Type picks the title and description: 0 and 2 have their own lines, and every other
    // value, including 1, shares one set.
    switch (Form_Type) {
    case 0:
        setWindowTitle(T(800));
        L_SW_Desc->setText(T(801));
        break;
    case 2:
        setWindowTitle(T(804));
        L_SW_Desc->setText(T(805));
        break;
    default:
        setWindowTitle(T(802));
        L_SW_Desc->setText(T(803));
        break;
    }
    L_SW_Desc->adjustSize();
    L_IP_Address->setText(T(806));
    L_IP_Address->adjustSize();
    L_COM_Port->setText(T(807));
    L_COM_Port->adjustSize();
    Btn_COM_List->setText(T(808));
    L_Eth_Search->setText(T(809));
    L_Eth_Search->adjustSize();
    Btn_Eth_Search->setText(T(810));
    L_Eth_Found->setText(T(811));
    L_Eth_Found->adjustSize();
    Btn_Eth_Use->setText(T(812));
    LB_Eth_Devices->setToolTip(T(813));
    L_Update_Option->setText(T(814));
    L_Update_Option->adjustSize();
    {
        // Refilling the combo box with its signals blocked emits no index changes; it is reset to
        // index 0, and FormShow then selects Update_Option.
        const QSignalBlocker block(CB_Update_Options);
        CB_Update_Options->clear();
        CB_Update_Options->addItems({T(815), T(816), T(817)});
        CB_Update_Options->setCurrentIndex(0);
    }
    CB_Update_Option_Read_Back->setText(T(818));
    Btn_Cancel->setText(T(819));
    Btn_Update->setText(T(820));
    E_IP1->setToolTip(T(821));
    E_IP2->setToolTip(T(822));
    E_IP3->setToolTip(T(823));
    E_IP4->setToolTip(T(824));
    CB_COM_Port->setToolTip(T(825));
    Btn_COM_List->setToolTip(T(826));
    L_COM_Port->setToolTip(T(827));
    L_COM_Info->setText(T(828));
    L_COM_Info->adjustSize();
    Btn_Eth_Search->setToolTip(T(829));
    Btn_Eth_Use->setToolTip(T(830));
    L_Eth_Found->setToolTip(T(831));
    CB_Update_Options->setToolTip(T(832));
    CB_Update_Option_Read_Back->setToolTip(T(833));
    Btn_Cancel->setToolTip(T(834));
    Btn_Update->setToolTip(T(835));
    // The running label's text is reset only while no updater runs, so a still-running notice
    // stays in place across a language change.
    if (!Updater_Running())
        L_Update_Running->setText(T(Line_Update_Running));
    Btn_Log->setText(T(Line_Open_Log));
    Btn_Log->setToolTip(T(Line_Open_Log_Hint));
}

void TFBoot::Layout_Panels() {
    // The visible panels stand one below the other under the title, in this order.
    int y = Title_Height;
    for (QWidget* p : {P_IP_Address, P_Eth_Search, P_Serial, P_Options, P_Result}) {
        if (p->isHidden())
            continue;
        // Any panel not named in the chain gets the options height; with only IP and options
        // visible, IP covers y 69 to 118 and options 118 to 190, giving a client height of 230.
        const int h = p == P_IP_Address   ? IP_Address_Height
                      : p == P_Eth_Search ? Eth_Search_Height
                      : p == P_Serial     ? Serial_Height
                      : p == P_Result     ? Result_Height
                                          : Options_Height;
        p->setGeometry(0, y, Client_Width, h);
        y += h;
    }
    Set_Client_Size(Client_Width, y + Button_Height);
}

void TFBoot::FormShow() {
    Set_Lang();
    L_SW_Code->setText(SW_Code);
    L_SW_Code->adjustSize();
    // P_Result is not in this list, so an outcome shown earlier stays visible when the window is
    // shown again.
    for (QWidget* p : {P_IP_Address, P_Eth_Search, P_Options, P_Serial})
        p->hide();
    // Form 0 shows the serial panel and refreshes its port list, form 1 the address boxes; the
    // options panel is shown for every form.
    if (Form_Type == 0) {
        P_Serial->show();
        update_ComPort();
    } else if (Form_Type == 1) {
        P_IP_Address->show();
    }
    P_Options->show();
    Layout_Panels();
    setTabOrder(E_IP1, E_IP2);
    setTabOrder(E_IP2, E_IP3);
    setTabOrder(E_IP3, E_IP4);
    setTabOrder(E_IP4, CB_Update_Options);
    setTabOrder(CB_Update_Options, CB_Update_Option_Read_Back);
    setTabOrder(CB_Update_Option_Read_Back, Btn_Cancel);
    setTabOrder(Btn_Cancel, Btn_Update);
    setTabOrder(Btn_Update, Btn_Log);

    // The boxes are filled only when the stored address splits into four parts; otherwise they
    // keep what they held.
    if (!Device_IP.isEmpty()) {
        QString b[4];
        if (Split_IP_Address(Device_IP, b[0], b[1], b[2], b[3])) {
            E_IP1->setText(b[0]);
            E_IP2->setText(b[1]);
            E_IP3->setText(b[2]);
            E_IP4->setText(b[3]);
        }
    }
    CB_Update_Options->setCurrentIndex(Update_Option);
    CB_Update_Option_Read_Back->setChecked(Read_Back);
    // An updater started earlier may still run; what it does stays in view.
    L_Update_Running->setVisible(Updater_Running());
    // Focus goes to the first box only on the address form, and only while that box is enabled.
    if (Form_Type == 1 && E_IP1->isEnabled())
        E_IP1->setFocus();
}

void TFBoot::showEvent(QShowEvent* e) {
    TDialog_Base::showEvent(e);
    FormShow();
}

void TFBoot::resizeEvent(QResizeEvent* e) {
    TDialog_Base::resizeEvent(e);
    // The update button sits 8 px to the left of Cancel, at Cancel's height.
    Btn_Update->move(Btn_Cancel->x() - 8 - Btn_Update->width(), Btn_Cancel->y());
}

bool TFBoot::eventFilter(QObject* o, QEvent* e) {
    // Only key presses in the four address boxes are handled here; everything else goes to the
    // base class.
    if (e->type() == QEvent::KeyPress)
        if (auto* box = qobject_cast<QLineEdit*>(o))
            if (box == E_IP1 || box == E_IP2 || box == E_IP3 || box == E_IP4)
                return KeyPress(box, static_cast<QKeyEvent*>(e));
    return TDialog_Base::eventFilter(o, e);
}

bool TFBoot::KeyPress(QLineEdit* box, QKeyEvent* e) {
    // Any key but a point goes on to the box as usual; a point moves focus to the next box with
    // its text selected, and in the last box it is swallowed.
    if (e->text() != QLatin1String("."))
        return false;
    QLineEdit* next = box == E_IP1 ? E_IP2 : box == E_IP2 ? E_IP3 : box == E_IP3 ? E_IP4 : nullptr;
    if (next && next->isEnabled() && next->isVisible()) {
        next->setFocus(Qt::TabFocusReason);
        next->selectAll();
    }
    return true; // a point never enters a box
}

QString TFBoot::Address_Text() const {
    // The four boxes are joined as typed, with no check; Send_Ping parses the text and
    // Btn_UpdateClick shows and stores it.
    return E_IP1->text() + QLatin1Char('.') + E_IP2->text() + QLatin1Char('.') + E_IP3->text() +
           QLatin1Char('.') + E_IP4->text();
}

// ping_res is 0 before any reply, 1 when the reply carried bytes, and 2 when it carried none, as
// after a timeout, where the wait loop ends with 0 bytes.
void TFBoot::PingReply(int bytes_received) { ping_res = bytes_received > 0 ? 1 : 2; }

bool TFBoot::Send_Ping() {
    ping_res = 0;
    Ping_Error.clear();
    QElapsedTimer since_start;
    since_start.start();
    quint32 address = 0;
    // Only an address: a name would have to be looked up first.
    if (!Parse_IP_Address(Address_Text(), address))
        return false;
    std::unique_ptr<UBoot::Echo_Client> ping = Ping_Factory();
    int successes = 0;
    // Requests repeat until Echo_Successes have been answered or Ping_Check_Ms has passed since
    // the start; each waits up to Ping_Reply_Wait_Ms, polling in 10 ms steps while processing
    // events.
    do {
        // A send that fails returns false with ping_res 0 and the reason in Ping_Error.
        if (!ping->Send_Request(address, Echo_Size, &Ping_Error))
            return false;
        QElapsedTimer since_request;
        since_request.start();
        int bytes = 0;
        while ((bytes = ping->Wait_Reply(10)) == 0 && since_request.elapsed() <= Ping_Reply_Wait_Ms)
            QCoreApplication::processEvents();
        PingReply(bytes);
        if (ping_res == 1)
            ++successes;
    } while (successes < Echo_Successes && since_start.elapsed() <= Ping_Check_Ms);
    // The result follows the last request only: an answer followed by a timeout gives ping_res 2
    // and false, even though one request succeeded.
    return ping_res == 1;
}

bool TFBoot::Compile_XML_Parameter(int Type_dev) {
    Q_UNUSED(Type_dev);
    UBoot::Job_Request r;
    r.ip_address = Address_Text();
    r.option = CB_Update_Options->currentIndex();
    r.read_back = CB_Update_Option_Read_Back->isChecked();
    r.master_dir = Master_Dir;
    r.project_dir = Project_Dir;
    // The job goes to Program_Dir, the same folder as the updater started by Btn_UpdateClick.
    const QString path = Join_Path(Program_Dir, QLatin1String(UBoot::Job_File_Name));
    File_Problem problem;
    if (UBoot::Write_Job(path, r, &problem))
        return true;
    Show_File_Problem(problem);
    return false;
}

QString TFBoot::Missing_Master_File() const {
    // A configuration-only update needs no master files; any other option needs all three, and the
    // first missing or empty one is returned.
    if (CB_Update_Options->currentIndex() == UBoot::Option_Configuration)
        return QString();
    for (const char* name : {UBoot::Firmware_File, UBoot::ESP32_Firmware_File, UBoot::Web_Files_File}) {
        const QString path = Join_Path(Master_Dir, QLatin1String(name));
        const QFileInfo fi(path);
        if (!fi.isFile() || fi.size() == 0)
            return path;
    }
    return QString();
}

void TFBoot::Btn_UpdateClick() {
    // Only the address form updates, and the flags keep a click delivered while events are
    // processed during the echo or the updater wait from starting a second run.
    if (Form_Type != 1 || ping_running_ || updating_)
        return;
    if (Updater_Running()) {
        Show_Message(Msg_Kind::Warning, Line_Wait_For_Updater);
        return;
    }
    const QString missing = Missing_Master_File();
    if (!missing.isEmpty()) {
        Show_File_Problem(Make_Problem(Line_Master_File_Missing, missing));
        return;
    }
    const QString address = Address_Text();
    bool answered;
    {
        ping_running_ = true;
        L_Update_Running->setText(T(Line_Looking_At) + QLatin1Char(' ') + address + QStringLiteral("..."));
        L_Update_Running->show();
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // The guard restores the cursor, the label and the flag however the block is left.
        const auto done = qScopeGuard([this] {
            QApplication::restoreOverrideCursor();
            L_Update_Running->hide();
            L_Update_Running->setText(T(Line_Update_Running));
            ping_running_ = false;
        });
        answered = Send_Ping();
    }
    // The user closed the window while the converter was being looked for.
    if (!isVisible())
        return;
    // ping_res 2 means no answer; otherwise a non-empty Ping_Error, set when a request could not
    // be sent, gets the error message, and anything else, such as an unparsable address, gets the
    // generic one.
    if (!answered) {
        if (ping_res == 2)
            Show_Message_Text(
                Msg_Kind::Warning,
                T(836) + QLatin1Char('\n') + T(Line_No_Answer_From) + QLatin1Char(' ') + address, 836);
        else if (!Ping_Error.isEmpty())
            // Not the address's fault: the system does not let the check run.
            Show_Message_Text(Msg_Kind::Error,
                              T(Line_Echo_Not_Allowed) + QLatin1Char('\n') + T(Line_Echo_Refused) +
                                  QLatin1Char(' ') + Ping_Error,
                              Line_Echo_Not_Allowed);
        else
            Error_Message(837);
        return;
    }
    // The address and options are stored only after the converter answered, so FormShow restores
    // them next time.
    Device_IP = address;
    Update_Option = CB_Update_Options->currentIndex();
    Read_Back = CB_Update_Option_Read_Back->isChecked();
    if (!Compile_XML_Parameter(0))
        return;

    const QString updater = Join_Path(Program_Dir, QLatin1String(UBoot::Updater_Program_Name));
    updating_ = true;
    // The option is captured for Updater_Ended, which may run later from the watch after the combo
    // box has changed.
    running_option_ = Update_Option;
    // running_since_ starts before the wait, so the time shown includes any time spent under the
    // watch.
    running_since_.start();
    P_Result->hide();
    Layout_Panels();
    L_Update_Running->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(); // show that the update runs before the wait
    const UBoot::Program_Run run = UBoot::Start_Program(updater, QString(), 0);
    QApplication::restoreOverrideCursor();
    L_Update_Running->hide();
    updating_ = false;
    // A start failure shows the updater's path with the system's reason and records nothing.
    if (!run.started) {
        Show_File_Problem(Make_Problem(Line_Updater_Not_Started, updater, Given_Reason(run.error)));
        return;
    }
    if (run.finished) {
        Updater_Ended(run.exit_code);
        return;
    }
    // Still running after the wait: keep watching it, and start no other over it.
    running_updater_ = run.still_running;
    L_Update_Running->setText(T(Line_Still_Running));
    L_Update_Running->show();
    // When the watch reports the end, the label text is reset and the outcome is handled as if the
    // run had finished within the wait.
    connect(run.still_running, &UBoot::Program_Watch::Ended, this, [this](int code) {
        running_updater_.clear();
        L_Update_Running->hide();
        L_Update_Running->setText(T(Line_Update_Running));
        Updater_Ended(code);
    });
}

void TFBoot::Updater_Ended(int exit_code) {
    // The seconds shown are measured here from running_since_, not taken from the log.
    Show_Outcome(exit_code, double(running_since_.elapsed()) / 1000.0);
    // A configuration that reached the converter is recorded with the project, and so is
    // one that stopped part-way (the converter answered, so it may hold part of it). A job
    // that could not be used sent nothing.
    const bool with_configuration = running_option_ != UBoot::Option_Firmware;
    // Any exit code but 0 and 1 counts as part-way, for example 3 or -1, and is recorded with
    // failed set; Option_Firmware runs and an empty project folder record nothing.
    const bool part_way = exit_code != 0 && exit_code != 1;
    if (with_configuration && (exit_code == 0 || part_way) && !Project_Dir.isEmpty()) {
        File_Problem problem;
        if (!UBoot::Record_Last_Update(Project_Dir, Device_IP, QDateTime::currentDateTime(), &problem,
                                       part_way))
            Show_File_Problem(problem);
    }
    emit Updater_Ended_Signal();
}

void TFBoot::Show_Outcome(int exit_code, double seconds) {
    QFile log(Join_Path(Program_Dir, QLatin1String(UBoot::Log_File_Name)));
    const UBoot::Update_Outcome o =
        UBoot::Parse_Outcome(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray());
    using K = UBoot::Outcome_Kind;
    QString text;
    bool ok = false;
    // The exit code decides; the log adds the address where the read-back differed.
    if (exit_code == 0) {
        text = T(Line_Completed_In) + QLatin1Char(' ') + QLocale().toString(seconds, 'f', 1) +
               QStringLiteral(" s");
        ok = true;
    } else if (exit_code == 3) {
        text = T(Line_Failed_Silent);
    } else if (exit_code == 4 && o.kind == K::Read_Back) {
        text = T(Line_Failed_Read_Back) + QStringLiteral(" 0x") +
               QStringLiteral("%1").arg(o.address, 8, 16, QLatin1Char('0')).toUpper();
    } else if (exit_code == 4) {
        text = T(Line_Failed_Refused);
    } else if (exit_code == 1) {
        text = T(Line_Failed_Job);
    } else {
        // Any other code, including -1, fills "%d" in the text line with the number.
        text = T(Line_Ended_Without_Result);
        text.replace(QLatin1String("%d"), QString::number(exit_code));
    }
    L_Outcome->setText(text);
    L_Outcome->setStyleSheet(ok ? QStringLiteral("color: #2e7d32;") : QStringLiteral("color: #b00020;"));
    P_Result->show();
    Layout_Panels();
}

void TFBoot::Btn_LogClick() {
    const QString path = Join_Path(Program_Dir, QLatin1String(UBoot::Log_File_Name));
    // Without a log file the user gets a file problem naming the expected path instead of an
    // opened file.
    if (!QFileInfo(path).isFile()) {
        Show_File_Problem(Make_Problem(Line_No_Log, path));
        return;
    }
    Open_Url(QUrl::fromLocalFile(path));
}

void TFBoot::update_ComPort() {
    CB_COM_Port->clear();
    for (const QString& n : List_COM_Ports())
        CB_COM_Port->addItem(QStringLiteral("COM") + n);
    if (CB_COM_Port->count() > 0)
        CB_COM_Port->setCurrentIndex(0);
}

void TFBoot::Btn_COM_ListClick() { update_ComPort(); }

} // namespace UBoot
