/*
 * Shows a Cell_Grid as an editable Qt table and runs the grid's row commands on it. TGrid_Model
 * serves the cells to the view. The grid's heading row 0 becomes the horizontal header, so model
 * row r stands for grid row r + 1. TGrid_Delegate picks a text, drop-down or centred check-box
 * editor for each cell through TGrid::Editor_For, and handles Enter, Tab and typing inside open
 * editors. TGrid is the view: it keeps column 0 pinned at the left, steers the cursor past it and
 * widens a fill column. The free row functions change the cells through the Cell_Grid operations
 * and then call Refresh_Rows so the view repaints.
 */
#include "common/UComon.h"

#include "common/Comon_State.h"
#include "common/UMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace UComon {

// ---------------------------------------------------------------------------
// TGrid_Model

TGrid_Model::TGrid_Model(int cols, int rows, QObject* parent) : QAbstractTableModel(parent) {
    // The model owns the cells. Headings, hints, colours and centred flags are parallel tables
    // indexed by column number, so each starts with one entry per column.
    cells.Resize(cols, rows);
    for (int c = 0; c < cols; ++c) {
        headings.append(QString());
        heading_hints.append(QString());
    }
    colours.assign(size_t(cols), QColor());
    centred.assign(size_t(cols), 0);
}

int TGrid_Model::rowCount(const QModelIndex& parent) const {
    // Grid row 0 is the heading, so the view sees Rows() - 1 rows: a grid of 11 rows shows 10. An
    // empty grid gives 0, not -1.
    return parent.isValid() ? 0 : qMax(0, cells.Rows() - 1);
}

int TGrid_Model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cells.Cols(); }

QVariant TGrid_Model::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // View row 0 is grid row 1, so every cell lookup adds 1 to index.row().
    const int c = index.column(), r = index.row() + 1;
    const bool box = cells.Is_Check_Column(c);
    switch (role) {
    case Qt::DisplayRole:
        // A check-box column draws no text. Its state arrives through CheckStateRole, taken from
        // whether the text is "Y".
        return box ? QVariant() : QVariant(cells.Text(c, r));
    case Qt::EditRole:
        return cells.Text(c, r);
    case Qt::CheckStateRole:
        return box ? QVariant(cells.Checked(c, r) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::BackgroundRole:
        if (c == 0 && fixed_colour.isValid())
            return fixed_colour;
        // Only data columns can show the read-only grey. Column 0 uses fixed_colour when one is
        // set, and otherwise falls through to its column colour like any other column.
        if (c > 0 && cells.Read_Only(c, r))
            return QColor(226, 226, 226); // a cell that cannot be edited is drawn greyed
        return colours[size_t(c)].isValid() ? QVariant(colours[size_t(c)]) : QVariant();
    case Qt::ForegroundRole:
        if (c > 0 && cells.Read_Only(c, r))
            return QColor(Qt::gray);
        return {};
    case Qt::TextAlignmentRole:
        return centred[size_t(c)] ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default:
        return {};
    }
}

// Column 0 and read-only cells refuse every edit. Before_Edit runs only when the value really
// changes, and before the cells are written. A write of an unchanged value still emits dataChanged
// and Cell_Edited.
bool TGrid_Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int c = index.column(), r = index.row() + 1;
    if (c == 0 || cells.Read_Only(c, r))
        return false;
    if (cells.Is_Check_Column(c)) {
        if (role != Qt::CheckStateRole && role != Qt::EditRole)
            return false;
        // A check column accepts either a check state or the text "Y" through EditRole. Any other
        // edit text clears the box.
        const bool on = role == Qt::CheckStateRole ? value.toInt() == Qt::Checked
                                                   : value.toString() == QLatin1String("Y");
        if (on != cells.Checked(c, r) && Before_Edit)
            Before_Edit();
        cells.Set_Checked(c, r, on);
    } else {
        if (role != Qt::EditRole)
            return false;
        const QString text = value.toString();
        if (text != cells.Text(c, r) && Before_Edit)
            Before_Edit();
        cells.Set_Text(c, r, text);
    }
    emit dataChanged(index, index);
    emit Cell_Edited(c, r);
    return true;
}

