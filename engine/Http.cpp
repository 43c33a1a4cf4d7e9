/*
 * Carries out transfers with libcurl, on the calling thread or on a pool of workers. Both ways end
 * in Run: SetUp configures an easy handle, Drive pumps it to its end, and OnHeader and OnBody fill
 * the response or a temporary file meanwhile. A queued task passes through Pool to a worker, which
 * runs the transfer, then the digest, then raises the done flag, then calls the hook. Two atomic
 * flags, the connection switch and the shutdown flag, reach the running transfers without a lock;
 * settingsMutex guards the CA file and the hook.
 */
#include "engine/Http.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include <curl/curl.h>
#include <unistd.h>

namespace engine {
namespace {

// Enough for the game's few requests at a time (a read or two, some downloads); a slow
// one holds a worker for at most its total time-out.
constexpr int WORKERS = 4;
// How long a transfer sleeps in libcurl before it looks at its cancel flag and the
// connection switch again, when nothing arrives: the delay of a cancel.
constexpr int POLL_MS = 20;

std::atomic<bool> connectionCut{false};
// True while Pool::Stop runs. Run and Drive read it for every transfer, so a Perform on another
// thread fails during that time too.
std::atomic<bool> shuttingDown{false};

std::mutex settingsMutex;
std::string caFile;
std::function<void()> completionHook;

// libcurl's global set-up has to come before its other calls; call_once makes threads that arrive
// together wait until it is finished.
void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsFileUrl(const std::string& url) {
    return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "file://", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// One multi handle per thread: it keeps the thread's open connections, so the next
// request to the same server skips the connect and the TLS handshake.
struct ThreadCurl {
    CURLM* multi = nullptr;
    ~ThreadCurl() { Close(); }
    CURLM* Get() {
        if (!multi) multi = curl_multi_init();
        return multi;
    }
    // Get makes a new handle after a Close, so the thread can go on making requests. The
    // destructor calls this when the thread ends, which closes its connections.
    void Close() {
        if (multi) curl_multi_cleanup(multi);
        multi = nullptr;
    }
};

ThreadCurl& ThisThreadCurl() {
    thread_local ThreadCurl curl;
    return curl;
}

CURLM* ThreadMulti() { return ThisThreadCurl().Get(); }

// What the two callbacks receive as their user pointer. It holds references, so the request and
// the response must outlive the transfer. The flags keep the reason for a stop, because libcurl
// reports only a general write error.
struct Transfer {
    const HttpRequest& request;
    HttpResponse& response;
    std::FILE* file = nullptr;
    bool tooLarge = false;
    bool writeFailed = false;
};

// Returning less than n makes libcurl end the transfer. The limit is checked before appending:
// with a limit of 10 and 8 bytes held, 2 more are accepted, while 3 more are refused and the body
// stays at 8.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->file) {
        if (std::fwrite(data, 1, n, t->file) != n) {
            t->writeFailed = true;
            return 0;
        }
        return n;
    }
    if (t->response.body.size() + n > t->request.maxBodyBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->response.body.append(data, n);
    return n;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    std::string line(data, n);
    // Each answer of a redirect chain starts again with its status line.
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear();
        return n;
    }
    std::size_t colon = line.find(':');
    // Also skips the blank line that ends the headers.
    if (colon == std::string::npos) return n;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::size_t from = line.find_first_not_of(" \t", colon + 1);
    std::size_t to = line.find_last_not_of("\r\n \t");
    // "ETag:  abc \r\n" is stored as "etag" and "abc". For "X-A:\r\n" the search from the left
    // stops at the CR (4) and the one from the right at the colon (3), so to < from and the value
    // is empty.
    std::string value = from == std::string::npos || to < from ? "" : line.substr(from, to - from + 1);
    t->response.headers.emplace_back(std::move(name), std::move(value));
    return n;
}

// Null for Get and Head, which need no custom name: GET is libcurl's default, and SetUp selects
// HEAD with CURLOPT_NOBODY.
const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Patch:
            return "PATCH";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
        default:
            return nullptr;
    }
}

// Leaves status, headers and any partial body in place, so a broken transfer can still show status
// 200; Succeeded() is false all the same.
void Fail(HttpResponse& response, int code, std::string text) {
    response.transferred = false;
    response.errorCode = code;
    response.error = std::move(text);
}

