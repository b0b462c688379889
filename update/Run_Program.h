// Starting a program beside the configurator and waiting for it to end.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace UBoot::Platform {
class Running_Program;
}

namespace UBoot {

// Watches a program that outlived the wait: Ended once it has ended, then the watch
// deletes itself.
class Program_Watch : public QObject {
    Q_OBJECT
public:
    explicit Program_Watch(std::unique_ptr<Platform::Running_Program> program);
    ~Program_Watch() override;

signals:
    // The program's exit code, -1 when it crashed.
    void Ended(int exit_code);

private:
    void timerEvent(QTimerEvent*) override;
    std::unique_ptr<Platform::Running_Program> program_;
    int timer_ = 0;
};

// How long Start_Program waits at most.
extern int Start_Program_Limit_Ms; // 150000; tests shorten it

struct Program_Run {
    bool started = false;
    bool finished = false; // ended within the limit
    int exit_code = 0;     // when finished
    qint64 pid = 0;        // when started
    QString error;         // why it did not start
    // A program still running when the wait ended: its watch, which deletes itself
    // once the program has ended and its Ended signal has been delivered.
    Program_Watch* still_running = nullptr;
};

// Starts `NomeSW` with the command-line parameters `Parameter` (none when empty) in
// the current folder; `tipo` 0 shows its window normally, any other value asks for
// it hidden (only where the system has such a request). Then waits until it ends or
// `Start_Program_Limit_Ms` have passed; a program still running then keeps running.
// While it waits, the caller's windows keep painting but take no input: mouse and
// key events and requests to close a window from the window system are dropped.
Program_Run Start_Program(const QString& NomeSW, const QString& Parameter, int tipo);

} // namespace UBoot
