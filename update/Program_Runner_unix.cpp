/*
 * Runs a program through a heap-allocated QProcess, which Start_Program hands to
 * Qt_Running_Program for polling and exit reporting. The hidden request is ignored here. Arguments
 * are split like a shell command line, output is forwarded, and input comes from the null device.
 */
#include "update/Program_Runner.h"

#include <QProcess>
#include <QString>

namespace UBoot::Platform {

namespace {

class Qt_Running_Program final : public Running_Program {
public:
    explicit Qt_Running_Program(QProcess* process) : process_(process) {}
    ~Qt_Running_Program() override {
        // Deleting a process object ends its program: one still running keeps its
        // object for good.
        if (process_->state() == QProcess::NotRunning)
            delete process_;
    }
    std::int64_t Pid() const override { return process_->processId(); }
    bool Wait(int max_ms, int* exit_code) override {
        // A process that has already ended skips the wait; otherwise waitForFinished with 0 only
        // checks, and a timeout returns false.
        if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(max_ms))
            return false;
        if (exit_code)
            *exit_code = process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
        return true;
    }

private:
    QProcess* process_;
};

} // namespace

std::unique_ptr<Running_Program> Start_Program(const std::string& path, const std::string& parameters,
                                               bool /*hidden*/, std::string* error) {
    auto* process = new QProcess;
    process->setProgram(QString::fromStdString(path));
    process->setArguments(QProcess::splitCommand(QString::fromStdString(parameters)));
    // The program writes where the configurator writes and reads nothing from it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    // After a 10-second start timeout, the half-started process is killed and given one second to
    // end before its object is deleted.
    if (!process->waitForStarted(10000)) {
        if (error)
            *error = process->errorString().toStdString();
        process->kill();
        process->waitForFinished(1000);
        delete process;
        return nullptr;
    }
    return std::make_unique<Qt_Running_Program>(process);
}

} // namespace UBoot::Platform
