// A new player's id and node. The id is the number of players registered so far; the
// node users/ID is claimed with a conditional write that succeeds only where nothing is
// stored yet, so two installations registering at the same moment cannot share an id: the
// one that comes second is told the id is taken and tries the next number. The claim
// writes the node's first content (the id as its name, the registration date) and the
// installation's secret, which the cloud keeps as a hash and checks on every later write.
//
// It knows no scene and no thread: a caller sends NextRequest() however it likes (a worker
// polled once per frame, or on its own thread) and hands back the response.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "online/DatabaseAccess.h"

namespace online {

class PlayerRegistration {
public:
    // Ids tried before giving up: far more than the installations that can register at
    // the same moment, and a bound to a run against a database that answers every claim
    // with "taken".
    static constexpr int MAX_CLAIMS = 1000;

    // firstId absent: the registration first counts the players itself.
    PlayerRegistration(std::string databaseUrl, std::string secret, std::string registrationDate,
                       std::optional<std::int64_t> firstId = std::nullopt,
                       int timeoutMs = DATABASE_TIMEOUT_MS);

    // The request to send next; none once the registration has ended.
    std::optional<engine::HttpRequest> NextRequest() const;
    void OnResponse(const engine::HttpResponse& response);

    bool Ended() const { return id_.has_value() || !failure_.empty(); }
    // The player's id, once the claim has succeeded.
    const std::optional<std::int64_t>& Id() const { return id_; }
    // Why the registration failed, or empty.
    const std::string& Failure() const { return failure_; }
    // Ids found taken on the way, in order.
    const std::vector<std::int64_t>& Taken() const { return taken_; }
    // The players counted when the registration counted them itself.
    const std::optional<std::int64_t>& Counted() const { return counted_; }

    // The whole registration on this thread, each request waited for in turn.
    static PlayerRegistration RegisterNow(std::string databaseUrl, std::string secret,
                                          std::string registrationDate);

    // The body of the claim: {"name": "ID", "registration": "DATE", "secret": "..."}.
    std::string ClaimBody(std::int64_t id) const;

private:
    std::string databaseUrl_;
    std::string secret_;
    std::string date_;
    int timeoutMs_;
    std::optional<std::int64_t> candidate_;  // the id claimed next; none while counting
    std::optional<std::int64_t> counted_;
    std::optional<std::int64_t> id_;
    std::vector<std::int64_t> taken_;
    std::string failure_;
};

}  // namespace online
