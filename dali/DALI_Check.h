// The confirmation checks of the DALI access editor, shared by its window
// (Controllo_dati) and by `dravian-cli check`.
#pragma once

#include "common/Check_Result.h"
#include "common/Grid_Cells.h"

#include <QChar>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace DALI {

// The first failing check: its text-table line and the numbers for its "%d"s
// (the row, and the bound where the line names one).
struct Check_Failure {
    int line = 0;
    QList<qint64> numbers;
};

// Runs the checks of the function table, then of the rule table, in order, and
// returns the first failure (none when the tables may be saved). `separator` is
// the user's decimal separator.
std::optional<Check_Failure> Check_DALI2_Tables(const UComon::Cell_Grid& functions,
                                                const UComon::Cell_Grid& rules, QChar separator);

using UComon::Check_Result;
using UComon::Check_Warning;

// Loads <project_dir>/DALI_Access.xml and <project_dir>/DALI2_Access.xml as the DALI
// access window loads them and runs its confirmation checks. A file that the window
// cannot load (it cannot be read or is not a DALI file) is the first failure; rows
// that do not fit in a table are a warning, and the checks run on the rows loaded.
// The messages are English unless `line_text` gives the lines (for example T).
Check_Result Check_DALI_Project(const QString& project_dir,
                                const std::function<QString(int)>& line_text = {});

} // namespace DALI
