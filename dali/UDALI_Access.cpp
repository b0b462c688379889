/*
 * A dialog that edits three DALI tables on three tab pages: the devices, the DALI-2 rules and the
 * DALI-2 functions. Construction builds the widgets, shapes the grids and sets the texts. Each
 * non-spontaneous show reloads both project files into the grids, empties the undo history and
 * keeps the loaded tables in shown_ as the baseline for Is_Changed. Undo and redo store whole
 * copies of all three grids: Begin_Step pushes a copy before a change and End_Step drops it when
 * nothing changed. OK checks the DALI-2 tables, asks about rows that would not be saved, then
 * writes both files. SelFunct, the rule table's Function drop-down, is rebuilt by Compile_Function
 * wherever the function table may have changed.
 */
#include "dali/UDALI_Access.h"

#include "common/Comon_State.h"
#include "common/Decimal_Number.h"
#include "common/UMessages.h"
#include "common/UStyle.h"
#include "dali/DALI_Check.h"
#include "dali/DALI_Files.h"
#include "dali/DALI_Tables.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QResizeEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

using namespace UComon;
using namespace DALI;

namespace DALI {

namespace {

constexpr int Client_Width = 1200;
constexpr int Client_Height = 496;

// How many changes the window can undo.
constexpr size_t Undo_Depth = 200;

// Questions and notes of the window.
constexpr int Unsaved_Rules_Line = 2570;     // rows with data below the first empty rule
constexpr int Unsaved_Functions_Line = 2571; // the same in the function table
constexpr int Last_Row_Lost_Line = 2572;     // Insert Row would push out a row with data
// Filled with the number of references that a row insert or delete emptied.
constexpr int References_Cleared_Line = 2573;
// Asked by reject when the tables differ from what was loaded.
constexpr int Discard_Changes_Line = 2574;

// The CSV exchange: buttons, their hints, the file dialogs and the note after an export.
constexpr int Export_Line = 674;
constexpr int Import_Line = 675;
constexpr int Export_Hint_Line = 676;
constexpr int Import_Hint_Line = 677;
constexpr int Export_Title_Line = 678;
constexpr int Import_Title_Line = 679;
constexpr int Csv_Filter_Line = 680;
constexpr int All_Files_Filter_Line = 681;
constexpr int Exported_Line = 682;
constexpr int Overwrite_Line = 755; // "The File is already present. Overwrite the file?"
constexpr const char* Export_Keys = "Alt+E";
constexpr const char* Import_Keys = "Alt+M";

// Cell backgrounds that group the rule and function columns by role; Colour_Fixed is given to the
// grids as their fixed colour.
const QColor Colour_Enable(255, 216, 176);
const QColor Colour_Object(224, 250, 254);
const QColor Colour_Timing(168, 255, 168);
const QColor Colour_Function(213, 213, 255);
const QColor Colour_Data(252, 214, 244);
const QColor Colour_Target(255, 255, 168);
const QColor Colour_Fixed(236, 233, 216);

// Hint lines and widths of the rule table, by column (the headings: DALI_Tables.h).
constexpr int Rule_Hint_Lines[Rule_Cols - 1] = {2515, 2516, 2517, 2518, 2519, 2524,
                                                2521, 2522, 2527, 2523, 2559, 2528};
// One width for each of the 13 rule columns, the number column included.
constexpr int Rule_Widths[Rule_Cols] = {40, 50, 80, 120, 80, 60, 70, 70, 70, 70, 70, 70, 130};

// One entry fewer than there are columns: column 0, the number column, gets no hint, and Set_Lang
// gives column c the hint c - 1.
constexpr int Function_Hint_Lines[Function_Cols - 1] = {2545, 2546, 2547, 2562, 2563, 2548, 2549};

constexpr int Device_Widths[Device_Cols] = {200, 90, 190, 190, 90, 190};

// A layout with no margins makes the grid fill its tab page. The layout belongs to page.
QWidget* Page_With(QWidget* page, QWidget* grid) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid);
    return page;
}

// The row height is the font height plus 6 px. The minimum section size of 8 lets rows be smaller
// than the header's default.
void Style_Grid(TGrid* g) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    g->setFont(f);
    g->horizontalHeader()->setFont(f);
    g->verticalHeader()->setMinimumSectionSize(8);
    g->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    g->setAlternatingRowColors(false);
}

} // namespace

// Everything is built here. The files are loaded later, in showEvent.
TFDALI_Access::TFDALI_Access(QWidget* parent) : TDialog_Base(parent) {
    setObjectName(QStringLiteral("FDALI_Access"));
    FormCreate();
}

