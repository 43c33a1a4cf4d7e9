// The window's place kept between runs: what is saved comes back, and a file that is
// damaged, edited by hand or left from a smaller screen never opens an unusable window.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/WindowPlace.h"
#include "support/TestFolder.h"

using engine::WindowPlace;

namespace {

class WindowPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("quenlow-window");
        file = (folder / "window.json").string();
        // This switch is static and outlives the test, so TearDown has to turn it on again.
        engine::Log::SetStderr(false);
    }
    void TearDown() override {
        engine::Log::SetStderr(true);
        // With an error code a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before Load reads it.
    void Write(const std::string& text) { std::ofstream(file) << text; }
    std::filesystem::path folder;
    std::string file;
};

TEST_F(WindowPlaceTest, WhatIsSavedComesBack) {
    WindowPlace p;
    // A negative x is kept as it is, as on a desktop that reaches left of its origin.
    p.x = -20, p.y = 35, p.width = 1200, p.height = 1000;
    p.hasPosition = true;
    p.fullScreen = true;
    p.Save(file);
    std::optional<WindowPlace> back = WindowPlace::Load(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, -20);
    EXPECT_EQ(back->y, 35);
    EXPECT_EQ(back->width, 1200);
    EXPECT_EQ(back->height, 1000);
    EXPECT_TRUE(back->hasPosition);
    EXPECT_TRUE(back->fullScreen);
    EXPECT_FALSE(back->maximized);

    WindowPlace unplaced;  // never moved: the desktop places it
    unplaced.Save(file);
    ASSERT_TRUE(WindowPlace::Load(file));
    EXPECT_FALSE(WindowPlace::Load(file)->hasPosition);
}

TEST_F(WindowPlaceTest, NoFileOrADamagedOneOpensTheWindowAsNew) {
    EXPECT_FALSE(WindowPlace::Load(file));
    // In turn: empty, cut off, a list in place of an object, a width that isn't a number, and no
    // width at all.
    for (const char* text : {"", "{\"width\": 1200", "[1200, 1000]",
                             "{\"width\": \"wide\", \"height\": 1000}", "{\"height\": 1000}"}) {
        SCOPED_TRACE(text);
        Write(text);
        EXPECT_FALSE(WindowPlace::Load(file));
    }
}

TEST_F(WindowPlaceTest, SizesBelowTheMinimumAndStrayMembersAreMadeSafe) {
    // Sizes that are too small are raised to the minimum. An x that isn't a number drops the whole
    // position, even with a good y, and neither "yes" nor 1 counts as true.
    Write(R"({"width": 10, "height": -5, "x": "left", "y": 3, "maximized": "yes", "fullScreen": 1})");
    std::optional<WindowPlace> p = WindowPlace::Load(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width, WindowPlace::MIN_WIDTH);
    EXPECT_EQ(p->height, WindowPlace::MIN_HEIGHT);
    EXPECT_FALSE(p->hasPosition);
    EXPECT_FALSE(p->maximized);
    EXPECT_FALSE(p->fullScreen);
}

}  // namespace
