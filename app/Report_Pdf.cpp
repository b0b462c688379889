/*
 * Lays out a report on A4 PDF pages in two passes, and writes it as PDF or HTML by the file name's
 * suffix. Layout walks the blocks once, placing each text and cell frame as a Step on the current
 * page while it tracks the page number and the vertical position. Report_Pdf_Bytes then replays
 * the steps page by page with a painter, adding a footer that numbers each page against the known
 * total. Write_Report builds the report and saves it. New_Headless_Gui_Application provides the
 * application that font measuring needs.
 */
#include "app/Report_Pdf.h"

#include "app/Report.h"
#include "common/Comon_State.h"
#include "common/Grid_Cells.h"
#include "common/Xml_File.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <functional>

using namespace UComon;

namespace Forms {

// Case is ignored and only the part after the last dot counts: "Report.PDF" and "a.b.pdf" give
// Pdf, "x.htm" gives Html, and a name without a suffix gives Unknown.
Report_Format Report_Format_Of(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Report_Format::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Report_Format::Html;
    return Report_Format::Unknown;
}

namespace {

// The report is laid out once into a list of drawing steps per page, then drawn, so
// that every page knows how many pages there are. (A rich-text document with tables
// of several thousand cells takes seconds to lay out; this takes milliseconds.)
struct Step {
    // 0-based page number. Steps are appended in page order, and drawing relies on that.
    int page;
    QRectF rect;
    QString text;
    int font;         // index into Layout::fonts
    // A frame step carries no text; a cell's text is a separate step that follows it.
    bool box = false; // a cell's frame (and, with `fill`, its grey ground)
    bool fill = false;
    bool wrap = false; // the text may take several lines
};

struct Layout {
    QPdfWriter& writer;
    QRectF area;      // the page's body, in device pixels
    qreal footer = 0; // height kept free for the page number
    qreal pt = 1;     // device pixels per point
    QList<QFont> fonts;
    QList<QFontMetricsF> metrics;
    QList<Step> steps;
    // 0-based page being filled; the page count is this plus one.
    int page = 0;
    // Top of the next free space, in device pixels.
    qreal y = 0;

    // The order must match the order of the add() calls in the constructor, because each value is
    // an index into fonts and metrics.
    enum Font { Body, Bold, Small, Small_Bold, Title_Font, Heading_Font };

    explicit Layout(QPdfWriter& w) : writer(w) {
        area = w.pageLayout().paintRectPixels(w.resolution());
        // The painter's origin is the corner of the paintable area, so the area is moved to start
        // at 0,0.
        area.moveTo(0, 0);
        // At 300 dpi a point is about 4.17 device pixels.
        pt = w.resolution() / 72.0;
        // A narrow face for the tables, so that their thirteen columns fit the page;
        // where it is missing the platform's sans-serif face stands in.
        auto add = [&](const char* family, qreal size, bool bold) {
            QFont f{QString::fromLatin1(family)};
            f.setStyleHint(QFont::SansSerif);
            f.setHintingPreference(QFont::PreferNoHinting); // measured as drawn
            f.setPointSizeF(size);
            f.setBold(bold);
            fonts.append(f);
            metrics.append(QFontMetricsF(f, &w));
        };
        add("DejaVu Sans", 9, false);
        add("DejaVu Sans", 9, true);
        add("DejaVu Sans Condensed", 7, false);
        add("DejaVu Sans Condensed", 7, true);
        add("DejaVu Sans", 16, true);
        add("DejaVu Sans", 12, true);
        // Room for two lines of the small face is kept at the foot of each page for the page
        // number.
        footer = metrics[Small].height() * 2;
        y = area.top();
    }
    qreal Bottom() const { return area.bottom() - footer; }
    void New_Page() {
        ++page;
        y = area.top();
    }
    // Room for `h` more on this page, else a new page.
    void Need(qreal h) {
        // At the top of a page nothing moves on, even when `h` is taller than the page, so an
        // oversized item cannot make empty pages without end.
        if (y + h > Bottom() && y > area.top())
            New_Page();
    }
    // Lines break between words, and inside a word only when it is wider than the room.
    int Wrap_Flags(int font, qreal width, const QString& text) const {
        // Blanks split the words, empty pieces skipped. One word wider than the room is enough to
        // allow breaks anywhere in the text.
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (metrics[font].horizontalAdvance(word) > width)
                return Qt::TextWordWrap | Qt::TextWrapAnywhere;
        return Qt::TextWordWrap;
    }
    qreal Text_Height(int font, qreal width, const QString& text) const {
        // Text that fits takes one line height; wider text is measured as wrapped inside the
        // width, with the height left open.
        if (metrics[font].horizontalAdvance(text) <= width)
            return metrics[font].height();
        return metrics[font]
            .boundingRect(QRectF(0, 0, width, 1e6), Wrap_Flags(font, width, text), text)
            .height();
    }
    void Put(const QRectF& r, const QString& text, int font, bool wrap) {
        steps.append({page, r, text, font, false, false, wrap});
    }

