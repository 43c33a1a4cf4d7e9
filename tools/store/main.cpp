// Makes the shop's store: the table backgrounds with their previews, the card backs and
// the two price lists, in the folders and under the names the game downloads them by.
// The build runs it into its own tree, and the game installs the result as the catalogue
// of the local cloud.
//
//   quenlow-store OUTDIR
//
// OUTDIR/Data/Backgrounds, OUTDIR/Data/Backs           price lists, one price per line
// OUTDIR/Backgrounds/Background_N.png                  N = id + 1
// OUTDIR/Backgrounds/Miniatures/Background_N.png
// OUTDIR/Backs/Back_N.png
//
// Pictures are drawn and compressed on every core; the price lists are written last, so
// that their presence says the pictures are all there.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "engine/Picture.h"
#include "scene/StoreArt.h"

namespace {

// Prices in coins, by id; a win pays 100. Item 0 is the table's own felt and back: free.
constexpr int BACKGROUND_PRICES[StoreArt::BACKGROUND_COUNT] = {0,   250, 250, 250, 300, 500, 500, 400,
                                                               600, 600, 800, 800, 700, 700, 1000};
constexpr int BACK_PRICES[StoreArt::BACK_COUNT] = {0,   200, 200, 300, 300, 300, 400, 400,
                                                   500, 500, 500, 300, 600, 600, 800};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string PriceList(const int* prices, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(prices[i]) + "\n";
    return text;
}

// Removes pictures of ids past `count` that an earlier, longer list left behind.
void RemoveStale(const std::string& folder, const std::string& prefix, int count) {
    for (const std::string& name : engine::ListDir(folder)) {
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 5) continue;
        const std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (name.substr(name.size() - 4) != ".png" || number.empty() ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (std::stoi(number) > count) engine::Remove(folder + "/" + name);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string root = argv[1];
    const std::string backgrounds = root + "/Backgrounds", miniatures = backgrounds + "/Miniatures";
    const std::string backs = root + "/Backs", data = root + "/Data";
    for (const std::string& folder : {data, miniatures, backs}) {
        if (!engine::MakeDirs(folder)) {
            std::fprintf(stderr, "cannot create %s\n", folder.c_str());
            return 1;
        }
    }

    // One job per file pair; the biggest (the backgrounds) first, so that no thread is left
    // with a big one at the end.
    struct Job {
        bool background;
        int id;
    };
    std::vector<Job> jobs;
    for (int id = 0; id < StoreArt::BACKGROUND_COUNT; ++id) jobs.push_back({true, id});
    for (int id = 0; id < StoreArt::BACK_COUNT; ++id) jobs.push_back({false, id});
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex report;
    auto save = [&](const engine::Picture& picture, const std::string& path) {
        if (engine::SavePng(picture, path)) return;
        std::lock_guard<std::mutex> lock(report);
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        failed = true;
    };
    auto work = [&] {
        for (std::size_t k; (k = next++) < jobs.size();) {
            const Job job = jobs[k];
            const std::string n = std::to_string(job.id + 1);
            if (job.background) {
                auto full =
                    StoreArt::Background(job.id, StoreArt::BACKGROUND_WIDTH, StoreArt::BACKGROUND_HEIGHT);
                save(*full, backgrounds + "/Background_" + n + ".png");
                save(*StoreArt::Miniature(*full, StoreArt::MINIATURE_WIDTH, StoreArt::MINIATURE_HEIGHT),
                     miniatures + "/Background_" + n + ".png");
            } else {
                save(*StoreArt::Back(job.id, StoreArt::BACK_WIDTH, StoreArt::BACK_HEIGHT),
                     backs + "/Back_" + n + ".png");
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    if (failed) return 1;

    RemoveStale(backgrounds, "Background_", StoreArt::BACKGROUND_COUNT);
    RemoveStale(miniatures, "Background_", StoreArt::BACKGROUND_COUNT);
    RemoveStale(backs, "Back_", StoreArt::BACK_COUNT);
    try {
        engine::WriteFileAtomic(data + "/Backgrounds",
                                PriceList(BACKGROUND_PRICES, StoreArt::BACKGROUND_COUNT));
        engine::WriteFileAtomic(data + "/Backs", PriceList(BACK_PRICES, StoreArt::BACK_COUNT));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("store: %d backgrounds, %d backs in %s (%.2f s on %u threads)\n", StoreArt::BACKGROUND_COUNT,
                StoreArt::BACK_COUNT, root.c_str(), Seconds(start), threads);
    return 0;
}
