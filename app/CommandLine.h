// The command line of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/RendererChoice.h"

struct CommandLine {
    bool headless = false;
    bool help = false;
    // --software and --gpu force what draws; by default it follows what the machine has.
    engine::RendererChoice::Preference renderer = engine::RendererChoice::Preference::Automatic;
    std::string dataDir;
    std::string script;  // a file, or "-" for standard input
    std::string logFile;
    int windowWidth = 540, windowHeight = 960;
    bool windowSizeGiven = false;

    // The window's sides in points. The largest displays are 7680 pixels wide; a larger
    // window only costs memory (a headless run draws its virtual screen at two pixels a
    // point: 10000 x 10000 took 5.5 GB).
    static constexpr int MIN_WINDOW_SIDE = 100;
    static constexpr int MAX_WINDOW_SIDE = 8192;
    // "WxH" within those bounds; false with the message in error otherwise.
    static bool ParseWindowSize(const std::string& text, int& width, int& height, std::string& error);

    // Parses argv; on a malformed line returns an error text instead.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Help();
};