void TFDALI_Access::Build_Controls() {
    PC_DALI = new QTabWidget(this);
    PC_DALI->setObjectName(QStringLiteral("PC_DALI"));
    TS_Select_Device = new QWidget;
    TS_Select_Device->setObjectName(QStringLiteral("TS_Select_Device"));
    TS_Set_Access = new QWidget;
    TS_Set_Access->setObjectName(QStringLiteral("TS_Set_Access"));
    TS_Functions = new QWidget;
    TS_Functions->setObjectName(QStringLiteral("TS_Functions"));

    // Each grid holds its heading row plus the data rows: 65, 257 and 251 rows.
    ACG_DALI_Device = new TGrid(Device_Cols, Device_Count + 1);
    ACG_DALI_Device->setObjectName(QStringLiteral("ACG_DALI_Device"));
    ASG = new TGrid(Rule_Cols, Rule_Count + 1);
    ASG->setObjectName(QStringLiteral("ASG"));
    ACG = new TGrid(Function_Cols, Function_Count + 1);
    ACG->setObjectName(QStringLiteral("ACG"));
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        Style_Grid(g);

    // The tab titles stay empty until Set_Lang. The addTab order (devices 0, rules 1, functions 2)
    // is the order that Alt+1..Alt+3 and Show_Page step through.
    PC_DALI->addTab(Page_With(TS_Select_Device, ACG_DALI_Device), QString());
    PC_DALI->addTab(Page_With(TS_Set_Access, ASG), QString());
    PC_DALI->addTab(Page_With(TS_Functions, ACG), QString());
    connect(PC_DALI, &QTabWidget::currentChanged, this, [this] { PC_DALIChange(); });

    // Each button goes into P_Button with a standard style icon at 110×28 px; Place_Window_Buttons
    // positions it.
    auto button = [this](const char* name, QStyle::StandardPixmap glyph) {
        auto* b = new TLbButton(P_Button, glyph, 110, 28);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Btn_SelectAll = button("Btn_SelectAll", QStyle::SP_DialogYesButton);
    Btn_ClearAll = button("Btn_ClearAll", QStyle::SP_DialogNoButton);
    Btn_DelRow = button("Btn_DelRow", QStyle::SP_TrashIcon);
    Btn_InsRow = button("Btn_InsRow", QStyle::SP_FileDialogNewFolder);
    Btn_CopyRow = button("Btn_CopyRow", QStyle::SP_FileDialogContentsView);
    Btn_PasteRow = button("Btn_PasteRow", QStyle::SP_DialogSaveButton);
    Btn_Export = button("Btn_Export", QStyle::SP_ArrowUp);
    Btn_Import = button("Btn_Import", QStyle::SP_ArrowDown);
    // The row buttons keep their English captions in every language.
    Btn_DelRow->setText(QStringLiteral("Delete Row"));
    Btn_InsRow->setText(QStringLiteral("Insert Row"));
    Btn_CopyRow->setText(QStringLiteral("Copy Row"));
    Btn_PasteRow->setText(QStringLiteral("Paste Row"));

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_SelectAll, &QPushButton::clicked, this, [this] { Btn_SelectAllClick(); });
    connect(Btn_ClearAll, &QPushButton::clicked, this, [this] { Btn_ClearAllClick(); });
    connect(Btn_DelRow, &QPushButton::clicked, this, [this] { Btn_DelRowClick(); });
    connect(Btn_InsRow, &QPushButton::clicked, this, [this] { Btn_InsRowClick(); });
    connect(Btn_CopyRow, &QPushButton::clicked, this, [this] { Btn_CopyRowClick(); });
    connect(Btn_PasteRow, &QPushButton::clicked, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_Export, &QPushButton::clicked, this, [this] { Btn_ExportClick(); });
    connect(Btn_Import, &QPushButton::clicked, this, [this] { Btn_ImportClick(); });

    // Heading menus of the device table; their captions are fixed texts.
    using Menu_Items = std::vector<std::pair<QString, QString>>; // caption, value
    // Each action keeps its value in data(). handler is a member-function pointer called with the
    // triggered action, so one builder serves all three heading menus.
    auto menu = [this](const char* name, const Menu_Items& items, void (TFDALI_Access::*handler)(QAction*)) {
        auto* m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        for (const auto& [caption, value] : items)
            m->addAction(caption)->setData(value);
        connect(m, &QMenu::triggered, this, [this, handler](QAction* a) { (this->*handler)(a); });
        return m;
    };
    // "Select All <choice>" for each choice of a column.
    auto select_all = [](const QStringList& choices) {
        Menu_Items items;
        for (const QString& c : choices)
            items.emplace_back(QStringLiteral("Select All ") + c, c);
        return items;
    };
    // The values are the choice texts themselves, and DimmingModeClick writes them unchanged into
    // every device row.
    PM_Dimming_Mode = menu("PM_Dimming_Mode", select_all(Dimming_Modes()), &TFDALI_Access::DimmingModeClick);
    // The values are "Y" and "N"; MinMaxValueClick checks the column only for "Y".
    PM_MinMax_Value = menu("PM_MinMax_Value",
                           {{QStringLiteral("Select All"), QStringLiteral("Y")},
                            {QStringLiteral("Clear All"), QStringLiteral("N")}},
                           &TFDALI_Access::MinMaxValueClick);
    PM_Recall_Level = menu("PM_Recall_Level", select_all(Recall_Levels()), &TFDALI_Access::RecallLevelClick);

    // The device table.
    TGrid* d = ACG_DALI_Device;
    Init_Device_Grid(d->Cells());
    for (int c = 0; c < Device_Cols; ++c)
        d->Set_Column_Width(c, Device_Widths[c]);
    // Each device gets its starting values before any file is read: unchecked boxes, "Normal" and
    // "None", with the address cell read-only.
    for (int r = 1; r <= Device_Count; ++r) {
        d->Cells().Set_Read_Only(DC_Address, r, true);
        d->Cells().Set_Checked(DC_Enable, r, false);
        d->Cells().Set_Checked(DC_Min_Max, r, false);
        d->Cells().Set_Text(DC_Dimming_Mode, r, Dimming_Modes()[Dimming_Normal]);
        d->Cells().Set_Text(DC_Recall, r, Recall_Levels()[Recall_None]);
    }
    d->Editor_Type = [this](int col, int row) { return ACG_DALI_DeviceGetEditorType(col, row); };
    d->Set_Heading_Menu(DC_Dimming_Mode, PM_Dimming_Mode);
    d->Set_Heading_Menu(DC_Min_Max, PM_MinMax_Value);
    d->Set_Heading_Menu(DC_Recall, PM_Recall_Level);

    // Events of the rule and function tables.
    connect(ASG, &TGrid::Cell_Clicked, this, &TFDALI_Access::ASGClickCell);
    connect(ACG, &TGrid::Cell_Clicked, this, &TFDALI_Access::ACGClickCell);
    connect(ASG, &TGrid::Cell_Double_Clicked, this, &TFDALI_Access::ASGDblClickCell);
    connect(ACG, &TGrid::Cell_Double_Clicked, this, &TFDALI_Access::ACGDblClickCell);
    ASG->On_Key_Press = [this](QChar& key) { ASGKeyPress(key); };
    ACG->On_Key_Press = [this](QChar& key) { ACGKeyPress(key); };
    ASG->Editor_Type = [this](int col, int row) { return ASGGetEditorType(col, row); };
    ACG->Editor_Type = [this](int col, int row) { return ACGGetEditorType(col, row); };
    ACG->On_Combo_Change = [this](int col, int row, const QString& text) { ACGComboChange(col, row, text); };
    // Every edit in any grid first calls Begin_Step, so the state before the edit becomes an undo
    // step and the redo list is emptied.
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Before_Change = [this] { Begin_Step(); };
    Build_Shortcuts();
}

