/*
 * Carries out the game's reads and writes against the cloud database as routines that look at
 * their HTTP task once per frame. A read goes through StartRead, has its response digested by the
 * callback passed along, and is judged by Answered before the result reaches the caller's request.
 * A write is started at once and leaves WatchWrite behind to report a failure. The address and
 * time-out come from the singleton instance, and OnlineActivity is told how transfers went.
 * GetDailyData chains three reads into one record.
 */
#include "online/FirebaseDatabaseScript.h"

#include "engine/Scene.h"
#include "online/PlayerCredential.h"
#include "storage/GameData.h"

using engine::Log;

void FirebaseDatabaseScript::Awake() { RegisterSingleton(); }

std::string FirebaseDatabaseScript::DatabaseUrl() {
    FirebaseDatabaseScript* self = Instance();
    // Without an instance the address is empty, which StartRead and StartWrite treat as having no
    // database.
    return self ? self->databaseUrl : std::string();
}

int FirebaseDatabaseScript::TimeoutMs() {
    FirebaseDatabaseScript* self = Instance();
    return self ? self->timeoutMs : online::DATABASE_TIMEOUT_MS;
}

// Returns null after logging the reason when there is no address or the path is refused; nothing
// has been sent then, so the caller must test the result before waiting on it.
std::shared_ptr<engine::HttpTask> FirebaseDatabaseScript::StartRead(const std::string& path,
                                                                    const std::string& query,
                                                                    engine::Http::Digest digest) {
    const std::string base = DatabaseUrl();
    if (base.empty()) {
        LogException(std::to_string(NO_DATABASE));
        return nullptr;
    }
    std::optional<std::string> clean = online::CleanPath(path);
    if (!clean) {
        LogException(std::to_string(BAD_PATH));
        return nullptr;
    }
    return engine::Http::Start(online::ReadOf(online::NodeUrl(base, *clean, query), TimeoutMs()),
                               std::move(digest));
}

bool FirebaseDatabaseScript::Answered(const online::NodeResult& result) {
    // Reports whether the transfer took place, not whether the read worked: an error status or an
    // unreadable body still counts as transferred.
    OnlineActivity::NoteOnline(result.transferred);
    switch (result.kind) {
        case online::Answer::Kind::Value:
            return true;
        case online::Answer::Kind::Broken:
            LogException(result.error);
            return false;
        default:
            Log::Warning("Firebase error");
            return false;
    }
}

void FirebaseDatabaseScript::LogMissing(const std::string& path, const std::string& key) {
    Log::Warning("Value " + path + "  " + key + "  is not exist on Server");
}

void FirebaseDatabaseScript::LogException(const std::string& what) {
    Log::Error("FirebaseDatabaseScript Exception:    " + what);
}

// The request is held by reference and written after the wait, so it must outlive the routine.
engine::Routine FirebaseDatabaseScript::ReadValueList(ReadRequest<ValueList>& readRequest) {
    OnlineActivity::Scope busy;
    // Shared with the callback, so the result stays alive for the worker even if this routine is
    // destroyed while the transfer is still running.
    auto result = std::make_shared<online::ListResult>();
    PendingRead read(StartRead(readRequest.path, {},
                               [result](engine::HttpResponse& response) { result->Digest(response); }));
    if (!read) {
        readRequest.isSuccess = false;
        co_return;
    }
    while (!read.Done()) co_await engine::NextFrame{};
    // Preset to false so that each early exit below leaves a failed request; only the last line
    // turns it to true.
    readRequest.isSuccess = false;
    if (!Answered(*result)) co_return;
    // Set even if the node turns out empty or is not a list, which lets a caller tell "nothing
    // usable stored" from "no answer".
    readRequest.isAnswered = true;
    Log::Info(readRequest.path + "  " + result->shown);
    if (result->isNull) {
        LogMissing(readRequest.path, readRequest.key);
        co_return;
    }
    if (!result->converted) {
        LogException(result->conversionError);
        co_return;
    }
    // The list can be moved out because the worker has finished with it by now.
    readRequest.value = std::move(result->list);
    readRequest.childsCount = result->childCount;
    readRequest.isSuccess = true;
}

