// A load on the local cloud: client threads writing and reading for a bounded time over
// kept-alive connections, the way many installations would. Every answered write is
// checked afterwards (none may be lost), every read against what its thread wrote.
// Prints requests per second and the latency percentiles; exits 1 on any lost write,
// wrong read or failed request.
//
// Run: build/tools/bench/cloud_load [--threads 16] [--seconds 5] [--reads 50]
//      --reads is the share of reads in percent; the database is a fresh file in /tmp.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <unistd.h>

#include "server/CloudServer.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// The server runs inside this process, and each thread sends it one request after another through
// its own client, under its own part of the tree. A thread counts only into its own Worker, so no
// locking is needed until main has joined them all. Main then merges and sorts the latencies and
// has LostWrites compare the stored records with the answered writes. That check needs the server
// still running, so Stop and the removal of the folder come after it.
struct Settings {
    int threads = 16;
    double seconds = 5;
    int readPercent = 50;
};

struct Worker {
    std::vector<double> latencies;  // microseconds
    int writes = 0;                 // records 0 .. writes-1 were answered
    int reads = 0;
    // Requests with no answer or a status other than 200. Their latency is recorded all the same.
    int failures = 0;
    int wrongReads = 0;
};

// Depends on nothing but its arguments, so the expected content is computed again for each check
// instead of being stored. For i = 71 the steps are 50 + 1 = 51 and the time is 131.5. Halves are
// exact in binary, so comparing after a trip through JSON needs no tolerance.
Json Record(int thread, int i) {
    return {
        {"thread", thread}, {"i", i}, {"isOnTime", i % 2 == 0}, {"steps", 50 + i % 70}, {"time", 60.5 + i}};
}

// All records of a thread share one parent, which lets LostWrites fetch them as a single object.
std::string RecordPath(int thread, int i) {
    return "/load/t" + std::to_string(thread) + "/r" + std::to_string(i) + ".json";
}

void Work(int port, int thread, const Settings& settings, Clock::time_point end, Worker* worker) {
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    // Sends small requests at once instead of letting TCP hold them back to fill a packet, which
    // would distort the latencies.
    client.set_tcp_nodelay(true);
    // A fixed seed per thread: the threads draw different sequences, and each draws the same one
    // in every run.
    std::mt19937 random(static_cast<unsigned>(thread) * 7919u + 1);
    // The deadline is checked only between requests, so the last one may finish after it.
    while (Clock::now() < end) {
        // Until one write is answered there is nothing to read, and the modulo below would divide
        // by zero. So even with --reads 100 a thread begins by writing.
        const bool read = worker->writes > 0 && static_cast<int>(random() % 100) < settings.readPercent;
        const auto start = Clock::now();
        if (read) {
            const int i = static_cast<int>(random() % static_cast<unsigned>(worker->writes));
            auto got = client.Get(RecordPath(thread, i));
            worker->latencies.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (!got || got->status != 200) {
                ++worker->failures;
                continue;
            }
            ++worker->reads;
            // With exceptions off, a malformed body cannot throw out of the thread, which would
            // end the program.
            if (Json::parse(got->body, nullptr, false) != Record(thread, i)) ++worker->wrongReads;
        } else {
            // The index advances only on a 200, so a failed write is tried again under the same
            // number. That keeps the answered records at 0 to writes - 1 without holes, as the
            // reads and LostWrites assume.
            const int i = worker->writes;
            auto put = client.Put(RecordPath(thread, i), Record(thread, i).dump(), "application/json");
            worker->latencies.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            if (!put || put->status != 200) {
                ++worker->failures;
                continue;
            }
            ++worker->writes;
        }
    }
}

