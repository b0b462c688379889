/*
 * Turns a file problem into text only when asked, taking the wording of each text-table line from
 * the line_text passed in and filling its "%d"s through Fill_Numbers, so one problem can be shown
 * in any language. Text puts message, file and reason on separate lines; One_Line joins them and
 * replaces every line break in the result with a blank.
 */
#include "common/File_Problem.h"

#include "common/Grid_Cells.h"

#include <QDir>

namespace UComon {

QString File_Reason::Text(const Line_Text& line_text) const {
    // A reason without a line is wording from Qt or the system and is returned unchanged.
    if (line == 0)
        return text;
    QString shown = Fill_Numbers(line_text(line), numbers);
    if (!text.isEmpty())
        shown += QLatin1Char(' ') + text;
    return shown;
}

QString File_Problem::Text(const Line_Text& line_text) const {
    if (Ok())
        return QString();
    QString shown =
        Fill_Numbers(line_text(line), numbers) + QLatin1Char('\n') + QDir::toNativeSeparators(path);
    const QString why = reason.Text(line_text);
    if (!why.isEmpty())
        shown += QLatin1Char('\n') + why;
    return shown;
}

QString File_Problem::One_Line(const Line_Text& line_text) const {
    if (Ok())
        return QString();
    QString shown =
        Fill_Numbers(line_text(line), numbers) + QLatin1Char(' ') + QDir::toNativeSeparators(path);
    const QString why = reason.Text(line_text);
    if (!why.isEmpty())
        shown += QStringLiteral(": ") + why;
    // This also flattens any line breaks inside the reason's own text.
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

File_Problem As_Not_Loaded(File_Problem problem) {
    // Only the message line changes; path, numbers and reason stay, and a problem that is Ok stays
    // Ok.
    if (!problem.Ok())
        problem.line = File_Not_Xml_Line;
    return problem;
}

File_Problem Make_Problem(int line, const QString& path, File_Reason reason) {
    File_Problem p;
    p.line = line;
    p.path = path;
    p.reason = std::move(reason);
    return p;
}

File_Reason Own_Reason(int line, QList<qint64> numbers, const QString& detail) {
    return {line, std::move(numbers), detail};
}

File_Reason Given_Reason(const QString& text) { return {0, {}, text}; }

} // namespace UComon
