/*
 * Starts a program through the platform runner and blocks in a polling loop, processing events so
 * windows keep painting while Input_Blocker drops input. A program that outlasts
 * Start_Program_Limit_Ms is handed to a Program_Watch. The watch polls it on a 50 ms timer, emits
 * Ended once and deletes itself.
 */
#include "update/Run_Program.h"

#include "update/Program_Runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTimerEvent>

namespace UBoot {

int Start_Program_Limit_Ms = 150000;

namespace {

// Drops every input event while the program runs, so the windows stay painted and
// nothing the user does meanwhile is delivered later.
class Input_Blocker : public QObject {
public:
    Input_Blocker() {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~Input_Blocker() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // Only closes coming from the window system are dropped; a close requested from code
            // still goes through.
            return e->spontaneous(); // the window system's close button
        default:
            return false;
        }
    }
};

} // namespace

Program_Watch::Program_Watch(std::unique_ptr<Platform::Running_Program> program)
    : program_(std::move(program)), timer_(startTimer(50)) {}

Program_Watch::~Program_Watch() = default;

void Program_Watch::timerEvent(QTimerEvent* e) {
    if (e->timerId() != timer_ || !program_)
        return;
    int code = 0;
    if (!program_->Wait(0, &code))
        return;
    // The timer is stopped and the program released first, so no later tick polls it again;
    // deleteLater defers deletion until control returns to the event loop, so emitting after it
    // still comes from a live object.
    killTimer(timer_);
    program_.reset();
    deleteLater();
    emit Ended(code);
}

Program_Run Start_Program(const QString& NomeSW, const QString& Parameter, int tipo) {
    Program_Run run;
    if (!QFileInfo(NomeSW).isFile()) {
        run.error = QStringLiteral("the program does not exist");
        return run;
    }
    std::string why;
    std::unique_ptr<Platform::Running_Program> program =
        Platform::Start_Program(NomeSW.toStdString(), Parameter.toStdString(), tipo != 0, &why);
    if (!program) {
        run.error = QString::fromStdString(why);
        return run;
    }
    run.started = true;
    run.pid = program->Pid();

    Input_Blocker blocker;
    QElapsedTimer since_start;
    since_start.start();
    const bool has_events = QCoreApplication::instance() != nullptr;
    // Each round waits up to 10 ms for the program and then processes events for up to 10 ms, so a
    // program ending within the limit is noticed within about one round.
    while (since_start.elapsed() < Start_Program_Limit_Ms) {
        if (program->Wait(10, &run.exit_code)) {
            run.finished = true;
            break;
        }
        if (has_events)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Without an application object no watch is made: the runner is dropped at return, which
    // forgets the program while it keeps running.
    if (!run.finished && has_events) {
        // It goes on alone; its watch goes when it ends.
        run.still_running = new Program_Watch(std::move(program));
    }
    return run;
}

} // namespace UBoot
