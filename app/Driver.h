// The automation driver: one command per line, executed in order, each acting through the
// same paths a player's touch or a button takes. Tests, benchmarks and demos use it.
// Commands register themselves by subject (DriverCommands*.cpp); a command that cannot be
// carried out throws DriverError, reported as "line N: <what is wrong>".
#pragma once

#include <climits>
#include <functional>
#include <istream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Json.h"

class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Driver {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<void(Driver&, const Args&)>;
    // Adds members to the dump (each subject contributes its own).
    using DumpPart = std::function<void(engine::Json&)>;

    explicit Driver(engine::Application& app);

    void Register(const std::string& name, const std::string& usage, Handler handler);
    // The handler registered under a name, or an empty one: a subject that adds to another
    // subject's command keeps it and hands on what it does not know.
    Handler Find(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? Handler{} : it->second.handler;
    }
    void AddDumpPart(DumpPart part) { dumpParts_.push_back(std::move(part)); }
    // Runs after every frame the driver steps (the recorder films them); one at a time.
    void SetAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }

    // Runs every line; returns 0, or 1 after printing the first error to stderr.
    int Run(std::istream& script);
    // One line (no line number handling); throws DriverError.
    void Execute(const std::string& line);

    engine::Application& App() { return app_; }
    engine::Scene& GetScene() { return app_.GetScene(); }
    // Frames of the virtual clock, drawn when a window exists.
    void Frames(int count);
    // At most this many more frames for the whole run (0: no bound); a command that would
    // go past fails with a DriverError. For runs that must stay short whatever the script
    // says, as a fuzzer's.
    void SetFrameBudget(long long frames) { budget_ = frames > 0 ? framesRun_ + frames : 0; }
    void WaitSeconds(float seconds);
    engine::Json Dump() const;
    bool QuitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // The application quits as from its menu (the game in progress is saved) and the run
    // ends after the current line. What `quit` does, and the end of a headless script.
    void Quit();
    // A quit when a quit signal (SIGTERM, SIGINT, SIGHUP) has come; true once quitting.
    // Polled between lines and every frame, and by the window's own loop.
    bool QuitOnSignal();
    std::string Usage() const;

    // Taps and presses through the input path: press at a screen point, a frame, release.
    void PressAt(engine::Vec2 screen);

    static constexpr float FRAME_TIME = 1.f / 60;

private:
    struct Command {
        std::string usage;
        Handler handler;
    };
    engine::Application& app_;
    std::map<std::string, Command> commands_;
    std::vector<DumpPart> dumpParts_;
    std::function<void()> afterFrame_;
    bool quit_ = false;
    long long framesRun_ = 0;
    long long budget_ = 0;
};

// Each subject's commands (defined beside their subject's dump members).
void RegisterBasicCommands(Driver& driver);
void RegisterTableCommands(Driver& driver);
void RegisterInputCommands(Driver& driver);
void RegisterFlowCommands(Driver& driver);
void RegisterUiCommands(Driver& driver);  // after the table's: it extends their "option"
void RegisterOnlineCommands(Driver& driver);
void RegisterShopCommands(Driver& driver);  // called by RegisterUiCommands
void RegisterRecordCommands(Driver& driver);
// The daily features' commands; setCloudDate sets the date the game's own cloud answers
// (empty when the game uses another cloud).
void RegisterDailyCommands(Driver& driver, std::function<void(const std::string&)> setCloudDate);
// A player for easy deals (`autoplay`).
void RegisterAutoplayCommand(Driver& driver);
void RegisterWinnableCommands(Driver& driver);  // after the interface's: it extends their "option"

// Parsing helpers shared by the command files. A number outside [min, max] is refused with
// a DriverError naming `what`, before anything converts it: a float too large for an int
// would otherwise become any int at all.
int ParseInt(const std::string& text, const std::string& what, long long min = INT_MIN,
             long long max = INT_MAX);
float ParseFloat(const std::string& text, const std::string& what, double min, double max);
bool ParseOnOff(const std::string& text);

// The longest a script may let the clock run in one command: an hour of the game (a
// script that means more than that has a typing error, and would hang the run).
constexpr double MAX_WAIT_SECONDS = 3600;
constexpr long long MAX_FRAMES = 3600 * 60;
