/*
 * Row and cell routines for Cell_Grid tables, in which column 0 and row 0 are left alone as
 * headers. The _Texts routines move plain texts; the _Cells routines also know check-box columns
 * and read-only flags. Inserting or deleting shifts rows within the fixed row count: an insert
 * drops the last row's content, and a delete empties the last row.
 */
#include "common/Grid_Cells.h"

#include "common/Comon_State.h"

namespace UComon {

void Cell_Grid::Resize(int cols, int rows) {
    cols_ = qMax(0, cols);
    rows_ = qMax(0, rows);
    // Every cell and both column flag lists are rebuilt, so nothing survives a resize; negative
    // sizes become 0.
    cells_.assign(size_t(cols_) * size_t(rows_), Cell{});
    check_.assign(size_t(cols_), 0);
    hidden_.assign(size_t(cols_), 0);
}

QList<int> Cell_Grid::Visible_Data_Cols() const {
    QList<int> cols;
    for (int c = 1; c < cols_; ++c)
        if (!hidden_[c])
            cols.append(c);
    return cols;
}

// Counts rows from row 1 up to the first whose key column is blank after trimming: rows 1 to 3
// filled and row 4 blank give 3, and rows below that gap are not counted.
int Cell_Grid::Used_Rows(int key_col) const {
    int r = 1;
    while (r < rows_ && !Trim(Text(key_col, r)).isEmpty())
        ++r;
    return r - 1;
}

QStringList Row_Texts(const Cell_Grid& g, int row) {
    QStringList texts;
    for (int c : g.Visible_Data_Cols())
        texts.append(g.Text(c, row));
    return texts;
}

// Only visible columns count here and check boxes never do; Row_Holds_Data below checks hidden
// columns too.
bool Row_In_Use(const Cell_Grid& g, int row) {
    for (int c : g.Visible_Data_Cols())
        if (!g.Is_Check_Column(c) && !Trim(g.Text(c, row)).isEmpty())
            return true;
    return false;
}

void Write_Row_Texts(Cell_Grid& g, int row, const QStringList& texts) {
    const QList<int> cols = g.Visible_Data_Cols();
    // Extra texts or extra visible columns are ignored, so a shorter list leaves the remaining
    // cells as they were.
    for (qsizetype i = 0; i < cols.size() && i < texts.size(); ++i)
        g.Set_Text(cols[i], row, texts[i]);
}

void Insert_Row_Texts(Cell_Grid& g, int row, bool mark) {
    if (row < 1 || row >= g.Rows())
        return;
    // Rows shift down from the bottom up so that no row is overwritten before it is copied.
    for (int r = g.Rows() - 2; r >= row; --r)
        for (int c = 1; c < g.Cols(); ++c)
            g.Set_Text(c, r + 1, g.Text(c, r));
    for (int c = 1; c < g.Cols(); ++c)
        g.Set_Text(c, row, QString());
    if (mark && g.Cols() > 1)
        g.Set_Text(1, row, QStringLiteral("Y"));
}

void Delete_Row_Texts(Cell_Grid& g, int row) {
    if (row < 1 || row >= g.Rows())
        return;
    for (int r = row; r <= g.Rows() - 2; ++r)
        for (int c = 1; c < g.Cols(); ++c)
            g.Set_Text(c, r, g.Text(c, r + 1));
    for (int c = 1; c < g.Cols(); ++c)
        g.Set_Text(c, g.Rows() - 1, QString());
}

namespace {

void Copy_Cell(Cell_Grid& g, int col, int from, int to) {
    // A check box takes the state of its source (the state is its text "Y"/"N"),
    // any other cell its text; both take the source's read-only flag.
    g.Set_Text(col, to, g.Text(col, from));
    g.Set_Read_Only(col, to, g.Read_Only(col, from));
}

void Empty_Row(Cell_Grid& g, int row, bool check, bool read_only) {
    for (int c = 1; c < g.Cols(); ++c) {
        // Only column 1's box can come out checked; every cell of the row also takes the given
        // read-only flag.
        if (g.Is_Check_Column(c))
            g.Set_Checked(c, row, check && c == 1);
        else
            g.Set_Text(c, row, QString());
        g.Set_Read_Only(c, row, read_only);
    }
}

} // namespace

void Row_Cells(const Cell_Grid& g, int row, QStringList& texts, QList<bool>& checks) {
    texts.clear();
    checks.clear();
    for (int c = 1; c < g.Cols(); ++c) {
        const bool box = g.Is_Check_Column(c);
        texts.append(box ? (g.Checked(c, row) ? QStringLiteral("Y") : QStringLiteral("N")) : g.Text(c, row));
        checks.append(box);
    }
}

// Unlike Row_Holds_Data the text is not trimmed, so a cell holding only a blank counts as text.
bool Row_Has_Text(const Cell_Grid& g, int row) {
    for (int c = 1; c < g.Cols(); ++c)
        if (!g.Is_Check_Column(c) && !g.Text(c, row).isEmpty())
            return true;
    return false;
}

void Write_Row_Cells(Cell_Grid& g, int row, const QStringList& texts) {
    // A check box is checked only by the exact text "Y" (what Row_Cells gives for a
    // checked box); any other cell takes the text as it is, "Y" included.
    for (int c = 1; c < g.Cols() && c - 1 < texts.size(); ++c) {
        if (g.Is_Check_Column(c))
            g.Set_Checked(c, row, texts[c - 1] == QLatin1String("Y"));
        else
            g.Set_Text(c, row, texts[c - 1]);
    }
}

void Insert_Row_Cells(Cell_Grid& g, int row, bool check) {
    if (row < 1 || row >= g.Rows())
        return;
    for (int r = g.Rows() - 2; r >= row; --r)
        for (int c = 1; c < g.Cols(); ++c)
            Copy_Cell(g, c, r, r + 1);
    // The newly opened row is editable, while the emptied last row after a delete becomes
    // read-only.
    Empty_Row(g, row, check, false);
}

void Delete_Row_Cells(Cell_Grid& g, int row, bool check) {
    if (row < 1 || row >= g.Rows())
        return;
    for (int r = row; r <= g.Rows() - 2; ++r)
        for (int c = 1; c < g.Cols(); ++c)
            Copy_Cell(g, c, r + 1, r);
    Empty_Row(g, g.Rows() - 1, check, true);
}

// Moves to the next visible data column; from the last one, or from a column not in the list, it
// wraps to the first visible column of the next row, and from the last row back to row 1. With
// columns [1,3,4], column 4 of row 2 gives column 1 of row 3.
void Next_Cell(const Cell_Grid& g, int& col, int& row) {
    if (col < 1 || row < 1 || row >= g.Rows())
        return;
    const QList<int> cols = g.Visible_Data_Cols();
    if (cols.isEmpty())
        return;
    const qsizetype at = cols.indexOf(col);
    if (at >= 0 && at < cols.size() - 1) {
        col = cols[at + 1];
        return;
    }
    col = cols.first();
    row = row < g.Rows() - 1 ? row + 1 : 1;
}

bool Row_Holds_Data(const Cell_Grid& g, int row) {
    for (int c = 1; c < g.Cols(); ++c)
        if (!g.Is_Check_Column(c) && !Trim(g.Text(c, row)).isEmpty())
            return true;
    return false;
}

Unsaved_Rows Rows_Below_First_Gap(const Cell_Grid& g, int key_col) {
    Unsaved_Rows u;
    const int used = g.Used_Rows(key_col);
    // No gap exists when every row below the header is used. With 10 rows and 3 used, empty_row is
    // 4 and rows 5 to 9 holding data are counted.
    if (used >= g.Rows() - 1)
        return u;
    u.empty_row = used + 1;
    for (int r = u.empty_row + 1; r < g.Rows(); ++r)
        if (Row_Holds_Data(g, r))
            ++u.rows_below;
    return u;
}

bool Same_Texts(const Cell_Grid& a, const Cell_Grid& b) {
    if (a.Cols() != b.Cols() || a.Rows() != b.Rows())
        return false;
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c)
            if (a.Text(c, r) != b.Text(c, r))
                return false;
    return true;
}

// Fills "%d"s in order, searching on after each inserted number. Extra numbers are ignored and
// extra placeholders stay: "%d of %d" with {3} gives "3 of %d".
QString Fill_Numbers(QString text, const QList<qint64>& numbers) {
    qsizetype from = 0;
    for (qint64 n : numbers) {
        const qsizetype at = text.indexOf(QLatin1String("%d"), from);
        if (at < 0)
            break;
        const QString v = QString::number(n);
        text.replace(at, 2, v);
        from = at + v.size();
    }
    return text;
}

} // namespace UComon