void TFDALI_Access::Build_Shortcuts() {
    // Each shortcut is a child of the dialog, so it acts anywhere in the window.
    auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence::Undo, [this] { Undo(); });
    for (const char* keys : {"Ctrl+Y", "Ctrl+Shift+Z"})
        shortcut(QKeySequence(QLatin1String(keys)), [this] { Redo(); });
    // Show_Page wraps around, so from the last page Ctrl+Tab goes to the first.
    for (const char* keys : {"Ctrl+Tab", "Ctrl+PgDown"})
        shortcut(QKeySequence(QLatin1String(keys)), [this] { Show_Page(1); });
    for (const char* keys : {"Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+PgUp"})
        shortcut(QKeySequence(QLatin1String(keys)), [this] { Show_Page(-1); });
    // Alt+1..Alt+3 select pages 0..2 by index.
    for (int page = 0; page < 3; ++page)
        shortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + page)),
                 [this, page] { PC_DALI->setCurrentIndex(page); });
    // The shortcuts call click(), so the keys take the same path as the mouse, checks included.
    for (const char* keys : {"Alt+O", "Ctrl+Return", "Ctrl+Enter"})
        shortcut(QKeySequence(QLatin1String(keys)), [this] { Btn_OK->click(); });
    // Tab order: the table of the page, OK, Cancel, the page's buttons, the page tabs.
    QWidget* chain[] = {ACG_DALI_Device, ASG,          ACG,        Btn_OK,           Btn_Cancel,
                        Btn_SelectAll,   Btn_ClearAll, Btn_DelRow, Btn_InsRow,       Btn_CopyRow,
                        Btn_PasteRow,    Btn_Export,   Btn_Import, PC_DALI->tabBar()};
    // Each widget is chained to the next one, pairwise.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    // The page buttons answer only while they are shown.
    const std::pair<const char*, TLbButton*> buttons[] = {
        {"Alt+S", Btn_SelectAll},  {"Alt+L", Btn_ClearAll},  {"Alt+D", Btn_DelRow},
        {"Alt+I", Btn_InsRow},     {"Alt+C", Btn_CopyRow},   {"Alt+P", Btn_PasteRow},
        {Export_Keys, Btn_Export}, {Import_Keys, Btn_Import}};
    for (const auto& entry : buttons) {
        const char* const keys = entry.first;
        TLbButton* const button = entry.second;
        // Select All, Clear All, Export and Import get their tooltips in Set_Lang; the row buttons
        // show their keys as the tooltip.
        if (button != Btn_SelectAll && button != Btn_ClearAll && button != Btn_Export &&
            button != Btn_Import) // those have their hints
            button->setToolTip(QString::fromLatin1(keys));
        // Select All and Clear All are shown only on the device page and the row buttons only on
        // the other two pages. The isVisible check keeps the keys of a hidden button from acting
        // on the wrong page.
        shortcut(QKeySequence(QLatin1String(keys)), [b = button] {
            if (b->isVisible())
                b->click();
        });
    }
}

void TFDALI_Access::Show_Page(int step) {
    const int n = PC_DALI->count();
    // Adding n keeps the index non-negative: on page 0 with step -1 and n = 3, (0 - 1 + 3) % 3 is
    // 2.
    PC_DALI->setCurrentIndex((PC_DALI->currentIndex() + step + n) % n);
    if (auto* g = PC_DALI->currentWidget()->findChild<TGrid*>())
        g->setFocus();
}

// The order matters. Build_Controls creates every widget that the later steps use.
// Place_Window_Buttons comes after Set_Client_Size because it works from the width. Init_Table
// fills DevType and SenType, which Fit_Columns reads from Set_Lang, so Init_Table must run before
// Set_Lang.
void TFDALI_Access::FormCreate() {
    Build_Controls();
    Init_Form_Type();
    L_SW_Code->setText(SW_Code);
    L_SW_Code->adjustSize();
    Set_Client_Size(Client_Width, Client_Height);
    Place_Window_Buttons();
    Init_Function_Table();
    Init_Table();
    Set_Lang();
    PC_DALI->setCurrentWidget(TS_Select_Device);
    PC_DALIChange();
}