// Reads every thread's records back in one request per thread.
int LostWrites(int port, const std::vector<Worker>& workers) {
    httplib::Client client("127.0.0.1", port);
    int lost = 0;
    for (size_t t = 0; t < workers.size(); ++t) {
        auto got = client.Get("/load/t" + std::to_string(t) + ".json");
        // No answer gives a null value and a malformed body a discarded one. Neither is an object,
        // so every answered write of that thread then counts as lost.
        const Json records = got ? Json::parse(got->body, nullptr, false) : Json();
        for (int i = 0; i < workers[t].writes; ++i) {
            const std::string key = "r" + std::to_string(i);
            // The order matters: records is const, and looking up a key it does not hold is
            // undefined.
            if (!records.is_object() || !records.contains(key) ||
                records[key] != Record(static_cast<int>(t), i))
                ++lost;
        }
    }
    return lost;
}

// Expects ascending values. With 200 of them a share of 0.50 takes index 100; a share of 1 would
// give 200 and is held to 199.
double Percentile(const std::vector<double>& sorted, double share) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1,
                           static_cast<size_t>(share * static_cast<double>(sorted.size())))];
}

Settings ParseSettings(int argc, char** argv) {
    Settings settings;
    // Reads name and value in pairs. A last name without a value is ignored, and an unknown name
    // is skipped with its value. Out-of-range numbers are pulled in: --threads 0 runs one thread.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--threads")
            settings.threads = std::max(1, std::atoi(argv[i + 1]));
        else if (name == "--seconds")
            settings.seconds = std::max(0.1, std::atof(argv[i + 1]));
        else if (name == "--reads")
            settings.readPercent = std::clamp(std::atoi(argv[i + 1]), 0, 100);
    }
    return settings;
}

}  // namespace

int main(int argc, char** argv) {
    const Settings settings = ParseSettings(argc, argv);
    // The process id keeps runs at the same time in separate folders.
    const auto folder =
        std::filesystem::temp_directory_path() / ("quenlow-cloud-load-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    cloud::ServerOptions options;
    options.databaseFile = (folder / "load.sqlite").string();
    cloud::CloudServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "cloud_load: %s\n", error.c_str());
        return 1;
    }

    // Sized once, before the threads start: each holds a pointer to its element, which resizing
    // would invalidate.
    std::vector<Worker> workers(static_cast<size_t>(settings.threads));
    std::vector<std::thread> threads;
    const auto begin = Clock::now();
    const auto end =
        begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.seconds));
    for (int t = 0; t < settings.threads; ++t)
        threads.emplace_back(Work, server.Port(), t, std::cref(settings), end,
                             &workers[static_cast<size_t>(t)]);
    for (auto& thread : threads) thread.join();
    // Taken after the join, so it includes requests that ran past the deadline, but not the
    // sorting or the check for lost writes.
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();

    std::vector<double> latencies;
    int writes = 0, reads = 0, failures = 0, wrongReads = 0;
    for (const auto& worker : workers) {
        latencies.insert(latencies.end(), worker.latencies.begin(), worker.latencies.end());
        writes += worker.writes;
        reads += worker.reads;
        failures += worker.failures;
        wrongReads += worker.wrongReads;
    }
    std::sort(latencies.begin(), latencies.end());
    const int lost = LostWrites(server.Port(), workers);
    server.Stop();
    std::filesystem::remove_all(folder);

    std::printf("threads %d, %.1f s, reads %d%%\n", settings.threads, elapsed, settings.readPercent);
    // The total comes from the latencies and so includes failed requests; it can exceed writes
    // plus reads.
    std::printf("requests %zu: %.0f/s (writes %d: %.0f/s, reads %d: %.0f/s)\n", latencies.size(),
                static_cast<double>(latencies.size()) / elapsed, writes, writes / elapsed, reads,
                reads / elapsed);
    std::printf("latency p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", Percentile(latencies, 0.50) / 1000,
                Percentile(latencies, 0.99) / 1000, latencies.empty() ? 0 : latencies.back() / 1000);
    std::printf("failed requests %d, wrong reads %d, lost writes %d\n", failures, wrongReads, lost);
    return failures == 0 && wrongReads == 0 && lost == 0 ? 0 : 1;
}
