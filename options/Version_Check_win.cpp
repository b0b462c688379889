// The version check's HTTP question through WinHTTP, the system's HTTP client: it
// sends the HTTP/1.0 request line that the site expects. The question runs on
// synchronous handles in a helper thread of its own, which alone opens and closes
// them; the asking thread waits for it or for Http_Cancel, whichever comes first. A
// cancelled helper ends by itself within WinHTTP's time-outs.
#include "options/Version_Check.h"

#include <windows.h>
#include <winhttp.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace Options {

namespace {

constexpr int Connect_Ms = 10000;
constexpr int Total_Ms = 15000;

std::wstring Env(const wchar_t* name) {
    const wchar_t* v = _wgetenv(name);
    return v ? std::wstring(v) : std::wstring();
}

// The proxy named by http_proxy ("http://host:port/" or "host:port"), as WinHTTP
// takes it; empty when none is named.
std::wstring Environment_Proxy() {
    std::wstring p = Env(L"http_proxy");
    if (p.empty())
        p = Env(L"HTTP_PROXY");
    const std::wstring scheme = L"http://";
    if (p.compare(0, scheme.size(), scheme) == 0)
        p.erase(0, scheme.size());
    while (!p.empty() && p.back() == L'/')
        p.pop_back();
    return p;
}

// no_proxy ("a,b") as WinHTTP's bypass list ("a;b").
std::wstring Environment_Bypass() {
    std::wstring b = Env(L"no_proxy");
    if (b.empty())
        b = Env(L"NO_PROXY");
    for (wchar_t& c : b)
        if (c == L',')
            c = L';';
    return b;
}

struct Handle {
    HINTERNET h = nullptr;
    ~Handle() {
        if (h)
            WinHttpCloseHandle(h);
    }
};

// What the helper thread found out; shared, because a cancelled asker leaves first.
struct Question {
    std::wstring url;
    Http_Answer answer;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~Question() {
        if (done)
            CloseHandle(done);
    }
};

Http_Answer::Outcome Outcome_Of(DWORD error, bool connected) {
    switch (error) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return Http_Answer::Unreachable;
    case ERROR_WINHTTP_TIMEOUT:
        // A time-out before any connection was made means the site is out of reach.
        return connected ? Http_Answer::Failed : Http_Answer::Unreachable;
    default:
        return Http_Answer::Failed;
    }
}

// One GET on synchronous handles; the answer's outcome says how it ended.
void Ask(Question& q) {
    Http_Answer& answer = q.answer;
    answer.outcome = Http_Answer::Failed;
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(q.url.c_str(), DWORD(q.url.size()), 0, &parts))
        return;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    const wchar_t* agent = L"Mozilla/3.0 (compatible; Indy Library)";
    const std::wstring proxy = Environment_Proxy();
    const std::wstring bypass = Environment_Bypass();
    Handle session;
    session.h = proxy.empty() ? WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                            WINHTTP_NO_PROXY_BYPASS, 0)
                              : WinHttpOpen(agent, WINHTTP_ACCESS_TYPE_NAMED_PROXY, proxy.c_str(),
                                            bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : bypass.c_str(), 0);
    if (!session.h)
        return;
    WinHttpSetTimeouts(session.h, Connect_Ms, Connect_Ms, Total_Ms, Total_Ms);
    Handle connection;
    connection.h = WinHttpConnect(session.h, host.c_str(), parts.nPort, 0);
    if (!connection.h)
        return;
    Handle request;
    request.h = WinHttpOpenRequest(connection.h, L"GET", path.c_str(), L"HTTP/1.0", WINHTTP_NO_REFERER,
                                   WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
    if (!request.h)
        return;
    DWORD off = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
    WinHttpSetOption(request.h, WINHTTP_OPTION_DISABLE_FEATURE, &off, sizeof off);

    const wchar_t* accept = L"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
    if (!WinHttpSendRequest(request.h, accept, DWORD(-1L), WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
        answer.outcome = Outcome_Of(GetLastError(), false);
        return;
    }
    if (!WinHttpReceiveResponse(request.h, nullptr)) {
        answer.outcome = Outcome_Of(GetLastError(), true);
        return;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(request.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return;
    answer.status = long(status);
    char buffer[1024];
    for (;;) {
        DWORD read = 0;
        if (!WinHttpReadData(request.h, buffer, DWORD(sizeof buffer), &read)) {
            answer.outcome = Outcome_Of(GetLastError(), true);
            return;
        }
        if (read == 0)
            break; // the whole answer is in
        if (answer.body.size() + qsizetype(read) > Http_Answer::Max_Body)
            return; // too long for a version answer
        answer.body.append(buffer, qsizetype(read));
    }
    answer.outcome = Http_Answer::Answered;
}

} // namespace

void Http_Cancel::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (multi_)
        SetEvent(static_cast<HANDLE>(multi_));
}

struct Http_Run {
    static Http_Answer Get(const QString& url, Http_Cancel* cancel) {
        auto question = std::make_shared<Question>();
        question->url = url.toStdWString();
        const HANDLE cancelled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (!question->done || !cancelled) {
            if (cancelled)
                CloseHandle(cancelled);
            return Http_Answer{};
        }
        if (cancel) {
            const std::lock_guard<std::mutex> lock(cancel->mutex_);
            cancel->multi_ = cancelled;
        }
        Http_Answer answer;
        if (!(cancel && cancel->Cancelled())) {
            std::thread([question] {
                Ask(*question);
                SetEvent(question->done);
            }).detach();
            const HANDLE events[2] = {question->done, cancelled};
            if (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0)
                answer = question->answer;
        }
        if (cancel) {
            const std::lock_guard<std::mutex> lock(cancel->mutex_);
            cancel->multi_ = nullptr;
            if (cancel->Cancelled())
                answer = Http_Answer{Http_Answer::Cancelled, 0, {}};
        }
        CloseHandle(cancelled);
        if (answer.outcome != Http_Answer::Answered)
            answer.body.clear();
        return answer;
    }
};

Http_Answer Http_Get(const QString& url, Http_Cancel* cancel) { return Http_Run::Get(url, cancel); }

} // namespace Options
