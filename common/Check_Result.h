// What the confirmation checks of an editor found, as `dravian-cli check` reports it.
#pragma once

#include "common/File_Problem.h"

#include <QList>
#include <QString>

namespace UComon {

// A load warning that does not stop the checks: its line and English text.
struct Check_Warning {
    int line = 0;
    QString message;
};

// Nothing (ok), or the first failure: its text-table line and its English text on one
// line with "%d" filled in. A file that the editor cannot load is such a failure, told
// as File_Problem::One_Line tells it.
struct Check_Result {
    int line = 0;
    QString message;
    QList<Check_Warning> warnings;

    bool ok() const { return line == 0; }
};

// The failure of a file that the checks cannot use.
inline Check_Result Failed_Check(const File_Problem& problem,
                                 const Line_Text& line_text = Texts::Default_Text) {
    return {problem.line, problem.One_Line(line_text), {}};
}

} // namespace UComon
