/*
 * Converts the window's record to JSON and back, with each value's type checked on reading. Width
 * and height are required; a bad position or flag falls back to its default instead of rejecting
 * the record.
 */
#include "engine/WindowPlace.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

std::optional<WindowPlace> WindowPlace::Load(const std::string& path) {
    std::optional<std::string> text = ReadFile(path);
    if (!text) return std::nullopt;
    // With exceptions off, malformed text parses to a discarded value, which then fails the
    // is_object test.
    Json j = Json::parse(*text, nullptr, false);
    if (!j.is_object() || !j["width"].is_number_integer() || !j["height"].is_number_integer()) {
        Log::Warning("The window's place in " + path + " cannot be read; the window opens as new");
        return std::nullopt;
    }
    WindowPlace p;
    // A stored width of 200 becomes 360.
    p.width = std::max(MIN_WIDTH, j["width"].get<int>());
    p.height = std::max(MIN_HEIGHT, j["height"].get<int>());
    if (j.contains("x") && j.contains("y") && j["x"].is_number_integer() && j["y"].is_number_integer()) {
        p.x = j["x"].get<int>();
        p.y = j["y"].get<int>();
        p.hasPosition = true;
    }
    auto flag = [&j](const char* key) {
        return j.contains(key) && j[key].is_boolean() && j[key].get<bool>();
    };
    p.maximized = flag("maximized");
    p.fullScreen = flag("fullScreen");
    return p;
}

void WindowPlace::Save(const std::string& path) const {
    Json j;
    // Left out when unknown, so that the next Load does not take 0, 0 for a real position.
    if (hasPosition) {
        j["x"] = x;
        j["y"] = y;
    }
    j["width"] = width;
    j["height"] = height;
    j["maximized"] = maximized;
    j["fullScreen"] = fullScreen;
    try {
        WriteFileAtomic(path, j.dump(2) + "\n");
    } catch (const std::exception& e) {
        Log::Warning(std::string("Cannot keep the window's place: ") + e.what());
    }
}

}  // namespace engine
