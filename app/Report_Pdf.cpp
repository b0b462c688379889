#include "app/Report_Pdf.h"

#include "app/Report.h"
#include "common/Comon_State.h"
#include "common/Grid_Cells.h"
#include "common/Xml_File.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace UComon {

Report_Format Report_Format_Of(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Report_Format::Pdf;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return Report_Format::Html;
    return Report_Format::Unknown;
}

QByteArray Report_Pdf_Bytes(const QString& html, const QString& page_line) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("%1").arg(T(Line_Report_Title).trimmed()));
    writer.setCreator(QLatin1String(Software_Code) + QLatin1Char(' ') + QLatin1String(Software_Version));

    QPainter painter(&writer);
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    QTextDocument doc;
    // Points on paper: the document lays out at 72 dpi and is scaled to the writer's.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setHtml(html);
    const qreal footer = writer.resolution() * 0.3; // inches for the page number line
    const QSizeF body(page.width(), page.height() - footer);
    doc.setPageSize(body);
    const int pages = doc.pageCount();
    QFont small = doc.defaultFont();
    small.setPointSizeF(8);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.translate(0, -body.height() * i);
        const QRectF clip(0, body.height() * i, body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        painter.setClipRect(clip);
        doc.documentLayout()->draw(&painter, ctx);
        painter.restore();
        painter.setFont(small);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                         Fill_Numbers(page_line, {i + 1, pages}));
    }
    painter.end();
    return bytes;
}

bool Write_Report(const QString& project_dir, const QString& path, QString* reason) {
    const QString html = Report_Html(project_dir, QDateTime::currentDateTime());
    switch (Report_Format_Of(path)) {
    case Report_Format::Html:
        return Save_File_Atomic(path, html.toUtf8(), reason, Links::Followed);
    case Report_Format::Pdf:
        return Save_File_Atomic(path, Report_Pdf_Bytes(html, T(Line_Report_Page)), reason, Links::Followed);
    case Report_Format::Unknown:
        break;
    }
    if (reason)
        *reason = QStringLiteral("the file name must end in .pdf or .html");
    return false;
}

QCoreApplication* New_Headless_Gui_Application(int& argc, char** argv) {
    // The PDF writer needs fonts, which come with a platform; the offscreen one
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

} // namespace UComon
