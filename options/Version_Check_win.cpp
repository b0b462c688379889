// The version check's HTTP question through WinHTTP, the system's HTTP client: it
// sends the HTTP/1.0 request line that the site expects. The handles are
// asynchronous, so that Http_Cancel can end a question at once: the asking thread
// waits for each step's completion or the cancel event, whichever comes first, and
// is the only one that closes handles.
#include "options/Version_Check.h"

#include <windows.h>
#include <winhttp.h>

#include <cstdlib>
#include <string>

namespace UComon {

namespace {

constexpr DWORD Connect_Ms = 10000;
constexpr DWORD Total_Ms = 15000;

// What the completion callback hands to the asking thread.
struct Step {
    HANDLE done = nullptr;   // set when the step in flight has completed
    HANDLE closed = nullptr; // set when the request handle is gone
    DWORD bytes = 0;
    DWORD error = 0; // 0: the step succeeded
};

void CALLBACK On_Status(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info, DWORD length) {
    auto* step = reinterpret_cast<Step*>(context);
    if (!step)
        return;
    switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
        SetEvent(step->done);
        break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
        step->bytes = *static_cast<DWORD*>(info);
        SetEvent(step->done);
        break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
        step->bytes = length;
        SetEvent(step->done);
        break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
        step->error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
        if (step->error == 0)
            step->error = ERROR_WINHTTP_INTERNAL_ERROR;
        SetEvent(step->done);
        break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
        SetEvent(step->closed);
        break;
    default:
        break;
    }
}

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

} // namespace

void Http_Cancel::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (multi_)
        SetEvent(static_cast<HANDLE>(multi_));
}

// One question on asynchronous handles; Perform waits for each step in turn.
struct Http_Run {
    enum class Wait { Done, Cancelled, Timed_Out };

    Http_Cancel* cancel;
    Step step;
    HANDLE cancel_event = nullptr;
    ULONGLONG deadline = GetTickCount64() + Total_Ms;