void TFDALI_Access::Fit_Columns() {
    // The drop-down columns are as wide as their longest entry; in the DALI-2
    // tables the Mnemonic column takes the rest of the window's width.
    QStringList types = DevType;
    types += SenType;
    ASG->Fit_Column_To(RC_Type, types);
    // "250 - Mnemonic" stands as the widest Function choice when the column is sized.
    ASG->Fit_Column_To(RC_Function, {QStringLiteral("250 - Mnemonic")});
    ASG->Set_Fill_Column(RC_Mnemonic);
    ACG->Fit_Column_To(FC_Function, Operations());
    ACG->Fit_Column_To(FC_Condition, Conditions());
    ACG->Fit_Column_To(FC_Value, Events());
    ACG->Fit_Column_To(FC_Channel, Targets());
    ACG->Set_Fill_Column(FC_Mnemonic);
    ACG_DALI_Device->Fit_Column_To(DC_Recall, Recall_Levels());
}

// The device page shows the caption, Enable, Min-Max and Recall columns; Address and Dimming Mode
// stay hidden.
void TFDALI_Access::Init_Form_Type() {
    ACG_DALI_Device->Set_Column_Hidden(DC_Address, true);
    ACG_DALI_Device->Set_Column_Hidden(DC_Dimming_Mode, true);
    ACG_DALI_Device->Set_Column_Hidden(DC_Min_Max, false);
    ACG_DALI_Device->Set_Column_Hidden(DC_Recall, false);
}

void TFDALI_Access::Init_Function_Table() {
    ACG->Set_Fixed_Colour(Colour_Fixed);
    for (int c = 0; c < Function_Cols; ++c)
        ACG->Set_Column_Width(c, c == FC_Number ? 40 : c == FC_Mnemonic ? 200 : 140);
    ACG->Set_Column_Centred(FC_Number);
    ACG->Set_Column_Colour(FC_Function, Colour_Object);
    ACG->Set_Column_Colour(FC_Condition, Colour_Timing);
    ACG->Set_Column_Colour(FC_Value, Colour_Timing);
    ACG->Set_Column_Colour(FC_Channel, Colour_Target);
    ACG->Set_Column_Colour(FC_Brightness, Colour_Target);
    ACG->Set_Column_Colour(FC_Next, Colour_Enable);
    ACG->Set_Column_Colour(FC_Mnemonic, Qt::white);
    // The Number column holds 1..250, so row k is function k; Function_Choices and
    // Renumber_Function_References depend on this.
    for (int k = 1; k <= Function_Count; ++k)
        ACG->Cells().Set_Text(FC_Number, k, QString::number(k));
}

// Every rule starts enabled. The choice lists are copied into the members that ASGGetEditorType
// hands to the cell editors.
void TFDALI_Access::Init_Table() {
    Init_Rule_Grid(ASG->Cells());
    ASG->Set_Fixed_Colour(Colour_Fixed);
    for (int c = 0; c < Rule_Cols; ++c)
        ASG->Set_Column_Width(c, Rule_Widths[c]);
    ASG->Set_Column_Centred(RC_Number);
    ASG->Set_Column_Centred(RC_Enable);
    ASG->Set_Column_Colour(RC_Enable, Colour_Enable);
    for (int c = RC_DevSen; c <= RC_Instance; ++c)
        ASG->Set_Column_Colour(c, Colour_Object);
    for (int c = RC_Command; c <= RC_TimeOut; ++c)
        ASG->Set_Column_Colour(c, Colour_Timing);
    ASG->Set_Column_Colour(RC_Function, Colour_Function);
    ASG->Set_Column_Colour(RC_Position, Colour_Data);
    ASG->Set_Column_Colour(RC_Num_Bytes, Colour_Data);
    ASG->Set_Column_Colour(RC_Mnemonic, Qt::white);
    for (int r = 1; r <= Rule_Count; ++r) {
        ASG->Cells().Set_Text(RC_Number, r, QString::number(r));
        ASG->Cells().Set_Checked(RC_Enable, r, true);
    }
    DevSen = Dev_Sen_List();
    SenType = Sen_Type_List();
    DevType = Dev_Type_List();
    NumBytes = Num_Bytes_List();
}

// Every visible text comes from the text table through T(line), so calling this again after a
// language change relabels the window.
void TFDALI_Access::Set_Lang() {
    setWindowTitle(T(600));
    L_SW_Desc->setText(T(601));
    L_SW_Desc->adjustSize();
    Btn_OK->setText(T(602));
    Btn_OK->setToolTip(T(606));
    Btn_Cancel->setText(T(603));
    Btn_Cancel->setToolTip(T(607));
    Btn_SelectAll->setText(T(604));
    Btn_SelectAll->setToolTip(T(608));
    Btn_ClearAll->setText(T(605));
    Btn_ClearAll->setToolTip(T(609));
    Btn_Export->setText(T(Export_Line));
    Btn_Export->setToolTip(T(Export_Hint_Line) + QStringLiteral(" (") + QLatin1String(Export_Keys) +
                           QLatin1Char(')'));
    Btn_Import->setText(T(Import_Line));
    Btn_Import->setToolTip(T(Import_Hint_Line) + QStringLiteral(" (") + QLatin1String(Import_Keys) +
                           QLatin1Char(')'));

    PC_DALI->setTabText(PC_DALI->indexOf(TS_Select_Device), T(2555));
    PC_DALI->setTabText(PC_DALI->indexOf(TS_Set_Access), T(2556));
    PC_DALI->setTabText(PC_DALI->indexOf(TS_Functions), T(2557));

    for (int c = 0; c < Device_Cols; ++c)
        ACG_DALI_Device->Set_Heading(c, T(Device_Heading_Lines[c]));
    for (int r = 1; r <= Device_Count; ++r)
        ACG_DALI_Device->Cells().Set_Text(DC_Caption, r, T(Device_Caption_Line + r));
    ACG_DALI_Device->Refresh_All();

    Hint.clear();
    for (int line : Rule_Hint_Lines)
        Hint << T(line);
    for (int c = 0; c < Rule_Cols; ++c) {
        ASG->Set_Heading(c, T(Rule_Heading_Lines[c]));
        // Column 0 has no hint; column c takes Hint[c - 1].
        ASG->Set_Heading_Hint(c, c >= 1 ? Hint[c - 1] : QString());
    }
    Hint_Fun.clear();
    for (int line : Function_Hint_Lines)
        Hint_Fun << T(line);
    for (int c = 0; c < Function_Cols; ++c) {
        ACG->Set_Heading(c, T(Function_Heading_Lines[c]));
        ACG->Set_Heading_Hint(c, c >= 1 ? Hint_Fun[c - 1] : QString());
    }
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Fit_Headings();
    Fit_Columns();
}