// The returned list belongs to the caller and must live until the easy handle is cleaned up, since
// libcurl does not copy it. The same holds for t and for the request's body.
curl_slist* SetUp(CURL* easy, Transfer& t) {
    const HttpRequest& r = t.request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    // Keeps libcurl from using signals for its time-outs, which would not work with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Zero would select libcurl's own default here and no limit at all for the total time, so zero
    // and negative values become 1 ms.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, r.connectTimeoutMs)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(std::max(1, r.totalTimeoutMs)));
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A redirect never leads from the web to the local disk.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(HttpRequest::MAX_REDIRECTS));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    {
        // libcurl copies the string, so the lock is needed only during the call.
        std::lock_guard lock(settingsMutex);
        if (!caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    if (r.method == HttpMethod::Head) curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    // This changes only the method's name in the request line; the POSTFIELDS options below are
    // what make libcurl send a body.
    if (const char* name = MethodName(r.method)) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, name);
    if (r.method == HttpMethod::Put || r.method == HttpMethod::Patch || r.method == HttpMethod::Post) {
        // The explicit size lets a body contain zero bytes; without it libcurl would measure the
        // body with strlen.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.c_str());
    }
    // Without this libcurl holds a larger body back for a second, waiting for a
    // "100 Continue" that many servers never send.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : r.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    return headers;
}

// Runs the transfer on this thread's multi handle, looking at the cancel flag and the
// connection switch every POLL_MS while nothing happens.
CURLcode Drive(CURL* easy, const std::atomic<bool>* cancelled, bool isFile, const char*& abortText) {
    CURLM* multi = ThreadMulti();
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        CURLMcode mc = curl_multi_perform(multi, &running);
        if (mc != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            abortText = curl_multi_strerror(mc);
            break;
        }
        // A clean curl_multi_perform says nothing about the transfer itself; its result waits in
        // the message queue. This comes before the flags are looked at, so a transfer that has
        // just finished keeps its result even if it was cancelled meanwhile.
        if (running == 0) {
            int left = 0;
            result = CURLE_OK;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) result = msg->data.result;
            break;
        }
        if (cancelled && cancelled->load(std::memory_order_relaxed)) {
            result = CURLE_ABORTED_BY_CALLBACK;
            abortText = "the request was cancelled";
            break;
        }
        if (shuttingDown.load(std::memory_order_relaxed)) {
            result = CURLE_ABORTED_BY_CALLBACK;
            abortText = "the application is ending";
            break;
        }
        if (!isFile && connectionCut.load(std::memory_order_relaxed)) {
            result = CURLE_COULDNT_CONNECT;
            abortText = "the connection is cut";
            break;
        }
        // Returns early when data arrives, so POLL_MS slows down no active transfer.
        curl_multi_poll(multi, nullptr, 0, POLL_MS, nullptr);
    }
    // Done on every way out, before Run cleans up the easy handle. It aborts an unfinished
    // transfer, while a reusable connection stays with the multi handle.
    curl_multi_remove_handle(multi, easy);
    return result;
}

// The process id keeps processes apart and the counter the requests within one: "a.zip" may become
// "a.zip.part812-0". Staying in the same folder lets the rename replace the file in one step.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".part" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

HttpResponse Run(const HttpRequest& request, const std::atomic<bool>* cancelled) {
    InitOnce();
    HttpResponse response;
    const bool isFile = IsFileUrl(request.url);
    if (shuttingDown.load()) {
        Fail(response, CURLE_ABORTED_BY_CALLBACK, "the application is ending");
        return response;
    }
    if (!isFile && connectionCut.load()) {
        Fail(response, CURLE_COULDNT_CONNECT, "the connection is cut");
        return response;
    }
    Transfer t{request, response};
    std::string temp;
    if (!request.downloadPath.empty()) {
        temp = TemporaryName(request.downloadPath);
        t.file = std::fopen(temp.c_str(), "wb");
        if (!t.file) {
            Fail(response, CURLE_WRITE_ERROR, "cannot create " + temp);
            return response;
        }
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        if (t.file) std::fclose(t.file), std::remove(temp.c_str());
        Fail(response, CURLE_FAILED_INIT, "cannot start a request");
        return response;
    }
    curl_slist* headers = SetUp(easy, t);
    // Set only when Drive itself ends the transfer; null means that libcurl's text for the code
    // applies.
    const char* abortText = nullptr;
    CURLcode code = Drive(easy, cancelled, isFile, abortText);
    long status = 0;
    // Both values must be read before the easy handle is cleaned up.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);

    response.status = int(status);
    response.contentLength = length;
    if (code == CURLE_OK) {
        response.transferred = true;
    } else if (t.tooLarge) {
        Fail(response, code, "the answer is larger than " + std::to_string(request.maxBodyBytes) + " bytes");
    } else if (t.writeFailed) {
        Fail(response, code, "cannot write " + temp);
    } else {
        Fail(response, code, abortText ? abortText : curl_easy_strerror(code));
    }
    if (t.file) {
        // An error page such as a 404 counts as transferred but is not kept: the temporary file is
        // removed and the destination stays as it was.
        bool keep = response.Succeeded();
        // The data must be on the disk before the rename, or a power cut could leave the new name
        // on an incomplete file.
        bool written = std::fflush(t.file) == 0 && ::fsync(fileno(t.file)) == 0;
        // fclose stands first so that the file is closed even when flushing failed.
        written = std::fclose(t.file) == 0 && written;
        if (keep && written && std::rename(temp.c_str(), request.downloadPath.c_str()) == 0) return response;
        std::remove(temp.c_str());
        // Only a transfer that had succeeded gets this error; otherwise the earlier error or
        // status stands.
        if (keep) Fail(response, CURLE_WRITE_ERROR, "cannot store " + request.downloadPath);
    }
    return response;
}

