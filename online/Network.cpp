/*
 * Finds the player's id, from the parameter file or by registering in the cloud, and probes
 * whether the internet answers. GetPlayerId reads the stored id or waits for RegisterPlayer, which
 * counts the players and lets Register send the claims one by one. The id is then put into
 * GameData and announced through onPlayerIdKnown. A single shared flag keeps two runs from
 * registering at once. IsInternetConnected closes the circle: an answered probe starts GetPlayerId
 * again while the id is absent.
 */
#include "online/Network.h"

#include <charconv>
#include <stdexcept>

#include "engine/Http.h"
#include "engine/Log.h"
#include "fx/Technical.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/NetworkTime.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"
#include "online/PlayerRegistration.h"
#include "storage/Files.h"
#include "storage/GameData.h"

using engine::Log;

namespace {

// Marks a GetPlayerId as under way for as long as it lives.
class Running {
public:
    // The destructor clears the flag on each return and also when the routine is destroyed while
    // waiting, so a stopped run does not block later ones.
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

// Sends the registration's requests one after the other from the frame's thread, which
// only looks once per frame whether the answer is there.
engine::Routine Register(online::PlayerRegistration& registration) {
    while (std::optional<engine::HttpRequest> request = registration.NextRequest()) {
        std::shared_ptr<engine::HttpTask> task = engine::Http::Start(std::move(*request));
        struct CancelOnExit {
            std::shared_ptr<engine::HttpTask> task;
            ~CancelOnExit() { task->Cancel(); }
        } cancel{task};
        while (!task->Done()) co_await engine::NextFrame{};
        OnlineActivity::NoteAnswer(task->Response());
        // OnResponse may add to the taken ids. Comparing the sizes shows whether this answer did,
        // and so whether there is a refused id to log.
        std::size_t takenBefore = registration.Taken().size();
        registration.OnResponse(task->Response());
        if (registration.Taken().size() > takenBefore)
            Log::Info("The player id " + std::to_string(registration.Taken().back()) +
                      " is taken: the next one is tried");
    }
}

// The registration: the count of players, then the claim of the first free id from it.
// Absent (with the reason logged) when it fails.
engine::Routine RegisterPlayer(const std::string& folder, std::optional<std::int64_t>& id) {
    if (FirebaseDatabaseScript::DatabaseUrl().empty()) {
        Log::Warning("The player id is not registered: there is no cloud database");
        co_return;
    }
    std::string secret;
    // The credential is obtained before anything is asked of the cloud, so no id is claimed that
    // this installation could not write to later.
    try {
        secret = PlayerCredential::LoadOrCreate(folder);
    } catch (const std::exception& e) {
        Log::Error(std::string("The player cannot register: ") + e.what());
        co_return;
    }
    // GetChildCount uses the path alone; the key "0" and the string type have no effect on the
    // count.
    FirebaseDatabaseScript::ReadRequest<std::string> players("users", "0");
    co_await FirebaseDatabaseScript::GetChildCount(players);
    // Tests whether a count is present, not whether it is above zero: with 0 players the
    // registration goes on, while a failed read leaves the count absent.
    if (!players.childsCount) {
        Log::Warning("The player id is not registered: the players could not be counted");
        co_return;
    }
    Log::Info(std::to_string(*players.childsCount));
    online::PlayerRegistration registration(
        FirebaseDatabaseScript::DatabaseUrl(), secret,
        Technical::ConvertDateTimeToDateString(NetworkTime::DeviceToday()), *players.childsCount,
        FirebaseDatabaseScript::TimeoutMs());
    co_await Register(registration);
    if (!registration.Id()) {
        Log::Warning("The player id is not registered: " + registration.Failure());
        co_return;
    }
    id = registration.Id();
}

}  // namespace

void Network::Awake() { RegisterSingleton(); }

// Blanks and tabs around the number are allowed, so " 42 " gives 42. Empty text, "-5" and a number
// too large for 64 bits end in the exception.
std::int64_t Network::ParsePlayerId(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    std::int64_t id = -1;
    if (first != std::string::npos) {
        const char* begin = text.data() + first;
        const char* end = text.data() + last + 1;
        auto [stop, error] = std::from_chars(begin, end, id);
        // For "42x" from_chars succeeds with 42 and stops at the x. Comparing stop with end
        // catches this, and -1 leads to the throw below.
        if (error != std::errc() || stop != end) id = -1;
    }
    if (id < 0) throw std::runtime_error("PlayerId is not a player id: \"" + text + "\"");
    return id;
}

engine::Routine Network::GetPlayerId() {
    // This test must come before Running is made; otherwise a second call would clear the first
    // one's flag on its way out.
    if (gettingPlayerId_) {
        Log::Info("The player id is being asked for already");
        co_return;
    }
    Running running(gettingPlayerId_);
    OnlineActivity::Scope busy;
    Network* self = Instance();
    // Copied, because the Network object may be gone by the time a wait ends.
    const std::string folder = self ? self->dataFolder : std::string();
    std::optional<std::int64_t> id;
    const std::string stored = Files::ReadParam(Files::Param::PlayerId);
    if (!stored.empty()) {
        try {
            id = ParsePlayerId(stored);
        } catch (const std::exception& e) {
            // A damaged stored id ends the run instead of leading to a registration, so the player
            // is not given a second id and the stored text is not overwritten.
            Log::Error(e.what());
            co_return;
        }
        if (!PlayerCredential::Load(folder))
            Log::Warning("This installation has no cloud credential: the cloud refuses its writes");
    } else {
        co_await RegisterPlayer(folder, id);
        if (!id) co_return;
        try {
            Files::SaveParam(Files::Param::PlayerId, std::to_string(*id));
        } catch (const std::exception& e) {
            // The node is ours for this run; the next run registers again.
            Log::Error(e.what());
        }
    }
    // Set before the event, so that a handler already finds the id in GameData.
    GameData::playerId = id;
    Technical::Console(*id);
    // Asked for again because frames may have passed during the registration, and the earlier
    // pointer may no longer be valid.
    self = Instance();
    if (self && self->onPlayerIdKnown) self->onPlayerIdKnown(*id);
}

void Network::StartGetPlayerId() {
    if (Network* self = Instance(); self && !gettingPlayerId_) self->StartRoutine(GetPlayerId());
}

bool Network::IsInternetConnected() {
    Network* self = Instance();
    if (!self || self->probePage.empty()) {
        // Without a Network object or a probe page the answer is offline, and no request is made.
        OnlineActivity::NoteOnline(false);
        return false;
    }
    engine::HttpRequest request;
    request.url = self->probePage;
    request.followRedirects = true;
    request.connectTimeoutMs = PROBE_TIMEOUT_MS;
    request.totalTimeoutMs = PROBE_TIMEOUT_MS;
    engine::HttpResponse response = engine::Http::Perform(request);
    bool connected = response.transferred && response.status >= 200 && response.status < 299;
    OnlineActivity::NoteOnline(connected);
    // This test is wider than the one for connected. A 304 starts the registration although it
    // does not count as connected; a 404 does neither.
    if (response.transferred && response.status > 0 && response.status < 400 && !GameData::playerId)
        StartGetPlayerId();
    return connected;
}
