// Failures on demand for the client's tests: the next requests under a path prefix are
// delayed, answered with a chosen status and body (a malformed JSON body included), or
// cut off after their headers. A fault applies to `count` requests (0 or less: to all
// until cleared); the first fault added whose prefix matches is the one used.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

#include <httplib.h>

#include "server/CloudServer.h"

namespace cloud {

class FaultInjector {
public:
    using Fault = CloudServer::Fault;

    void Add(Fault fault);
    void Clear();
    // Takes the fault for a request to path, if any, counting it down.
    std::optional<Fault> Take(const std::string& path);
    // Applies the fault for req, if any: waits out its delay, then answers for it and
    // returns true, or returns false when the request goes on as usual.
    bool Apply(const httplib::Request& req, httplib::Response& res);

private:
    std::mutex mutex_;
    std::vector<Fault> faults_;
    // Read without the lock on every request, so that a server without faults pays nothing.
    std::atomic<bool> any_{false};
};

}  // namespace cloud