// Delete Row and Insert Row share the places of Select All and Clear All, and PC_DALIChange shows
// only one of the pairs. Import sits 16 px from the right edge and Export 8 px to its left. The
// tab widget runs from y = 69 to 40 px above the bottom.
void TFDALI_Access::Place_Window_Buttons() {
    Btn_OK->move(16, 6);
    Btn_Cancel->move(134, 6);
    Btn_SelectAll->move(252, 6);
    Btn_ClearAll->move(370, 6);
    Btn_DelRow->move(252, 6);
    Btn_InsRow->move(370, 6);
    Btn_CopyRow->move(488, 6);
    Btn_PasteRow->move(606, 6);
    Btn_Import->move(width() - 16 - Btn_Import->width(), 6);
    Btn_Export->move(Btn_Import->x() - 8 - Btn_Export->width(), 6);
    PC_DALI->setGeometry(0, 69, width(), height() - 69 - 40);
}

void TFDALI_Access::resizeEvent(QResizeEvent* event) {
    TDialog_Base::resizeEvent(event);
    // Called on every resize, so the right-aligned buttons and the tab widget follow the width.
    Place_Window_Buttons();
}

void TFDALI_Access::showEvent(QShowEvent* event) {
    TDialog_Base::showEvent(event);
    // Spontaneous show events, such as a restore from minimised, return here, so the tables are
    // not reloaded and edits are kept.
    if (event->spontaneous())
        return;
    FormShow();
    // What went wrong while loading is told once the window is on screen.
    if (!load_problems_.empty())
        QTimer::singleShot(0, this, [this] { Report_Load_Problems(); });
}

// Open editors are closed before the grids are reloaded. The problems list is emptied first, so it
// holds only this load's problems. The undo history is cleared and shown_ is taken last, so the
// loaded state is the baseline.
void TFDALI_Access::FormShow() {
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Finish_Editing();
    load_problems_.clear();
    Load_DALI_Devices();
    Load_DALI2_Rules();
    Do_Copy = false;
    // Every page starts at its first row; the focus is in the table of the page shown.
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Go_Home();
    if (auto* g = PC_DALI->currentWidget()->findChild<TGrid*>())
        g->setFocus();
    Write_Byte_Used();
    PC_DALIChange();
    undo_.clear();
    redo_.clear();
    shown_ = Current_Tables();
}

void TFDALI_Access::Report_Load_Problems() {
    // The list is moved out and emptied before any message box runs its own event loop, so a
    // second call finds nothing. If the window closed before the timer fired, nothing is shown.
    const std::vector<Load_Problem> problems = std::move(load_problems_);
    load_problems_.clear();
    if (!isVisible())
        return;
    for (const Load_Problem& problem : problems)
        Show_Message_Text(problem.Is_Error() ? Msg_Kind::Error : Msg_Kind::Warning, problem.Message(T),
                          problem.Line());
}

void TFDALI_Access::Load_DALI_Devices() {
    const Load_Problem problem = DALI::Load_DALI_Devices(DALI_Access_File, ACG_DALI_Device->Cells());
    ACG_DALI_Device->Refresh_All();
    // A problem does not stop the window: whatever the loader left in the grid is shown, and the
    // problem is told later.
    if (!problem.Ok())
        load_problems_.push_back(problem);
}

void TFDALI_Access::Load_DALI2_Rules() {
    const Load_Problem problem = DALI::Load_DALI2_Rules(DALI2_Access_File, ACG->Cells(), ASG->Cells());
    ASG->Refresh_All();
    ACG->Refresh_All();
    if (!problem.Ok())
        load_problems_.push_back(problem);
}

// Copies of the three cell grids, in the order devices, functions, rules.
TFDALI_Access::Tables TFDALI_Access::Current_Tables() const {
    return {ACG_DALI_Device->Cells(), ACG->Cells(), ASG->Cells()};
}

void TFDALI_Access::Restore(const Tables& t) {
    ACG_DALI_Device->Cells() = t.devices;
    ACG->Cells() = t.functions;
    ASG->Cells() = t.rules;
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Refresh_All();
    // SelFunct is rebuilt because the restored function table may hold other mnemonics.
    Compile_Function();
}

void TFDALI_Access::Begin_Step() {
    // Once 200 steps are held, the oldest is dropped, so the 201st change makes the first one
    // impossible to undo.
    if (undo_.size() >= Undo_Depth)
        undo_.erase(undo_.begin());
    undo_.push_back(Current_Tables());
    // A new change makes the redone states unreachable, so the redo list is emptied.
    redo_.clear();
}

