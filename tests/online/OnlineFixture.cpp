/*
 * Runs a real cloud server and a small scripted web server inside the test process, and steps the
 * game's scene against them. SetUp starts the cloud and hooks Ring into Http, so that finished
 * requests wake a waiting test; BuildScene then wires a scene to the settings it is given. Run and
 * Settle are built on RunUntil, which steps frames and sleeps between them, while WaitDone waits
 * for one request without frames. Answers finish on other threads, so their count is shared under
 * a mutex. Both servers shut Http down before they stop, and TearDown puts the process-wide state
 * back for the next test.
 */
#include "OnlineFixture.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/Http.h"
#include "fx/CoroutinesManager.h"
#include "fx/Technical.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"
#include "online/PlayerRegistration.h"
#include "scene/WireOnline.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "support/TestFolder.h"

namespace onlinetest {
namespace {

// Every finished request rings here, so that a test waiting for an answer sleeps until
// one has come instead of spinning frames.
std::mutex answersMutex;
std::condition_variable answered;
// Guarded by answersMutex. The number itself has no use: a waiter compares it with an earlier copy
// to see whether anything has finished since.
unsigned long answers = 0;

void Ring() {
    {
        // The count changes under the lock, so a waiter that has just tested it and is about to
        // sleep cannot miss the ring. The lock is released before the notify, so woken threads do
        // not run straight into it.
        std::lock_guard lock(answersMutex);
        ++answers;
    }
    answered.notify_all();
}

}  // namespace

LocalCloud::LocalCloud(const std::filesystem::path& storeDir, const std::string& databaseFile) {
    std::filesystem::create_directories(storeDir);
    cloud::ServerOptions options;
    options.databaseFile = databaseFile;
    options.storeDir = storeDir.string();
    server_ = std::make_unique<cloud::CloudServer>(options);
    std::string error;
    // ASSERT macros return from the function and cannot be used in a constructor, so the failure
    // is recorded and the test goes on.
    if (!server_->Start(&error)) ADD_FAILURE() << "the local cloud does not start: " << error;
}

LocalCloud::~LocalCloud() { Stop(); }

// Runs twice when a test stops the cloud itself, since the destructor calls it again.
void LocalCloud::Stop() {
    // The game's open connections would hold the stop up for a keep-alive time-out.
    engine::Http::Shutdown();
    server_->Stop();
}

OnlineSettings LocalCloud::Settings() const {
    OnlineSettings settings;
    settings.databaseUrl = server_->DatabaseUrl();
    settings.storageRoot = server_->StoreUrl();
    settings.dateEndpoint = server_->DateUrl();
    settings.probePage = server_->ProbeUrl();
    return settings;
}

// Asks the server directly and returns the raw JSON: a stored text comes back with its quotes, and
// an absent node as null. The path has no leading slash, as one is added here.
std::string LocalCloud::Get(const std::string& path) const {
    engine::HttpRequest request;
    request.url = server_->DatabaseUrl() + "/" + path + ".json";
    engine::HttpResponse response = engine::Http::Perform(request);
    EXPECT_EQ(response.status, 200) << path << ": " << response.error;
    return response.body;
}

int LocalCloud::Put(const std::string& path, const std::string& json, const std::string& secret) const {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Put;
    // With a secret, users/5 becomes .../users/5.json?auth=<secret>; with an empty one the query
    // is left out and the write counts as anyone's.
    request.url = server_->DatabaseUrl() + "/" + path + ".json" + (secret.empty() ? "" : "?auth=" + secret);
    request.body = json;
    request.headers.emplace_back("Content-Type", "application/json");
    return engine::Http::Perform(request).status;
}

struct TestWebServer::Impl {
    httplib::Server web;
    std::thread serving;
    int port = 0;
    std::mutex mutex;
    std::condition_variable changed;
    // Counts the requests that have come to be held and is not lowered again, so WaitHeld stays
    // true after the first. Like the flag below, it is guarded by the mutex.
    int held = 0;
    bool released = false;
};

TestWebServer::TestWebServer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.web.Get("/old", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new", 301); });
    s.web.Get("/new",
              [](const httplib::Request&, httplib::Response& res) { res.set_content("here", "text/plain"); });
    s.web.Get("/disk", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd", 302);
    });
    s.web.Get("/loop",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    // The handlers keep copies of this lambda, which refers to the Impl. That is valid because the
    // destructor joins the serving thread before the Impl goes. The wait ends after 10 seconds
    // even if nobody calls Release.
    auto hold = [&s] {
        std::unique_lock lock(s.mutex);
        ++s.held;
        s.changed.notify_all();
        s.changed.wait_for(lock, std::chrono::seconds(10), [&s] { return s.released; });
    };
    s.web.Get("/hold", [hold](const httplib::Request&, httplib::Response& res) {
        hold();
        res.set_content("let go", "text/plain");
    });
    // A database that holds its count of players, then lets every claim succeed.
    s.web.Get("/users.json", [hold](const httplib::Request&, httplib::Response& res) {
        hold();
        res.set_content("null", "application/json");
    });
    s.web.Put(R"(/users/\d+\.json)", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body, "application/json");
    });
    // The port is bound before the thread starts, so it is known for Url. The loop below then
    // waits until the server really listens, so a test can send requests as soon as the
    // constructor returns.
    s.port = s.web.bind_to_any_port("127.0.0.1");
    s.serving = std::thread([&s] { s.web.listen_after_bind(); });
    while (!s.web.is_running()) std::this_thread::yield();
}

