/*
 * Keeps a list of faults and plays them on requests. Apply gets a copy of the first match from
 * Take, which counts it down under the mutex, and then delays or answers without holding the lock.
 * The flag any_ changes only under that mutex, together with the list.
 */
#include "server/FaultInjector.h"

#include <chrono>
#include <thread>

namespace cloud {

void FaultInjector::Add(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
    any_ = true;
}

void FaultInjector::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
    any_ = false;
}

std::optional<FaultInjector::Fault> FaultInjector::Take(const std::string& path) {
    if (!any_) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (path.compare(0, it->pathPrefix.size(), it->pathPrefix) != 0) continue;
        // Copied first, since the erase below destroys the entry. A count of 2 serves two requests
        // and goes with the second; 0 or less is not counted down.
        Fault taken = *it;
        if (it->count > 0 && --it->count == 0) faults_.erase(it);
        any_ = !faults_.empty();
        return taken;
    }
    return std::nullopt;
}

bool FaultInjector::Apply(const httplib::Request& req, httplib::Response& res) {
    const auto fault = Take(req.path);
    if (!fault) return false;
    if (fault->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
    if (fault->dropConnection) {
        // The headers promise one byte more than the body that comes: the client sees
        // the connection end in the middle of the answer.
        res.status = fault->status > 0 ? fault->status : 200;
        res.set_header("Connection", "close");
        const size_t promised = fault->body.size() + 1;
        // The provider holds its own copy of the body, because the library calls it after Apply
        // has returned.
        res.set_content_provider(promised, "application/json",
                                 [body = fault->body](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < body.size())
                                         sink.write(body.data() + offset, body.size() - offset);
                                     return false;
                                 });
        return true;
    }
    if (fault->status > 0) {
        res.status = fault->status;
        res.set_content(fault->body, "application/json; charset=utf-8");
        return true;
    }
    // A fault with only a delay ends here: the request has waited and goes on as usual.
    return false;
}

}  // namespace cloud