void TFDALI_Access::End_Step() {
    if (undo_.empty())
        return;
    const Tables& before = undo_.back();
    // If all three grids have the same texts as the last step, that step is dropped, so an action
    // that changed nothing leaves no undo step.
    if (Same_Texts(before.devices, ACG_DALI_Device->Cells()) && Same_Texts(before.functions, ACG->Cells()) &&
        Same_Texts(before.rules, ASG->Cells()))
        undo_.pop_back();
}

void TFDALI_Access::Undo() {
    // Open editors are closed first, so their text is part of the state that is put on the redo
    // list.
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Finish_Editing();
    if (undo_.empty())
        return;
    redo_.push_back(Current_Tables());
    Restore(undo_.back());
    undo_.pop_back();
}

void TFDALI_Access::Redo() {
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Finish_Editing();
    if (redo_.empty())
        return;
    undo_.push_back(Current_Tables());
    Restore(redo_.back());
    redo_.pop_back();
}

bool TFDALI_Access::Is_Changed() const {
    // Compared with shown_ from the last load, so undoing every change makes this false again.
    return !Same_Texts(shown_.devices, ACG_DALI_Device->Cells()) ||
           !Same_Texts(shown_.functions, ACG->Cells()) || !Same_Texts(shown_.rules, ASG->Cells());
}

void TFDALI_Access::reject() {
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Finish_Editing();
    // The question comes only when something changed; answering no keeps the window open with its
    // edits.
    if (Is_Changed() && !Confirm_Message(Discard_Changes_Line))
        return;
    TDialog_Base::reject();
}

