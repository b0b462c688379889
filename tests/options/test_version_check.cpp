#include "common/Comon_State.h"
#include "options/Version_Check.h"
#include "test_support/Http_Stub.h"
#include "test_support/Test_Platform.h"

#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace UComon;
using namespace Options;

namespace {

// Check_Version takes a bare host:port with no scheme, so this builds exactly that form for the
// loopback stub.
QString Local(int port) { return QStringLiteral("127.0.0.1:%1").arg(port); }

// A port on which nothing listens.
int Closed_Port() {
    int port;
    {
        // The stub lives only inside this block, so by the time the port is returned nothing
        // listens on it any more.
        Http_Stub s(Http_Stub::Ok("x"));
        port = s.port();
    }
    return port;
}

// Sets an environment variable for the length of a test.
struct Env {
    // Records whether the variable existed before overwriting it, so the destructor can tell an
    // empty variable from one that was absent.
    Env(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        qputenv(name, value);
    }
    // Restores the old value, or removes a variable that did not exist before, so later tests see
    // the environment they started with.
    ~Env() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

// The cases show the rule: an optional "VER." and blanks, then one digit, a dot and exactly three
// digits, read as major * 1000 + minor ("1.502" gives 1502). Words after a blank are ignored,
// while "2.0", "12.345", "1.5a1" or empty text give -1.
TEST(Options_Conv_Version, Texts) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"1.501", 1501},     {"VER. 1.502", 1502}, {"VER. 2.100 and more words", 2100},
        {"VER. 2.0", -1},    {"VER. ", -1},        {"", -1},
        {"VER. 12.345", -1}, {"VER. 1.5a1", -1},   {"VER.   1.600  ", 1600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Conv_Version(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Only a 200 reply whose body parses counts. 1.502 and 1.600 are Newer while 1.501 and below are
// not, so the local version compared is 1501. Lower case and surrounding blanks or CRLF are
// accepted; other statuses, redirects and a 1 MiB body give No_Answer.
TEST(Options_Check_Version, AnswersOfTheSite) {
    using R = Version_Result;
    struct Case {
        QByteArray response;
        Version_Result result;
    } cases[] = {
        {Http_Stub::Ok("VER. 1.502"), R::Newer},
        {Http_Stub::Ok("VER. 1.501"), R::Not_Newer},
        {Http_Stub::Ok("VER. 1.500"), R::Not_Newer},
        {Http_Stub::Ok("ver. 0.000"), R::Not_Newer},
        {Http_Stub::Ok("  VER. 0.000\r\n"), R::Not_Newer},
        {Http_Stub::Ok("1.600"), R::Newer},
        // Answers that do not say which version the site has.
        {Http_Stub::Ok("VER. 2.0"), R::No_Answer},
        {Http_Stub::Ok(""), R::No_Answer},
        {Http_Stub::Ok("   "), R::No_Answer},
        {Http_Stub::Ok("<html>Service unavailable</html>"), R::No_Answer},
        {"HTTP/1.0 404 Not Found\r\nContent-Length: 10\r\n\r\nVER. 9.999", R::No_Answer},
        {"HTTP/1.0 500 Internal Server Error\r\n\r\nVER. 9.999", R::No_Answer},
        {"HTTP/1.0 203 Non-Authoritative Information\r\n\r\nVER. 9.999", R::No_Answer},
        {"HTTP/1.0 301 Moved Permanently\r\nLocation: /x\r\nContent-Length: 10\r\n\r\nVER. 9.999",
         R::No_Answer},
        {"HTTP/1.0 204 No Content\r\n\r\nVER. 9.999", R::No_Answer},
        {"HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/\r\n\r\nVER. 9.999", R::No_Answer},
        {Http_Stub::Ok("VER. 1.502 " + QByteArray(1 << 20, 'x')), R::No_Answer},
        {"garbage without a status line", R::No_Answer},
        {"", R::No_Answer}, // the connection is closed without a word
    };
    for (const Case& c : cases) {
        // A fresh stub per case; only the first 60 bytes are printed on failure, which keeps the 1
        // MiB case readable.
        Http_Stub server(c.response);
        EXPECT_EQ(Check_Version(Local(server.port())), c.result) << c.response.left(60).constData();
    }
}

TEST(Options_Check_Version, SlowServerAndNoServer) {
    {
        // The stub is built with a delay of 1500, and the check must still wait long enough to get
        // its answer.
        Http_Stub slow(Http_Stub::Ok("VER. 1.700"), 1500);
        EXPECT_EQ(Check_Version(Local(slow.port())), Version_Result::Newer);
    }
    // No listener at all gives Unreachable, unlike No_Answer, where a connection was made but the
    // reply said nothing usable.
    EXPECT_EQ(Check_Version(Local(Closed_Port())), Version_Result::Unreachable);
}

TEST(Options_Check_Version, RequestAsTheSiteExpectsIt) {
    Http_Stub server(Http_Stub::Ok("VER. 1.501"));
    Check_Version(Local(server.port()));
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray r = server.requests().first();
    const QList<QByteArray> lines = r.split('\n');
    // split('\n') leaves the \r of each CRLF in place, so the expected request line ends in \r.
    EXPECT_EQ(lines[0], "GET /home/download/GetversionSW.asp?nomesw=CF51730 HTTP/1.0\r");
    EXPECT_TRUE(
        r.contains("\r\nAccept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"));
    EXPECT_TRUE(r.contains("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"));
    EXPECT_TRUE(r.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"));
    EXPECT_FALSE(r.toLower().contains("cookie"));
}

// The placeholder host is never asked, not even through a proxy, while any other host
// goes through the proxy that the environment names, without a look-up of its own.
TEST(Options_Check_Version, PlaceholderIsNeverAskedAndTheProxyIsHonoured) {
    // The stub acts as the proxy: a request for any non-placeholder host must arrive here as an
    // absolute-URI GET.
    Http_Stub proxy(Http_Stub::Ok("VER. 1.502"));
    const Env http_proxy("http_proxy", "http://" + Local(proxy.port()).toLatin1());
    // Both spellings of no_proxy are emptied so that no host bypasses the proxy.
    const Env no_proxy("no_proxy", "");
    const Env no_proxy_upper("NO_PROXY", "");
    // Placeholder names in other case, with a port or a trailing dot, a bare name and the empty
    // host all give No_Server before any request is sent.
    for (const char* host :
         {"www.dravian.example", "WWW.DRAVIAN.EXAMPLE:8080", "updates.example.", "example", ""})
        EXPECT_EQ(Check_Version(QString::fromLatin1(host)), Version_Result::No_Server) << host;
    EXPECT_TRUE(proxy.requests().isEmpty());

    // This host need not resolve, because only the proxy is contacted.
    EXPECT_EQ(Check_Version("updates.dravian.test"), Version_Result::Newer);
    ASSERT_EQ(proxy.requests().size(), 1);
    DRAVIAN_SKIP_UNDER_WINE(
        "its WinHTTP names only the path to a proxy, where Windows names the whole address");
    EXPECT_TRUE(proxy.requests()[0].startsWith(
        "GET http://updates.dravian.test/home/download/GetversionSW.asp?nomesw=CF51730 HTTP/1.0\r\n"));
}

TEST(Options_Check_Version, HostsFromTheSettings) {
    struct Case {
        const char* host;
        bool valid;
    } cases[] = {
        {"www.dravian.com", true},
        {"127.0.0.1:8080", true},
        {"[::1]:80", true},
        {"updates-1.dravian.com.", true},
        {"localhost", true},
        {"host name", false},
        {"a/b", false},
        {"user@host", false},
        {"host:99999", false},
        {"host:", false},
        {"-bad.com", false},
        {"http://www.dravian.com", false},
        {"bad..dots", false},
        {" www.dravian.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Is_Valid_Host(QString::fromLatin1(c.host)), c.valid) << c.host;
        if (!c.valid) {
            // Every host Is_Valid_Host rejects must also make Check_Version answer Bad_Host, so
            // the two checks agree.
            EXPECT_EQ(Check_Version(QString::fromLatin1(c.host)), Version_Result::Bad_Host) << c.host;
        }
    }
}

TEST(Options_Check_Version, CancelStopsAQuestionToASilentServer) {
    Http_Stub silent(QByteArray(), Http_Stub::Silent);
    Http_Cancel cancel;
    Http_Answer answer;
    std::thread asking([&] { answer = Http_Get(Version_Check_Url(Local(silent.port())), &cancel); });
    // Waiting until the stub has the request makes Cancel hit a transfer in progress, not one that
    // has not started yet.
    while (silent.requests().isEmpty())
        QThread::msleep(5);
    cancel.Cancel();
    asking.join();
    // The silent stub never answers, so Cancelled here cannot come from a reply or a time-out.
    EXPECT_EQ(answer.outcome, Http_Answer::Cancelled);
}

TEST(Options_Check_Version, LinksOfTheMaker) {
    EXPECT_EQ(Home_Page_Url().toString(), "http://www.dravian.example/HOME/default.asp?frompg=CF51730");
    EXPECT_EQ(Download_Page_Url("www.dravian.com").toString(),
              "http://www.dravian.com/Home/download/download.asp#GW51730");
    // The version URL is compared as text, while the two page links are QUrls.
    EXPECT_EQ(Version_Check_Url("127.0.0.1:81"),
              "http://127.0.0.1:81/home/download/GetversionSW.asp?nomesw=CF51730");
}
