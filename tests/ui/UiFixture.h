// The real game scene, headless, for tests of the interface: panels, pop-ups, options and
// orientation, the splash and help. Buttons are pressed through the scene's input at their
// screen point, as a finger would; the clock is the scene's virtual one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Scene.h"
#include "ui/UI.h"

namespace uitest {

constexpr float FRAME = 1.f / 60;

class UiFixture : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    void Frames(int count);
    void Seconds(float seconds);

    // Presses and releases at the screen point of the active button of that name; fails
    // the test when there is none or when something else lies on top of it.
    void Press(const std::string& buttonName);
    void Back();
    // Deals a random game of that seed and waits the deal out.
    void Deal(int seed);

    // The panels active now, by name, in the order of UI::Menu.
    static std::vector<std::string> ActivePanels();
    static std::string MenuName(UI::Menu menu);
    static bool LogHas(const std::string& text);
    static bool LogHasPrefix(const std::string& prefix);

    engine::Scene scene;
    std::filesystem::path folder;

protected:
    // Whether the scene has the splash screen (and the resume behind it).
    virtual bool WithSplash() const { return false; }
};

}  // namespace uitest
