/*
 * Builds a fixed-width window that shows an update as it runs and then keeps its result on screen.
 * The constructor stacks a title, a converter line, an operation line, file and byte lines, a
 * 0–100 progress bar, a result line and a close button. Show_Converter and Show_Progress refresh
 * those lines while the update runs. Show_Result sets finished_, which enables the close button
 * and lets closeEvent accept a close; until then every close request is ignored.
 */
#include "tools/ethernet_update/Progress_Window.h"

#include "common/Comon_State.h"
#include "common/Grid_Cells.h"
#include "tools/ethernet_update/Updater_Texts.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace Updater {

namespace {

// Each label is appended to the layout when it is made, so the order of calls in the constructor
// is the order on screen; the text can be selected and wraps at the fixed width.
QLabel* Line(QWidget* parent, QVBoxLayout* layout, bool bold = false) {
    auto* l = new QLabel(parent);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    layout->addWidget(l);
    return l;
}

} // namespace

Progress_Window::Progress_Window(const QString& title) {
    setObjectName(QStringLiteral("Progress_Window"));
    setWindowTitle(title);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    L_Title = Line(this, layout);
    QFont big = L_Title->font();
    big.setPixelSize(20);
    L_Title->setFont(big);
    L_Title->setStyleSheet(QStringLiteral("color: #808080;"));
    // The title starts as the window title; Show_Progress replaces both once a job title arrives.
    L_Title->setText(windowTitle());
    L_Converter = Line(this, layout);
    L_Operation = Line(this, layout, true);
    L_File = Line(this, layout);
    L_Bytes = Line(this, layout);
    PB_Operation = new QProgressBar(this);
    PB_Operation->setRange(0, 100);
    PB_Operation->setValue(0);
    layout->addWidget(PB_Operation);
    L_Result = Line(this, layout, true);
    // Disabled until Show_Result, matching closeEvent, which refuses to close before then.
    Btn_Close = new QPushButton(UComon::T(Updater_Line::Close), this);
    Btn_Close->setEnabled(false);
    layout->addWidget(Btn_Close, 0, Qt::AlignRight);
    connect(Btn_Close, &QPushButton::clicked, this, &QWidget::close);
    L_Converter->setText(UComon::T(Updater_Line::Looking));
    // Hidden until Show_Progress has a file name or a byte total to show.
    L_File->hide();
    L_Bytes->hide();
    // Only the width is fixed; Show_Result's adjustSize lets the height grow for a long result.
    setFixedWidth(480);
}

void Progress_Window::Show_Converter(const QString& text) { L_Converter->setText(text); }

// With operation 2 of 5, the operation line is the Operation_Of text filled with 2 and 5, then the
// phase; with operation 0 it shows only the phase.
void Progress_Window::Show_Progress(const Update_Progress& p) {
    if (!p.job_title.isEmpty() && L_Title->text() != p.job_title) {
        L_Title->setText(p.job_title);
        setWindowTitle(p.job_title);
    }
    // A zero phase gives an empty string rather than a lookup.
    const QString phase = p.phase ? UComon::T(p.phase) : QString();
    if (p.operation > 0)
        L_Operation->setText(
            UComon::Fill_Numbers(UComon::T(Updater_Line::Operation_Of), {p.operation, p.operations}) +
            QLatin1Char(' ') + phase);
    else
        L_Operation->setText(phase);
    L_File->setText(p.file);
    L_File->setVisible(!p.file.isEmpty());
    L_Bytes->setVisible(p.total > 0);
    if (p.total > 0) {
        // Integer division truncates: done 1536 of total 4096 gives 37. When total is 0 the bar
        // keeps its last value and the byte line is hidden.
        const int percent = int(p.done * 100 / p.total);
        L_Bytes->setText(UComon::Fill_Numbers(UComon::T(Updater_Line::Bytes_Of), {p.done, p.total}) +
                         QStringLiteral(" (%1%)").arg(percent));
        PB_Operation->setValue(percent);
    }
}

void Progress_Window::Show_Result(bool ok, const QString& text) {
    finished_ = true;
    L_Result->setText(text);
    // Green for success, red for failure.
    L_Result->setStyleSheet(ok ? QStringLiteral("color: #2e7d32;") : QStringLiteral("color: #b00020;"));
    Btn_Close->setEnabled(true);
    Btn_Close->setFocus();
    adjustSize(); // room for a long reason
}

// This also catches the title bar's close button, so the window cannot be dismissed while
// finished_ is false.
void Progress_Window::closeEvent(QCloseEvent* e) {
    // An update stopped half-way would leave the converter without a complete image.
    if (!finished_)
        e->ignore();
    else
        e->accept();
}

} // namespace Updater
