// The game's only door to the cloud database: read one named value, read a list, count a
// node's children, write a value or a JSON record. Reads are routines that a caller waits
// on (co_await); the request runs on a worker thread and the routine looks at it once per
// frame, so the frame's thread never waits for the network. Every read ends: with a value
// (isSuccess true), with nothing usable stored there (isSuccess false, isAnswered), or as
// failed (isSuccess false) when the database does not answer within its time-out or
// answers with an error - the caller then knows nothing of the stored value and must not
// act as if it were absent. A read stopped with its owner cancels its request.
//
// Writes go out at once and are not waited for. A write under a player's own nodes carries
// the installation's credential, without which the cloud refuses it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"
#include "fx/Technical.h"
#include "online/DatabaseAccess.h"
#include "online/DatabaseRead.h"
#include "online/DatabaseValue.h"
#include "online/OnlineActivity.h"
#include "storage/DailyGameResult.h"

class FirebaseDatabaseScript : public engine::Component, public fx::Singleton<FirebaseDatabaseScript> {
public:
    using ValueMap = online::ValueMap;
    using ValueList = online::ValueList;

    // Codes of the "FirebaseDatabaseScript Exception:" line of a read that cannot start.
    enum StartError : int { NO_DATABASE = 1, BAD_PATH = 2 };

    template <class T>
    struct Request {
        std::string path;
        std::optional<std::int64_t> childsCount;  // of the node read, once a read succeeded
        T value{};
        // None while the read runs; true: the value was delivered; false: it ended without.
        std::optional<bool> isSuccess;
        // The database answered: with the value, with nothing stored there (no node, no
        // such key), or with a stored value that is not a T. After isSuccess false, only
        // an answered read makes the default value the truth; an unanswered one (no
        // answer within the time-out, an error status, a broken answer) leaves the stored
        // value unknown.
        bool isAnswered = false;
    };

    template <class T>
    struct ReadRequest : Request<T> {
        std::string key;
        ReadRequest(std::string path, std::string key) : key(std::move(key)) { this->path = std::move(path); }
    };

    template <class T>
    struct WriteRequest : Request<T> {
        bool isValueJson = false;  // value is a JSON record's text, stored as its members
        WriteRequest(std::string pathWithKey, T value, bool isValueJson) : isValueJson(isValueJson) {
            this->path = std::move(pathWithKey);
            this->value = std::move(value);
        }
    };

    // The database's address, set when the scene is built; empty: there is none.
    std::string databaseUrl;
    // How long a request may take before it ends as failed.
    int timeoutMs = online::DATABASE_TIMEOUT_MS;

    void Awake() override;

    // The node at path, and in it the child key as T. The request must outlive the routine.
    template <class T>
    static engine::Routine ReadValue(ReadRequest<T>& readRequest);
    // The node at path itself as a list (the key is not used).
    static engine::Routine ReadValueList(ReadRequest<ValueList>& readRequest);
    // The number of children of the node at path, into childsCount; only the children's
    // names travel (a shallow read), not their content.
    template <class T>
    static engine::Routine GetChildCount(ReadRequest<T>& readRequest);
    // Starts the write and returns; a write that fails is logged when it has failed.
    template <class T>
    static void WriteValue(const WriteRequest<T>& writeRequest);
    // The player's stored result of the daily challenge of that date: "time", "steps" and
    // "isOnTime" of daily/D/users/P, one read after the other; what is not stored keeps its
    // default (0, 0, false). When a read fails (or the player id is not known) the rest are
    // not asked, dailyDataOut is left as it was and *failed (when given) is set: the stored
    // result is then unknown, not absent.
    static engine::Routine GetDailyData(fx::DateTime date, DailyGameResult& dailyDataOut,
                                        bool* failed = nullptr);

