/*
 * Routes message boxes, modal dialogs and links through optional test handlers kept in this file's
 * globals, and falls back to a real QMessageBox, exec() or the platform opener when none is
 * installed. Show_Message looks its text up by line and hands over to Show_Message_Text, which
 * parents the box to the active modal window or the main window and translates its buttons through
 * Set_Button_Texts. Open_Url tries the url handler or Open_In_Browser and reports a failure
 * through Say_Link_Failed; on Linux that report may also come later, from the xdg-open process's
 * finished signal.
 */
#include "common/UMessages.h"

#include "common/Comon_State.h"
#include "common/File_Problem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

namespace UComon {

namespace {
// Each handler stays empty until its Set_ function installs one, and an empty handler selects the
// real Qt path; the QPointer turns null if the main window is destroyed, so a box then gets no
// parent.
Message_Handler g_message_handler;
Modal_Handler g_modal_handler;
Url_Handler g_url_handler;
QPointer<QWidget> g_main_window;
} // namespace

void Set_Message_Handler(Message_Handler h) { g_message_handler = std::move(h); }
void Set_Modal_Handler(Modal_Handler h) { g_modal_handler = std::move(h); }
void Set_Url_Handler(Url_Handler h) { g_url_handler = std::move(h); }
void Set_Main_Window(QWidget* w) { g_main_window = w; }

bool Show_Message(Msg_Kind kind, int line) { return Show_Message_Text(kind, T(line), line); }

bool Show_Message_Text(Msg_Kind kind, const QString& text, int line) {
    const Shown_Message m{kind, line, text};
    if (g_message_handler)
        return g_message_handler(m);

    // A box opened over a modal dialog is parented to that dialog so that it stays in front of it.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = g_main_window;
    const QString title = SW_Code.isEmpty() ? QString::fromLatin1(Software_Code) : SW_Code;
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText); // names and paths are shown as typed
    box.setText(text);
    switch (kind) {
    case Msg_Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Msg_Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Msg_Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Msg_Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (kind == Msg_Kind::Confirmation) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // No is the default so that a stray Enter does not confirm.
        box.setDefaultButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    Set_Button_Texts(box);
    // Only a Yes answer gives true, so an OK box always returns false.
    return box.exec() == QMessageBox::Yes;
}

void Show_File_Problem(const File_Problem& problem, Msg_Kind kind) {
    Show_Message_Text(kind, problem.Text(T), problem.line);
}

void Set_Button_Texts(QMessageBox& box) {
    const struct {
        QMessageBox::StandardButton button;
        int line;
    } captions[] = {{QMessageBox::Yes, Button_Yes_Line},
                    {QMessageBox::No, Button_No_Line},
                    {QMessageBox::Ok, Button_OK_Line},
                    {QMessageBox::Cancel, Button_Cancel_Line}};
    for (const auto& c : captions)
        if (QAbstractButton* b = box.button(c.button))
            b->setText(T(c.line));
}

int Show_Modal(QDialog* dialog) {
    if (g_modal_handler) {
        // The window is shown (its show handler runs) and the handler plays the user.
        dialog->setResult(QDialog::Rejected);
        dialog->show();
        const int result = g_modal_handler(dialog);
        dialog->hide();
        return result;
    }
    return dialog->exec();
}

namespace {

void Say_Link_Failed(const QUrl& url) {
    // A file (a report, a log) is shown by a program of its own, not a browser.
    if (url.isLocalFile())
        Show_Message_Text(Msg_Kind::Error,
                          T(File_Open_Failed_Line) + QLatin1Char('\n') +
                              QDir::toNativeSeparators(url.toLocalFile()),
                          File_Open_Failed_Line);
    else
        Show_Message_Text(Msg_Kind::Error, T(51) + QLatin1Char('\n') + url.toString(), 51);
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// xdg-open tells whether a browser took the address only by its exit code, so it is
// watched: missing, or ending in failure (no browser found), the user is told.
bool Open_In_Browser(const QUrl& url) {
    // The process lives on the heap because it outlives this call; it deletes itself in the
    // finished handler.
    auto* p = new QProcess;
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            Say_Link_Failed(url);
        p->deleteLater();
    });
    p->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    // Success here means only that xdg-open started; its exit code is judged later in the finished
    // handler.
    if (p->waitForStarted())
        return true;
    // When xdg-open could not be started, the process is freed here and the false return lets
    // Open_Url report the failure.
    delete p;
    return false;
}
#else
bool Open_In_Browser(const QUrl& url) { return QDesktopServices::openUrl(url); }
#endif

} // namespace

bool Open_Url(const QUrl& url) {
    // A url handler replaces the opener completely; a false from either one is reported here.
    const bool opened = g_url_handler ? g_url_handler(url) : Open_In_Browser(url);
    if (!opened)
        Say_Link_Failed(url);
    return opened;
}

} // namespace UComon
