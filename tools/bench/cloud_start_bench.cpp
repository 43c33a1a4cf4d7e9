// What starting the local cloud costs the game's start-up: opening (or creating) the
// database, binding, and the accept loop running on its thread. Each iteration times
// Start alone; the Stop after it is outside the measure (Stop is measured on its own).
// Run: build/tools/bench/cloud_start_bench
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include "server/CloudServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path BenchFolder() {
    const fs::path folder = fs::temp_directory_path() / ("quenlow-cloud-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    return folder;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void StartOrFail(benchmark::State& state, cloud::CloudServer& server) {
    std::string error;
    if (!server.Start(&error)) state.SkipWithError(error.c_str());
}

// A database that already holds the tree of 1,000 players, as on the second run of a game.
void BM_StartOnExistingDatabase(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    cloud::ServerOptions options;
    options.databaseFile = (folder / "existing.sqlite").string();
    {
        cloud::CloudServer seed(options);
        StartOrFail(state, seed);
        nlohmann::json players = nlohmann::json::object();
        for (int p = 0; p < 1000; ++p)
            players[std::to_string(p)] = {
                {"name", std::to_string(p)},
                {"registration", "2024-01-01"},
                {"crowns", "3"},
                {"daily", {{"2024-01-02", {{"isOnTime", true}, {"steps", 80}, {"time", 99.5}}}}}};
        httplib::Client client("127.0.0.1", seed.Port());
        auto put = client.Put("/seed.json", players.dump(), "application/json");
        if (!put || put->status != 200) state.SkipWithError("seeding failed");
    }
    for (auto _ : state) {
        cloud::CloudServer server(options);
        const auto start = Clock::now();
        StartOrFail(state, server);
        state.SetIterationTime(Seconds(start));
        server.Stop();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StartOnExistingDatabase)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first run: the file and its tables are created (with their syncs to disk).
void BM_StartOnNewDatabase(benchmark::State& state) {
    const fs::path folder = BenchFolder();
    int round = 0;
    for (auto _ : state) {
        cloud::ServerOptions options;
        options.databaseFile = (folder / ("new-" + std::to_string(round++) + ".sqlite")).string();
        cloud::CloudServer server(options);
        const auto start = Clock::now();
        StartOrFail(state, server);
        state.SetIterationTime(Seconds(start));
        server.Stop();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StartOnNewDatabase)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartInMemory(benchmark::State& state) {
    for (auto _ : state) {
        cloud::CloudServer server(cloud::ServerOptions{});
        const auto start = Clock::now();
        StartOrFail(state, server);
        state.SetIterationTime(Seconds(start));
        server.Stop();
    }
}
BENCHMARK(BM_StartInMemory)->UseManualTime()->Unit(benchmark::kMillisecond);

// Stop with no connection open: what quitting the game waits for.
void BM_StopIdle(benchmark::State& state) {
    for (auto _ : state) {
        cloud::CloudServer server(cloud::ServerOptions{});
        StartOrFail(state, server);
        const auto start = Clock::now();
        server.Stop();
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_StopIdle)->UseManualTime()->Unit(benchmark::kMillisecond);

// Stop while a client keeps an idle connection open after its request: the server's
// thread waits out the keep-alive time-out (one second) before Stop can return.
void BM_StopWithIdleKeptAliveConnection(benchmark::State& state) {
    for (auto _ : state) {
        cloud::CloudServer server(cloud::ServerOptions{});
        StartOrFail(state, server);
        httplib::Client client("127.0.0.1", server.Port());
        client.set_keep_alive(true);
        if (!client.Get("/probe")) state.SkipWithError("no answer");
        const auto start = Clock::now();
        server.Stop();
        state.SetIterationTime(Seconds(start));
    }
}
BENCHMARK(BM_StopWithIdleKeptAliveConnection)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
