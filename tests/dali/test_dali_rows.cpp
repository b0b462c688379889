// Row bookkeeping of the DALI-2 tables: rows that a save would leave out, and the
// references to functions when function rows move.
#include "common/Grid_Cells.h"
#include "dali/DALI_Tables.h"

#include <gtest/gtest.h>

using namespace DALI;
using UComon::Cell_Grid;

// Rows_Below_First_Gap returns the first row with an empty RC_DevSen cell (0 when there is none)
// and how many rows below it hold any text. For example, keys in rows 1, 2, 4 and 5 give empty row
// 3 with 2 rows below. In the last case every row but 243 is keyed, so 256 - 243 = 13 rows lie
// below.
TEST(DALI_Rows, RowsWithDataBelowTheFirstEmptyKeyRow) {
    struct Case {
        const char* what;
        QList<int> keyed;    // rows with a Dev/Sen
        QList<int> mnemonic; // rows with only a Mnemonic
        int empty_row, rows_below;
    };
    QList<int> all;
    for (int r = 1; r <= Rule_Count; ++r)
        all << r;
    const Case cases[] = {
        {"empty table", {}, {}, 1, 0},
        {"full table", all, {}, 0, 0},
        {"no gap", {1, 2, 3}, {}, 4, 0},
        {"one gap", {1, 2, 4, 5}, {}, 3, 2},
        {"a row with only a mnemonic counts", {1}, {3}, 2, 1},
        {"only the last row", {256}, {}, 1, 1},
        {"gap in a full table", all.mid(0, 242) + all.mid(243), {}, 243, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cell_Grid g;
        Init_Rule_Grid(g);
        for (int r = 1; r <= Rule_Count; ++r)
            g.Set_Checked(RC_Enable, r, r % 2 == 0); // check boxes are no data
        // Row 200 holds only blanks, which likewise do not count; the empty-table case bears this
        // out.
        g.Set_Text(RC_Channel, 200, "   ");          // nor are blanks
        for (int r : c.keyed)
            g.Set_Text(RC_DevSen, r, "Device");
        for (int r : c.mnemonic)
            g.Set_Text(RC_Mnemonic, r, "m");
        const UComon::Unsaved_Rows u = UComon::Rows_Below_First_Gap(g, RC_DevSen);
        EXPECT_EQ(u.empty_row, c.empty_row);
        EXPECT_EQ(u.rows_below, c.rows_below);
    }
}

// Inserting a function row at or before a referenced number raises it by one, and deleting a row
// before it lowers it by one. Deleting the referenced row, or pushing a reference past the last
// function row (250 becomes 251), clears the cell. Here cleared is 3: the function's Next cell and
// both rule cells. Texts with a $ or x prefix are read as hexadecimal and written back in decimal.
// Texts that are not numbers, are out of range, are 0 or are empty stay as they are, and text
// around the number, such as a leading blank, is kept.
TEST(DALI_Rows, FunctionReferencesFollowTheirRows) {
    struct Case {
        const char* what;
        int row;
        bool inserted;
        QString next_before, next_after;   // Next Function of function row 1
        QString entry_before, entry_after; // Function of rule row 1
        int cleared;
    };
    const Case cases[] = {
        {"insert before the target", 3, true, "5", "6", "5 - hall", "6 - hall", 0},
        {"insert at the target", 5, true, "5", "6", " 5 - hall", " 6 - hall", 0},
        {"insert after the target", 6, true, "5", "5", "5 - hall", "5 - hall", 0},
        {"insert pushes the target out", 7, true, "250", "", "250 - end", "", 3},
        {"delete before the target", 3, false, "5", "4", "5 - hall", "4 - hall", 0},
        {"delete the target", 5, false, "5", "", "5 - hall", "", 3},
        {"delete after the target", 6, false, "5", "5", "5 - hall", "5 - hall", 0},
        {"none stays none", 1, false, "0", "0", "0 - None", "0 - None", 0},
        {"a number alone", 2, false, "9", "8", "9", "8", 0},
        {"hexadecimal", 2, false, "$9", "8", "x9 - nine", "8 - nine", 0},
        {"not a number stays", 1, false, "five", "five", "five - x", "five - x", 0},
        {"out of the table stays", 1, true, "251", "251", "-1 - x", "-1 - x", 0},
        {"empty stays empty", 1, false, "", "", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cell_Grid functions, rules;
        Init_Function_Grid(functions);
        Init_Rule_Grid(rules);
        // The references sit in rows that the move leaves where they are, or moves.
        const int k = c.row == 1 ? 2 : 1;
        functions.Set_Text(FC_Next, k, c.next_before);
        rules.Set_Text(RC_Function, 1, c.entry_before);
        // The last rule row holds the same reference, which shows that every rule row is
        // renumbered, not only the first.
        rules.Set_Text(RC_Function, Rule_Count, c.entry_before);
        const int cleared = Renumber_Function_References(functions, rules, c.row, c.inserted);
        EXPECT_EQ(functions.Text(FC_Next, k), c.next_after);
        EXPECT_EQ(rules.Text(RC_Function, 1), c.entry_after);
        EXPECT_EQ(rules.Text(RC_Function, Rule_Count), c.entry_after);
        EXPECT_EQ(cleared, c.cleared);
    }
}
