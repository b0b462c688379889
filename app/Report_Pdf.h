// Writing the commissioning report: an HTML file, or a PDF file of A4 pages with page
// numbers drawn by Qt Gui (no widgets). The PDF needs a
// QGuiApplication; dravian-cli starts one on the offscreen platform.
#pragma once

#include "common/File_Problem.h"

#include <QByteArray>
#include <QString>

class QCoreApplication;

namespace Forms {

enum class Report_Format { Pdf, Html, Unknown };

// By the file name's extension, in any letter case.
Report_Format Report_Format_Of(const QString& path);

struct Report;

// The report laid out on A4 pages, black on white, each page with "Page n of m"
// (`page_line`, a text with two %d) at its foot; a table that goes on over a page
// repeats its heading row there.
QByteArray Report_Pdf_Bytes(const Report& report, const QString& page_line);

// Writes the report of `project_dir` to `path` in the format its extension names,
// atomically: on failure `reason` says why and an earlier file stays as it was.
bool Write_Report(const QString& project_dir, const QString& path, UComon::File_Problem* problem = nullptr);

// An application object that can render the PDF without a display: a QGuiApplication
// on the offscreen platform (for programs without windows).
QCoreApplication* New_Headless_Gui_Application(int& argc, char** argv);

} // namespace Forms
