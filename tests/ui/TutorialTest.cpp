#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Audio.h"
#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/VideoPlayer.h"
#include "scene/GameScene.h"
#include "scene/TablePictures.h"
#include "scene/VideoTemplate.h"
#include "tests/engine/TestVideo.h"
#include "fx/MusicManager.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace fs = std::filesystem;
using engine::SceneObject;
using Menu = UI::Menu;

namespace {

constexpr float FRAME = 1.f / 60;
// Frames from the tutorial button to the video playing (with the file on the device).
constexpr int SHOW_FRAMES = 2;

class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        folder = fs::temp_directory_path() / ("quenlow-tutorial-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::Log::SetStderr(false);
        engine::Log::StartCapture();
        BuildGameScene(scene, {folder.string(), 1080, 1920});
        BuildVideoTemplate(scene, TablePictures::Instance());  // does nothing when the scene has it
        settings = Settings::Instance();
        ui = UI::Instance();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(ui, nullptr);
        // The options panel, where the tutorial button lives; a stand-in when the scene has none.
        if (!ui->menus[std::size_t(Menu::Settings)]) {
            SceneObject* panel = scene.CreateObject("SettingsStandIn", engine::Canvas::Main()->Object());
            ui->menus[std::size_t(Menu::Settings)] = panel;
        }
        scene.Step(FRAME);
        UI::ShowMenu(Menu::Settings);
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetStderr(true);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void WriteTutorialVideo() {
        fs::create_directories(folder / "Resources");
        std::string error;
        ASSERT_TRUE(testvideo::Write((folder / "Resources" / "Tutorial.mp4").string(), {}, &error)) << error;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(FRAME);
    }
    // A finger on the close button and off again, through the scene's input: it must be the
    // topmost thing there, above the video.
    void PressClose() {
        SceneObject* button = scene.Find("CloseVideoButton");
        ASSERT_NE(button, nullptr);
        engine::Vec2 p = engine::Canvas::Main()->WorldToScreen(engine::RectOf(*button).center);
        scene.GetInput().PushDown(p);
        scene.GetInput().PushUp(p);
        Frames(2);  // one press or release per frame
    }
    SceneObject* Panel(Menu menu) const { return ui->menus[std::size_t(menu)]; }
    int ActivePanels() const {
        int n = 0;
        for (SceneObject* panel : ui->menus) n += panel && panel->ActiveSelf();
        return n;
    }
    // Back on the table after the tutorial: nothing of it left, the game panel up.
    void ExpectBackOnTheTable() {
        EXPECT_EQ(scene.Find("VideoCamera"), nullptr);
        EXPECT_FALSE(settings->videoPlayer);
        EXPECT_FALSE(settings->audioSource);
        EXPECT_FALSE(settings->closeVideoButton->ActiveSelf());
        EXPECT_TRUE(settings->mainCamera->ActiveSelf());
        EXPECT_EQ(UI::menuCurrent, Menu::Game);
        EXPECT_TRUE(Panel(Menu::Game)->ActiveSelf());
        EXPECT_FALSE(Panel(Menu::Settings)->ActiveSelf());
    }

    engine::Scene scene;
    fs::path folder;
    Settings* settings = nullptr;
    UI* ui = nullptr;
};

// With no video on the device yet, or before a present one is ready, the close button
// ends the tutorial normally.
TEST_F(TutorialTest, ClosedBeforeItIsPreparedReturnsToTheTableAndShowsTheGamePanel) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "video present" : "video missing");
        if (present) WriteTutorialVideo();
        UI::ShowMenu(Menu::Settings);
        engine::Log::ClearCaptured();

        settings->ShowTutorial();
        ASSERT_TRUE(settings->videoPlayer);
        EXPECT_FALSE(settings->videoPlayer->IsPrepared());
        EXPECT_TRUE(settings->closeVideoButton->ActiveSelf());
        if (present) {
            // A click within the frame: by the next one the file would be ready.
            scene.Find("CloseVideoButton")->GetComponent<engine::Button>()->Click();
        } else {
            Frames(30);
            EXPECT_FALSE(settings->videoPlayer->IsPrepared());
            const std::string warning =
                "Cannot play the video " + folder.string() + "/Resources/Tutorial.mp4: ";
            ASSERT_EQ(engine::Log::Captured().size(), 1u);
            EXPECT_EQ(engine::Log::Captured()[0].text.rfind(warning, 0), 0u)
                << engine::Log::Captured()[0].text;
            // The menus stay up meanwhile.
            EXPECT_EQ(UI::menuCurrent, Menu::Settings);
            EXPECT_TRUE(Panel(Menu::Settings)->ActiveSelf());
            PressClose();
        }
        ExpectBackOnTheTable();
        Frames(120);  // nothing starts late
        ExpectBackOnTheTable();
    }
}

