/*
 * Runs the game scene step by step for the interface tests and cleans up after each. SetUp starts
 * the log capture before it builds the scene in a fresh folder, so lines written during the build
 * can be checked too. From then on time moves only when Frames steps the scene, and the waits,
 * presses, back key and deals all go through it. TearDown resets the static game state, which the
 * scene's own destruction would leave as it was.
 */
#include "UiFixture.h"

#include <unistd.h>

#include "engine/Graphics.h"
#include "engine/Log.h"
#include "flow/Game.h"
#include "scene/GameScene.h"
#include "support/TestFolder.h"

namespace uitest {

namespace {

// ActivePanels and MenuName index this by the numeric value of UI::Menu, so the entries must keep
// the order of that enum.
const char* const MENU_NAMES[] = {"Main",           "Game",    "Settings",   "ShopMenu", "Shop",
                                  "DailyChallenge", "Winning", "DailyBonus", "",         "Info",
                                  "InfoPage",       "Trophy",  "Statistic"};

// Searches depth first, a parent before its children. An inactive object ends the search of its
// whole branch, so a button on a closed panel is not found.
engine::SceneObject* FindActiveButton(engine::SceneObject* root, const std::string& name) {
    if (!root->IsAlive() || !root->ActiveInHierarchy()) return nullptr;
    if (root->Name() == name && root->GetComponent<engine::Button>()) return root;
    for (engine::SceneObject* child : root->Children())
        if (engine::SceneObject* found = FindActiveButton(child, name)) return found;
    return nullptr;
}

}  // namespace

void UiFixture::SetUp() {
    folder = FreshTestFolder("quenlow-ui");
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    engine::Log::ClearCaptured();
    GameSceneOptions options;
    options.dataFolder = folder.string();
    options.splash = WithSplash();
    BuildGameScene(scene, options);
    Frames(1);
}

void UiFixture::TearDown() {
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
    // What the game keeps in statics outlives a scene: the next test starts as a new run.
    Game::isTimeAttack = false;
    Game::state = Game::State::Empty;
    UI::menuCurrent = UI::Menu::Main;
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void UiFixture::Frames(int count) {
    for (int i = 0; i < count; ++i) scene.Step(FRAME);
}

// Adding a half rounds to the nearest frame: 2.5 seconds are 150 frames, even if the float
// division lands just below 150.
void UiFixture::Seconds(float seconds) { Frames(int(seconds / FRAME + 0.5f)); }

void UiFixture::Press(const std::string& buttonName) {
    engine::SceneObject* button = FindActiveButton(scene.Root(), buttonName);
    ASSERT_NE(button, nullptr) << "no active button " << buttonName;
    engine::Canvas* canvas = engine::Canvas::Main();
    engine::Vec3 world = button->WorldPosition();
    engine::Vec2 screen = canvas->WorldToScreen({world.x, world.y});
    engine::SceneObject* hit = canvas->Raycast(screen);
    // The topmost object may be a child of the button, such as its label. A failed assertion
    // leaves only Press, and the calling test runs on.
    ASSERT_TRUE(hit && (hit == button || hit->IsChildOf(button)))
        << buttonName << " is covered by " << (hit ? hit->Name() : "nothing");
    scene.GetInput().PushDown(screen);
    Frames(1);
    scene.GetInput().PushUp(screen);
    Frames(1);
}

void UiFixture::Back() {
    scene.GetInput().PushBack();
    Frames(1);
}

void UiFixture::Deal(int seed) {
    Game* game = Game::Instance();
    // The forced kind is set only around StartGame, so games the test starts later are chosen by
    // share again.
    game->forcedDeal = Game::DealKind::Random;
    game->StartGame(seed, false, false, false);
    game->forcedDeal = Game::DealKind::ByShare;
    Seconds(2.5f);
}

std::vector<std::string> UiFixture::ActivePanels() {
    std::vector<std::string> names;
    UI* ui = UI::Instance();
    for (int m = 0; ui && m < UI::MENU_COUNT; ++m)
        if (ui->menus[std::size_t(m)] && ui->menus[std::size_t(m)]->ActiveSelf())
            names.push_back(MENU_NAMES[m]);
    return names;
}

std::string UiFixture::MenuName(UI::Menu menu) { return MENU_NAMES[int(menu)]; }

bool UiFixture::LogHas(const std::string& text) { return engine::Log::Contains(text); }

bool UiFixture::LogHasPrefix(const std::string& prefix) {
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.text.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace uitest
