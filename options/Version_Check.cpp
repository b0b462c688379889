/*
 * Decides whether a web site offers a newer version of the program, and builds the site's page
 * addresses. A host is first tested as a placeholder and then for its form; only after that does
 * Ask send the request and Judge_Answer compare the site's version with the program's own.
 * Version_Check_Job runs the question on a worker thread and hands the result back through a
 * queued call on the job's thread. A generation counter, raised by every Start and Abandon, drops
 * results from questions that were given up.
 */
#include "options/Version_Check.h"

#include "common/Comon_State.h"

#include <QRegularExpression>
#include <QUrlQuery>

using namespace UComon;

namespace Options {

namespace {

// Only ASCII letters are upper-cased; other bytes stay as they are. Trimming goes through Latin-1,
// so each byte maps to one character and back.
QByteArray Upper_Ascii_Trimmed(const QByteArray& answer) {
    QByteArray a = answer;
    for (char& c : a)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return Trim(QString::fromLatin1(a)).toLatin1();
}

// The host part of "host[:port]" in lower case, without a final dot.
QString Host_Name(const QString& host) {
    // The port is cut at the last colon, except in a bracketed address, whose colons belong to it.
    // For example, "Example.com:80" gives "example.com".
    QString h = host.trimmed().toLower();
    if (!h.startsWith(QLatin1Char('['))) {
        const qsizetype colon = h.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0)
            h.truncate(colon);
    }
    if (h.endsWith(QLatin1Char('.')))
        h.chop(1);
    return h;
}

} // namespace

bool Is_Placeholder_Host(const QString& host) {
    const QString h = Host_Name(host);
    // Empty hosts and the reserved example names count as placeholders, so no request is made for
    // them.
    return h.isEmpty() || h == QLatin1String("example") || h.endsWith(QLatin1String(".example"));
}

