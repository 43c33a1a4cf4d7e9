// quenlow-solve: solves a Klondike deal with every card known and prints the answer.
//
//   quenlow-solve [options] random SEED
//   quenlow-solve [options] easy SEED [COMPLEXITY]     the winnable draw-one generator
//   quenlow-solve [options] hard SEED [COMPLEXITY]     the winnable draw-three generator
//   quenlow-solve [options] saved FOLDER               a saved game (the game's 66 files)
//   quenlow-solve [options] cards 7H KS AD ...         52 cards in deal order (one argument or many)
//
// Options: --draw1 / --draw3 (default: draw three for "hard", else draw one, or what a saved
// game's parameter file says), --vegas, --budget-ms N (default 1000, 0 = none), --states N
// (default 4000000, 0 = none), --script (print the solution as driver commands),
// --batch N (solve N seeds from SEED on: shares won, lost and undecided, times),
// --jobs N (batch solves side by side, one per core; default 1), --each (a line per deal).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SavedGameReader.h"
#include "rules/Deals.h"
#include "rules/SeededRandom.h"
#include "solver/CardText.h"
#include "solver/Solver.h"
#include "solver/Table.h"

namespace {

// The draw mode stays empty unless a flag sets it, because its default depends on the kind of
// deal, which is known only after parsing.
struct Options {
    std::optional<bool> drawThree;
    bool vegas = false;
    solver::Limits limits;
    bool script = false;
    bool perDeal = false;  // --each: a line per deal of a batch
    int batch = 0;
    int jobs = 1;
    std::vector<std::string> words;  // the deal
};

// Exits with 2, so a wrong command line can be told from a failed run, which returns 1. Being
// noreturn, it also lets Number and main end without a return value.
[[noreturn]] void Usage(const std::string& fault) {
    std::cerr << "quenlow-solve: " << fault << "\n"
              << "usage: quenlow-solve [--draw1|--draw3] [--vegas] [--budget-ms N] [--states N] [--script]\n"
              << "                     [--batch N] [--jobs N] DEAL\n"
              << "DEAL: random SEED | easy SEED [COMPLEXITY] | hard SEED [COMPLEXITY] | saved FOLDER |\n"
              << "      cards CARD x 52 (deal order, as 7H KS AD TC)\n";
    std::exit(2);
}

// The whole text must be consumed, so "12x" is refused although stoll would read 12 from it.
// Empty, non-numeric and overflowing text makes stoll throw, which ends in the same usage message.
long long Number(const std::string& text, const char* what) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    Usage(std::string("not a number for ") + what + ": " + text);
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures the loop index by reference and advances it, so the loop does not meet the
        // option's value again as a word of its own.
        const auto value = [&](const char* what) {
            if (i + 1 >= argc) Usage(std::string(what) + " needs a value");
            return Number(argv[++i], what);
        };
        // Only words starting with two dashes are refused as unknown options. A word such as "-5"
        // falls through to the deal's words, so a negative seed can be given.
        if (a == "--draw3")
            o.drawThree = true;
        else if (a == "--draw1")
            o.drawThree = false;
        else if (a == "--vegas")
            o.vegas = true;
        else if (a == "--budget-ms")
            o.limits.maxMillis = value("--budget-ms");
        else if (a == "--states")
            o.limits.maxStates = std::uint64_t(value("--states"));
        else if (a == "--script")
            o.script = true;
        else if (a == "--each")
            o.perDeal = true;
        else if (a == "--batch")
            o.batch = int(value("--batch"));
        else if (a == "--jobs")
            o.jobs = std::max(1, int(value("--jobs")));
        else if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            Usage("unknown option " + a);
        else
            o.words.push_back(a);
    }
    if (o.words.empty()) Usage("no deal given");
    return o;
}

// The shared random source of the game, made repeatable: the winnable generators draw from
// it for the draw-three stock order and for the mixing, so the tool seeds it from the seed.
rules::SharedDraw SharedFor(int seed) {
    // The multiplication is done unsigned, where overflow wraps instead of being undefined: seed 1
    // gives 2654435761, which becomes -1640531535 as an int. The lambda shares ownership of the
    // source, which keeps it alive after the return and makes copies of the lambda continue one
    // sequence.
    auto source = std::make_shared<rules::SeededRandom>(int(std::uint32_t(seed) * 2654435761u));
    return [source](int min, int max) { return source->Next(min, max); };
}

// Deal treats any kind other than "random" and "easy" as hard, so main checks the word before
// building one of these.
struct Generator {
    std::string kind;  // random, easy, hard
    int complexity = 0;
};

// Each call makes its own shared source from the seed, so deals made side by side in a batch do
// not draw from each other's sequence.
solver::Position Deal(const Generator& g, int seed, bool drawThree, bool vegas) {
    rules::DeckSerialized deck;
    if (g.kind == "random")
        deck = rules::DealRandom(seed);
    else if (g.kind == "easy")
        deck = rules::DealWinEasy(seed, g.complexity, SharedFor(seed));
    else
        deck = rules::DealWinDraw3Hard(seed, g.complexity, SharedFor(seed));
    return solver::Position::FromDeal(deck, drawThree, vegas);
}

