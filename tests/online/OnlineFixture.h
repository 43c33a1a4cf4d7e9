// The online tests' ground: a local cloud on an ephemeral loopback port, and a bare scene
// holding only the systems the online layer needs, driven frame by frame on the virtual
// clock until an online operation has ended (its answer comes in real time).
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "online/OnlineSettings.h"
#include "server/CloudServer.h"

namespace onlinetest {

// A cloud for one test: the tree in memory, a store folder of its own.
class LocalCloud {
public:
    explicit LocalCloud(const std::filesystem::path& storeDir, const std::string& databaseFile = {});
    ~LocalCloud();
    cloud::CloudServer& Server() { return *server_; }
    OnlineSettings Settings() const;
    // Stops it: its port then refuses connections, as a server that is down does.
    void Stop();

    // Plain requests around the game (blocking, on the test's thread).
    std::string Get(const std::string& path) const;  // the body of GET /<path>.json
    // A write of a player's node with that player's secret, or of an open node.
    int Put(const std::string& path, const std::string& json, const std::string& secret = {}) const;
    // Claims users/ID for a new installation of the test's; returns its secret.
    std::string Register(std::int64_t id, const std::string& date = "2021-03-07") const;

private:
    std::unique_ptr<cloud::CloudServer> server_;
};

// A web server of the test's own, for what the local cloud does not answer: redirects,
// and a request held until the test lets it go (to act while it is surely in flight).
class TestWebServer {
public:
    TestWebServer();
    ~TestWebServer();
    std::string Url(const std::string& path) const;
    // GET /hold blocks until Release(); WaitHeld() returns once such a request arrived.
    // As a database, it holds GET /users.json so and then answers null, and takes every
    // PUT /users/N.json.
    bool WaitHeld(double seconds = 10);
    void Release();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class OnlineFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A scene with the routine holder, the toolbox, the parameter file and the online
    // objects pointed at the settings (the local cloud's unless given).
    void BuildScene(const OnlineSettings& settings);
    void BuildScene() { BuildScene(cloud->Settings()); }

    // Frames until done() holds, for at most `seconds` of real time; false on time-out.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20);
    // Starts the routine on the holder and runs frames until it has ended.
    bool Run(engine::Routine routine, double seconds = 20);
    // Until no online operation is under way.
    bool Settle(double seconds = 20);
    // Until the task has completed (no frames: for requests made without a scene).
    static bool WaitDone(const engine::HttpTask& task, double seconds = 20);

    static bool LogHas(const std::string& text);
    static bool LogHasPrefix(const std::string& prefix);
    static int LogCount(const std::string& text);
    // Whether any line of the log contains the text.
    static bool LogMentions(const std::string& text);

    std::filesystem::path folder;
    std::unique_ptr<LocalCloud> cloud;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace onlinetest
