// The configurator.
#include "app/UDravianFirmWare.h"
#include "app/UForms.h"

#include <QApplication>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A request to end (SIGTERM, SIGINT, SIGHUP: the session ends, Ctrl+C in the
// terminal) closes the program as its close button does, so the settings are kept.
int Signal_Pipe[2] = {-1, -1};

// Only writes one byte, which POSIX allows inside a signal handler. All the Qt work happens later
// in the notifier's slot, inside the event loop.
void On_End_Signal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(Signal_Pipe[0], &c, 1);
}

void Close_On_End_Signal(QApplication& app) {
    // If the socket pair cannot be made, no handlers are installed and the three signals keep
    // their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, Signal_Pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(Signal_Pipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(Signal_Pipe[1], &c, 1);
        // Modal dialogs are closed innermost first. The loop stops at one that refuses to close,
        // so it cannot spin on the same widget.
        while (QWidget* modal = QApplication::activeModalWidget())
            if (!modal->close())
                break;
        // Closing the main window runs its closeEvent before the event loop is asked to quit.
        if (Forms::FDravianFirmWare)
            Forms::FDravianFirmWare->close();
        QApplication::quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = On_End_Signal;
    sigemptyset(&sa.sa_mask);
    // System calls that a signal interrupts are resumed instead of failing.
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

} // namespace
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dravian"));
#ifdef Q_OS_UNIX
    Close_On_End_Signal(app);
#endif
    // The executable's folder serves as the program folder.
    Forms::Create_All(QCoreApplication::applicationDirPath());
    Forms::FDravianFirmWare->show();
    const int rc = app.exec();
    // Runs after the event loop has returned, so the windows are destroyed outside it.
    Forms::Destroy_All();
    return rc;
}