    Wait Await() {
        HANDLE events[2] = {step.done, cancel_event};
        for (;;) {
            if (cancel && cancel->Cancelled())
                return Wait::Cancelled;
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline)
                return Wait::Timed_Out;
            const DWORD r = WaitForMultipleObjects(2, events, FALSE, DWORD(deadline - now));
            if (r == WAIT_OBJECT_0)
                return Wait::Done;
        }
    }

    Http_Answer Perform(const std::wstring& url) {
        Http_Answer answer;
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = DWORD(-1);
        parts.dwUrlPathLength = DWORD(-1);
        parts.dwExtraInfoLength = DWORD(-1);
        if (!WinHttpCrackUrl(url.c_str(), DWORD(url.size()), 0, &parts))
            return answer;
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                                  std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);

        const std::wstring proxy = Environment_Proxy();
        const std::wstring bypass = Environment_Bypass();
        Handle session;
        session.h =
            proxy.empty()
                ? WinHttpOpen(L"Mozilla/3.0 (compatible; Indy Library)", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC)
                : WinHttpOpen(L"Mozilla/3.0 (compatible; Indy Library)", WINHTTP_ACCESS_TYPE_NAMED_PROXY,
                              proxy.c_str(), bypass.empty() ? WINHTTP_NO_PROXY_BYPASS : bypass.c_str(),
                              WINHTTP_FLAG_ASYNC);
        if (!session.h)
            return answer;
        WinHttpSetTimeouts(session.h, int(Connect_Ms), int(Connect_Ms), int(Total_Ms), int(Total_Ms));
        Handle connection;
        connection.h = WinHttpConnect(session.h, host.c_str(), parts.nPort, 0);
        if (!connection.h)
            return answer;
        HINTERNET request = WinHttpOpenRequest(connection.h, L"GET", path.c_str(), L"HTTP/1.0",
                                               WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0);
        if (!request)
            return answer;
        DWORD off = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE;
        WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &off, sizeof off);
        WinHttpSetStatusCallback(request, &On_Status,
                                 WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0);

        bool connected = false;
        const Wait end = Exchange(request, &answer, &connected);
        // The callback may still run until the handle is gone: wait for that before
        // the step it writes to goes out of scope.
        WinHttpCloseHandle(request);
        WaitForSingleObject(step.closed, 5000);

        switch (end) {
        case Wait::Cancelled:
            answer.outcome = Http_Answer::Cancelled;
            break;
        case Wait::Timed_Out:
            // A time-out before any connection was made means the site is out of reach.
            answer.outcome = connected ? Http_Answer::Failed : Http_Answer::Unreachable;
            break;
        case Wait::Done:
            if (step.error == 0) {
                answer.outcome = Http_Answer::Answered;
                return answer;
            }
            switch (step.error) {
            case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            case ERROR_WINHTTP_CANNOT_CONNECT:
                answer.outcome = Http_Answer::Unreachable;
                break;
            case ERROR_WINHTTP_TIMEOUT:
                answer.outcome = connected ? Http_Answer::Failed : Http_Answer::Unreachable;
                break;
            default:
                answer.outcome = Http_Answer::Failed;
                break;
            }
            break;
        }
        answer.body.clear();
        return answer;
    }

    // Sends the request and reads the answer; Done with step.error set on a failure.
    Wait Exchange(HINTERNET request, Http_Answer* answer, bool* connected) {
        const wchar_t* accept = L"Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
        ResetEvent(step.done);
        if (!WinHttpSendRequest(request, accept, DWORD(-1L), WINHTTP_NO_REQUEST_DATA, 0, 0,
                                reinterpret_cast<DWORD_PTR>(&step))) {
            step.error = GetLastError();
            return Wait::Done;
        }
        Wait w = Await();
        if (w != Wait::Done || step.error)
            return w;
        *connected = true;
        ResetEvent(step.done);
        if (!WinHttpReceiveResponse(request, nullptr)) {
            step.error = GetLastError();
            return Wait::Done;
        }
        if ((w = Await()) != Wait::Done || step.error)
            return w;
        DWORD status = 0;
        DWORD size = sizeof status;
        if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
            step.error = GetLastError();
            return Wait::Done;
        }
        answer->status = long(status);
        char buffer[1024];
        for (;;) {
            ResetEvent(step.done);
            if (!WinHttpQueryDataAvailable(request, nullptr)) {
                step.error = GetLastError();
                return Wait::Done;
            }
            if ((w = Await()) != Wait::Done || step.error)
                return w;
            if (step.bytes == 0)
                return Wait::Done; // the whole answer is in
            if (answer->body.size() + qsizetype(step.bytes) > Http_Answer::Max_Body) {
                step.error = ERROR_WINHTTP_INVALID_SERVER_RESPONSE; // too long for a version answer
                return Wait::Done;
            }
            ResetEvent(step.done);
            const DWORD want = step.bytes < sizeof buffer ? step.bytes : DWORD(sizeof buffer);
            if (!WinHttpReadData(request, buffer, want, nullptr)) {
                step.error = GetLastError();
                return Wait::Done;
            }
            if ((w = Await()) != Wait::Done || step.error)
                return w;
            if (step.bytes == 0)
                return Wait::Done;
            answer->body.append(buffer, qsizetype(step.bytes));
        }
    }

    static Http_Answer Get(const QString& url, Http_Cancel* cancel) {
        Http_Run run{cancel, {}};
        run.step.done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        run.step.closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        run.cancel_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        Http_Answer answer;
        if (run.step.done && run.step.closed && run.cancel_event) {
            if (cancel) {
                const std::lock_guard<std::mutex> lock(cancel->mutex_);
                cancel->multi_ = run.cancel_event;
            }
            answer = run.Perform(url.toStdWString());
            if (cancel) {
                const std::lock_guard<std::mutex> lock(cancel->mutex_);
                cancel->multi_ = nullptr;
                if (cancel->Cancelled())
                    answer = Http_Answer{Http_Answer::Cancelled, 0, {}};
            }
        }
        for (HANDLE h : {run.step.done, run.step.closed, run.cancel_event})
            if (h)
                CloseHandle(h);
        return answer;
    }
};

Http_Answer Http_Get(const QString& url, Http_Cancel* cancel) { return Http_Run::Get(url, cancel); }

} // namespace UComon
