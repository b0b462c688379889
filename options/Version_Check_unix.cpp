// The version check's HTTP question through libcurl.
#include "options/Version_Check.h"

#include <curl/curl.h>

namespace Options {

namespace {

// libcurl write callback: it appends each chunk to the QByteArray passed as CURLOPT_WRITEDATA.
// Returning a count other than size * count makes libcurl end the transfer with a write error,
// which Http_Get reports as Failed.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    // The whole body is capped, not each chunk. For example, with 4000 bytes held and a 200-byte
    // chunk arriving, 4200 > 4096, so nothing is appended and reading stops.
    if (body->size() + qsizetype(n) > Http_Answer::Max_Body)
        return 0; // too long for a version answer: stop reading
    body->append(data, qsizetype(n));
    return n;
}

} // namespace

// Sets the flag before waking the poll, so the woken loop in Perform sees it. The lock keeps
// Perform from clearing and freeing the multi handle between the check and the wakeup.
void Http_Cancel::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    cancelled_ = true;
    if (multi_)
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Runs one transfer on a multi handle, so that Http_Cancel can wake it at once.
struct Http_Run {
    // Returns the transfer's CURLcode. A cancel at any point, even after the transfer has ended,
    // yields CURLE_ABORTED_BY_CALLBACK.
    static CURLcode Perform(CURL* curl, Http_Cancel* cancel) {
        CURLM* multi = curl_multi_init();
        if (!multi)
            return CURLE_OUT_OF_MEMORY;
        // The handle is published under the lock, so a Cancel from another thread can wake this
        // transfer's poll.
        curl_multi_add_handle(multi, curl);
        if (cancel) {
            const std::lock_guard<std::mutex> lock(cancel->mutex_);
            cancel->multi_ = multi;
        }
        // This is the result when the loop never runs, because the question was cancelled before
        // it started.
        CURLcode rc = CURLE_ABORTED_BY_CALLBACK;
        int running = 1;
        while (!(cancel && cancel->Cancelled())) {
            // A failure of the multi interface itself is reported as CURLE_FAILED_INIT, which
            // Http_Get turns into Failed.
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
            if (running == 0) {
                int left = 0;
                // When no transfer is still running, the DONE message carries the easy handle's
                // own result code.
                while (CURLMsg* m = curl_multi_info_read(multi, &left))
                    if (m->msg == CURLMSG_DONE)
                        rc = m->data.result;
                break;
            }
            // Sleeps until there is socket activity, a wakeup from Cancel, or at most 1000 ms. The
            // loop then re-checks the flag and performs again.
            if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
                rc = CURLE_FAILED_INIT;
                break;
            }
        }
        // The handle is cleared under the lock before it is freed below, so a later Cancel only
        // sets the flag.
        if (cancel) {
            const std::lock_guard<std::mutex> lock(cancel->mutex_);
            cancel->multi_ = nullptr;
            if (cancel->Cancelled())
                rc = CURLE_ABORTED_BY_CALLBACK;
        }
        // The easy handle is detached before the multi handle is freed, so Http_Get can still read
        // its info and clean it up.
        curl_multi_remove_handle(multi, curl);
        curl_multi_cleanup(multi);
        return rc;
    }
};

Http_Answer Http_Get(const QString& url, Http_Cancel* cancel) {
    // A function-local static runs the global init once, even with several threads. If that init
    // fails, every call returns the default answer, Failed.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Http_Answer answer;
    if (!initialised)
        return answer;
    CURL* curl = curl_easy_init();
    if (!curl)
        return answer;
    const QByteArray u = url.toUtf8();
    // The header list must outlive the transfer, so it is freed only after Perform.
    curl_slist* headers =
        curl_slist_append(nullptr, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    // Redirects are not followed: a 3xx answer comes back as Answered with that status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 15L);
    // No signals are used for the time-outs, because this runs off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    const CURLcode rc = Http_Run::Perform(curl, cancel);
    curl_off_t connect_time = 0;
    // The connect time stays 0 when no connection was made. The time-out case below relies on
    // this.
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connect_time);
    // Read before cleanup. It stays 0 when no HTTP status line arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    switch (rc) {
    case CURLE_OK:
        answer.outcome = Http_Answer::Answered;
        return answer;
    case CURLE_ABORTED_BY_CALLBACK:
        answer.outcome = Http_Answer::Cancelled;
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        answer.outcome = Http_Answer::Unreachable;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // A time-out before any connection was made means the site is out of reach.
        answer.outcome = connect_time == 0 ? Http_Answer::Unreachable : Http_Answer::Failed;
        break;
    default:
        answer.outcome = Http_Answer::Failed;
        break;
    }
    // Only an Answered result keeps its body; every other outcome returns an empty one.
    answer.body.clear();
    return answer;
}

} // namespace Options