// Column 0 and read-only cells stay selectable but are neither editable nor checkable. Check
// columns get ItemIsUserCheckable instead of ItemIsEditable, so no text editor opens on them.
Qt::ItemFlags TGrid_Model::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const int c = index.column(), r = index.row() + 1;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c == 0 || cells.Read_Only(c, r))
        return f;
    return f | (cells.Is_Check_Column(c) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant TGrid_Model::headerData(int section, Qt::Orientation orientation, int role) const {
    // The vertical header numbers rows as section + 1, the grid row, though TGrid hides this
    // header.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= headings.size())
        return {};
    if (role == Qt::DisplayRole)
        return headings[section];
    if (role == Qt::ToolTipRole && !heading_hints[section].isEmpty())
        return heading_hints[section];
    return {};
}

// Takes grid rows, clamps them to 1 .. Rows() - 1, then subtracts 1 to get view rows. For example,
// first 0 and last 99 on a 50-row grid signal view rows 0 .. 48 across all columns.
void TGrid_Model::Rows_Changed(int first, int last) {
    first = qMax(1, first);
    last = qMin(cells.Rows() - 1, last);
    if (first > last || cells.Cols() == 0)
        return;
    emit dataChanged(index(first - 1, 0), index(last - 1, cells.Cols() - 1));
}

void TGrid_Model::Headings_Changed() {
    if (cells.Cols() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, cells.Cols() - 1);
}

// ---------------------------------------------------------------------------
// TGrid_Delegate

TGrid_Delegate::TGrid_Delegate(TGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* TGrid_Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // The view row is turned back into a grid row before the grid is asked which editor the cell
    // wants.
    const Cell_Editor e = grid_->Editor_For(index.column(), index.row() + 1);
    switch (e.kind) {
    case Cell_Editor::Check_Box:
        // Check boxes get no editor widget; editorEvent toggles them instead.
        return nullptr;
    case Cell_Editor::List:
    case Cell_Editor::Edit_List: {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("Grid_Combo"));
        combo->setFrame(false);
        combo->setEditable(e.kind == Cell_Editor::Edit_List);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // A list of at most 20 rows, whatever the style's habit for drop-downs.
        combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        combo->setMaxVisibleItems(20);
        combo->addItems(e.items);
        // createEditor is const, so a non-const pointer is taken to connect the commit slot and
        // install the event filter.
        auto* self = const_cast<TGrid_Delegate*>(this);
        // Picking an item takes it at once, as a drop-down list of a grid does.
        connect(combo, &QComboBox::activated, this,
                [self, combo](int) { self->Commit_Combo(combo, QAbstractItemDelegate::NoHint); });
        // Tab in the open list takes the highlighted item and goes on to the next cell.
        combo->view()->setProperty("grid_combo", QVariant::fromValue<QObject*>(combo));
        // The filter goes on the popup view, not on the combo. The grid_combo property set above
        // lets eventFilter find the combo from its view.
        combo->view()->installEventFilter(self);
        return combo;
    }
    case Cell_Editor::Text:
        break;
    }
    // Text cells use the standard line edit.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TGrid_Delegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        if (auto* line = qobject_cast<QLineEdit*>(editor); line && grid_->Typing()) {
            line->clear(); // the typed character replaces the text
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const QString text = index.data(Qt::EditRole).toString();
    if (grid_->Typing() && combo->isEditable()) {
        // A typed character starts a new text.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return;
    }
    // A text that is not among the items gives index -1, which means no selection. An editable
    // list still shows the cell's own text.
    const int at = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(at);
    if (combo->isEditable())
        combo->setEditText(text);
}

// Writes only when the text differs and the model accepts it, and only then calls On_Combo_Change
// with the grid row. Choosing the same item, or choosing in a read-only cell, triggers nothing.
void TGrid_Delegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    QString text;
    if (combo->isEditable()) {
        // A typed text that names an item, whatever its letter case, is that item.
        text = combo->currentText();
        // For example, typing "abc" when an item reads "ABC" stores "ABC". A text that matches no
        // item is stored as typed.
        const int at = combo->findText(text, Qt::MatchFixedString);
        if (at >= 0)
            text = combo->itemText(at);
    } else if (combo->currentIndex() >= 0)
        text = combo->itemText(combo->currentIndex());
    else
        return; // nothing chosen: the cell keeps its text
    if (text == index.data(Qt::EditRole).toString())
        return;
    if (!model->setData(index, text, Qt::EditRole))
        return;
    if (grid_->On_Combo_Change)
        grid_->On_Combo_Change(index.column(), index.row() + 1, text);
}

