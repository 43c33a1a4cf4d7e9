// Web requests: the one door of the game to the network (HTTP, HTTPS and file:// through
// libcurl). A request either runs on the calling thread (Perform, for code that is itself
// off the frame's thread, and for the short connectivity probe) or on one of a few worker
// threads (Start), whose result the frame's thread polls: the worker writes the whole
// response first and raises the task's completion flag last, so whoever has seen the flag
// reads a finished response.
//
// Every request has a connect and a total time-out (libcurl's own defaults are 300 s and
// never); certificates are always checked, against the system's store or a CA file the
// operator names. The switch SetConnectionCut makes every request fail at once with a
// connection error, in flight or new, as a lost network would: how tests and the driver
// take the game offline.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head, Put, Patch, Post, Delete };

struct HttpRequest {
    static constexpr int DEFAULT_CONNECT_TIMEOUT_MS = 4000;
    static constexpr int DEFAULT_TOTAL_TIMEOUT_MS = 10000;
    static constexpr std::size_t DEFAULT_MAX_BODY = 32u << 20;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;                                          // sent with PUT, PATCH and POST
    int connectTimeoutMs = DEFAULT_CONNECT_TIMEOUT_MS;
    int totalTimeoutMs = DEFAULT_TOTAL_TIMEOUT_MS;
    bool followRedirects = false;  // at most MAX_REDIRECTS, and only to http or https
    // A body in memory larger than this ends the request as failed (a broken or hostile
    // server must not fill the memory). Downloads to a file are not limited by it.
    std::size_t maxBodyBytes = DEFAULT_MAX_BODY;
    // Not empty: the body goes to this file instead of into memory. It is written to a
    // temporary file in the same folder and renamed over the destination only when the
    // whole body has arrived with a success status, so the file is either the old one or
    // the complete new one.
    std::string downloadPath;

    static constexpr int MAX_REDIRECTS = 5;
};

struct HttpResponse {
    // The transfer worked: a server answered (any status) or a file:// address was read.
    bool transferred = false;
    // The HTTP status; 0 for file:// addresses and when nothing answered.
    int status = 0;
    std::string body;
    // Of the last answer (after redirects); names in lower case.
    std::vector<std::pair<std::string, std::string>> headers;
    // The size the answer announces (Content-Length, or a file's size), -1 when unknown.
    std::int64_t contentLength = -1;
    // libcurl's result code and its text when the transfer failed.
    int errorCode = 0;
    std::string error;

    // Transferred with a 2xx status (or read from a file:// address).
    bool Succeeded() const { return transferred && (status == 0 || (status >= 200 && status < 300)); }
    // The first header of that name (any case), or empty.
    std::string Header(const std::string& name) const;
};

// A request running on a worker thread.
class HttpTask {
public:
    // The response is written before this turns true and never after: once Done() has
    // been seen, Response() may be read from any thread.
    bool Done() const { return done_.load(std::memory_order_acquire); }
    const HttpResponse& Response() const { return response_; }
    // Ends the request as soon as libcurl next looks (within a few milliseconds); it then
    // completes as failed. Nothing happens to a finished task.
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    friend class Http;
    HttpRequest request_;
    HttpResponse response_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
};

class Http {
public:
    // Runs the request on this thread and returns when it has ended (at most its total
    // time-out). Safe from any thread.
    static HttpResponse Perform(const HttpRequest& request);
    // What to make of a response on the worker, before the task completes: the caller's
    // parsing, so that the frame's thread takes a finished result and does no more.
    using Digest = std::function<void(HttpResponse& response)>;

    // Queues the request for a worker thread and returns at once. The digest, if any,
    // runs on the worker after the transfer (also after a failed one).
    static std::shared_ptr<HttpTask> Start(HttpRequest request, Digest digest = {});

    // The CA bundle that server certificates are checked against; empty: the system's.
    static void SetCaFile(std::string path);
    static std::string CaFile();

    // While cut, every request fails at once with a connection error (and the ones in
    // flight end within a few milliseconds); file:// addresses still work, as a local disk
    // does without a network.
    static void SetConnectionCut(bool cut);
    static bool ConnectionCut();

    // Called on the worker thread after a task has completed (a window's main loop uses
    // it to wake up at once instead of at its next idle tick). Set it before requests run.
    static void SetCompletionHook(std::function<void()> hook);

    // Ends every request under way (they complete as failed), stops the worker threads
    // and closes the connections they and the calling thread keep open. A server that
    // waits for idle connections before it stops (the local cloud) then stops at once.
    // Requests may be made again afterwards.
    static void Shutdown();

    // Percent-encodes everything but the unreserved characters (for query values).
    static std::string Escape(const std::string& text);
};

}  // namespace engine