// Returns without waiting for the transfer. The value is turned into text before the return, so
// the caller need not keep it.
void FirebaseDatabaseScript::StartWrite(const std::string& path, const engine::Json& value,
                                        const std::string& shown) {
    const std::string base = DatabaseUrl();
    std::optional<std::string> clean = online::CleanPath(path);
    if (base.empty() || !clean) {
        LogException(std::to_string(base.empty() ? NO_DATABASE : BAD_PATH));
        return;
    }
    // The cloud wants the credential for writes under the player's nodes only; sending it
    // with every write costs nothing and keeps this free of the tree's rules.
    const std::string& secret = PlayerCredential::Secret();
    // Escaped here because NodeUrl appends the query unchanged; with no credential the query stays
    // empty and no "?" is added.
    std::string query = secret.empty() ? std::string() : "auth=" + engine::Http::Escape(secret);
    std::shared_ptr<engine::HttpTask> task =
        engine::Http::Start(online::WriteOf(online::NodeUrl(base, *clean, query), value.dump(), TimeoutMs()));
    Log::Info("Value " + shown + "was saved on the server");
    // The request is already under way; the instance is needed only to own the routine that
    // watches it.
    if (FirebaseDatabaseScript* self = Instance()) self->StartRoutine(WatchWrite(path, std::move(task)));
}

// Path and task are taken by value because StartWrite returns while this routine is still waiting,
// and references to its locals would dangle. Holding the task also keeps the response below valid.
engine::Routine FirebaseDatabaseScript::WatchWrite(std::string path, std::shared_ptr<engine::HttpTask> task) {
    OnlineActivity::Scope busy;
    while (!task->Done()) co_await engine::NextFrame{};
    const engine::HttpResponse& response = task->Response();
    OnlineActivity::NoteAnswer(response);
    if (response.Succeeded()) co_return;
    // An answer that arrived is explained by its status, a transfer that did not complete by the
    // error text.
    std::string why = response.transferred ? "status " + std::to_string(response.status) : response.error;
    Log::Warning("The value of " + path + " was not saved on the server: " + why);
}

engine::Routine FirebaseDatabaseScript::GetDailyData(fx::DateTime date, DailyGameResult& dailyDataOut,
                                                     bool* failed) {
    // Assumes failure up front, so each early exit reports it; the flag is cleared only after all
    // three reads were answered. Both failed, if given, and dailyDataOut must outlive the routine.
    if (failed) *failed = true;
    if (!GameData::playerId) {
        // Without an id there is no node of the player's to read.
        Log::Warning("GetDailyData: the player id is not known yet");
        co_return;
    }
    // For 7 March 2019 and player id 42 this is "daily/2019-03-07/users/42".
    const std::string path = "daily/" + Technical::ConvertDateTimeToDateString(date) + "/users/" +
                             std::to_string(*GameData::playerId);
    auto answered = [](const auto& read) { return read.isAnswered; };
    // Filled locally and copied out at the end, so a connection lost between two reads does not
    // leave the caller with half a record.
    DailyGameResult result;
    ReadRequest<float> time(path, "time");
    co_await ReadValue(time);
    // No answer ends the whole operation, but an answer without a usable value does not: the field
    // then keeps its default. A node with a time and no steps thus still succeeds.
    if (!answered(time)) co_return;
    if (time.isSuccess == true) result.time = time.value;
    ReadRequest<std::int32_t> steps(path, "steps");
    co_await ReadValue(steps);
    if (!answered(steps)) co_return;
    if (steps.isSuccess == true) result.steps = steps.value;
    ReadRequest<bool> isOnTime(path, "isOnTime");
    co_await ReadValue(isOnTime);
    if (!answered(isOnTime)) co_return;
    if (isOnTime.isSuccess == true) result.isOnTime = isOnTime.value;
    dailyDataOut = result;
    if (failed) *failed = false;
}
