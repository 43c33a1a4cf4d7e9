// The driver's commands and dump members for what the solver does in the game: the line
// that says a deal can no longer be won, its switch, and a wait for the look at the table.
#include <chrono>
#include <string>

#include "app/Driver.h"
#include "flow/ProvenDeals.h"
#include "flow/WinnableWatch.h"
#include "solver/SolutionStep.h"
#include "storage/WinnableOptions.h"

namespace {

// Real time: the solver works on its own thread, however fast the frames run. A look has a
// budget of two seconds; probes of the line of play follow one another.
constexpr double LOOK_WAIT_SECONDS = 60;

WinnableWatch& TheWatch() {
    WinnableWatch* watch = WinnableWatch::Instance();
    if (!watch) throw DriverError("there is no look at the table in the scene");
    return *watch;
}

const char* AnswerName(WinnableWatch::Answer answer) {
    switch (answer) {
        case WinnableWatch::Answer::Won:
            return "won";
        case WinnableWatch::Answer::Lost:
            return "lost";
        default:
            return "unknown";
    }
}

// Until the solver has nothing left to look at: each answer is taken by a frame, which may
// start the next look (an earlier position of the line of play).
void WaitForLooks(Driver& d) {
    WinnableWatch& watch = TheWatch();
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(LOOK_WAIT_SECONDS);
    d.Frames(1);
    while (watch.IsLooking()) {
        if (std::chrono::steady_clock::now() > until)
            throw DriverError("the solver did not end its looks within " +
                              std::to_string(int(LOOK_WAIT_SECONDS)) + " s");
        watch.WaitForLook();
        d.Frames(1);
    }
}

// Until the maker of proven deals has nothing left to search: a deal is ready for every kind
// asked for (what a new game deals now, and the complexity the winning-deal panel shows).
void WaitForProvenDeals(Driver& d) {
    ProvenDeals* maker = ProvenDeals::Instance();
    if (!maker) throw DriverError("there is no maker of proven deals in the scene");
    if (!WinnableOptions::ProvenDealsOn()) throw DriverError("proven deals are switched off");
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(LOOK_WAIT_SECONDS);
    d.Frames(1);
    while (maker->IsSearching()) {
        if (std::chrono::steady_clock::now() > until)
            throw DriverError("the search for proven deals did not end within " +
                              std::to_string(int(LOOK_WAIT_SECONDS)) + " s");
        maker->WaitForCandidate();
        d.Frames(1);
    }
}

void DumpWinnable(engine::Json& out) {
    WinnableWatch* watch = WinnableWatch::Instance();
    out["winnable"] = watch ? AnswerName(watch->CurrentAnswer()) : "unknown";
    engine::Json line = engine::Json::object();
    line["option"] = WinnableOptions::LineOn();
    line["shown"] = watch && watch->LineShown();
    line["text"] = watch && watch->LineShown() && watch->lineText ? engine::Json(watch->lineText->GetText())
                                                                  : engine::Json(nullptr);
    line["undoShown"] = watch && watch->LineShown() && watch->undoButton && watch->undoButton->ActiveSelf();
    std::optional<int> depth = watch ? watch->UndoDepth() : std::nullopt;
    line["undoDepth"] = depth ? engine::Json(*depth) : engine::Json(nullptr);
    line["looking"] = watch && watch->IsLooking();
    // The next step of the solver's solution from the table, as the command that plays it.
    std::optional<solver::SolutionStep> next = watch ? watch->NextSolutionStep() : std::nullopt;
    line["next"] = next ? engine::Json(solver::StepCommand(*next)) : engine::Json(nullptr);
    out["winnableLine"] = line;
    ProvenDeals* maker = ProvenDeals::Instance();
    out["provenDeal"] = ProvenDeals::TableIsProven();
    out["provenDeals"] = {{"option", WinnableOptions::ProvenDealsOn()},
                          {"ready", maker && maker->IsReady(ProvenDeals::CurrentKind())},
                          {"searching", maker && maker->IsSearching()}};
}

}  // namespace

void RegisterWinnableCommands(Driver& driver) {
    driver.AddDumpPart(DumpWinnable);
    driver.Register("winnable", "winnable wait | winnable proven", [](Driver& d, const Driver::Args& a) {
        if (a.size() == 1 && a[0] == "wait") return WaitForLooks(d);
        if (a.size() == 1 && a[0] == "proven") return WaitForProvenDeals(d);
        throw DriverError("usage: winnable wait | winnable proven");
    });
    Driver::Handler option = driver.Find("option");
    driver.Register("option", "option winnable|proven on|off (and the options before)",
                    [option](Driver& d, const Driver::Args& a) {
                        if (!a.empty() && (a[0] == "winnable" || a[0] == "proven")) {
                            if (a.size() != 2) throw DriverError("usage: option winnable|proven on|off");
                            bool on = ParseOnOff(a[1]);
                            if (a[0] == "winnable")
                                WinnableOptions::SetLineOn(on);
                            else
                                WinnableOptions::SetProvenDealsOn(on);
                            d.Frames(1);
                        } else if (option) {
                            option(d, a);
                        } else {
                            throw DriverError("usage: option winnable|proven on|off");
                        }
                    });
}