// Starts at 1 because the first word is "cards" itself. Each word is split again at white space,
// so one quoted argument with 52 names works like 52 arguments.
solver::Position FromCards(const std::vector<std::string>& words, bool drawThree, bool vegas) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::istringstream split(words[i]);
        for (std::string name; split >> name;) names.push_back(name);
    }
    if (names.size() != std::size_t(rules::DECK_SIZE))
        Usage("cards: 52 card names wanted, " + std::to_string(names.size()) + " given");
    rules::DeckSerialized deck;
    for (const std::string& name : names) {
        const auto card = solver::ParseCardName(name);
        if (!card) Usage("not a card: " + name);
        deck.cardsSerialized.push_back(*card);
    }
    return solver::Position::FromDeal(deck, drawThree, vegas);
}

std::string Mode(const solver::Position& p) {
    return std::string(p.drawThree ? "draw three" : "draw one") + (p.vegas ? ", Vegas" : "");
}

// Returns the exit status. Lost and undecided are valid answers and give 0; an invalid position, a
// refused step or a replay that does not end in a win gives 1.
int SolveOne(const solver::Position& position, const Options& o) {
    std::cout << "mode: " << Mode(position) << "\n";
    const solver::Result r = solver::Solve(position, o.limits);
    std::cout << "result: " << solver::VerdictName(r.verdict) << "\n";
    if (r.verdict == solver::Verdict::Invalid) {
        std::cout << "fault: " << r.error << "\n";
        return 1;
    }
    std::cout << "states: " << r.states << "\n";
    std::printf("time: %.3f ms\n", r.seconds * 1000);
    if (r.seconds > 0) std::printf("states per second: %.0f\n", double(r.states) / r.seconds);
    if (r.verdict != solver::Verdict::Won) return 0;

    // The solution is replayed from the starting position on a separate table while it is printed.
    // Each step is printed before it is applied, so a refused step is the last one shown above the
    // refusal.
    solver::Table table(position);
    std::cout << "solution: " << r.solution.size() << " steps\n";
    for (std::size_t i = 0; i < r.solution.size(); ++i) {
        const solver::SolutionStep& step = r.solution[i];
        if (o.script)
            std::cout << solver::StepCommand(step) << "\n";
        else
            std::cout << (i + 1) << ". " << solver::StepText(step) << "\n";
        std::string why;
        if (!table.Apply(step, &why)) {
            std::cout << "replay: step " << (i + 1) << " refused: " << why << "\n";
            return 1;
        }
    }
    std::cout << "replay: " << (table.IsWon() ? "won" : "not won") << "\n";
    return table.IsWon() ? 0 : 1;
}

// Nearest-rank quantile, without interpolation; the vector is taken by value so that sorting
// leaves the caller's order alone. For five values and q 0.5, ceil(2.5) is 3, less one gives index
// 2, the middle value. With q 1 it is the last, the worst time.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = std::size_t(std::ceil(q * double(v.size()))) - (q > 0 ? 1 : 0);
    return v[std::min(at, v.size() - 1)];
}

// Wilson's score interval, 95 %.
std::pair<double, double> Interval(double hits, double n) {
    if (n <= 0) return {0, 0};
    const double z = 1.959964, p = hits / n, z2 = z * z;
    // The centre is pulled from the plain share towards one half, which keeps the interval useful
    // at the extremes: 0 hits of 10 give about 0 to 0.28, not an interval of no width.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return {centre - half, centre + half};
}

