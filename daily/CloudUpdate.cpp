/*
 * Sends one PATCH to the database from a coroutine that looks at the request once a frame, so the
 * game goes on while it waits. The outcome reaches the caller through `confirmed` alone. Both
 * failure exits log a warning and leave it false.
 */
#include "daily/CloudUpdate.h"

#include <memory>
#include <optional>

#include "engine/Http.h"
#include "engine/Log.h"
#include "online/DatabaseAccess.h"
#include "online/DatabaseValue.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"

namespace {

// Lives in the coroutine's frame: when the routine is destroyed mid-wait, the destructor cancels
// the request; once the request is done it does nothing.
struct CancelOnExit {
    std::shared_ptr<engine::HttpTask> task;
    ~CancelOnExit() {
        if (task && !task->Done()) task->Cancel();
    }
};

}  // namespace

// `path` and `children` are held by value across the waits, but `confirmed` is a reference, so the
// caller's variable must outlive the routine.
engine::Routine CloudUpdate::Patch(std::string path, engine::Json children, bool& confirmed) {
    confirmed = false;
    OnlineActivity::Scope busy;
    const std::string base = FirebaseDatabaseScript::DatabaseUrl();
    std::optional<std::string> clean = online::CleanPath(path);
    if (base.empty() || !clean) {
        engine::Log::Warning(
            "The update of " + path + " cannot be sent: " +
            (base.empty() ? "there is no cloud database" : "the path is not a database path"));
        co_return;
    }
    const std::string& secret = PlayerCredential::Secret();
    const std::string query = secret.empty() ? std::string() : "auth=" + engine::Http::Escape(secret);
    engine::HttpRequest request = online::WriteOf(online::NodeUrl(base, *clean, query), children.dump(),
                                                  FirebaseDatabaseScript::TimeoutMs());
    // A patch replaces the named children and keeps their siblings: latestEnter written under
    // users/7 leaves crowns alone.
    request.method = engine::HttpMethod::Patch;
    CancelOnExit pending{engine::Http::Start(std::move(request))};
    while (!pending.task->Done()) co_await engine::NextFrame{};
    const engine::HttpResponse& response = pending.task->Response();
    OnlineActivity::NoteAnswer(response);
    if (!response.transferred || response.status != 200) {
        // Without a completed transfer there is no status to report, so the error text stands in.
        const std::string why =
            response.transferred ? "status " + std::to_string(response.status) : response.error;
        engine::Log::Warning("The update of " + (path.empty() ? std::string("/") : path) +
                             " was not saved on the server: " + why);
        co_return;
    }
    // Written once the database has them, not when they were sent.
    for (auto it = children.begin(); it != children.end(); ++it)
        engine::Log::Info("Value " + online::ValueText(it.value()) + "was saved on the server");
    confirmed = true;
}