    // `before` is added before the page check, so a paragraph that moves to a new page loses that
    // space and starts at the top.
    void Paragraph(const QString& text, int font, qreal before, qreal after) {
        const qreal h = Text_Height(font, area.width(), text);
        y += before;
        Need(h);
        Put(QRectF(area.left(), y, area.width(), h), text, font, true);
        y += h + after;
    }
    void Heading_Line(const QString& text, int font) {
        // A heading stays with what follows it.
        const qreal h = metrics[font].height();
        y += 10 * pt;
        // Besides its own height, a heading needs room for eight small lines, so it is not left
        // alone at the foot of a page.
        Need(h + 8 * metrics[Small].height());
        Put(QRectF(area.left(), y, area.width(), h), text, font, false);
        y += h + 3 * pt;
    }
    void Pairs(const QList<QPair<QString, QString>>& pairs) {
        // The label column is as wide as the widest label plus a point, then gets a 12 pt gap, but
        // is never more than 60% of the width; the value takes the rest.
        qreal label_w = 0;
        for (const auto& p : pairs)
            label_w = std::max(label_w, metrics[Body].horizontalAdvance(p.first) + pt);
        label_w = std::min(label_w + 12 * pt, area.width() * 0.6);
        const qreal value_w = area.width() - label_w;
        for (const auto& [label, value] : pairs) {
            // A pair is as tall as its taller side, each side wrapped in its own column.
            const qreal h =
                std::max(Text_Height(Body, label_w - 12 * pt, label), Text_Height(Body, value_w, value));
            Need(h);
            Put(QRectF(area.left(), y, label_w - 12 * pt, h), label, Body, true);
            Put(QRectF(area.left() + label_w, y, value_w, h), value, Body, true);
            y += h + 1 * pt;
        }
    }
    void Table(const QStringList& headings, const QList<QStringList>& rows) {
        const int cols = int(headings.size());
        const qreal pad = 2 * pt;
        // Each column: as wide as its longest text when the page allows, never narrower
        // than its longest word if it can be helped.
        QList<qreal> natural(cols, 0), least(cols, 0);
        auto measure = [&](const QStringList& cells, int font) {
            for (int c = 0; c < cols && c < cells.size(); ++c) {
                const QFontMetricsF& m = metrics[font];
                // A point more than measured: a sum of advances never quite equals its parts.
                natural[c] = std::max(natural[c], m.horizontalAdvance(cells[c]) + 2 * pad + pt);
                for (const QString& word : cells[c].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    least[c] = std::max(least[c], m.horizontalAdvance(word) + 2 * pad + pt);
            }
        };
        measure(headings, Small_Bold);
        for (const QStringList& r : rows)
            measure(r, Small);
        const qreal avail = area.width();
        qreal sum_natural = 0, sum_least = 0;
        // Example: natural widths summing to 1000, least to 400, and 700 available. Each column
        // gets its least width plus half of its slack, since 300 of the 600 slack fits. When even
        // the least widths exceed the room, all are scaled down by the same ratio: 800 for 700
        // gives each 7/8.
        for (int c = 0; c < cols; ++c) {
            sum_natural += natural[c];
            sum_least += least[c];
        }
        QList<qreal> width = natural;
        if (sum_natural > avail) {
            for (int c = 0; c < cols; ++c)
                width[c] = sum_least >= avail ? least[c] * avail / sum_least
                                              : least[c] + (natural[c] - least[c]) * (avail - sum_least) /
                                                               (sum_natural - sum_least);
        }

        // A row is at least one line high, and as high as its tallest cell wrapped in its column,
        // plus the padding above and below.
        auto row_height = [&](const QStringList& cells, int font) {
            qreal h = metrics[font].height();
            for (int c = 0; c < cols && c < cells.size(); ++c)
                h = std::max(h, Text_Height(font, width[c] - 2 * pad, cells[c]));
            return h + 2 * pad;
        };
        // The frame is stored before the text, so the grey ground of a heading is drawn under its
        // text. Cells beyond the heading count are dropped, and a missing cell leaves an empty
        // frame.
        auto put_row = [&](const QStringList& cells, int font, qreal h, bool fill) {
            qreal x = area.left();
            for (int c = 0; c < cols; ++c) {
                const QRectF cell(x, y, width[c], h);
                steps.append({page, cell, QString(), font, true, fill, false});
                if (c < cells.size())
                    Put(cell.adjusted(pad, pad, -pad, -pad), cells[c], font, true);
                x += width[c];
            }
            y += h;
        };
        const qreal head_h = row_height(headings, Small_Bold);
        // A short table stays on one page; a long one starts with at least one row.
        QList<qreal> heights;
        qreal total = head_h;
        for (const QStringList& r : rows)
            total += heights.emplace_back(row_height(r, Small));
        // Up to ten rows, the whole table must fit on the page; a longer one needs room only for
        // its heading row and first row.
        Need(rows.size() <= 10 ? total : head_h + (heights.isEmpty() ? 0 : heights.first()));
        put_row(headings, Small_Bold, head_h, true);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QStringList& r = rows[i];
            const qreal h = heights[i];
            // A row that would cross the footer starts a new page, and the heading row is repeated
            // there.
            if (y + h > Bottom()) {
                New_Page();
                put_row(headings, Small_Bold, head_h, true);
            }
            put_row(r, Small, h, false);
        }
        // A 4 pt gap follows every table.
        y += 4 * pt;
    }
};

} // namespace

QByteArray Report_Pdf_Bytes(const Report& report, const QString& page_line) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PDF is written into `bytes` in memory; nothing touches the disk here.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    // Set before the Layout is made, because Layout reads the resolution and measures its fonts
    // against this writer.
    writer.setResolution(300);
    writer.setTitle(report.title);
    writer.setCreator(QLatin1String(Software_Code) + QLatin1Char(' ') + QLatin1String(Software_Version));