struct ShowingCase {
    const char* name;
    bool soundOn;
    float closeAfter;  // seconds of playing before the close button; < 0: to the end
};

class TutorialShowing : public TutorialTest, public ::testing::WithParamInterface<ShowingCase> {};

TEST_P(TutorialShowing, PlaysOverTheTableThenPutsEverythingBack) {
    const ShowingCase c = GetParam();
    WriteTutorialVideo();
    MusicManager::Instance()->isSoundEnabled = c.soundOn;

    settings->ShowTutorial();
    // The player is prepared after a frame, and the tutorial sees it on the frame after.
    Frames(SHOW_FRAMES);
    engine::VideoPlayer* player = settings->videoPlayer.Get();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->IsPlaying());
    // The video covers the screen with every panel hidden; the close button lies above it.
    EXPECT_EQ(ActivePanels(), 0);
    EXPECT_EQ(UI::menuCurrent, Menu::Settings);  // hiding leaves the current menu as it was
    EXPECT_TRUE(player->Object()->GetComponent<engine::Image>()->Enabled());
    EXPECT_EQ(player->Object()->Parent(), scene.Root());
    EXPECT_EQ(settings->closeVideoButton->SiblingIndex(), int(scene.Root()->ChildCount()) - 1);
    EXPECT_EQ(player->targetAudioSource, settings->audioSource);
    EXPECT_EQ(settings->audioSource->Volume(), c.soundOn ? 1.f : 0.f);

    if (c.closeAfter >= 0) {
        Frames(int(c.closeAfter / FRAME));
        ASSERT_TRUE(settings->videoPlayer);
        PressClose();
    } else {
        Frames(int(1.1f / FRAME));  // the clip is one second long
    }
    ExpectBackOnTheTable();
    EXPECT_EQ(engine::Log::Captured().size(), 0u);

    // Each showing makes its objects afresh.
    settings->ShowTutorial();
    Frames(SHOW_FRAMES);
    ASSERT_TRUE(settings->videoPlayer);
    EXPECT_TRUE(settings->videoPlayer->IsPlaying());
    settings->CloseTutorialVideo();
    Frames(1);
    ExpectBackOnTheTable();
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialShowing,
                         ::testing::Values(ShowingCase{"ToTheEnd", true, -1},
                                           ShowingCase{"SoundOff", false, -1},
                                           ShowingCase{"ClosedHalfway", true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second press on the tutorial button while the first showing is still being prepared
// replaces it instead of stacking a second player.
TEST_F(TutorialTest, ASecondPressWhilePreparingStartsAfresh) {
    WriteTutorialVideo();
    settings->ShowTutorial();
    engine::VideoPlayer* first = settings->videoPlayer.Get();
    settings->ShowTutorial();
    Frames(SHOW_FRAMES);
    EXPECT_NE(settings->videoPlayer.Get(), first);
    int players = 0;
    for (SceneObject* o : scene.Root()->Children())
        players += o->GetComponent<engine::VideoPlayer>() != nullptr;
    EXPECT_EQ(players, 1);
    EXPECT_TRUE(settings->videoPlayer->IsPlaying());
}

}  // namespace