// Takes the style's check indicator rectangle and centres it in the cell. paint draws the box at
// this same rectangle, so mouse hits tested against it line up with what is drawn.
QRect TGrid_Delegate::Check_Rect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QWidget* w = option.widget;
    QStyle* s = w ? w->style() : QApplication::style();
    QRect r = s->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
    r.moveCenter(option.rect.center());
    return r;
}

void TGrid_Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (!grid_->Cells().Is_Check_Column(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The check box sits in the middle of its cell.
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QWidget* w = option.widget;
    QStyle* s = w ? w->style() : QApplication::style();
    const QRect box = Check_Rect(option, index);
    const bool checked = o.checkState == Qt::Checked;
    // The box is drawn disabled when the model withholds ItemIsUserCheckable, which happens for
    // column 0 and for read-only cells.
    const bool editable = index.flags() & Qt::ItemIsUserCheckable;
    // The cell background is drawn first, without the standard indicator and without text. The
    // indicator is then drawn alone in the centred rectangle.
    o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    o.text.clear();
    s->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    QStyleOptionViewItem c = o;
    c.rect = box;
    c.state &= ~QStyle::State_HasFocus;
    c.state |= checked ? QStyle::State_On : QStyle::State_Off;
    if (!editable)
        c.state &= ~QStyle::State_Enabled;
    s->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &c, painter, w);
}

// Only a left click inside the centred box, or Space or Select, toggles the box; a click elsewhere
// in the cell does nothing. Press and double-click events inside the box are consumed without
// toggling.
bool TGrid_Delegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (!grid_->Cells().Is_Check_Column(index.column()))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const Qt::ItemFlags f = model->flags(index);
    if (!(f & Qt::ItemIsUserCheckable) || !(f & Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton || !Check_Rect(option, index).contains(me->position().toPoint()))
            return false;
        if (event->type() != QEvent::MouseButtonRelease)
            return true; // the box toggles once, on release
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        return false;
    }
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The toggle goes through setData, so Before_Edit and Cell_Edited fire just as they do for any
    // other edit.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TGrid_Delegate::Commit_Combo(QComboBox* combo, QAbstractItemDelegate::EndEditHint hint) {
    // An editor that the view already closed (focus lost, Escape) takes nothing.
    if (grid_->indexWidget(grid_->currentIndex()) != combo)
        return;
    // commitData is emitted before closeEditor, so the text is taken while the editor is still
    // bound to its cell.
    emit commitData(combo);
    emit closeEditor(combo, hint);
}

// Keys typed within 1000 ms of each other build up one prefix; for example, "b" then "r" selects
// the first item starting with "br". If the longer prefix matches nothing, the search starts again
// from the last key alone. The prefix and its time are kept as properties of the combo. The
// function always returns true, so the key never reaches the combo's own handling.
bool TGrid_Delegate::Type_In_List(QComboBox* combo, const QString& text) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QString typed = combo->property("typed").toString();
    if (now - combo->property("typed_at").toLongLong() > 1000)
        typed.clear();
    typed += text;
    int at = combo->findText(typed, Qt::MatchStartsWith);
    if (at < 0 && typed.size() > text.size()) {
        typed = text; // a new start
        at = combo->findText(typed, Qt::MatchStartsWith);
    }
    combo->setProperty("typed", typed);
    combo->setProperty("typed_at", now);
    if (at >= 0)
        combo->setCurrentIndex(at);
    return true;
}

