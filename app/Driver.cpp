/*
 * Runs a script of text commands against the application. Run reads the lines and passes each to
 * Execute, which finds the handler in commands_ by the first word; the handler then calls back
 * into the driver. WaitSeconds and PressAt advance the clock through Frames, so the frame budget,
 * the quit checks and the hook after each frame apply to them too. quit_ is the shared flag that
 * ends both the frame loop and the reading of lines. The parsing helpers at the end throw
 * DriverError, which Run turns into a message and the result 1.
 */
#include "app/Driver.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/QuitSignals.h"

Driver::Driver(engine::Application& app) : app_(app) {}

// A name registered again replaces its earlier handler, so whoever extends a command must fetch
// the old one with Find first.
void Driver::Register(const std::string& name, const std::string& usage, Handler handler) {
    commands_[name] = {usage, std::move(handler)};
}

std::string Driver::Usage() const {
    std::string out;
    for (auto& [name, command] : commands_) out += "  " + command.usage + "\n";
    return out;
}

// Words are split at white space with no quoting, so an argument cannot contain a space. Blank
// lines and lines whose first word starts with # do nothing.
void Driver::Execute(const std::string& line) {
    std::istringstream in(line);
    Args words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.empty() || words[0][0] == '#') return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw DriverError("unknown command \"" + words[0] + "\"");
    Args args(words.begin() + 1, words.end());
    it->second.handler(*this, args);
}

void Driver::Quit() {
    // The scene is told before the application is asked to quit, and not again if a quit was
    // already requested.
    if (!app_.QuitRequested()) GetScene().NotifyQuit();
    app_.Quit();
    RequestQuit();
}

bool Driver::QuitOnSignal() {
    if (!quit_ && engine::QuitSignals::Received() != 0) {
        engine::Log::Info("Quit signal " + std::to_string(engine::QuitSignals::Received()) +
                          ": the game quits");
        Quit();
    }
    return quit_;
}

int Driver::Run(std::istream& script) {
    int number = 0;
    // A signal that interrupts the wait for the next line (a script on a pipe) ends the
    // reading; the quit follows below.
    for (std::string line; !QuitOnSignal() && std::getline(script, line);) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // script.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            Execute(line);
        } catch (const std::exception& e) {
            std::cerr << "line " << number << ": " << e.what() << "\n";
            return 1;
        }
        if (quit_) break;
    }
    QuitOnSignal();
    return 0;
}

void Driver::Frames(int count) {
    // Refuses the whole request before any frame runs: with a budget of 100 and 90 frames run, a
    // call for 20 throws and the count stays at 90.
    if (budget_ > 0 && framesRun_ + count > budget_)
        throw DriverError("the run is past its budget of frames");
    for (int i = 0; i < count && !app_.QuitRequested() && !QuitOnSignal(); ++i) {
        app_.StepFrame(FRAME_TIME);
        ++framesRun_;
        if (afterFrame_) afterFrame_();
    }
}

// Rounds up to whole frames: 0.5 s gives 30, and 0.51 s is 30.6 and gives 31. The 1e-4 keeps a
// rounding error just above a whole number from adding a frame. Negative times give none, and
// longer ones stop at MAX_FRAMES.
void Driver::WaitSeconds(float seconds) {
    // In double and bounded before it becomes a count: a float past an int's range has no
    // int value.
    double frames = std::ceil(double(seconds) / double(FRAME_TIME) - 1e-4);
    Frames(int(std::clamp(frames, 0.0, double(MAX_FRAMES))));
}

engine::Json Driver::Dump() const {
    engine::Json out = engine::Json::object();
    for (const DumpPart& part : dumpParts_) part(out);
    return out;
}

// A frame runs between press and release, so the game sees the button held for a frame; the second
// frame lets it handle the release before the next command.
void Driver::PressAt(engine::Vec2 screen) {
    engine::Input& input = GetScene().GetInput();
    input.PushMove(screen);
    input.PushDown(screen);
    Frames(1);
    input.PushUp(screen);
    Frames(1);
}

namespace {

// Fifteen digits keep a bound readable: the stream's default of six would show 2147483647 as
// 2.14748e+09.
std::string NumberText(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

[[noreturn]] void OutOfRange(const std::string& text, const std::string& what, bool below, double bound) {
    if (below && bound == 0) throw DriverError(what + " must not be negative");
    throw DriverError(what + (below ? " must be at least " : " must be at most ") + NumberText(bound) +
                      ", not \"" + text + "\"");
}

}  // namespace

// The bounds must lie within an int, since the last line narrows the checked value to one.
int ParseInt(const std::string& text, const std::string& what, long long min, long long max) {
    // Digits only, with an optional sign: "12abc", "1e3" and " 4" are no whole numbers.
    std::size_t digits = text.size() > 1 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool whole = digits < text.size() && text.find_first_not_of("0123456789", digits) == std::string::npos;
    if (!whole) throw DriverError(what + " must be a whole number, not \"" + text + "\"");
    // Past a long long the number is past every bound: only its sign matters.
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    bool huge = errno == ERANGE;
    if ((huge && text[0] == '-') || (!huge && value < min)) OutOfRange(text, what, true, double(min));
    if (huge || value > max) OutOfRange(text, what, false, double(max));
    return int(value);
}

float ParseFloat(const std::string& text, const std::string& what, double min, double max) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    // Tells "1e999", a number too large for a double, from the word "inf": the first is reported
    // as out of range, the second as not a number.
    const bool overflow = errno == ERANGE && std::isinf(value);
    if (text.empty() || end != begin + text.size() || std::isnan(value) || (std::isinf(value) && !overflow))
        throw DriverError(what + " must be a number, not \"" + text + "\"");
    if (value < min) OutOfRange(text, what, true, min);
    if (value > max) OutOfRange(text, what, false, max);
    return float(value);
}

bool ParseOnOff(const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    throw DriverError("expected on or off, not \"" + text + "\"");
}