    Layout l(writer);
    for (const Report_Block& b : report.blocks) {
        switch (b.kind) {
        case Report_Block::Title:
            l.Paragraph(b.text, Layout::Title_Font, 0, 6 * l.pt);
            break;
        case Report_Block::Heading:
            l.Heading_Line(b.text, Layout::Heading_Font);
            break;
        case Report_Block::Text:
            l.Paragraph(b.text, Layout::Body, 0, 3 * l.pt);
            break;
        case Report_Block::Strong_Text:
            l.Paragraph(b.text, Layout::Bold, 0, 3 * l.pt);
            break;
        case Report_Block::Pairs:
            l.Pairs(b.pairs);
            break;
        case Report_Block::Table:
            l.Table(b.headings, b.rows);
            break;
        }
    }

    // An empty report still gives one page, which carries its footer.
    const int pages = l.page + 1;
    QPainter painter(&writer);
    QPen thin(Qt::black);
    thin.setWidthF(0.5 * l.pt);
    // The step index carries over from page to page, because the steps are stored in page order.
    int step = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (; step < l.steps.size() && l.steps[step].page == page; ++step) {
            const Step& s = l.steps[step];
            if (s.box) {
                painter.setPen(thin);
                // Heading cells get a grey ground, the same grey as the HTML report's #e0e0e0.
                painter.setBrush(s.fill ? QBrush(QColor(224, 224, 224)) : QBrush(Qt::NoBrush));
                painter.drawRect(s.rect);
                continue;
            }
            painter.setPen(Qt::black);
            painter.setFont(l.fonts[s.font]);
            // Text is drawn wrapped only when it is wider than its rectangle, as Text_Height
            // measured it. Otherwise it is drawn as one line from its baseline, the top plus the
            // ascent.
            if (s.wrap && l.metrics[s.font].horizontalAdvance(s.text) > s.rect.width())
                painter.drawText(s.rect,
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip |
                                     l.Wrap_Flags(s.font, s.rect.width(), s.text),
                                 s.text);
            else
                painter.drawText(QPointF(s.rect.left(), s.rect.top() + l.metrics[s.font].ascent()), s.text);
        }
        // The page line is filled with this page's number and the page count, such as page 2 of 5,
        // and set at the bottom right of the footer.
        painter.setFont(l.fonts[Layout::Small]);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(l.area.left(), l.area.bottom() - l.footer, l.area.width(), l.footer),
                         Qt::AlignRight | Qt::AlignBottom, Fill_Numbers(page_line, {page + 1, pages}));
    }
    // Ending the painter completes the PDF document in the buffer before the bytes are returned.
    painter.end();
    return bytes;
}

// The report is built and dated with the current time, whatever the format; a name that is neither
// PDF nor HTML is refused only afterwards.
bool Write_Report(const QString& project_dir, const QString& path, File_Problem* problem) {
    const Report report = Build_Report(project_dir, QDateTime::currentDateTime());
    switch (Report_Format_Of(path)) {
    case Report_Format::Html:
        // The HTML is saved as UTF-8, which matches the charset its head declares.
        return Save_File_Atomic(path, Report_Html(report).toUtf8(), problem, Links::Followed);
    case Report_Format::Pdf:
        return Save_File_Atomic(path, Report_Pdf_Bytes(report, T(Line_Report_Page)), problem,
                                Links::Followed);
    case Report_Format::Unknown:
        break;
    }
    // An unknown suffix yields a not-saved problem for `path`, giving the reason that the name
    // must end in .pdf or .html.
    if (problem)
        *problem = Make_Problem(File_Not_Saved_Line, path, Own_Reason(Line_Report_Not_Pdf_Or_Html));
    return false;
}

QCoreApplication* New_Headless_Gui_Application(int& argc, char** argv) {
    // The PDF writer needs fonts, which come with a platform; the offscreen one
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

} // namespace Forms