// Filters both open editors, as the delegate's normal filter, and drop-down popup views. The
// grid_combo property tells the two apart.
bool TGrid_Delegate::eventFilter(QObject* object, QEvent* event) {
    // The open list of a drop-down is no editor of its own: only its Tab counts.
    const bool popup = object->property("grid_combo").isValid();
    // Non-key events pass on unchanged; for a popup view they go to the popup itself.
    if (event->type() != QEvent::KeyPress)
        return popup ? false : QStyledItemDelegate::eventFilter(object, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    // Ctrl+Tab and Alt+Tab are left for other handlers. Backtab, which includes Shift+Tab, moves
    // backwards.
    const bool tab = (key == Qt::Key_Tab || key == Qt::Key_Backtab) &&
                     !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool forward = key == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);

    // The open list of a drop-down: Tab takes the highlighted item.
    if (auto* popup_combo = qobject_cast<QComboBox*>(object->property("grid_combo").value<QObject*>())) {
        if (!tab)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(object);
        if (view && view->currentIndex().isValid())
            popup_combo->setCurrentIndex(view->currentIndex().row());
        popup_combo->hidePopup();
        // From here on, Tab in the popup is handled as if it had been pressed in the combo.
        object = popup_combo;
    }
    auto* editor = qobject_cast<QWidget*>(object);
    auto* combo = qobject_cast<QComboBox*>(object);

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Key_Press reports whether On_Key_Press cleared the character.
        if (grid_->Key_Press(QChar(13)))
            return true; // the move to the next cell commits and closes the editor
        if (combo) {
            // A drop-down takes its item at once (not once more after the event).
            Commit_Combo(combo, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    if (tab && editor) {
        // At the last data cell Tab leaves the grid for the next widget; at the first data cell
        // Shift+Tab leaves for the previous one.
        const bool leave = forward ? grid_->At_Last_Cell() : grid_->At_First_Cell();
        // The text is taken and the next cell becomes current, without an editor of
        // its own: arrow keys move on from there, typing replaces its text.
        if (grid_->indexWidget(grid_->currentIndex()) == editor) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        if (leave)
            grid_->Leave(forward);
        else
            grid_->Step_Cell(forward);
        return true;
    }
    // Typing in a drop-down list chooses by everything typed so far.
    if (combo && !combo->isEditable() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !k->text().isEmpty() && k->text().at(0).isPrint())
        return Type_In_List(combo, k->text());
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------------------
// TGrid

TGrid::TGrid(int cols, int rows, QWidget* parent) : QTableView(parent) {
    // The menus_, widths_ and fitted_ tables, like the model's tables, hold one entry per column
    // and are indexed by column number from 0 to cols - 1.
    model_ = new TGrid_Model(cols, rows, this);
    setModel(model_);
    delegate_ = new TGrid_Delegate(this);
    setItemDelegate(delegate_);
    menus_.assign(size_t(cols), nullptr);
    widths_.assign(size_t(cols), 0);
    fitted_.assign(size_t(cols), 0);
    // The hook reads Before_Change at each edit, so Before_Change may be set after the grid is
    // built.
    model_->Before_Edit = [this] {
        if (Before_Change)
            Before_Change();
    };

    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed opens an editor when a key is typed. edit() below decides which keys qualify
    // and marks the editor as opened by typing.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab moves between cells. focusNextPrevChild lets Tab leave the grid at either end.
    setTabKeyNavigation(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* h = horizontalHeader();
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    h->setTextElideMode(Qt::ElideNone);
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking a heading pops up that column's menu, if one was set with Set_Heading_Menu.
    connect(h, &QHeaderView::customContextMenuRequested, this, [this, h](const QPoint& pos) {
        if (QMenu* m = Heading_Menu(h->logicalIndexAt(pos)))
            m->popup(h->mapToGlobal(pos));
    });
    connect(h, &QHeaderView::sectionDoubleClicked, this,
            [this](int col) { emit Cell_Double_Clicked(col, 0); });
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit Cell_Clicked(i.column(), i.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit Cell_Double_Clicked(i.column(), i.row() + 1); });

    // Column 0 stays in sight while the table scrolls sideways: a second view of the
    // same cells, showing column 0 only, lies over the left edge of this one.
    frozen_ = new QTableView(this);
    frozen_->setObjectName(QStringLiteral("Fixed_Column"));
    frozen_->setModel(model_);
    // Sharing the selection model keeps the current cell and the selection the same in both views.
    frozen_->setSelectionModel(selectionModel());
    // The overlay takes no focus and opens no editor. A click on it hands focus back to the grid.
    frozen_->setFocusPolicy(Qt::NoFocus);
    frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen_->verticalHeader()->hide();
    frozen_->setFrameShape(QFrame::NoFrame);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setWordWrap(false);
    frozen_->setCornerButtonEnabled(false);
    QHeaderView* fh = frozen_->horizontalHeader();
    fh->setSectionsClickable(false);
    fh->setHighlightSections(false);
    fh->setSectionResizeMode(QHeaderView::Fixed);
    fh->setDefaultAlignment(h->defaultAlignment());
    fh->setTextElideMode(Qt::ElideNone);
    for (int c = 1; c < cols; ++c)
        frozen_->setColumnHidden(c, true);
    // The main viewport goes under the overlay so that the overlay is painted on top.
    viewport()->stackUnder(frozen_);
    // Each vertical scroll bar follows the other, so rows stay level; the overlay's own bar is
    // hidden.
    connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(h, &QHeaderView::sectionResized, this, [this](int col) {
        if (col == 0)
            Place_Fixed_Column();
    });
    connect(frozen_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        setFocus();
        emit Cell_Clicked(i.column(), i.row() + 1);
    });
    connect(fh, &QHeaderView::sectionDoubleClicked, this,
            [this](int col) { emit Cell_Double_Clicked(col, 0); });
    Place_Fixed_Column();
}

// Copies column 0's width, the header height and the row sizes from the main view. It places the
// overlay just right of the hidden vertical header and inside the frame, tall enough to cover both
// the header and the viewport. It is called after each change that can move or resize column 0.
void TGrid::Place_Fixed_Column() {
    // Calls made before the overlay exists do nothing.
    if (!frozen_)
        return;
    frozen_->setVisible(!isColumnHidden(0));
    frozen_->setColumnWidth(0, columnWidth(0));
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    frozen_->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), columnWidth(0),
                         viewport()->height() + horizontalHeader()->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Fill_Width runs first so that the overlay picks up the final width if column 0 is the fill
    // column.
    Fill_Width();
    Place_Fixed_Column();
}

void TGrid::updateGeometries() {
    QTableView::updateGeometries();
    Place_Fixed_Column();
}

// Widens the column to fit its widest item plus focus margins, a scroll-bar width and 14 px. For
// example, with an 80 px item, 2 px margins and a 16 px bar, need is 80 + 4 + 16 + 14 = 114.
// widths_ and fitted_ only grow, and the column is never narrowed here.
void TGrid::Fit_Column_To(int col, const QStringList& items) {
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& item : items)
        widest = qMax(widest, fm.horizontalAdvance(item));
    // Room for the cell's margins and the drop-down's arrow.
    const int need = widest + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) +
                     style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 14;
    widths_[size_t(col)] = qMax(widths_[size_t(col)], need);
    fitted_[size_t(col)] = qMax(fitted_[size_t(col)], widths_[size_t(col)]);
    setColumnWidth(col, qMax(columnWidth(col), widths_[size_t(col)]));
    Fill_Width();
}

