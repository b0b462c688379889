// Ethernet_Update: the stand-in updater. Started with no arguments, it runs the job
// "Ethernet_Update.xml" beside itself against the converter the job names.
#include "tools/ethernet_update/Progress_Window.h"
#include "tools/ethernet_update/Updater.h"
#include "update/Job_File.h"

#include "app/Settings.h"
#include "common/Comon_State.h"
#include "texts/Text_Table.h"
#include "tools/ethernet_update/Updater_Texts.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Updater;

namespace {

// The exit statuses listed here are the Update_Exit values main returns.
constexpr const char* Usage =
    "usage: Ethernet_Update [--job FILE] [--batch] [--timeout-ms N] [--attempts N] [--screenshot FILE]\n"
    "Runs the update job (Ethernet_Update.xml beside the program, or FILE) against the converter it\n"
    "names and writes Ethernet_Update.log beside the job. --batch shows no window. Exit status: 0 done,\n"
    "1 the job or a file is not usable, 2 wrong command line, 3 the converter does not answer,\n"
    "4 the converter refused a request or the read-back differed.\n";
// How long the window stays after success before it closes itself; a failure has no such delay.
constexpr int Success_Close_Ms = 1500;

// The short log beside the job; each line is on disk as soon as it is written.
class Log_File {
public:
    // Opens the log empty; if that fails, the reason goes to stderr, and Line still echoes but
    // writes nothing to disk.
    explicit Log_File(const QString& path, bool echo) : file_(path), echo_(echo) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            std::fprintf(stderr, "Ethernet_Update: the log %s cannot be written: %s\n",
                         qPrintable(QDir::toNativeSeparators(path)), qPrintable(file_.errorString()));
    }
    void Line(const QString& s) {
        // Line is called from the worker thread through the updater's log callback and from the
        // main thread when the run ends, so writes are serialised.
        QMutexLocker lock(&mutex_);
        const QString line =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz ")) + s;
        if (file_.isOpen()) {
            file_.write(line.toUtf8() + '\n');
            file_.flush();
        }
        if (echo_) {
            // The echo in batch mode leaves out the timestamp the file carries.
            std::fputs(qPrintable(s + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
        }
    }

private:
    QFile file_;
    bool echo_;
    QMutex mutex_;
};

} // namespace

int main(int argc, char** argv) {
    // The command line is looked at before any window exists.
    bool batch = false;
    // Only --help and --batch are taken here, since --batch decides which application object is
    // made; the full parse follows once Qt has its arguments.
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            std::fputs(Usage, stdout);
            return Exit_Ok;
        }
        batch = batch || a == "--batch";
    }
    // Without a window no display is needed, and the start is quicker.
    std::unique_ptr<QCoreApplication> app_holder(batch ? new QCoreApplication(argc, argv)
                                                       : new QApplication(argc, argv));
    QCoreApplication& app = *app_holder;
    const QStringList args = app.arguments().mid(1);
    QString job_path =
        QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(UBoot::Job_File_Name);
    QString screenshot;
    Link_Timing timing;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool has_value = i + 1 < args.size();
        int v = 0;
        // Already handled in the first pass; listed so it is not taken as unknown.
        if (a == QLatin1String("--batch")) {
        } else if (a == QLatin1String("--job") && has_value) {
            job_path = QFileInfo(args[++i]).absoluteFilePath();
        } else if (a == QLatin1String("--screenshot") && has_value) {
            screenshot = args[++i];
        } else if (a == QLatin1String("--timeout-ms") && has_value &&
                   UComon::Try_Str_To_Int(args[i + 1], v) && v > 0) {
            // The value is parsed from the next argument, and i moves past it only on success, so
            // a non-number or a value of zero or less falls to the usage error. The minimum
            // timeout is lowered to at most v, and the maximum becomes eight times v unless the
            // old maximum is lower, but never below v: with an old maximum of 10000, v=500 gives
            // 4000 and v=20000 gives 20000.
            timing.initial_timeout_ms = v;
            timing.min_timeout_ms = std::min(timing.min_timeout_ms, v);
            timing.max_timeout_ms = std::max(v, std::min(timing.max_timeout_ms, v * 8));
            ++i;
        } else if (a == QLatin1String("--attempts") && has_value && UComon::Try_Str_To_Int(args[i + 1], v) &&
                   v > 0) {
            timing.attempts = v;
            ++i;
        } else {
            std::fprintf(stderr, "Ethernet_Update: unknown or incomplete option %s\n%s", qPrintable(a),
                         Usage);
            return Exit_Usage;
        }
    }

    // The texts in the language chosen in the configurator beside this program.
    UComon::Program_Dir = QCoreApplication::applicationDirPath();
    UComon::Language_Dir = UComon::Join_Path(UComon::Program_Dir, QStringLiteral("LANGUAGE"));
    Forms::Read_Settings();
    Texts::Load_Language();

    // The log goes beside the job file rather than beside the program, and echoes to stdout only
    // in batch mode.
    Log_File log(QFileInfo(job_path).absolutePath() + QLatin1Char('/') + QLatin1String(UBoot::Log_File_Name),
                 batch);
    ::Updater::Updater updater(timing);
    updater.on_log = [&log](const QString& s) { log.Line(s); };

    Progress_Window* window = nullptr;
    if (!batch) {
        window = new Progress_Window(UComon::T(Updater_Line::Title));
        window->show();
        // Called on the worker thread for every progress step; last is the lambda's own copy of
        // the previously shown state.
        updater.on_progress = [window, &updater, last = Update_Progress()](const Update_Progress& p) mutable {
            // Only what a person can see: a new phase or operation, or a further percent.
            const auto percent = [](const Update_Progress& x) {
                return x.total ? x.done * 100 / x.total : 0;
            };
            // A step is dropped when phase, operation and whole percent are unchanged, unless it
            // is the last byte: with a file of 1000000 bytes the bar changes every 10000 bytes,
            // about every seventh or eighth chunk of 1400.
            if (p.phase == last.phase && p.operation == last.operation && percent(p) == percent(last) &&
                p.done != p.total)
                return;
            last = p;
            // The hardware text is copied here, and the window is updated through invokeMethod
            // with the window as context, which queues the call to the window's thread, so the
            // widget is not touched from the worker.
            const QString hw = updater.hardware;
            QMetaObject::invokeMethod(window, [window, p, hw] {
                if (!hw.isEmpty())
                    window->Show_Converter(UComon::T(hw == QLatin1String("ESP32")
                                                         ? Updater_Line::ESP32_Hardware
                                                         : Updater_Line::Standard_Hardware));
                window->Show_Progress(p);
            });
        };
    }

    Update_Exit result = Exit_Ok;
    QString error;
    QElapsedTimer took;
    took.start();
    // Run executes on its own thread so the window stays responsive; result and error are written
    // there and read only in the finished handler, which runs in the main thread after the worker
    // has ended.
    QThread* worker = QThread::create([&] { result = updater.Run(job_path, &error); });
    QObject::connect(worker, &QThread::finished, &app, [&] {
        log.Line(result == Exit_Ok ? QStringLiteral("Update completed: every operation succeeded.")
                                   : QStringLiteral("Update failed: ") + error);
        UBoot::Update_Outcome outcome = updater.outcome;
        // A read-back difference found by Transfer keeps its kind and address; any other end is
        // mapped from the exit code.
        if (outcome.kind != UBoot::Outcome_Kind::Read_Back)
            outcome.kind = result == Exit_Ok          ? UBoot::Outcome_Kind::Done
                           : result == Exit_Job       ? UBoot::Outcome_Kind::Job
                           : result == Exit_No_Answer ? UBoot::Outcome_Kind::Silent
                                                      : UBoot::Outcome_Kind::Refused;
        outcome.seconds = double(took.elapsed()) / 1000.0;
        log.Line(UBoot::Outcome_Line(outcome));
        const QString text = result == Exit_Ok ? UComon::T(Updater_Line::Completed)
                                               : UComon::T(Updater_Line::Failed) + QLatin1Char(' ') + error;
        // In batch mode the translated result goes to stdout, the error text also goes to stderr,
        // and the event loop ends.
        if (batch) {
            std::fputs(qPrintable(text + QLatin1Char('\n')), stdout); // in the chosen language
            if (result != Exit_Ok)
                std::fprintf(stderr, "Ethernet_Update: %s\n", qPrintable(error));
            app.quit();
            return;
        }
        window->Show_Result(result == Exit_Ok, text);
        if (!screenshot.isEmpty()) {
            // Pending events are processed first so the grabbed image shows the result just set.
            QApplication::processEvents();
            window->grab().save(screenshot);
        }
        bool ok = false;
        // The environment value replaces the default delay whenever it parses as a number; a
        // negative value keeps the window open, as a failure does by default.
        int close_ms = qEnvironmentVariableIntValue("ETHERNET_UPDATE_AUTO_CLOSE_MS", &ok);
        if (!ok)
            close_ms = result == Exit_Ok ? Success_Close_Ms : -1; // a failure waits to be read
        if (close_ms >= 0)
            QTimer::singleShot(close_ms, window, &QWidget::close);
    });
    // Closing the window deletes it, and its destruction quits the event loop whether the run has
    // ended or not.
    if (window)
        QObject::connect(window, &QObject::destroyed, &app, &QCoreApplication::quit);
    if (window)
        window->setAttribute(Qt::WA_DeleteOnClose);
    worker->start();
    app.exec();
    // exec can return while Run is still going if the window was closed early; waiting here keeps
    // result, error and the updater alive until the worker is done.
    worker->wait();
    delete worker;
    // The process exit status is the run's Update_Exit value, 0 on success.
    return result;
}
