// The driver's commands that every build has: time, keys, buttons, pictures and quitting.
#include <chrono>
#include <fstream>
#include <iostream>

#include "app/Driver.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// Binds script words to handlers that check their argument count with Expect, turn the text into
// numbers, keys or scene objects, and act through the Driver they are handed. Keys are pushed into
// the scene's input and a button is pressed at its screen point, so a script acts from outside.
// Wrong usage, unknown names and failed writes are thrown as DriverError, worded for the script's
// writer.
engine::KeyPress ParseKey(std::string name) {
    using engine::Key;
    static const std::pair<const char*, Key> NAMES[] = {
        {"enter", Key::Enter}, {"space", Key::Space}, {"backspace", Key::Backspace}, {"tab", Key::Tab},
        {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},               {"down", Key::Down},
        {"f1", Key::F1},       {"f2", Key::F2},       {"a", Key::A},                 {"h", Key::H},
        {"n", Key::N},         {"z", Key::Z}};
    engine::KeyPress k{Key::Enter};
    const std::string whole = name;
    // Prefixes come off in any order, so passes repeat until one removes nothing: shift+ctrl+z
    // loses shift+ in the first pass and ctrl+ in the second, and the third ends the loop with z
    // left.
    for (bool more = true; more;) {
        more = false;
        if (name.rfind("ctrl+", 0) == 0) name = name.substr(5), k.ctrl = more = true;
        if (name.rfind("shift+", 0) == 0) name = name.substr(6), k.shift = more = true;
    }
    // What is left must equal a name exactly, in lower case; a bare ctrl+ leaves an empty name and
    // ends in the error below.
    for (const auto& [n, key] : NAMES)
        if (name == n) {
            k.key = key;
            return k;
        }
    throw DriverError("unknown key \"" + whole +
                      "\" (known: back, enter, space, backspace, tab, left, right, up, down, f1, f2, a, h, n, z, "
                      "with ctrl+ or shift+ before)");
}

void Expect(const Driver::Args& args, std::size_t min, std::size_t max, const char* usage) {
    if (args.size() < min || args.size() > max) throw DriverError(std::string("usage: ") + usage);
}

// Searches depth first, parent before children, and returns the first match. An object with the
// right name but no Button does not end the search, while an inactive one rules out its whole
// subtree.
engine::Button* FindButton(engine::SceneObject* root, const std::string& name) {
    if (!root->IsAlive() || !root->ActiveInHierarchy()) return nullptr;
    if (root->Name() == name)
        if (auto* button = root->GetComponent<engine::Button>()) return button;
    for (engine::SceneObject* child : root->Children())
        if (engine::Button* found = FindButton(child, name)) return found;
    return nullptr;
}

}  // namespace

void RegisterBasicCommands(Driver& driver) {
    driver.Register("wait", "wait SECONDS", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, 1, "wait SECONDS");
        d.WaitSeconds(ParseFloat(a[0], "SECONDS", 0, MAX_WAIT_SECONDS));
    });
    driver.Register("frames", "frames N", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, 1, "frames N");
        d.Frames(ParseInt(a[0], "N", 0, MAX_FRAMES));
    });
    // A key as the keyboard gives it: "back" (Escape), or a name with optional ctrl+ and
    // shift+ in front, as ctrl+z, shift+tab, left, enter, f1.
    driver.Register("key", "key back|[ctrl+][shift+]NAME", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, 1, "key back|[ctrl+][shift+]NAME");
        if (a[0] == "back") {
            d.GetScene().GetInput().PushBack();
        } else {
            d.GetScene().GetInput().PushKey(ParseKey(a[0]));
        }
        // The pushed key gets a frame of its own before the script's next command.
        d.Frames(1);
    });
    driver.Register("press", "press BUTTON", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, 1, "press BUTTON");
        engine::Button* button = FindButton(d.GetScene().Root(), a[0]);
        engine::Canvas* canvas = engine::Canvas::Main();
        if (!button || !canvas) throw DriverError("no active button named \"" + a[0] + "\"");
        engine::Vec3 world = button->Object()->WorldPosition();
        d.PressAt(canvas->WorldToScreen({world.x, world.y}));
    });
    // The window runs on its real clock for a while and takes real input (mouse, touch,
    // keys), then the script goes on: how end-to-end tests let a person's hand in.
    driver.Register("live", "live SECONDS", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, 1, "live SECONDS");
        float seconds = ParseFloat(a[0], "SECONDS", 0, MAX_WAIT_SECONDS);
        if (d.App().Headless()) throw DriverError("live needs a window (run without --headless)");
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
        engine::Application& app = d.App();
        std::uint64_t drawnBefore = app.FramesDrawn(), framesBefore = d.GetScene().FrameCount();
        engine::Log::Info("live: the window takes input for " + a[0] + " s");
        // The deadline is looked at only while QuitOnSignal gives false, and on the steady clock,
        // so a change of the system time neither shortens nor stretches the stay.
        app.Run([&d, &app, until] {
            if (!d.QuitOnSignal() && std::chrono::steady_clock::now() >= until) app.StopRun();
        });
        engine::Log::Info("live: " + std::to_string(d.GetScene().FrameCount() - framesBefore) + " frames, " +
                          std::to_string(app.FramesDrawn() - drawnBefore) + " drawn");
        // A quit asked for while live ran is handed on to the driver, which would otherwise not
        // learn of it here.
        if (app.QuitRequested()) d.RequestQuit();
    });
    driver.Register("screenshot", "screenshot FILE", [](Driver& d, const Driver::Args& a) {
        Expect(a, 1, 1, "screenshot FILE");
        if (!d.App().Screenshot(a[0])) throw DriverError("cannot write screenshot \"" + a[0] + "\"");
    });
    driver.Register("dump", "dump [FILE]", [](Driver& d, const Driver::Args& a) {
        Expect(a, 0, 1, "dump [FILE]");
        // The text is built before the file is opened, because opening truncates: if Dump throws,
        // an earlier file keeps its content.
        std::string text = d.Dump().dump(2);
        if (a.empty()) {
            std::cout << text << std::endl;
            return;
        }
        std::ofstream out(a[0]);
        // A stream that failed to open also fails this write, so one test covers both.
        if (!(out << text << "\n")) throw DriverError("cannot write \"" + a[0] + "\"");
    });
    driver.Register("quit", "quit", [](Driver& d, const Driver::Args& a) {
        Expect(a, 0, 0, "quit");
        d.Quit();
    });
}