bool Is_Valid_Host(const QString& host) {
    // Accepts a bracketed address, or dot-separated labels of 1 to 63 letters, digits or hyphens
    // that do not begin or end with a hyphen. An optional final dot and an optional port of up to
    // five digits may follow.
    static const QRegularExpression form(
        QStringLiteral("^(?:\\[[0-9A-Fa-f:.]+\\]|(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)*"
                       "[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.?)(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(host);
    if (!m.hasMatch() || host.size() > 260)
        return false;
    // The port must also be at most 65535, so "host:70000" matches the form but is refused. The
    // whole text may not exceed 260 characters.
    return m.captured(1).isEmpty() || m.captured(1).toInt() <= 65535;
}

QUrl Home_Page_Url() {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QString::fromLatin1(Maker_Web_Host));
    url.setPath(QStringLiteral("/HOME/default.asp"));
    QUrlQuery q;
    // The query names the program by its code.
    q.addQueryItem(QStringLiteral("frompg"), QString::fromLatin1(Software_Code));
    url.setQuery(q);
    return url;
}

QUrl Download_Page_Url(const QString& host) {
    QUrl url(QStringLiteral("http://") + host + QStringLiteral("/Home/download/download.asp"));
    url.setFragment(QString::fromLatin1(Device_Order_Code));
    return url;
}

// The host is put in as given, port included.
QString Version_Check_Url(const QString& host) {
    return QStringLiteral("http://") + host + QStringLiteral("/home/download/GetversionSW.asp?nomesw=") +
           QString::fromLatin1(Software_Code);
}

int Conv_Version(const QString& Ver_str) {
    // The version is the text after the first blank, if there is one. Its characters 0, 2, 3 and 4
    // make the number, which skips the separator: "Ver. 1.234" gives "1.234" and then 1234. Text
    // under five characters gives -1, and so do digits that do not read.
    const qsizetype blank = Ver_str.indexOf(QLatin1Char(' '));
    const QString v = Trim(blank >= 0 ? Ver_str.mid(blank + 1) : Ver_str);
    if (v.size() < 5)
        return -1;
    const QString digits = QString(v.at(0)) + v.at(2) + v.at(3) + v.at(4);
    return Str_To_Int_Def(digits, -1);
}

Version_Result Judge_Answer(long status, const QByteArray& body) {
    // A status other than 200, an empty body, or a version that does not read all count as no
    // answer.
    if (status != 200)
        return Version_Result::No_Answer;
    const QByteArray upper = Upper_Ascii_Trimmed(body);
    if (upper.isEmpty())
        return Version_Result::No_Answer;
    // The compare comes after upper-casing, so any letter case matches.
    if (upper == "VER. 0.000")
        return Version_Result::Not_Newer; // the site knows no version of this program
    const int own = Conv_Version(QString::fromLatin1(Software_Version));
    const int site = Conv_Version(Trim(QString::fromLatin1(body)));
    if (own == -1 || site == -1)
        return Version_Result::No_Answer;
    // Only a strictly higher number counts as newer.
    return site > own ? Version_Result::Newer : Version_Result::Not_Newer;
}

namespace {

Version_Result Ask(const QString& host, Http_Cancel* cancel) {
    // The placeholder test comes first, so an empty host gives No_Server rather than Bad_Host.
    if (Is_Placeholder_Host(host))
        return Version_Result::No_Server;
    if (!Is_Valid_Host(host))
        return Version_Result::Bad_Host;
    const Http_Answer a = Http_Get(Version_Check_Url(host), cancel);
    switch (a.outcome) {
    case Http_Answer::Answered:
        return Judge_Answer(a.status, a.body);
    case Http_Answer::Unreachable:
        return Version_Result::Unreachable;
    case Http_Answer::Cancelled:
        return Version_Result::Abandoned;
    case Http_Answer::Failed:
        break;
    }
    return Version_Result::No_Answer;
}

} // namespace

// Runs the question on the calling thread, with no way to cancel it.
Version_Result Check_Version(const QString& host) { return Ask(host, nullptr); }

Version_Check_Job::Version_Check_Job(QObject* parent) : QObject(parent) {}

Version_Check_Job::~Version_Check_Job() { Abandon(); }

bool Version_Check_Job::Start(const QString& host) {
    if (running_)
        return false;
    if (worker_) {
        worker_->wait(); // the previous question has delivered its result
        worker_.reset();
    }
    running_ = true;
    const int generation = ++generation_;
    // Answers known without the network still go through the event queue. Finished therefore never
    // comes inside Start, and the caller can update its controls first.
    if (Is_Placeholder_Host(host) || !Is_Valid_Host(host)) {
        // Nothing leaves the machine: the answer is known at once.
        const Version_Result r = Ask(host, nullptr);
        QMetaObject::invokeMethod(
            this, [this, generation, r] { Deliver(generation, r); }, Qt::QueuedConnection);
        return true;
    }
    // The thread keeps its own share of the cancel token, so the token stays alive while Ask uses
    // it, even after Abandon resets cancel_.
    cancel_ = std::make_shared<Http_Cancel>();
    worker_.reset(QThread::create([this, generation, host, cancel = cancel_] {
        const Version_Result r = Ask(host, cancel.get());
        QMetaObject::invokeMethod(
            this, [this, generation, r] { Deliver(generation, r); }, Qt::QueuedConnection);
    }));
    worker_->start();
    return true;
}

// Cancels the request, waits for the thread to end and marks the job idle. The destructor calls
// it, so no thread outlives the job.
void Version_Check_Job::Abandon() {
    if (cancel_)
        cancel_->Cancel();
    if (worker_) {
        worker_->wait();
        worker_.reset();
    }
    cancel_.reset();
    running_ = false;
    ++generation_; // a result already on its way is dropped
}

// Only the latest question's result is emitted, and only while it is still running; an older one,
// or one that comes after Abandon, is dropped.
void Version_Check_Job::Deliver(int generation, Version_Result result) {
    if (generation != generation_ || !running_)
        return;
    running_ = false;
    emit Finished(result);
}

} // namespace Options