// Workers claim seeds from a shared counter and store each result under its own index; the totals
// are added up after all have joined. Needs a batch above 0, since the shares are divided by it.
int Batch(const Generator& g, int firstSeed, bool drawThree, const Options& o) {
    struct Outcome {
        solver::Verdict verdict;
        double seconds;
        std::uint64_t states;
    };
    // Sized before the threads start, so the vector never reallocates and each worker writes only
    // to elements it has claimed, without a lock.
    std::vector<Outcome> outcomes(std::size_t(o.batch));
    std::atomic<int> next{0};
    std::atomic<int> faults{0};
    std::mutex printing;
    const auto work = [&] {
        // The atomic increment hands each index to exactly one worker. A hard deal holds up only
        // its own worker while the others go on claiming.
        for (int i; (i = next++) < o.batch;) {
            const int seed = firstSeed + i;
            const solver::Position position = Deal(g, seed, drawThree, o.vegas);
            const solver::Result r = solver::Solve(position, o.limits);
            outcomes[std::size_t(i)] = {r.verdict, r.seconds, r.states};
            if (o.perDeal) {
                // Keeps lines from different workers apart. With several jobs they appear in the
                // order the deals finish, not in seed order.
                std::lock_guard lock(printing);
                std::printf("seed %d: %s, %llu states, %.3f ms\n", seed, solver::VerdictName(r.verdict),
                            (unsigned long long)r.states, r.seconds * 1000);
            }
            if (r.verdict == solver::Verdict::Won) {
                solver::Table table(position);
                bool ok = true;
                // Once a step is refused, the short-circuit stops later steps from being applied
                // to a table that no longer follows the solution.
                for (const auto& step : r.solution) ok = ok && table.Apply(step);
                if (!ok || !table.IsWon()) {
                    ++faults;
                    std::lock_guard lock(printing);
                    std::cerr << "seed " << seed << ": the solution does not replay\n";
                }
            }
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < o.jobs; ++j) workers.emplace_back(work);
    for (auto& w : workers) w.join();

    int won = 0, lost = 0, undecided = 0;
    std::uint64_t states = 0;
    // Sums the solving time of all deals, not the time elapsed, so the rate printed from it does
    // not rise merely because more jobs run side by side.
    double busy = 0;
    std::vector<double> times, decidedTimes;
    for (const Outcome& r : outcomes) {
        won += r.verdict == solver::Verdict::Won;
        lost += r.verdict == solver::Verdict::Lost;
        undecided += r.verdict == solver::Verdict::Undecided;
        states += r.states;
        busy += r.seconds;
        times.push_back(r.seconds * 1000);
        // Undecided deals are left out of this second list, because their times show where the
        // limits stopped the search rather than how long an answer takes.
        if (r.verdict != solver::Verdict::Undecided) decidedTimes.push_back(r.seconds * 1000);
    }
    const double n = o.batch;
    const auto [low, high] = Interval(won, n);
    std::printf("deals: %s seeds %d..%d, %s%s, complexity %d\n", g.kind.c_str(), firstSeed,
                firstSeed + o.batch - 1, drawThree ? "draw three" : "draw one", o.vegas ? ", Vegas" : "",
                g.complexity);
    std::printf("budget: %lld ms, %llu states per deal\n", (long long)o.limits.maxMillis,
                (unsigned long long)o.limits.maxStates);
    std::printf("won: %d (%.2f %%), 95 %% interval %.2f-%.2f %%\n", won, 100 * won / n, 100 * low,
                100 * high);
    std::printf("lost: %d (%.2f %%)\n", lost, 100 * lost / n);
    std::printf("undecided: %d (%.2f %%); decided %.2f %%\n", undecided, 100 * undecided / n,
                100 * (won + lost) / n);
    // With 800 won and 50 undecided of 1000, the bounds are 80 % and 85 %. This is the doubt left
    // by unfinished searches; the interval above covers only the sampling of seeds.
    std::printf("winnable share lies between %.2f %% and %.2f %% (undecided taken as lost or won)\n",
                100 * won / n, 100 * (won + undecided) / n);
    std::printf("time per deal: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                Quantile(times, 0.5), Quantile(times, 0.99), Quantile(times, 1));
    std::printf("time per decided deal: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                Quantile(decidedTimes, 0.5), Quantile(decidedTimes, 0.99), Quantile(decidedTimes, 1));
    std::printf("states: %llu, %.0f per second of solving\n", (unsigned long long)states,
                busy > 0 ? double(states) / busy : 0);
    if (faults > 0) std::printf("solutions that do not replay: %d\n", faults.load());
    return faults > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const std::string& kind = o.words[0];
    if (kind == "random" || kind == "easy" || kind == "hard") {
        if (o.words.size() < 2 || o.words.size() > 3)
            Usage(kind + " takes a seed and, for easy and hard, a complexity");
        Generator g{kind, 0};
        const int seed = int(Number(o.words[1], "the seed"));
        if (o.words.size() == 3) {
            if (kind == "random") Usage("random takes no complexity");
            g.complexity = int(Number(o.words[2], "the complexity"));
        }
        // An explicit flag wins; otherwise only "hard" is played as draw three.
        const bool drawThree = o.drawThree.value_or(kind == "hard");
        if (o.batch > 0) return Batch(g, seed, drawThree, o);
        return SolveOne(Deal(g, seed, drawThree, o.vegas), o);
    }
    // The deals below are single fixed positions with no seed to count up from.
    if (o.batch > 0) Usage("--batch takes a generator");
    if (kind == "saved") {
        if (o.words.size() != 2) Usage("saved takes one folder");
        SavedGameOptions saved;
        solver::Position position;
        try {
            position = ReadSavedGame(o.words[1], saved);
        } catch (const std::exception& e) {
            std::cerr << "quenlow-solve: " << e.what() << "\n";
            return 1;
        }
        // The command line comes first, then the parameter file, then draw one. Vegas differs:
        // either source can turn it on, and no flag turns it off.
        position.drawThree = o.drawThree.value_or(saved.drawThree.value_or(false));
        position.vegas = o.vegas || saved.vegas.value_or(false);
        return SolveOne(position, o);
    }
    if (kind == "cards") return SolveOne(FromCards(o.words, o.drawThree.value_or(false), o.vegas), o);
    Usage("unknown deal: " + kind);
}
