// What the cloud costs the frame's thread. A read runs on a worker thread; the frame's
// thread only starts it, looks once per frame whether the answer is there (an atomic
// load), and reads the answer when it is. The first pair of benchmarks prices a frame with
// and without a read waiting (on a server that never answers); the third reads the
// player's node (a year of daily results and the purchases: the largest node the game
// reads) from the local cloud, frame by frame, and reports the frame thread's processor
// time for the whole read next to its latency on the clock.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/CoroutinesManager.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/PlayerCredential.h"
#include "online/PlayerRegistration.h"
#include "scene/WireOnline.h"
#include "server/CloudServer.h"
#include "storage/DailyGameResult.h"

namespace {

constexpr float FRAME = 1.f / 60;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A port that takes connections into its backlog and never answers: a read to it waits
// until its time-out, which is what a slow cloud looks like from the frame's thread.
struct SilentPort {
    int fd = -1;
    int port = 0;
    SilentPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd, 16);
        socklen_t size = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(fd); }
};

// A bare scene with the routine holder and the database client.
struct OnlineScene {
    engine::Scene scene;
    explicit OnlineScene(const std::string& databaseUrl) {
        engine::Log::SetStderr(false);
        engine::SceneObject* systems = scene.CreateObject("Systems");
        systems->AddChild("CoroutinesManager")->AddComponent<CoroutinesManager>();
        OnlineSettings online;
        online.databaseUrl = databaseUrl;
        WireOnline(systems, online, std::filesystem::temp_directory_path().string());
        FirebaseDatabaseScript::Instance()->timeoutMs = 600000;
        scene.Step(FRAME);
    }
};

// Frames with nothing online under way: the baseline.
void BM_FrameWithoutARead(benchmark::State& state) {
    OnlineScene s("http://127.0.0.1:9");
    for (auto _ : state) s.scene.Step(FRAME);
}
BENCHMARK(BM_FrameWithoutARead);

// Frames while reads wait for an answer that does not come: each frame looks once.
void BM_FrameWhileReadsWait(benchmark::State& state) {
    SilentPort silent;
    OnlineScene s("http://127.0.0.1:" + std::to_string(silent.port));
    std::vector<std::unique_ptr<FirebaseDatabaseScript::ReadRequest<std::string>>> reads;
    for (int i = 0; i < state.range(0); ++i) {
        reads.push_back(
            std::make_unique<FirebaseDatabaseScript::ReadRequest<std::string>>("users/0", "crowns"));
        CoroutinesManager::Run(FirebaseDatabaseScript::ReadValue(*reads.back()));
    }
    for (auto _ : state) s.scene.Step(FRAME);
    state.counters["reads waiting"] = double(state.range(0));
    engine::Http::Shutdown();  // the reads end here, before their requests go
}
BENCHMARK(BM_FrameWhileReadsWait)->Arg(1)->Arg(4);

// A local cloud with player 0's node as a year of play leaves it.
struct PlayerCloud {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "quenlow-online-bench";
    std::unique_ptr<cloud::CloudServer> server;
    std::size_t nodeBytes = 0;

    PlayerCloud() {
        std::filesystem::create_directories(folder / "store");
        cloud::ServerOptions options;
        options.storeDir = (folder / "store").string();
        server = std::make_unique<cloud::CloudServer>(options);
        std::string error;
        if (!server->Start(&error)) throw std::runtime_error(error);
        const std::string secret = PlayerCredential::MakeSecret();
        online::PlayerRegistration registration(server->DatabaseUrl(), secret, "2021-01-01", 0);
        while (auto request = registration.NextRequest())
            registration.OnResponse(engine::Http::Perform(*request));
        engine::Json node =
            engine::Json::parse(R"({"name": "0", "registration": "2021-01-01", "crowns": "250",
            "latestEnter": "2021-12-31", "entersSeries": "3",
            "purchases": {"backs": [0, 1, 2, 3, 4, 5], "backgrounds": [0, 1, 2, 3]}})");
        for (int day = 0; day < 365; ++day) {
            char date[16];
            std::snprintf(date, sizeof date, "2021-%02d-%02d", 1 + day / 31 % 12, 1 + day % 28);
            node["daily"][date] =
                DailyGameResult{day % 3 != 0, 80 + day % 40, 60.5f + float(day % 90)}.ToJson();
        }
        engine::HttpRequest put;
        put.method = engine::HttpMethod::Put;
        put.url = server->DatabaseUrl() + "/users/0.json?auth=" + secret;
        put.body = node.dump();
        nodeBytes = put.body.size();
        engine::Http::Perform(put);
    }
    ~PlayerCloud() {
        engine::Http::Shutdown();
        server->Stop();
        std::filesystem::remove_all(folder);
    }
};

// The frames wait for each other as a 60 Hz loop does, but only until the answer is in:
// the completion hook wakes the wait.
std::mutex answerMutex;
std::condition_variable answerCame;
bool answerIn = false;

void BM_ReadOfThePlayersNode(benchmark::State& state) {
    PlayerCloud cloud;
    OnlineScene s(cloud.server->DatabaseUrl());
    engine::Http::SetCompletionHook([] {
        std::lock_guard lock(answerMutex);
        answerIn = true;
        answerCame.notify_all();
    });
    double frameThread = 0, clock = 0, startCost = 0;
    long frames = 0;
    for (auto _ : state) {
        {
            std::lock_guard lock(answerMutex);
            answerIn = false;
        }
        auto started = std::chrono::steady_clock::now();
        double cpu = ThreadSeconds();
        FirebaseDatabaseScript::ReadRequest<FirebaseDatabaseScript::ValueMap> daily(
            "users/0", state.range(0) ? "daily" : "purchases");
        engine::RoutineHandle read = CoroutinesManager::Run(FirebaseDatabaseScript::ReadValue(daily));
        startCost += ThreadSeconds() - cpu;
        while (CoroutinesManager::IsRunning(read)) {
            s.scene.Step(FRAME);
            ++frames;
            double mark = ThreadSeconds();
            std::unique_lock lock(answerMutex);
            answerCame.wait_for(lock, std::chrono::microseconds(16667), [] { return answerIn; });
            cpu -= ThreadSeconds() - mark;  // the wait between frames is not the frame's
        }
        double used = ThreadSeconds() - cpu;
        frameThread += used;
        clock += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(used);
        if (state.range(0) && daily.value.size() < 300) state.SkipWithError("the node was not read");
    }
    engine::Http::SetCompletionHook({});
    const double n = double(state.iterations());
    state.counters["frame thread us/read"] = frameThread / n * 1e6;
    state.counters["latency us/read"] = clock / n * 1e6;
    state.counters["start us"] = startCost / double(state.iterations()) * 1e6;
    state.counters["frames/read"] = double(frames) / n;
    state.counters["node bytes"] = double(cloud.nodeBytes);
}
BENCHMARK(BM_ReadOfThePlayersNode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