TestWebServer::~TestWebServer() {
    // Held handlers have to be let go first, or stopping would wait for them for up to 10 seconds.
    // The join comes last and cannot be left out: destroying a thread that is still joinable ends
    // the program.
    Release();
    engine::Http::Shutdown();  // the game's open connections would hold the stop up
    impl_->web.stop();
    impl_->serving.join();
}

std::string TestWebServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + path;
}

// Returns false if no request came to be held within the time.
bool TestWebServer::WaitHeld(double seconds) {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [this] { return impl_->held > 0; });
}

void TestWebServer::Release() {
    std::lock_guard lock(impl_->mutex);
    // Stays set, so a request that arrives later passes the hold at once.
    impl_->released = true;
    impl_->changed.notify_all();
}

// Goes through the game's own registration: each request it asks for is performed and the answer
// handed back, until it has no more to ask. The id is checked because the registration may end
// without the one asked for, for example when it fails. The secret is returned but not loaded into
// PlayerCredential.
std::string LocalCloud::Register(std::int64_t id, const std::string& date) const {
    std::string secret = PlayerCredential::MakeSecret();
    online::PlayerRegistration registration(server_->DatabaseUrl(), secret, date, id);
    while (std::optional<engine::HttpRequest> request = registration.NextRequest())
        registration.OnResponse(engine::Http::Perform(*request));
    EXPECT_EQ(registration.Id(), id) << registration.Failure();
    return secret;
}

void OnlineFixture::SetUp() {
    folder = FreshTestFolder("quenlow-online");
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    cloud = std::make_unique<LocalCloud>(folder / "store");
    // From here on finished requests wake RunUntil and WaitDone. Without the hook WaitDone would
    // sleep to its limit, even for a request that ended early.
    engine::Http::SetCompletionHook(Ring);
}

void OnlineFixture::TearDown() {
    // The scene goes before the cloud, so its routines are gone when the server stops. The resets
    // that follow concern state that outlives the fixture and would leak into the next test of the
    // process.
    scene.reset();
    cloud.reset();
    engine::Http::SetCompletionHook({});
    engine::Http::SetConnectionCut(false);
    GameData::playerId.reset();
    PlayerCredential::Reset();
    Files::SetDataFolder({});
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void OnlineFixture::BuildScene(const OnlineSettings& settings) {
    // Destroyed before the new scene is made. The assignment alone would build the new one while
    // the old was still alive, and components reached through a static Instance would exist twice.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    GameData::playerId.reset();
    Files::SetDataFolder(folder.string());
    // The routine manager and the file component are in place before WireOnline adds the online
    // parts to the same object.
    engine::SceneObject* systems = scene->CreateObject("Systems");
    systems->AddComponent<Technical>();
    systems->AddChild("CoroutinesManager")->AddComponent<CoroutinesManager>();
    systems->AddChild("Files")->AddComponent<Files>();
    WireOnline(systems, settings, folder.string());
    scene->Step(1.f / 60);
}

bool OnlineFixture::RunUntil(const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        unsigned long before;
        {
            // The count is copied before the step. An answer that arrives during the step then
            // differs from the copy, and the wait below returns at once instead of sleeping
            // through it.
            std::lock_guard lock(answersMutex);
            before = answers;
        }
        scene->Step(1.f / 60);
        // Tested after the step and before the deadline, so at least one frame runs and a
        // condition met in the last frame still counts.
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        // The answer comes from another thread in real time: wait for one to finish (a
        // routine that needs further frames without an answer gets them at this pace).
        std::unique_lock lock(answersMutex);
        answered.wait_for(lock, std::chrono::milliseconds(5), [before] { return answers != before; });
    }
}

// Whatever the routine refers to has to outlive it. On a false return the routine is still running
// and still holds those references.
bool OnlineFixture::Run(engine::Routine routine, double seconds) {
    engine::RoutineHandle handle = CoroutinesManager::Run(std::move(routine));
    return RunUntil([handle] { return !CoroutinesManager::IsRunning(handle); }, seconds);
}

bool OnlineFixture::WaitDone(const engine::HttpTask& task, double seconds) {
    // The task has to be done by the time its ring comes, since the condition is tested again on a
    // ring or at the limit. No frames are stepped here, so a routine would make no progress.
    std::unique_lock lock(answersMutex);
    return answered.wait_for(lock, std::chrono::duration<double>(seconds), [&task] { return task.Done(); });
}

bool OnlineFixture::Settle(double seconds) {
    // The busy count covers the whole online layer, so this waits for everything under way and not
    // for one request.
    return RunUntil([] { return OnlineActivity::Busy() == 0; }, seconds);
}

bool OnlineFixture::LogHas(const std::string& text) { return engine::Log::Contains(text); }

int OnlineFixture::LogCount(const std::string& text) { return engine::Log::Count(text); }

bool OnlineFixture::LogHasPrefix(const std::string& prefix) {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.rfind(prefix, 0) == 0) return true;
    return false;
}

bool OnlineFixture::LogMentions(const std::string& text) {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace onlinetest
