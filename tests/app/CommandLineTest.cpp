// The command line: window sizes that no display can show are refused with a clear message
// (a headless run would otherwise draw a virtual screen of gigabytes).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct SizeCase {
    const char* value;
    bool accepted;
    const char* error;  // part of the message
};

TEST(CommandLineTest, WindowSizesAreThoseADisplayCanShow) {
    const std::vector<SizeCase> cases = {
        {"540x960", true, ""},
        {"100x100", true, ""},
        {"8192x4320", true, ""},
        {"100000x100000", false, "at most 8192"},
        {"10000x10000", false, "at most 8192"},
        {"8193x600", false, "at most 8192"},
        {"600x99999999999", false, "at most 8192"},
        {"99x960", false, "at least 100"},
        {"540x960x3", false, "like 540x960"},
        {"540x", false, "like 540x960"},
        {"-540x960", false, "like 540x960"},
        {" 540x960", false, "like 540x960"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.value);
        std::string error;
        std::optional<CommandLine> line = CommandLine::Parse({"--window", c.value}, error);
        EXPECT_EQ(line.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    std::optional<CommandLine> line = CommandLine::Parse({"--window", "8192x4320"}, error);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->windowWidth, 8192);
    EXPECT_EQ(line->windowHeight, 4320);
}

}  // namespace
