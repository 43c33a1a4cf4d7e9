/*
 * Runs a player's registration as a small state machine that does no sending of its own. While
 * candidate_ is absent, NextRequest asks for the list of users and OnResponse turns their count
 * into the first candidate; after that each request claims the candidate, and a taken id moves it
 * up by one. An id or a failure text ends the run. The caller must alternate the two calls, one
 * response for each request.
 */
#include "online/PlayerRegistration.h"

#include "engine/Json.h"
#include "online/DatabaseAccess.h"

namespace online {

PlayerRegistration::PlayerRegistration(std::string databaseUrl, std::string secret,
                                       std::string registrationDate, std::optional<std::int64_t> firstId,
                                       int timeoutMs)
    : databaseUrl_(std::move(databaseUrl)),
      secret_(std::move(secret)),
      date_(std::move(registrationDate)),
      timeoutMs_(timeoutMs),
      candidate_(firstId) {
    // A failure set here means Ended() is true from the start, so NextRequest yields nothing and
    // no request goes out.
    if (databaseUrl_.empty()) failure_ = "there is no cloud database";
    if (firstId && *firstId < 0) failure_ = "a player id is never negative";
}

std::string PlayerRegistration::ClaimBody(std::int64_t id) const {
    engine::Json body;
    body["name"] = std::to_string(id);
    body["registration"] = date_;
    body["secret"] = secret_;
    return body.dump();
}

// Changes no state: asked twice without a response between, it builds the same request again.
std::optional<engine::HttpRequest> PlayerRegistration::NextRequest() const {
    if (Ended()) return std::nullopt;
    if (!candidate_) return ReadOf(NodeUrl(databaseUrl_, "users", "shallow=true"), timeoutMs_);
    engine::HttpRequest claim = WriteOf(NodeUrl(databaseUrl_, "users/" + std::to_string(*candidate_)),
                                        ClaimBody(*candidate_), timeoutMs_);
    // Written only where nothing is stored yet.
    claim.headers.emplace_back("if-match", "null_etag");
    claim.headers.emplace_back("X-Firebase-ETag", "true");
    return claim;
}

void PlayerRegistration::OnResponse(const engine::HttpResponse& response) {
    if (Ended()) return;
    if (!candidate_) {
        Answer answer = Interpret(response);
        if (answer.kind != Answer::Kind::Value) {
            failure_ = "the players could not be counted: " + answer.error;
            return;
        }
        counted_ = CountChildren(answer.value);
        // Ids start at 0, so with 5 players counted the first claim is users/5. counted_ keeps the
        // 5 while candidate_ may move on to 6 and beyond.
        candidate_ = counted_;
        return;
    }
    if (response.transferred && response.status == 200) {
        id_ = candidate_;
        return;
    }
    // 412: the node exists; 401: the id has an owner already (its node may be gone).
    if (response.transferred && (response.status == 412 || response.status == 401)) {
        // With 5 and 6 taken, taken_ holds both and the next claim is for 7. The limit is tested
        // before moving on, so the last allowed claim ends in a failure instead of another
        // request.
        taken_.push_back(*candidate_);
        if (int(taken_.size()) >= MAX_CLAIMS) {
            failure_ = std::to_string(MAX_CLAIMS) + " ids in a row were taken";
            return;
        }
        candidate_ = *candidate_ + 1;
        return;
    }
    failure_ = "the claim of users/" + std::to_string(*candidate_) + " failed: " +
               (response.transferred ? "status " + std::to_string(response.status) : response.error);
}

PlayerRegistration PlayerRegistration::RegisterNow(std::string databaseUrl, std::string secret,
                                                   std::string registrationDate) {
    PlayerRegistration registration(std::move(databaseUrl), std::move(secret), std::move(registrationDate));
    // The loop ends because a response either sets the id or a failure, or adds a taken id, and
    // those are bounded by MAX_CLAIMS.
    while (std::optional<engine::HttpRequest> request = registration.NextRequest())
        registration.OnResponse(engine::Http::Perform(*request));
    return registration;
}

}  // namespace online