void TGrid::Set_Fill_Column(int col) {
    fill_col_ = col;
    Fill_Width();
}

// Gives the fill column the viewport width that the other visible columns leave, never less than
// its fitted width. For example, a 600 px viewport, 400 px of other columns and a 150 px fit give
// max(150, 200) = 200. When the vertical bar is allowed but not yet shown, its width is held back
// beforehand.
void TGrid::Fill_Width() {
    if (fill_col_ < 0 || fill_col_ >= Col_Count() || isColumnHidden(fill_col_))
        return;
    int others = 0;
    for (int c = 0; c < Col_Count(); ++c)
        if (c != fill_col_ && !isColumnHidden(c))
            others += columnWidth(c);
    // A fitted_ value of 0 means no width was ever set or fitted, so the current width serves as
    // the floor.
    const int base = fitted_[size_t(fill_col_)] > 0 ? fitted_[size_t(fill_col_)] : columnWidth(fill_col_);
    int room = viewport()->width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && !verticalScrollBar()->isVisible())
        room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); // the bar to come
    // Only ever wider: a column the user widened (or auto-sized) keeps its width.
    const int want = qMax(base, room - others);
    if (columnWidth(fill_col_) < want)
        setColumnWidth(fill_col_, want);
}

// Only AnyKeyPressed coming from a key event is filtered. Double clicks, the edit key and other
// triggers go straight to the base class.
bool TGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger != AnyKeyPressed || !event || event->type() != QEvent::KeyPress)
        return QTableView::edit(index, trigger, event);
    const auto* k = static_cast<QKeyEvent*>(event);
    // Shortcuts and keys without a character open no editor.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || k->text().isEmpty() ||
        !k->text().at(0).isPrint())
        return false;
    // typing_ is true only while the base class opens the editor. setEditorData reads it then to
    // start from an empty text.
    typing_ = true;
    const bool opened = QTableView::edit(index, trigger, event);
    typing_ = false;
    return opened;
}

