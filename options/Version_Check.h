// Asks the maker's web site whether a newer version of the program exists.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <memory>
#include <mutex>

namespace Options {

// What a version question found out.
enum class Version_Result {
    Newer,       // the site names a newer version
    Not_Newer,   // the site names this version, an older one, or none ("VER. 0.000")
    No_Answer,   // the site was reached but gave no version answer
    Unreachable, // no connection to the site (name, network, proxy, time-out)
    No_Server,   // no update server is set: the placeholder host, or none at all
    Bad_Host,    // the update server set is not a host name
    Abandoned    // the question was given up before it was answered
};

// True for the placeholder host (any name under ".example") and for an empty one:
// no question is sent and no name is looked up.
bool Is_Placeholder_Host(const QString& host);
// A host name, an IPv4 address or a bracketed IPv6 address, optionally with ":port".
bool Is_Valid_Host(const QString& host);

// The maker's home page, and the download page of the converter on `host`.
QUrl Home_Page_Url();
QUrl Download_Page_Url(const QString& host);

// Address of the question to `host`.
QString Version_Check_Url(const QString& host);

// Version number of a text such as "VER. 1.502" (1502), or -1.
int Conv_Version(const QString& Ver_str);

// What an HTTP answer says: Newer or Not_Newer for a version answer with status
// 200, else No_Answer.
Version_Result Judge_Answer(long status, const QByteArray& body);

// Lets another thread stop a running Http_Get at once.
class Http_Cancel {
public:
    void Cancel();
    bool Cancelled() const { return cancelled_; }

private:
    friend struct Http_Run;
    std::mutex mutex_;
    std::atomic<bool> cancelled_{false};
    void* multi_ = nullptr; // the running transfer's handle (libcurl multi, WinHTTP request)
};

struct Http_Answer {
    enum Outcome { Answered, Unreachable, Failed, Cancelled } outcome = Failed;
    long status = 0; // HTTP status when answered
    QByteArray body; // at most Max_Body bytes
    static constexpr qsizetype Max_Body = 4096;
};

// One HTTP/1.0 GET (10 s to connect, 15 s in all; the proxy variables of the
// environment apply). Answered: the server sent an HTTP answer, whatever its status;
// Unreachable: no connection; Failed: the connection broke, the answer was not HTTP
// or longer than 4 KB.
Http_Answer Http_Get(const QString& url, Http_Cancel* cancel = nullptr);

// Asks `host` and waits for the answer.
Version_Result Check_Version(const QString& host);

// A question that runs beside the user-interface thread: the windows keep working
// while it waits, and closing them need not wait for it.
class Version_Check_Job : public QObject {
    Q_OBJECT
public:
    explicit Version_Check_Job(QObject* parent = nullptr);
    ~Version_Check_Job() override; // abandons a running question

    // Starts a question to `host`; false (and nothing started) while one runs.
    bool Start(const QString& host);
    bool Running() const { return running_; }
    // Gives up the running question at once: Finished is not emitted for it.
    void Abandon();

signals:
    void Finished(Options::Version_Result result);

private:
    void Deliver(int generation, Version_Result result);
    // A Qt thread, not a bare one: it posts its result to the windows' thread, which a
    // thread unknown to Qt cannot do safely on every system.
    std::unique_ptr<QThread> worker_;
    std::shared_ptr<Http_Cancel> cancel_;
    bool running_ = false;
    int generation_ = 0;
};

} // namespace Options