    // The address of the database in use, or empty, and its time-out.
    static std::string DatabaseUrl();
    static int TimeoutMs();

private:
    // A started read: cancels its request when the routine that holds it goes.
    class PendingRead {
    public:
        explicit PendingRead(std::shared_ptr<engine::HttpTask> task) : task_(std::move(task)) {}
        PendingRead(const PendingRead&) = delete;
        PendingRead& operator=(const PendingRead&) = delete;
        ~PendingRead() {
            if (task_ && !task_->Done()) task_->Cancel();
        }
        explicit operator bool() const { return bool(task_); }
        bool Done() const { return task_->Done(); }

    private:
        std::shared_ptr<engine::HttpTask> task_;
    };

    // Starts the GET of the node, its answer digested on the worker; when it cannot
    // start, logs the exception line with its code and returns none.
    static std::shared_ptr<engine::HttpTask> StartRead(const std::string& path, const std::string& query,
                                                       engine::Http::Digest digest);
    // Whether the database answered; a failure is logged ("Firebase error", or the
    // exception line for an answer that is not JSON).
    static bool Answered(const online::NodeResult& result);
    static void LogMissing(const std::string& path, const std::string& key);
    static void LogException(const std::string& what);
    static void StartWrite(const std::string& path, const engine::Json& value, const std::string& shown);
    static engine::Routine WatchWrite(std::string path, std::shared_ptr<engine::HttpTask> task);
};

template <class T>
engine::Routine FirebaseDatabaseScript::ReadValue(ReadRequest<T>& readRequest) {
    OnlineActivity::Scope busy;
    engine::Log::Info("Reading from the database value: " + readRequest.path + "   " + readRequest.key);
    auto result = std::make_shared<online::ValueResult<T>>();
    PendingRead read(StartRead(
        readRequest.path, {},
        [result, key = readRequest.key](engine::HttpResponse& response) { result->Digest(response, key); }));
    if (!read) {
        readRequest.isSuccess = false;
        co_return;
    }
    while (!read.Done()) co_await engine::NextFrame{};
    readRequest.isSuccess = false;
    if (!Answered(*result)) co_return;
    readRequest.isAnswered = true;
    if (!result->found && result->conversionError.empty()) {
        LogMissing(readRequest.path, readRequest.key);
        co_return;
    }
    if (result->found) engine::Log::Info(result->shown);
    if (!result->converted) {
        LogException(result->conversionError);
        co_return;
    }
    readRequest.value = std::move(result->value);
    engine::Log::Info("Value was read: " + readRequest.path + "  -  " + readRequest.key + "  -  " +
                      result->shown);
    readRequest.childsCount = result->childCount;
    readRequest.isSuccess = true;
}

template <class T>
engine::Routine FirebaseDatabaseScript::GetChildCount(ReadRequest<T>& readRequest) {
    OnlineActivity::Scope busy;
    auto result = std::make_shared<online::CountResult>();
    PendingRead read(StartRead(readRequest.path, "shallow=true",
                               [result](engine::HttpResponse& response) { result->Digest(response); }));
    if (!read) {
        readRequest.isSuccess = false;
        co_return;
    }
    while (!read.Done()) co_await engine::NextFrame{};
    readRequest.isSuccess = false;
    if (!Answered(*result)) co_return;
    readRequest.isAnswered = true;
    readRequest.childsCount = result->count;
    engine::Log::Info("Children of " + readRequest.path + ": " + std::to_string(result->count));
    readRequest.isSuccess = true;
}
template <class T>
void FirebaseDatabaseScript::WriteValue(const WriteRequest<T>& writeRequest) {
    engine::Json value;
    std::string shown;
    if constexpr (std::is_convertible_v<const T&, std::string>) {
        shown = std::string(writeRequest.value);
        if (writeRequest.isValueJson) {
            std::optional<engine::Json> record = engine::ParseRecord(shown);
            if (!record) {
                LogException("the record to write to " + writeRequest.path + " is not JSON: " + shown);
                return;
            }
            value = std::move(*record);
        } else {
            value = online::PlainValue(shown);
        }
    } else {
        value = online::PlainValue(writeRequest.value);
        shown = online::ValueText(value);
    }
    shown = online::LoggedValue(shown);
    engine::Log::Info(shown);
    StartWrite(writeRequest.path, value, shown);
}