bool TGrid::At_First_Cell() const {
    const QModelIndex i = currentIndex();
    const QList<int> cols = Cells().Visible_Data_Cols();
    // No current cell also counts as first, so Shift+Tab can still leave the grid.
    return !i.isValid() || (i.row() == 0 && (cols.isEmpty() || i.column() <= cols.first()));
}

bool TGrid::At_Last_Cell() const {
    const QModelIndex i = currentIndex();
    const QList<int> cols = Cells().Visible_Data_Cols();
    // Row_Count() includes the heading row, so the last view row is Row_Count() - 2.
    return i.isValid() && i.row() == Row_Count() - 2 && (cols.isEmpty() || i.column() >= cols.last());
}

void TGrid::Step_Cell(bool next) {
    // Uses moveCursor so that Tab steps skip column 0 the same way arrow moves do.
    const QModelIndex to = moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier);
    if (to.isValid())
        setCurrentIndex(to);
}

// Calls QWidget's version directly, skipping the table's own cell stepping, so focus moves out of
// the grid.
void TGrid::Leave(bool next) { QWidget::focusNextPrevChild(next); }

bool TGrid::focusNextPrevChild(bool next) {
    if (tabKeyNavigation() && (next ? At_Last_Cell() : At_First_Cell()))
        return QWidget::focusNextPrevChild(next);
    return QTableView::focusNextPrevChild(next);
}

// When the base move lands in column 0, a backward Tab goes to the last visible data column of the
// previous row, or stays put on the first row. Every other move goes to the first visible data
// column of the target row. For example, Shift+Tab from the first data column of view row 3 lands
// on the last data column of view row 2.
QModelIndex TGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex from = currentIndex();
    QModelIndex to = QTableView::moveCursor(action, modifiers);
    const QList<int> cols = Cells().Visible_Data_Cols();
    if (!to.isValid() || to.column() != 0 || cols.isEmpty())
        return to;
    // Column 0 holds the row numbers: the cursor stays among the data cells.
    if (action == MovePrevious)
        return from.isValid() && from.row() > 0 ? model_->index(from.row() - 1, cols.last()) : from;
    return model_->index(to.row(), cols.first());
}

// The base scroll may leave the cell partly under the overlay, so the horizontal scroll value
// drops by the covered amount. For example, with column 0 at 40 px wide and the cell starting at
// 15, the value drops by 25.
void TGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || index.column() == 0 || isColumnHidden(0))
        return;
    // Not under the fixed column 0.
    const int left = visualRect(index).left();
    if (left < columnWidth(0))
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (columnWidth(0) - left));
}

// Puts the cursor on the first visible data cell of grid row 1, or on column 0 if no data column
// is visible, and scrolls to the top-left corner. With no data rows only the scrolling happens.
void TGrid::Go_Home() {
    const QList<int> cols = Cells().Visible_Data_Cols();
    if (Row_Count() > 1)
        Set_Current_Cell(cols.isEmpty() ? 0 : cols.first(), 1);
    scrollToTop();
    horizontalScrollBar()->setValue(0);
}

void TGrid::Set_Heading(int col, const QString& text) {
    model_->headings[col] = text;
    model_->Headings_Changed();
}

void TGrid::Set_Heading_Hint(int col, const QString& text) { model_->heading_hints[col] = text; }

// Sets both the given width and the fitted floor, so Fit_Headings and Fill_Width start from this
// width.
void TGrid::Set_Column_Width(int col, int width) {
    widths_[size_t(col)] = width;
    fitted_[size_t(col)] = width;
    setColumnWidth(col, width);
    if (col == 0)
        Place_Fixed_Column();
}

