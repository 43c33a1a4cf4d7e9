/*
 * Drives the whole game scene in a test, against a cloud and a calendar that are held on one fixed
 * day. SetUp makes the data folder and sets both dates, Install may then register a player, and
 * Start builds the scene that Press, Advance and PlayDay work on, so Start has to come before
 * them. Helpers that set off cloud traffic end with Settle, so that the next step finds the
 * answers already in. An ASSERT in a helper leaves only that helper, and the test's own body runs
 * on.
 */
#include "DailyFixture.h"

#include <chrono>
#include <thread>

#include "daily/Calendar.h"
#include "daily/Daily.h"
#include "engine/Files.h"
#include "engine/Graphics.h"
#include "engine/Json.h"
#include "flow/Game.h"
#include "online/OnlineActivity.h"
#include "scene/GameScene.h"
#include "storage/Files.h"
#include "ui/SplashScreen.h"
#include "ui/UI.h"

namespace dailytest {
namespace {

constexpr float FRAME = 1.f / 60;

// Searches depth first and returns the first match in child order. An inactive object ends the
// search of its whole branch, and an object with the right name but no Button is passed over while
// its children are still searched.
engine::SceneObject* FindActiveButton(engine::SceneObject* root, const std::string& name) {
    if (!root->IsAlive() || !root->ActiveInHierarchy()) return nullptr;
    if (root->Name() == name && root->GetComponent<engine::Button>()) return root;
    for (engine::SceneObject* child : root->Children())
        if (engine::SceneObject* found = FindActiveButton(child, name)) return found;
    return nullptr;
}

}  // namespace

// The converted value is dereferenced unchecked, so the text has to be a date that the converter
// accepts.
fx::DateTime DailyFixture::Date(const std::string& text) {
    return *Technical::ConvertDateStringToDateTime(text);
}

void DailyFixture::SetUp() {
    OnlineFixture::SetUp();
    data = folder / "game";
    std::filesystem::create_directories(data);
    cloud->Server().SetDate(TODAY);
    Calendar::today = [] { return Date(TODAY); };
}

void DailyFixture::TearDown() {
    // These are statics that outlive the scene, so a value left here would carry over into the
    // next test.
    Calendar::today = {};
    Game::state = Game::State::Empty;
    Game::isTimeAttack = false;
    UI::menuCurrent = UI::Menu::Main;
    OnlineFixture::TearDown();
}

void DailyFixture::Install(std::int64_t id) {
    player = id;
    secret = cloud->Register(id);
    engine::WriteFileAtomic((data / "cloud-secret").string(), *secret + "\n", 0600);
}

void DailyFixture::PutOwn(const std::string& path, const std::string& json) {
    ASSERT_EQ(cloud->Put(path, json, secret.value_or("")), 200) << path;
}

void DailyFixture::Start() {
    // The old scene is destroyed first; assigning the new one alone would build it while the old
    // one still existed.
    scene.reset();
    scene = std::make_unique<engine::Scene>();
    GameSceneOptions options;
    options.dataFolder = data.string();
    options.online = cloud->Settings();
    BuildGameScene(*scene, options);
    // Written before the first frame and before the online services start, so that both find the
    // installed player's id.
    if (secret) Files::SaveParam(Files::Param::PlayerId, std::to_string(player));
    scene->Step(FRAME);
    SplashScreen::StartOnlineServices();
    ASSERT_TRUE(Settle());
}

void DailyFixture::Press(const std::string& name) {
    engine::SceneObject* button = FindActiveButton(scene->Root(), name);
    ASSERT_NE(button, nullptr) << "no active button " << name;
    engine::Canvas* canvas = engine::Canvas::Main();
    engine::Vec3 world = button->WorldPosition();
    engine::Vec2 screen = canvas->WorldToScreen({world.x, world.y});
    engine::SceneObject* hit = canvas->Raycast(screen);
    // The hit may also be a child of the button, such as a label drawn over its middle.
    ASSERT_TRUE(hit && (hit == button || hit->IsChildOf(button)))
        << name << " is covered by " << (hit ? hit->Name() : "nothing");
    // Down and up go into separate frames, so that the scene sees the press held before it is
    // released.
    scene->GetInput().PushDown(screen);
    scene->Step(FRAME);
    scene->GetInput().PushUp(screen);
    scene->Step(FRAME);
}

void DailyFixture::Advance(float seconds) {
    // Steps whole frames until the sum reaches the time: 0.04 s takes three, and 0 takes none but
    // still settles.
    for (float t = 0; t < seconds; t += FRAME) scene->Step(FRAME);
    ASSERT_TRUE(Settle());
}

void DailyFixture::PlayDay(int day) {
    UI::ShowMenu(UI::Menu::DailyChallenge);
    ASSERT_EQ(UI::menuCurrent, UI::Menu::DailyChallenge);
    ASSERT_TRUE(Settle());
    Press("Day" + std::to_string(day) + "Button");
    Press("DailyPlayButton");
    ASSERT_TRUE(Game::IsDailyGame());
}

void DailyFixture::WinTheGame(int steps, float seconds) {
    Game* game = Game::Instance();
    ASSERT_NE(game, nullptr);
    // Steps and time are set before GameWon, so that the win is counted with them.
    Game::SetSteps(steps);
    game->SetGameTime(seconds);
    game->GameWon();
    ASSERT_TRUE(Settle());
}

engine::Json DailyFixture::CloudValue(const std::string& path) const {
    return engine::Json::parse(cloud->Get(path));
}

bool DailyFixture::WaitForCloud(const std::string& path, const engine::Json& value) const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The value is compared before the deadline, so one that is already there returns without
    // sleeping.
    while (CloudValue(path) != value) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace dailytest