void TFDALI_Access::PC_DALIChange() {
    const bool devices = PC_DALI->currentWidget() == TS_Select_Device;
    Btn_SelectAll->setVisible(devices);
    Btn_ClearAll->setVisible(devices);
    for (TLbButton* b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        b->setVisible(!devices);
    // SelFunct is rebuilt on every page change, so the rule page shows the current function
    // mnemonics.
    Compile_Function();
}

// Function 3 with the mnemonic "Up" gives the entry "3 - Up".
void TFDALI_Access::Compile_Function() { SelFunct = Function_Choices(ACG->Cells()); }

bool TFDALI_Access::Controllo_dati() {
    // The decimal separator is read at each check and passed to Check_DALI2_Tables. On failure,
    // the failure's text line is shown with its numbers filled in.
    const QChar s = Read_Decimal_Separator();
    const auto failure = Check_DALI2_Tables(ACG->Cells(), ASG->Cells(), s);
    if (!failure)
        return true;
    Show_Message_Text(Msg_Kind::Error, Fill_Numbers(T(failure->line), failure->numbers), failure->line);
    return false;
}

void TFDALI_Access::Btn_OKClick() {
    for (TGrid* g : {ACG_DALI_Device, ASG, ACG})
        g->Finish_Editing();
    // Order: check the data, confirm rows that would be lost, save the devices, then save the
    // DALI-2 file. The || stops at the first failed save, so a failed device save skips the DALI-2
    // save, and the window stays open.
    if (!Controllo_dati())
        return;
    if (!Confirm_Unsaved_Rows())
        return;
    File_Problem problem;
    if (!Save_DALI_Devices(DALI_Access_File, ACG_DALI_Device->Cells(), &problem) ||
        !Save_DALI2_Rules(DALI2_Access_File, ACG->Cells(), ASG->Cells(), &problem)) {
        Show_File_Problem(problem);
        return;
    }
    accept();
}

bool TFDALI_Access::Confirm_Unsaved_Rows() {
    // A table is saved down to its first empty row: rows with data below it are
    // lost unless the user agrees.
    const struct {
        const Cell_Grid& cells;
        int key_col;
        int line;
    } tables[] = {{ACG->Cells(), FC_Function, Unsaved_Functions_Line},
                  {ASG->Cells(), RC_DevSen, Unsaved_Rules_Line}};
    for (const auto& t : tables) {
        const Unsaved_Rows u = Rows_Below_First_Gap(t.cells, t.key_col);
        // Refusing either question cancels OK before anything is written.
        if (u.rows_below > 0 &&
            !Show_Message_Text(Msg_Kind::Confirmation, Fill_Numbers(T(t.line), {u.empty_row, u.rows_below}),
                               t.line))
            return false;
    }
    return true;
}

void TFDALI_Access::Report_Cleared_References(int cleared) {
    // SelFunct is rebuilt after the renumbering, so the rule drop-down matches the moved
    // mnemonics. The message appears only when at least one reference was emptied.
    Compile_Function();
    if (cleared > 0)
        Show_Message_Text(Msg_Kind::Information, Fill_Numbers(T(References_Cleared_Line), {cleared}),
                          References_Cleared_Line);
}

void TFDALI_Access::Set_Device_Column(int col, const QString& text) {
    // The whole column is one undo step, and End_Step drops it when every row already held the
    // text.
    Begin_Step();
    for (int r = 1; r <= Device_Count; ++r)
        ACG_DALI_Device->Cells().Set_Text(col, r, text);
    ACG_DALI_Device->Refresh_All();
    End_Step();
}

void TFDALI_Access::Set_Device_Column_Checked(int col, bool on) {
    // The open editor is closed before the snapshot, so its text belongs to the earlier state.
    ACG_DALI_Device->Finish_Editing();
    Begin_Step();
    for (int r = 1; r <= Device_Count; ++r)
        ACG_DALI_Device->Cells().Set_Checked(col, r, on);
    ACG_DALI_Device->Refresh_All();
    End_Step();
}

void TFDALI_Access::Btn_SelectAllClick() { Set_Device_Column_Checked(DC_Enable, true); }

void TFDALI_Access::Btn_ClearAllClick() { Set_Device_Column_Checked(DC_Enable, false); }

void TFDALI_Access::DimmingModeClick(QAction* item) {
    Set_Device_Column(DC_Dimming_Mode, item->data().toString());
}

void TFDALI_Access::MinMaxValueClick(QAction* item) {
    Set_Device_Column_Checked(DC_Min_Max, item->data().toString() == QLatin1String("Y"));
}

void TFDALI_Access::RecallLevelClick(QAction* item) { Set_Device_Column(DC_Recall, item->data().toString()); }

bool TFDALI_Access::Rules_Page_Active() const { return PC_DALI->currentWidget() == TS_Set_Access; }

void TFDALI_Access::Btn_DelRowClick() {
    if (PC_DALI->currentWidget() == TS_Select_Device)
        return;
    TGrid* g = Rules_Page_Active() ? ASG : ACG;
    g->Finish_Editing();
    const int r = g->Current_Row();
    // The confirmation names the current row, and answering no leaves the tables unchanged.
    if (!Show_Message_Text(Msg_Kind::Confirmation, Fill_Numbers(T(2554), {r}), 2554))
        return;
    Begin_Step();
    if (g == ASG) {
        Delete_Row_ASG(ASG, r, true);
    } else {
        // Rows below r moved up by one, so the references are renumbered and references to r are
        // emptied.
        Delete_Row(r, ACG);
        const int cleared = Renumber_Function_References(ACG->Cells(), ASG->Cells(), r, false);
        ACG->Refresh_All();
        ASG->Refresh_All();
        Report_Cleared_References(cleared);
    }
}

void TFDALI_Access::Btn_InsRowClick() {
    if (PC_DALI->currentWidget() == TS_Select_Device)
        return;
    TGrid* g = Rules_Page_Active() ? ASG : ACG;
    g->Finish_Editing();
    const int r = g->Current_Row();
    // last is the bottom data row, 250 in the function table and 256 in the rule table. It falls
    // off when a row is inserted, so if it holds data the user is asked first.
    const int last = g->Row_Count() - 1;
    if (Row_Holds_Data(g->Cells(), last) &&
        !Show_Message_Text(Msg_Kind::Confirmation, Fill_Numbers(T(Last_Row_Lost_Line), {last}),
                           Last_Row_Lost_Line))
        return;
    Begin_Step();
    if (g == ASG) {
        Insert_Row_ASG(ASG, r, true);
    } else {
        Insert_Row(r, ACG, false);
        // Rows from r on moved down by one; a reference to function 250 can no longer point
        // anywhere and is emptied.
        const int cleared = Renumber_Function_References(ACG->Cells(), ASG->Cells(), r, true);
        ACG->Refresh_All();
        ASG->Refresh_All();
        Report_Cleared_References(cleared);
    }
}

void TFDALI_Access::Btn_CopyRowClick() {
    if (PC_DALI->currentWidget() == TS_Select_Device)
        return;
    // The rule and function tables each have their own copy flag, which is passed to their paste.
    // Copying changes no cell, so it takes no undo step.
    if (Rules_Page_Active()) {
        ASG->Finish_Editing();
        Copy_Row_ASG(ASG, ASG->Current_Row());
        Do_Copy = true;
    } else {
        ACG->Finish_Editing();
        Copy_Row(ACG, ACG->Current_Row());
        Do_Copy_Fun = true;
    }
}

void TFDALI_Access::Btn_PasteRowClick() {
    if (PC_DALI->currentWidget() == TS_Select_Device)
        return;
    if (Rules_Page_Active()) {
        ASG->Finish_Editing();
        Begin_Step();
        Paste_Row_ASG(ASG, ASG->Current_Row(), Do_Copy);
    } else {
        ACG->Finish_Editing();
        Begin_Step();
        Paste_Row(ACG, ACG->Current_Row(), Do_Copy_Fun);
    }
    // A paste that left every text as it was leaves no undo step.
    End_Step();
}

DALI::Csv_Table TFDALI_Access::Page_Csv_Table() const {
    // The Export dialog uses this table to pick the CSV layout and the suggested file name.
    if (PC_DALI->currentWidget() == TS_Select_Device)
        return Csv_Table::Devices;
    return Rules_Page_Active() ? Csv_Table::Rules : Csv_Table::Functions;
}

TGrid* TFDALI_Access::Page_Grid() const {
    if (PC_DALI->currentWidget() == TS_Select_Device)
        return ACG_DALI_Device;
    return Rules_Page_Active() ? ASG : ACG;
}

QString TFDALI_Access::Ask_Csv_File(bool save) {
    // The last folder used is remembered. If none is set, or it is no longer a folder, the user's
    // Documents folder is used.
    if (csv_dir_.isEmpty() || !QFileInfo(csv_dir_).isDir())
        csv_dir_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(this, T(save ? Export_Title_Line : Import_Title_Line), csv_dir_,
                       T(Csv_Filter_Line) + QStringLiteral(";;") + T(All_Files_Filter_Line));
    dialog.setObjectName(QStringLiteral("Csv_File_Dialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The question about an existing file is the program's own, in the user's language.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (save) {
        static const char* const names[] = {"devices", "functions", "rules"};
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        // The suggested name is the project name plus the page's table, such as
        // "<project>_rules.csv". names is indexed by the enum's int value.
        dialog.selectFile(Project_Name + QLatin1Char('_') + QLatin1String(names[int(Page_Csv_Table())]) +
                          QStringLiteral(".csv"));
    }
    // A cancelled dialog, no selection or a declined overwrite gives an empty path, which the
    // callers take as "do nothing". The folder is remembered even when the overwrite is declined.
    if (Show_Modal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = dialog.selectedFiles().constFirst();
    csv_dir_ = QFileInfo(path).absolutePath();
    if (save && QFileInfo::exists(path) && !Confirm_Message(Overwrite_Line))
        return QString();
    return path;
}

void TFDALI_Access::Btn_ExportClick() {
    TGrid* g = Page_Grid();
    g->Finish_Editing();
    const QString path = Ask_Csv_File(true);
    if (path.isEmpty())
        return;
    // The target path is first checked against Project_Dir, and the file is written only if that
    // check passes. An export changes no cell, so it takes no undo step.
    Csv_Refusal failure = Check_Not_Project_File(Project_Dir, path);
    if (failure.Ok())
        failure = Write_Csv_File(path, Export_Csv(Page_Csv_Table(), g->Cells()));
    if (!failure.Ok()) {
        Show_Message_Text(Msg_Kind::Error, failure.Message(T), failure.line);
        return;
    }
    Show_Message_Text(Msg_Kind::Information,
                      T(Exported_Line) + QLatin1Char('\n') + QDir::toNativeSeparators(path), Exported_Line);
}

void TFDALI_Access::Btn_ImportClick() {
    TGrid* g = Page_Grid();
    g->Finish_Editing();
    const QString path = Ask_Csv_File(false);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    Csv_Refusal refusal = Read_Csv_File(path, bytes);
    // The import goes into a copy, so a refused or failing file leaves the grid as it was. The
    // path is added to the refusal's details for the message.
    Cell_Grid cells = g->Cells();
    if (refusal.Ok()) {
        refusal = Import_Csv(Page_Csv_Table(), bytes, cells);
        refusal.details << QDir::toNativeSeparators(path);
    }
    if (!refusal.Ok()) {
        Show_Message_Text(Msg_Kind::Error, refusal.Message(T), refusal.line);
        return;
    }
    // The whole import is one undo step. SelFunct is rebuilt because imported function rows may
    // carry new mnemonics.
    Begin_Step();
    g->Cells() = std::move(cells);
    g->Refresh_All();
    End_Step();
    Compile_Function();
}

void TFDALI_Access::ASGClickCell(int col, int row) {
    // A click on the number column selects the whole row.
    if (col == 0)
        ASG->Select_Row(row);
}

void TFDALI_Access::ACGClickCell(int col, int row) {
    if (col == 0)
        ACG->Select_Row(row);
}

// DblClick_Auto_Size takes the row before the column, the reverse of the signal's order.
void TFDALI_Access::ASGDblClickCell(int col, int row) { DblClick_Auto_Size(ASG, row, col); }

void TFDALI_Access::ACGDblClickCell(int col, int row) { DblClick_Auto_Size(ACG, row, col); }

void TFDALI_Access::ASGKeyPress(QChar& key) { Enter_Next_Cell(ASG, key); }

void TFDALI_Access::ACGKeyPress(QChar& key) { Enter_Next_Cell(ACG, key); }

Cell_Editor TFDALI_Access::ASGGetEditorType(int col, int row) const {
    switch (col) {
    case RC_DevSen:
        return {Cell_Editor::List, DevSen};
    case RC_Type: {
        // The Type list depends on the row's DeviceSensor text: "Sensor" gives sensor types,
        // "Device" gives device types, and an empty or other text gives an empty list.
        const QString& object = ASG->Cells().Text(RC_DevSen, row);
        if (object == QLatin1String(Dev_Sen_Choices[Dev_Sen_Sensor].name))
            return {Cell_Editor::List, SenType};
        if (object == QLatin1String(Dev_Sen_Choices[Dev_Sen_Device].name))
            return {Cell_Editor::List, DevType};
        return {Cell_Editor::List, {}};
    }
    case RC_Function:
        // SelFunct is as fresh as the last Compile_Function.
        return {Cell_Editor::List, SelFunct};
    case RC_Num_Bytes:
        return {Cell_Editor::List, NumBytes};
    default:
        return {};
    }
}

Cell_Editor TFDALI_Access::ACGGetEditorType(int col, int) const {
    switch (col) {
    case FC_Function:
        return {Cell_Editor::List, Operations()};
    case FC_Condition:
        return {Cell_Editor::List, Conditions()};
    case FC_Value:
        // Value is an editable list, so a number can be typed instead of choosing an event.
        return {Cell_Editor::Edit_List, Events()};
    case FC_Channel:
        return {Cell_Editor::List, Targets()};
    default:
        return {};
    }
}

Cell_Editor TFDALI_Access::ACG_DALI_DeviceGetEditorType(int col, int) const {
    switch (col) {
    case DC_Dimming_Mode:
        return {Cell_Editor::List, Dimming_Modes()};
    case DC_Recall:
        return {Cell_Editor::List, Recall_Levels()};
    default:
        return {};
    }
}

void TFDALI_Access::ACGComboChange(int col, int row, const QString& text) {
    if (col == FC_Value)
        SetConditionOnEvent(text, row);
}

void TFDALI_Access::SetConditionOnEvent(const QString& event, int row) {
    // Choosing "Vacant" sets the condition to "NAND Logic with Value", and "Short Press" sets
    // "When Equal to Value". A typed number gives an empty text and keeps the condition. Only this
    // row is redrawn.
    const QString condition = Condition_For_Event(event);
    if (condition.isEmpty())
        return;
    ACG->Cells().Set_Text(FC_Condition, row, condition);
    ACG->Refresh_Rows(row, row);
}

} // namespace DALI
