// Where the window was and how large, kept between runs in the data folder: its size and
// position when neither maximised nor full screen (what it goes back to), and whether it
// was maximised or full screen.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct WindowPlace {
    // The smallest window the table still reads in: its cards about 40 points wide.
    static constexpr int MIN_WIDTH = 360;
    static constexpr int MIN_HEIGHT = 480;

    int x = 0, y = 0;
    int width = 540, height = 960;
    bool hasPosition = false;
    bool maximized = false;
    bool fullScreen = false;

    // Absent when the file is missing or is not such a record; a size below the minimum is
    // raised to it, so a hand-edited or damaged file cannot open an unusable window.
    static std::optional<WindowPlace> Load(const std::string& path);
    // Logs a warning when the file cannot be written: the game goes on.
    void Save(const std::string& path) const;
};

}  // namespace engine