// Each column gets its given width or, if its heading overflows that width, enough for the
// narrower of one line and the best two-line split of its words, plus padding. For example, "Start
// Date Time" splits as "Start Date" / "Time" or as "Start" / "Date Time", whichever has the
// shorter longer line. The width is set even when it is smaller than the current one.
void TGrid::Fit_Headings() {
    QHeaderView* h = horizontalHeader();
    const QFontMetrics fm(h->font());
    const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
    bool two_lines = false;
    for (int c = 0; c < Col_Count(); ++c) {
        // A widths_ value of 0 means no width was given, so the current width is used.
        const int base = widths_[size_t(c)] > 0 ? widths_[size_t(c)] : columnWidth(c);
        const QString& text = model_->headings[c];
        int width = base;
        if (fm.horizontalAdvance(text) + padding > base) {
            // The narrowest split of the words into two lines.
            const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            int need = fm.horizontalAdvance(text);
            for (qsizetype i = 1; i < words.size(); ++i)
                need = qMin(need, qMax(fm.horizontalAdvance(words.mid(0, i).join(QLatin1Char(' '))),
                                       fm.horizontalAdvance(words.mid(i).join(QLatin1Char(' ')))));
            width = qMax(base, need + padding);
            // The header gets two lines only when a visible column's overflowing heading has more
            // than one word.
            if (words.size() > 1 && !isColumnHidden(c))
                two_lines = true;
        }
        setColumnWidth(c, width);
        fitted_[size_t(c)] = width;
    }
    h->setFixedHeight((two_lines ? 2 : 1) * fm.lineSpacing() + 8);
    Fill_Width();
    Place_Fixed_Column();
}

void TGrid::Set_Column_Colour(int col, const QColor& colour) { model_->colours[size_t(col)] = colour; }

void TGrid::Set_Column_Centred(int col) { model_->centred[size_t(col)] = 1; }

void TGrid::Set_Fixed_Colour(const QColor& colour) { model_->fixed_colour = colour; }

void TGrid::Set_Check_Column(int col) { model_->cells.Set_Check_Column(col, true); }

// The hidden flag is kept both in the cells, for Visible_Data_Cols and the row operations, and in
// the view.
void TGrid::Set_Column_Hidden(int col, bool hidden) {
    model_->cells.Set_Hidden(col, hidden);
    setColumnHidden(col, hidden);
    if (col == 0)
        Place_Fixed_Column();
}

void TGrid::Set_Heading_Menu(int col, QMenu* menu) { menus_[size_t(col)] = menu; }

// Out-of-range columns, such as -1 from logicalIndexAt outside any section, give no menu.
QMenu* TGrid::Heading_Menu(int col) const {
    return col >= 0 && size_t(col) < menus_.size() ? menus_[size_t(col)] : nullptr;
}

// Returns the grid row, which is the view row + 1. Without a current cell, Current_Row and
// Current_Col both give 1.
int TGrid::Current_Row() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

int TGrid::Current_Col() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 1;
}

void TGrid::Set_Current_Cell(int col, int row) { setCurrentIndex(model_->index(row - 1, col)); }

