#include "app/Driver.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/Graphics.h"

Driver::Driver(engine::Application& app) : app_(app) {}

void Driver::Register(const std::string& name, const std::string& usage, Handler handler) {
    commands_[name] = {usage, std::move(handler)};
}

std::string Driver::Usage() const {
    std::string out;
    for (auto& [name, command] : commands_) out += "  " + command.usage + "\n";
    return out;
}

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

int Driver::Run(std::istream& script) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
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
    return 0;
}

void Driver::Frames(int count) {
    for (int i = 0; i < count && !app_.QuitRequested(); ++i) {
        app_.StepFrame(FRAME_TIME);
        if (afterFrame_) afterFrame_();
    }
}

void Driver::WaitSeconds(float seconds) { Frames(int(std::ceil(seconds / FRAME_TIME - 1e-4f))); }

engine::Json Driver::Dump() const {
    engine::Json out = engine::Json::object();
    for (const DumpPart& part : dumpParts_) part(out);
    return out;
}

void Driver::PressAt(engine::Vec2 screen) {
    engine::Input& input = GetScene().GetInput();
    input.PushMove(screen);
    input.PushDown(screen);
    Frames(1);
    input.PushUp(screen);
    Frames(1);
}

int ParseInt(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw DriverError(what + " must be a whole number, not \"" + text + "\"");
}

float ParseFloat(const std::string& text, const std::string& what) {
    try {
        std::size_t used = 0;
        float value = std::stof(text, &used);
        if (used == text.size() && std::isfinite(value)) return value;
    } catch (const std::exception&) {
    }
    throw DriverError(what + " must be a number, not \"" + text + "\"");
}

bool ParseOnOff(const std::string& text) {
    if (text == "on") return true;
    if (text == "off") return false;
    throw DriverError("expected on or off, not \"" + text + "\"");
}