// The worker threads. They start with the first queued request and end with the
// process: whatever is still running then is cancelled, so the exit never waits for a
// slow server.
class Pool {
public:
    ~Pool() { Stop(); }

    // Cancels what runs, drops what waits, and joins the workers.
    void Stop() {
        // Threads and jobs are moved out so that the joins happen without the mutex, which the
        // workers need in order to wake and leave.
        std::vector<std::thread> threads;
        std::deque<Job> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            shuttingDown = true;
            threads.swap(threads_);
            dropped.swap(queue_);
        }
        wake_.notify_all();
        for (std::thread& t : threads) t.join();
        // Running them, instead of discarding them, raises each task's done flag, so nobody polls
        // forever. Their digests and the hook run on the thread that called Stop, and shuttingDown
        // must still be true here.
        for (Job& job : dropped) job.run(*job.task);  // each ends at once as cancelled
        std::lock_guard lock(mutex_);
        stopping_ = false;
        shuttingDown = false;
    }

    void Push(std::shared_ptr<HttpTask> task, std::function<void(HttpTask&)> run) {
        {
            std::lock_guard lock(mutex_);
            // Also true after a Stop, which is how the pool comes back to life. New workers block
            // on the mutex until the job is in the queue.
            if (threads_.empty())
                for (int i = 0; i < WORKERS; ++i) threads_.emplace_back([this] { Work(); });
            queue_.push_back({std::move(task), std::move(run)});
        }
        wake_.notify_one();
    }

private:
    struct Job {
        std::shared_ptr<HttpTask> task;
        std::function<void(HttpTask&)> run;
    };
    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                // After the wait, an empty queue can only mean stopping.
                if (queue_.empty()) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            // Runs without the mutex, so the other workers can take jobs meanwhile. The job is
            // local to the loop, so its hold on the task ends before the next wait.
            job.run(*job.task);
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

Pool& Workers() {
    static Pool pool;
    return pool;
}

}  // namespace

// Only the wanted name is lowered, since OnHeader stored the others that way. A missing header and
// an empty one look the same, and of repeated ones the first wins.
std::string HttpResponse::Header(const std::string& name) const {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [key, value] : headers)
        if (key == lower) return value;
    return {};
}

// Without a cancel flag, only the time-outs, the connection switch and a shutdown can end it
// early.
HttpResponse Http::Perform(const HttpRequest& request) { return Run(request, nullptr); }

std::shared_ptr<HttpTask> Http::Start(HttpRequest request, Digest digest) {
    InitOnce();
    auto task = std::make_shared<HttpTask>();
    task->request_ = std::move(request);
    // The queue and then the worker share ownership of the task, so the caller may drop its
    // pointer: the request still runs to its end.
    Workers().Push(task, [digest = std::move(digest)](HttpTask& t) {
        t.response_ = Run(t.request_, &t.cancelled_);
        if (digest) digest(t.response_);
        // Pairs with the acquire in Done(): whoever sees true also sees the response and what the
        // digest made of it.
        t.done_.store(true, std::memory_order_release);
        std::function<void()> hook;
        {
            std::lock_guard lock(settingsMutex);
            // Copied so that the call happens outside the lock; a hook that calls SetCaFile or
            // SetCompletionHook would otherwise deadlock.
            hook = completionHook;
        }
        if (hook) hook();
    });
    return task;
}

void Http::Shutdown() {
    // The workers' connections close as their threads end; the calling thread lives on, so its
    // handle is closed by hand. A digest or hook on a worker must not call this, as the worker
    // would be joining itself.
    Workers().Stop();
    ThisThreadCurl().Close();
}

void Http::SetCaFile(std::string path) {
    std::lock_guard lock(settingsMutex);
    caFile = std::move(path);
}

std::string Http::CaFile() {
    std::lock_guard lock(settingsMutex);
    return caFile;
}

void Http::SetConnectionCut(bool cut) { connectionCut = cut; }

bool Http::ConnectionCut() { return connectionCut; }

void Http::SetCompletionHook(std::function<void()> hook) {
    std::lock_guard lock(settingsMutex);
    completionHook = std::move(hook);
}

std::string Http::Escape(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because isalnum must not get negative values and the shifts below need 0 to 255. A
    // space (0x20) becomes "%20", and the two UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

}  // namespace engine
