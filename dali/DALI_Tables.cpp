/*
 * Shapes the three DALI grids, builds the drop-down lists from the code lists of DALI_Schema.h,
 * and keeps function references consistent when function rows move. Each list is built once, on
 * its first call, into a function-local static and then returned by reference, so its index order
 * is the schema's order. Condition_For_Event and Check_ReCall_Level map free cell texts onto those
 * lists by exact comparison. Renumber_Function_References runs every Next column of the function
 * grid and the leading number of every rule's Function entry through Moved_Reference, and counts
 * the references it empties.
 */
#include "dali/DALI_Tables.h"

#include "common/Comon_State.h"

using UComon::Cell_Grid;

namespace DALI {

void Init_Device_Grid(Cell_Grid& g) {
    // Device_Count + 1 rows: row 0 is the heading row and rows 1..64 are the devices, so data row
    // r is DALI ID r - 1.
    g.Resize(Device_Cols, Device_Count + 1);
    g.Set_Check_Column(DC_Enable, true);
    g.Set_Check_Column(DC_Min_Max, true);
}

void Init_Rule_Grid(Cell_Grid& g) {
    g.Resize(Rule_Cols, Rule_Count + 1);
    g.Set_Check_Column(RC_Enable, true);
}

void Init_Function_Grid(Cell_Grid& g) { g.Resize(Function_Cols, Function_Count + 1); }

const QStringList& Dimming_Modes() {
    // The order is Dimming_Mode_Choices' order, so Dimming_Modes()[Dimming_Normal] is "Normal".
    static const QStringList l = Texts_Of(Dimming_Mode_Choices);
    return l;
}

const QStringList& Recall_Levels() {
    static const QStringList l = Texts_Of(Recall_Level_Choices);
    return l;
}

const QStringList& Dev_Sen_List() {
    static const QStringList l = Texts_Of(Dev_Sen_Choices);
    return l;
}

const QStringList& Dev_Type_List() {
    static const QStringList l = Texts_Of(Device_Type_Codes);
    return l;
}

const QStringList& Sen_Type_List() {
    static const QStringList l = Texts_Of(Sensor_Type_Codes);
    return l;
}

const QStringList& Num_Bytes_List() {
    static const QStringList l = Texts_Of(Num_Bytes_Choices);
    return l;
}

const QStringList& Operations() {
    static const QStringList l = Texts_Of(Function_Codes);
    return l;
}

const QStringList& Conditions() {
    static const QStringList l = Texts_Of(Condition_Codes);
    return l;
}

const QStringList& Events() {
    // 9 button events followed by the 8 occupancy events in Occupancy_Event_Order, 17 entries in
    // all.
    static const QStringList l = [] {
        QStringList e = Texts_Of(Button_Events);
        for (const Code_Name* c : Occupancy_Event_Order)
            e << QLatin1String(c->name);
        return e;
    }();
    return l;
}

const QStringList& Targets() {
    static const QStringList l = [] {
        QStringList t;
        // Every code 0..80 names a target, so no entry is empty: 63 gives "DALI Channel 63", 64
        // gives "DALI Group 1" (64 - 63), 80 gives "DALI Broadcast".
        for (int code = 0; code < Target_Count; ++code)
            t << Target_Name(code);
        return t;
    }();
    return l;
}

namespace {

// The comparison is exact and case-sensitive against the English texts, so "short press" is not an
// event.
template <size_t N> bool Is_In(const Code_Name (&list)[N], const QString& text) {
    for (const Code_Name& c : list)
        if (text == QLatin1String(c.name))
            return true;
    return false;
}

} // namespace

// Button events are checked first. A text in no list, such as a typed number, gives an empty
// string, which callers take as "leave the condition as it is".
QString Condition_For_Event(const QString& event) {
    if (Is_In(Button_Events, event))
        return QLatin1String(Condition_Equal);
    if (Is_In(NAND_Events, event))
        return QLatin1String(Condition_Nand);
    if (Is_In(AND_Events, event))
        return QLatin1String(Condition_And);
    return QString();
}

QString Check_ReCall_Level(const QString& text) {
    const QStringList& l = Recall_Levels();
    // Any other text, including an empty or differently cased one, becomes "None".
    if (text == l[Recall_Min_Max] || text == l[Recall_Old_Value])
        return text;
    return l[Recall_None];
}

QStringList Function_Choices(const Cell_Grid& functions) {
    QStringList l;
    // The list always has 251 entries, so entry k belongs to function k; a function beyond the
    // grid's rows or without a mnemonic still gets an entry, such as "7 - ".
    l.reserve(Function_Count + 1);
    l << QLatin1String(No_Function_Choice);
    for (int k = 1; k <= Function_Count; ++k) {
        const QString mnemonic = k < functions.Rows() ? functions.Text(FC_Mnemonic, k) : QString();
        l << QString::number(k) + QLatin1String(Function_Reference_Separator) + mnemonic;
    }
    return l;
}

namespace {

// The function number that reference n names after the move; 0 when the function
// is gone. Numbers outside 1..Function_Count name no row and stay.
int Moved_Reference(int n, int row, bool inserted) {
    // Delete row 5: n = 5 gives 0, n = 7 gives 6, n = 3 stays 3. Insert at row 5: n = 5 gives 6,
    // and n = 250 gives 251, which is past Function_Count and so becomes 0.
    if (n < 1 || n > Function_Count || n < row)
        return n;
    if (inserted)
        return n + 1 <= Function_Count ? n + 1 : 0;
    return n == row ? 0 : n - 1;
}

} // namespace

int Renumber_Function_References(Cell_Grid& functions, Cell_Grid& rules, int row, bool inserted) {
    int cleared = 0;
    for (int k = 1; k < functions.Rows(); ++k) {
        const QString& next = functions.Text(FC_Next, k);
        int n;
        // Next texts that do not convert, an empty cell among them, are left untouched.
        if (!UComon::Try_Str_To_Int(next, n))
            continue;
        const int moved = Moved_Reference(n, row, inserted);
        if (moved == n)
            continue;
        if (moved == 0)
            ++cleared;
        functions.Set_Text(FC_Next, k, moved == 0 ? QString() : QString::number(moved));
    }
    for (int r = 1; r < rules.Rows(); ++r) {
        // The entry's number runs from its first non-blank character to the next blank.
        const QString& entry = rules.Text(RC_Function, r);
        qsizetype start = 0;
        // Characters up to and including a space count as blanks. For " 12 - Dim", start is 1 and
        // end is 3, so n is 12.
        while (start < entry.size() && entry[start] <= QLatin1Char(' '))
            ++start;
        qsizetype end = start;
        while (end < entry.size() && entry[end] > QLatin1Char(' '))
            ++end;
        int n;
        if (start == end || !UComon::Try_Str_To_Int(entry.mid(start, end - start), n))
            continue;
        const int moved = Moved_Reference(n, row, inserted);
        if (moved == n)
            continue;
        if (moved == 0) {
            ++cleared;
            // The whole entry is emptied rather than set to "0 - None".
            rules.Set_Text(RC_Function, r, QString());
        } else {
            QString text = entry;
            // Only the number is replaced, so after deleting row 5 the entry " 12 - Dim" becomes "
            // 11 - Dim" and keeps its old mnemonic text.
            text.replace(start, end - start, QString::number(moved));
            rules.Set_Text(RC_Function, r, text);
        }
    }
    return cleared;
}

} // namespace DALI