// Selects the whole grid row, column 0 included, and makes its first cell current without changing
// the selection a second time.
void TGrid::Select_Row(int row) {
    if (row < 1 || row >= Row_Count())
        return;
    const QModelIndex first = model_->index(row - 1, 0);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(first, model_->index(row - 1, Col_Count() - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

// Commits and closes an open editor so its text reaches the cells; it does nothing when no editor
// is open.
void TGrid::Finish_Editing() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// Check columns always get a check box, whatever Editor_Type says. Without Editor_Type, a cell
// gets a default-constructed Cell_Editor.
Cell_Editor TGrid::Editor_For(int col, int row) const {
    if (Cells().Is_Check_Column(col))
        return {Cell_Editor::Check_Box, {}};
    if (Editor_Type)
        return Editor_Type(col, row);
    return {};
}

// Hands the key to On_Key_Press and reports it consumed when the key comes back null. With no
// handler, nothing is consumed.
bool TGrid::Key_Press(QChar key) {
    if (!On_Key_Press)
        return false;
    On_Key_Press(key);
    return key.isNull();
}

// Enter goes to On_Key_Press first; when the handler consumes it, the table's own Enter handling
// is skipped.
void TGrid::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Key_Press(QChar(13))) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// Row operations

void Copy_Row(TGrid* grid, int row) {
    // Only grid rows 1 .. Row_Count() - 1 can be copied. The clipboard holds the texts of the
    // visible data columns only.
    if (row < 1 || row >= grid->Row_Count())
        return;
    Row_Clipboard = Row_Texts(grid->Cells(), row);
}

void Paste_Row(TGrid* grid, int row, bool copied) {
    // The checks run in this order: nothing copied (902), a count that differs from the visible
    // data columns (901), a row out of range, and finally a confirmation (900) only when the
    // target row is in use.
    if (!copied) {
        Error_Message(902);
        return;
    }
    if (Row_Clipboard.size() != grid->Cells().Visible_Data_Cols().size()) {
        Error_Message(901);
        return;
    }
    if (row < 1 || row >= grid->Row_Count())
        return;
    if (Row_In_Use(grid->Cells(), row) && !Confirm_Message(900))
        return;
    Write_Row_Texts(grid->Cells(), row, Row_Clipboard);
    grid->Refresh_Rows(row, row);
}

void Insert_Row(int row, TGrid* grid, bool mark) {
    Insert_Row_Texts(grid->Cells(), row, mark);
    // Every row from row down may shift, so all of them are refreshed.
    grid->Refresh_Rows(row, grid->Row_Count() - 1);
}

void Delete_Row(int row, TGrid* grid) {
    Delete_Row_Texts(grid->Cells(), row);
    grid->Refresh_Rows(row, grid->Row_Count() - 1);
}

void Enter_Next_Cell(TGrid* grid, QChar& key) {
    // Acts only on Enter while Enable_Jump_Field_Tables is set. The key is then set to 0, which
    // Key_Press reports as consumed, even on column 0 where the cursor stays put.
    if (!Enable_Jump_Field_Tables || key != QChar(13))
        return;
    int col = grid->Current_Col(), row = grid->Current_Row();
    if (col >= 1 && row >= 1) {
        Next_Cell(grid->Cells(), col, row);
        grid->Set_Current_Cell(col, row);
    }
    key = QChar(0);
}

void DblClick_Auto_Size(TGrid* grid, int row, int col) {
    // Fits a column to its contents only for a double click on heading row 0 while
    // Double_Click_Auto_Size is set.
    if (!Double_Click_Auto_Size || row != 0 || col < 0 || col >= grid->Col_Count())
        return;
    grid->resizeColumnToContents(col);
}

void Delete_Row_ASG(TGrid* grid, int r, bool check) {
    Delete_Row_Cells(grid->Cells(), r, check);
    // Row shifting can move cells anywhere from r to the last row, so all of those rows are
    // repainted.
    grid->Refresh_Rows(r, grid->Row_Count() - 1);
}

void Insert_Row_ASG(TGrid* grid, int r, bool check) {
    Insert_Row_Cells(grid->Cells(), r, check);
    grid->Refresh_Rows(r, grid->Row_Count() - 1);
}

void Copy_Row_ASG(TGrid* grid, int r) {
    if (r < 1 || r >= grid->Row_Count())
        return;
    // Copies every data column, hidden ones included, together with which cells were check boxes.
    Row_Cells(grid->Cells(), r, Row_Clipboard, Row_Clipboard_Checks);
}

void Paste_Row_ASG(TGrid* grid, int r, bool copied) {
    if (!copied) {
        Error_Message(902);
        return;
    }
    // Unlike Paste_Row, this width check counts all data columns (Col_Count() - 1), hidden ones
    // included, to match what Row_Cells copies.
    if (Row_Clipboard.size() != grid->Col_Count() - 1) {
        Error_Message(901);
        return;
    }
    if (r < 1 || r >= grid->Row_Count())
        return;
    // Row_Has_Text counts a cell of blanks as text, so here even such a row asks for confirmation,
    // unlike in Paste_Row.
    if (Row_Has_Text(grid->Cells(), r) && !Confirm_Message(900))
        return;
    Write_Row_Cells(grid->Cells(), r, Row_Clipboard);
    grid->Refresh_Rows(r, r);
}

} // namespace UComon
