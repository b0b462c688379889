/*
 * Builds the three-page options window and keeps its choices apart from the program's state until
 * OK. The language page lists usable language files, six to a page. Choosing one asks for
 * confirmation, loads its texts and signals Language_Changed, but only Btn_OKClick writes
 * Current_Language and the checkbox settings. The connection page runs a version question through
 * Version_Job, whose Finished signal lands in Version_Checked; Update_CheckBox and
 * Show_Check_Result keep the button and the answer line in step. Every show calls FormShow, which
 * gives up any running question and reloads all choices.
 */
#include "options/USoftOptions.h"

#include "common/Comon_State.h"
#include "common/File_Problem.h"
#include "common/UMessages.h"
#include "common/UStyle.h"
#include "options/Version_Check.h"
#include "texts/Text_Table.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QUrl>

using namespace UComon;
using namespace Texts;

namespace Options {

namespace {
// This is the window's inner size. The tab widget fills it from 73 pixels down and leaves 44 at
// the bottom, so it is 454 by 267 and page_w is 446.
constexpr int Client_W = 470, Client_H = 384;
// The slots fill two columns of three. Slot k sits in column k / 3 and row k % 3, so slot 4 is at
// (238, 90).
constexpr int Slot_Col_X[2] = {24, 238}, Slot_Top = 36, Slot_Step = 54;
// Room around a slot's picture and name for the focus border.
constexpr int Slot_Margin_X = 4, Slot_Margin_Y = 3;
} // namespace

TFSoftOptions::TFSoftOptions(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FSoftOptions"));

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    PC_Options->setGeometry(8, 73, Client_W - 16, Client_H - 73 - 44);
    TS_Language = new QWidget;
    TS_Con_Options = new QWidget;
    TS_Soft_Settings = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    const int page_w = PC_Options->width() - 8;

    // Language page: six slots in two columns, page buttons at the bottom.
    L_Sel_Lang = Make_Label(TS_Language, true);
    L_Sel_Lang->setObjectName(QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->setGeometry(12, 10, page_w - 24, 18);
    for (int k = 0; k < 6; ++k) {
        const int x = Slot_Col_X[k / 3], y = Slot_Top + (k % 3) * Slot_Step;
        P_L[k] = new TChoice_Frame(TS_Language);
        P_L[k]->setObjectName(QStringLiteral("P_L%1").arg(k + 1));
        // Each frame is the slot's 206 by 48 area plus the margin on every side, which makes it
        // 214 by 54 at (x - 4, y - 3). The picture and the name inside it are placed at the
        // margin.
        P_L[k]->setGeometry(x - Slot_Margin_X, y - Slot_Margin_Y, 206 + 2 * Slot_Margin_X,
                            48 + 2 * Slot_Margin_Y);
        // The frame is filtered for arrow keys, and the picture and name for mouse clicks. Chosen
        // from the frame picks the same slot from the keyboard. Slots are numbered from 1 for
        // LangClick.
        P_L[k]->installEventFilter(this);
        connect(P_L[k], &TChoice_Frame::Chosen, this, [this, k] { LangClick(k + 1); });
        I_L[k] = new QLabel(P_L[k]);
        I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->setGeometry(Slot_Margin_X, Slot_Margin_Y, 48, 48);
        I_L[k]->setAlignment(Qt::AlignCenter);
        I_L[k]->setCursor(Qt::PointingHandCursor);
        I_L[k]->installEventFilter(this);
        L_L[k] = Make_Label(P_L[k]);
        L_L[k]->setObjectName(QStringLiteral("L_L%1").arg(k + 1));
        L_L[k]->setGeometry(Slot_Margin_X + 56, Slot_Margin_Y + 15, 150, 18);
        L_L[k]->setCursor(Qt::PointingHandCursor);
        L_L[k]->installEventFilter(this);
    }
    // The page row sits below the third slot row, at 36 + 3 × 54 + 8 = 206.
    const int bottom = Slot_Top + 3 * Slot_Step + 8;
    Btn_Prev = new TLbButton(TS_Language, QStyle::SP_ArrowLeft, 100, 26);
    Btn_Prev->setObjectName(QStringLiteral("Btn_Prev"));
    Btn_Prev->move(12, bottom);
    Btn_Next = new TLbButton(TS_Language, QStyle::SP_ArrowRight, 100, 26);
    Btn_Next->setObjectName(QStringLiteral("Btn_Next"));
    // The right-to-left layout draws the Next arrow after its text.
    Btn_Next->setLayoutDirection(Qt::RightToLeft);
    Btn_Next->move(page_w - 12 - 100, bottom);
    L_Page_Lang = Make_Label(TS_Language);
    L_Page_Lang->setObjectName(QStringLiteral("L_Page_Lang"));
    L_Page_Lang->setAlignment(Qt::AlignCenter);
    L_Page_Lang->setGeometry(120, bottom + 4, page_w - 240, 18);
    // Both buttons go to one handler, which tells them apart by the widget passed in.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    // Connection page.
    CB_En_Con = new QCheckBox(TS_Con_Options);
    CB_En_Con->setObjectName(QStringLiteral("CB_En_Con"));
    CB_En_Con->setGeometry(16, 16, page_w - 32, 20);
    CB_Update = new QCheckBox(TS_Con_Options);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    CB_Update->setGeometry(40, 46, page_w - 56, 20);
    Btn_Check_Update = new TLbButton(TS_Con_Options, QStyle::SP_BrowserReload, 200, 28);
    Btn_Check_Update->setObjectName(QStringLiteral("Btn_Check_Update"));
    Btn_Check_Update->move(40, 80);
    // The answer, in a keyboard stop that takes the focus while it shows the download link.
    P_Check_Update = new TChoice_Frame(TS_Con_Options);
    P_Check_Update->setObjectName(QStringLiteral("P_Check_Update"));
    P_Check_Update->setGeometry(40 - Slot_Margin_X, 120 - Slot_Margin_Y, page_w - 56 + 2 * Slot_Margin_X,
                                60 + 2 * Slot_Margin_Y);
    // The answer is not a keyboard stop until Show_Check_Result shows the download link.
    P_Check_Update->setFocusPolicy(Qt::NoFocus);
    connect(P_Check_Update, &TChoice_Frame::Chosen, this,
            [this] { LL_Check_UpdateLinkClick(Download_Page_Url(Update_Host).toString()); });
    LL_Check_Update = new QLabel(P_Check_Update);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->setGeometry(Slot_Margin_X, Slot_Margin_Y, page_w - 56, 60);
    LL_Check_Update->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LL_Check_Update->setTextFormat(Qt::RichText);
    LL_Check_Update->setWordWrap(true);
    LL_Check_Update->hide();
    // The label does not open links itself; linkActivated goes to LL_Check_UpdateLinkClick.
    LL_Check_Update->setOpenExternalLinks(false);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    Version_Job = new Version_Check_Job(this);
    connect(Version_Job, &Version_Check_Job::Finished, this, &TFSoftOptions::Version_Checked);

    // Table behaviour page.
    CB_Soft_Set_Jump_Table = new QCheckBox(TS_Soft_Settings);
    CB_Soft_Set_Jump_Table->setObjectName(QStringLiteral("CB_Soft_Set_Jump_Table"));
    CB_Soft_Set_Jump_Table->setGeometry(16, 16, page_w - 32, 20);
    CB_DoubleClick_Auto_Size = new QCheckBox(TS_Soft_Settings);
    CB_DoubleClick_Auto_Size->setObjectName(QStringLiteral("CB_DoubleClick_Auto_Size"));
    CB_DoubleClick_Auto_Size->setGeometry(16, 46, page_w - 32, 20);

    // Every checkbox change runs Update_CheckBox again, so the dependent controls follow at once.
    for (QCheckBox* cb : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(cb, &QCheckBox::toggled, this, &TFSoftOptions::CB_En_ConClick);

    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);

    // Tab follows the reading order: the page tabs, the shown page, then OK and Cancel.
    // (The tab bar itself: the page widget would count its pages as its own part.)
    const QList<QWidget*> order = {PC_Options->focusProxy(),
                                   P_L[0],
                                   P_L[1],
                                   P_L[2],
                                   P_L[3],
                                   P_L[4],
                                   P_L[5],
                                   Btn_Prev,
                                   Btn_Next,
                                   CB_En_Con,
                                   CB_Update,
                                   Btn_Check_Update,
                                   P_Check_Update,
                                   CB_Soft_Set_Jump_Table,
                                   CB_DoubleClick_Auto_Size,
                                   Btn_OK,
                                   Btn_Cancel};
    // Each pair of neighbours is linked, which makes the list the whole Tab chain.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    Set_Client_Size(Client_W, Client_H);
    // FormShow brings the language page to the front on each show. Set_Lang labels everything once
    // here.
    PC_Options->setCurrentWidget(TS_Con_Options);
    Set_Lang();
}

void TFSoftOptions::Set_Lang() {
    // Reads every text from the table anew, so it can run again after a language is loaded.
    setWindowTitle(T(300));
    L_SW_Desc->setText(T(301));
    L_SW_Desc->adjustSize();
    PC_Options->setTabText(0, T(302));
    PC_Options->setTabText(1, T(303));
    PC_Options->setTabText(2, T(319));
    Btn_Prev->setText(T(307));
    Btn_Next->setText(T(308));
    CB_En_Con->setText(T(309));
    CB_Update->setText(T(310));
    Btn_Check_Update->setText(T(311));
    Btn_OK->setText(T(312));
    Btn_Cancel->setText(T(313));
    CB_Soft_Set_Jump_Table->setText(T(320));
    CB_DoubleClick_Auto_Size->setText(T(321));
    // An answer already shown is written again so that it uses the new language too.
    if (!LL_Check_Update->isHidden())
        Show_Check_Result();
    // While the window is open (a language chosen here), its page keeps its place.
    if (isVisible())
        Update_Lang_Page(Show_Page);
    else
        L_Page_Lang->setText(T(305) + QLatin1Char('1') + T(306) + QLatin1Char('1'));
}

void TFSoftOptions::showEvent(QShowEvent* e) {
    TDialog_Base::showEvent(e);
    FormShow();
}

void TFSoftOptions::done(int r) {
    // A question still on its way is given up with the window.
    Version_Job->Abandon();
    TDialog_Base::done(r);
}

void TFSoftOptions::FormShow() {
    // A question left from an earlier opening is given up. This frees the check button again and
    // keeps a late answer from showing.
    Version_Job->Abandon();
    // The window works on its own copy of the language; the program's setting changes only on OK.
    Language_In_Use = Current_Language;
    Create_Lang_List();
    Update_CheckBox();
    LL_Check_Update->hide();
    P_Check_Update->setFocusPolicy(Qt::NoFocus);
    PC_Options->setCurrentWidget(TS_Language);
    // The keyboard starts at the page tabs, never on a control of a page not shown.
    PC_Options->setFocus(Qt::OtherFocusReason);
    CB_En_Con->setChecked(Enable_Internet);
    CB_Update->setChecked(Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(Double_Click_Auto_Size);
    // setChecked signals a toggle only when the value changes, so this last call covers boxes
    // whose value stayed the same.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List() {
    // The list is rebuilt on each show, so files added or removed since the last opening are taken
    // into account.
    SL_Languages.clear();
    // Every file that the language reader will apply, whatever the case of ".lng";
    // read-only files are not offered.
    const QFileInfoList files =
        QDir(Language_Dir)
            .entryInfoList({QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : files) {
        // chopped(4) drops the ".lng" in whatever case, which leaves the language name.
        const QString name = fi.fileName().chopped(4);
        // A file is kept only if its owner may write it, the language reader accepts it, and the
        // path that the name resolves to is this very file. A file whose name leads to a different
        // file is left out.
        if ((fi.permissions() & QFileDevice::WriteOwner) && Lang_File_Usable(fi.filePath()) &&
            QFileInfo(Lang_File_Path(name)) == fi)
            SL_Languages.append(fi.fileName());
    }
    // The names are sorted without regard to case, and the view returns to the first page.
    std::sort(SL_Languages.begin(), SL_Languages.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
    // Shows page Num_Page (counted from 1): its page label, the page buttons it needs, and up to
    // six slots, each with a flag picture and the name without ".lng".
    const int count = int(SL_Languages.size());
    const int pages = Page_Count();
    L_Sel_Lang->setText(T(304) + Language_In_Use);
    L_Page_Lang->setText(T(305) + QString::number(Num_Page) + T(306) + QString::number(pages));
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page < pages); // also hidden when there is no language at all
    // This is the number of filled slots on this page. With 8 languages, page 1 has 6 and page 2
    // has 8 − 6 = 2, so slots 2 to 5 are hidden; Page_Count gives (8 + 5) / 6 = 2.
    const int n = qBound(0, count - (Num_Page - 1) * 6, 6);
    for (int k = 0; k < 6; ++k) {
        if (k >= n) { // an empty slot: neither shown nor reached with Tab
            P_L[k]->hide();
            continue;
        }
        const QString name = SL_Languages.at((Num_Page - 1) * 6 + k).chopped(4);
        L_L[k]->setText(name);
        P_L[k]->show();
        // The flag is the name's .bmp in the language folder, or else DefaultFlag.bmp. When
        // neither exists or the picture fails to load, the picture is cleared and hidden and the
        // name stands alone.
        QString flag = Join_Path(Language_Dir, name + QStringLiteral(".bmp"));
        if (!QFileInfo(flag).isFile())
            flag = Join_Path(Language_Dir, QStringLiteral("DefaultFlag.bmp"));
        QPixmap pm;
        if (QFileInfo(flag).isFile() && pm.load(flag)) {
            // The picture is scaled to fit 48 by 48 and keeps its proportions.
            I_L[k]->setPixmap(pm.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            I_L[k]->show();
        } else {
            I_L[k]->clear();
            I_L[k]->hide();
        }
        // The focus border closes round the picture and the name as written.
        QRect name_rect = L_L[k]->geometry();
        // The border covers the text's width plus one pixel, never more than the label's 150, and
        // is joined with the picture when one shows. It is then widened by the margin less one
        // pixel each way, so it stays inside the frame.
        name_rect.setWidth(qMin(name_rect.width(), L_L[k]->fontMetrics().horizontalAdvance(name) + 1));
        const QRect drawn = I_L[k]->isHidden() ? name_rect : name_rect | I_L[k]->geometry();
        P_L[k]->Set_Focus_Rect(
            drawn.adjusted(-Slot_Margin_X + 1, -Slot_Margin_Y + 1, Slot_Margin_X - 1, Slot_Margin_Y - 1));
    }
}

// Moves one page in the sender's direction, never below 1 or past Page_Count, and redraws that
// page.
void TFSoftOptions::Btn_NextClick(QWidget* sender) {
    // Pressed from the keyboard, a page button that goes away with the last page
    // hands the focus to the other one, so that the user can page back at once.
    const bool had_focus = sender && focusWidget() == sender;
    if (sender == Btn_Next) {
        if (Page_Count() >= Show_Page + 1)
            ++Show_Page;
    } else if (sender == Btn_Prev) {
        if (Show_Page - 1 > 0)
            --Show_Page;
    }
    Update_Lang_Page(Show_Page);
    // The focus goes to the other page button if it shows, otherwise to the first slot.
    if (had_focus && sender->isHidden()) {
        QWidget* other = sender == Btn_Next ? Btn_Prev : Btn_Next;
        (other->isVisible() ? other : static_cast<QWidget*>(P_L[0]))->setFocus(Qt::OtherFocusReason);
    }
}

bool TFSoftOptions::eventFilter(QObject* o, QEvent* e) {
    // A left click on a slot's picture or name chooses that slot and is consumed.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        for (int k = 0; k < 6; ++k)
            if (o == I_L[k] || o == L_L[k]) {
                LangClick(k + 1);
                return true;
            }
    }
    // Arrow keys on a slot frame move the focus and are consumed; other keys go on to the base
    // class.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        for (int k = 0; k < 6; ++k)
            if (o == P_L[k] && Move_Slot_Focus(k, key->key()))
                return true;
    }
    return TDialog_Base::eventFilter(o, e);
}

// Example: with five names shown (slots 0 to 4), Right from slot 2 gives 5, which is past the last
// slot, so the focus goes to slot 4. With three or fewer names shown, Right has nowhere to go and
// the focus stays.
bool TFSoftOptions::Move_Slot_Focus(int from, int key) {
    // Down and Up go through the list (down the first column, then the second);
    // Left and Right cross to the other column, to its last name if the row is empty.
    int to;
    switch (key) {
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from < 3 ? from + 3 : from;
        break;
    case Qt::Key_Left:
        to = from >= 3 ? from - 3 : from;
        break;
    default:
        return false;
    }
    // This counts the slots up to the first hidden one. Update_Lang_Page hides only trailing
    // slots, so the count equals the number of names on the page.
    int shown = 0;
    while (shown < 6 && !P_L[shown]->isHidden())
        ++shown;
    if (key == Qt::Key_Right && to >= shown && shown > 3)
        to = shown - 1;
    // A move that would land outside the shown slots, such as Up from slot 0, leaves the focus
    // where it is, but the key is still consumed.
    if (to >= 0 && to < shown && to != from)
        P_L[to]->setFocus(Qt::OtherFocusReason);
    return true;
}

void TFSoftOptions::LangClick(int slot) {
    // The slot is counted on the shown page, so slot 2 on page 2 is list index 7. A slot out of
    // range, or one past the end of the list, does nothing.
    const int index = (Show_Page - 1) * 6 + slot - 1;
    if (slot < 1 || slot > 6 || index >= SL_Languages.size())
        return;
    const QString name = SL_Languages.at(index).chopped(4);
    // Declining the confirmation changes nothing.
    if (!Show_Message_Text(Msg_Kind::Confirmation, T(316) + Language_In_Use + T(317) + name + T(318), 316))
        return;
    const QString file = Lang_File_Path(name);
    if (!Lang_File_Usable(file)) { // removed or locked since the list was made
        Show_File_Problem(Make_Problem(327, file));
        return;
    }
    Language_In_Use = name;
    // Current_Language holds the chosen name only while Load_Language runs and is then restored.
    // The program's setting therefore changes only when Btn_OKClick copies Language_In_Use into
    // it.
    const QString kept = Current_Language;
    Current_Language = name;
    Load_Language();
    Current_Language = kept;
    emit Language_Changed();
    L_Sel_Lang->setText(T(304) + name);
}

void TFSoftOptions::CB_En_ConClick() { Update_CheckBox(); }

// CB_Update can be used only while internet access is on. The check button also needs the update
// box ticked and no question running.
void TFSoftOptions::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked() && !Version_Job->Running());
}

// Copies the window's choices into the program's state. Language_In_Use is the language last
// chosen here, or the one in use when the window opened.
void TFSoftOptions::Btn_OKClick() {
    Current_Language = Language_In_Use;
    Enable_Internet = CB_En_Con->isChecked();
    Enable_Update = CB_Update->isChecked();
    Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    emit Options_Saved();
    accept();
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    // The window keeps working while the question runs; its button waits for the end.
    if (!Version_Job->Start(Update_Host))
        return;
    // Start refuses while a question runs. After a start the button is disabled and the running
    // text shows; Start never delivers its result before it returns, so Version_Checked always
    // comes after these two calls.
    Update_CheckBox();
    Show_Check_Result();
}

void TFSoftOptions::Version_Checked(Version_Result result) {
    // The result is kept so that Set_Lang can show it again in another language.
    Check_Result = result;
    Update_CheckBox();
    Show_Check_Result();
}

void TFSoftOptions::Show_Check_Result() {
    // Only the download link is a keyboard stop; Space or Enter opens it, as a click does.
    const bool link = !Version_Job->Running() && Check_Result == Version_Result::Newer;
    P_Check_Update->setFocusPolicy(link ? Qt::TabFocus : Qt::NoFocus);
    if (link) {
        // The focus border is sized to the link text as it wraps in the label's width. It is then
        // moved from the label's place into frame coordinates and widened by the margin.
        const QFontMetrics fm(LL_Check_Update->font());
        const QRect text = fm.boundingRect(QRect(0, 0, LL_Check_Update->width(), LL_Check_Update->height()),
                                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, T(314));
        P_Check_Update->Set_Focus_Rect(
            text.translated(LL_Check_Update->pos())
                .adjusted(-Slot_Margin_X + 1, -Slot_Margin_Y + 1, Slot_Margin_X, Slot_Margin_Y));
    }
    if (Version_Job->Running()) {
        // The texts are escaped because the label shows rich text.
        LL_Check_Update->setText(T(322).toHtmlEscaped());
    } else if (link) {
        LL_Check_Update->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(Download_Page_Url(Update_Host).toString().toHtmlEscaped(), T(314).toHtmlEscaped()));
    } else {
        // Each outcome says what is known: no newer version only when the site says so.
        int line = 315;
        // Not_Newer keeps the default line. A site that cannot be reached, no answer or a question
        // given up, no server, and a bad host each get their own line.
        switch (Check_Result) {
        case Version_Result::Unreachable:
            line = 323;
            break;
        case Version_Result::No_Answer:
        case Version_Result::Abandoned:
            line = 324;
            break;
        case Version_Result::No_Server:
            line = 325;
            break;
        case Version_Result::Bad_Host:
            line = 326;
            break;
        case Version_Result::Newer:
        case Version_Result::Not_Newer:
            break;
        }
        LL_Check_Update->setText(T(line).toHtmlEscaped());
    }
    // The answer stays shown until the next FormShow hides it.
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& Link) { Open_Url(QUrl(Link)); }

} // namespace Options
