// The whole game online, headless and driven by scripts as the binary is: two
// installations against one cloud, the same installation again, the start-up's online
// calls running behind a game that is already played, the driver's connection switch, and
// the local cloud the game starts for itself.
#include <fstream>

#include "OnlineFixture.h"
#include "app/AppSettings.h"
#include "app/Driver.h"
#include "app/EmbeddedCloud.h"
#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "flow/Game.h"
#include "online/Network.h"
#include "scene/GameScene.h"
#include "support/TestFolder.h"

namespace onlinetest {
namespace {

// One run of the game in a data folder, as the binary starts it (splash included).
class GameRun {
public:
    GameRun(const std::filesystem::path& dataDir, const OnlineSettings& online) {
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = dataDir.string();
        app = std::make_unique<engine::Application>(options);
        EXPECT_TRUE(app->Init());
        BuildGameScene(*app, online);
        driver = std::make_unique<Driver>(*app);
        RegisterBasicCommands(*driver);
        RegisterTableCommands(*driver);
        RegisterInputCommands(*driver);
        RegisterFlowCommands(*driver);
        RegisterUiCommands(*driver);
        RegisterOnlineCommands(*driver);
        driver->Frames(1);
    }
    // Runs the lines; the test fails on a line that cannot be carried out.
    void Script(const std::string& lines) {
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            try {
                driver->Execute(line);
            } catch (const std::exception& e) {
                ADD_FAILURE() << line << ": " << e.what();
            }
        }
    }
    engine::Json Dump() const { return driver->Dump(); }

    std::unique_ptr<engine::Application> app;
    std::unique_ptr<Driver> driver;
};

class OnlineGameTest : public OnlineFixture {};

TEST_F(OnlineGameTest, TwoInstallationsGetZeroAndOneAndTheFirstAgainAsksNothing) {
    const auto first = folder / "first", second = folder / "second";
    {
        GameRun run(first, cloud->Settings());
        run.Script("online wait");
        EXPECT_EQ(run.Dump()["playerId"], 0);
        EXPECT_EQ(run.Dump()["online"], true);
    }
    {
        GameRun run(second, cloud->Settings());
        run.Script("online wait");
        EXPECT_EQ(run.Dump()["playerId"], 1);
    }
    // Had the first installation asked for its id again, these answers would stop it (the
    // count of players only: the daily bonus reads the player's own node meanwhile).
    cloud->Server().InjectFault({"/users.json", 0, 500, "", false, 0});
    engine::Log::ClearCaptured();
    GameRun again(first, cloud->Settings());
    again.Script("online wait");
    EXPECT_EQ(again.Dump()["playerId"], 0);
    EXPECT_FALSE(LogHasPrefix("Children of users"));
    EXPECT_FALSE(LogHas("Firebase error"));
}

TEST_F(OnlineGameTest, TheStartUpsOnlineCallsRunBehindAGameAlreadyPlayed) {
    cloud->Server().SetDate("2021-03-07");
    TestWebServer held;
    OnlineSettings online = cloud->Settings();
    online.databaseUrl = held.Url("");
    GameRun run(folder / "game", online);
    ASSERT_TRUE(held.WaitHeld()) << "the id is being asked for";
    run.Script("wait 5\ndeal random 3\nwait 3\nstock");
    EXPECT_NE(Game::state, Game::State::Empty) << "the game is played meanwhile";
    EXPECT_EQ(run.Dump()["seed"], 3);
    EXPECT_FALSE(run.Dump()["piles"]["waste"].empty());
    EXPECT_TRUE(run.Dump()["playerId"].is_null());
    EXPECT_TRUE(Network::GettingPlayerId()) << "starting a game did not stop the registration";
    held.Release();
    run.Script("online wait");
    engine::Json dump = run.Dump();
    EXPECT_EQ(dump["playerId"], 0);
    EXPECT_EQ(dump["internetDate"], "2021-03-07");
}

TEST_F(OnlineGameTest, TheDriverCutsTheConnectionAsALostNetworkWould) {
    GameRun run(folder / "game", cloud->Settings());
    run.Script("online off\nonline wait");
    engine::Json cut = run.Dump();
    EXPECT_EQ(cut["connection"], "off");
    EXPECT_TRUE(cut["playerId"].is_null()) << "the registration met a dead line";
    EXPECT_FALSE(Network::IsInternetConnected());
    EXPECT_EQ(run.Dump()["online"], false);

    run.Script("online on");
    EXPECT_TRUE(Network::IsInternetConnected()) << "the probe answers, and starts the registration again";
    run.Script("online wait");
    engine::Json back = run.Dump();
    EXPECT_EQ(back["connection"], "on");
    EXPECT_EQ(back["online"], true);
    EXPECT_EQ(back["playerId"], 0);
}

TEST_F(OnlineGameTest, WithoutADatabaseInTheSettingsTheGameServesItsOwnCloud) {
    const auto data = folder / "own";
    std::filesystem::create_directories(data);
    EmbeddedCloud own;
    OnlineSettings online = own.Resolve(AppSettings{}, data.string());
    ASSERT_TRUE(own.Running());
    const std::string base = "http://127.0.0.1:" + std::to_string(own.Port());
    EXPECT_EQ(online.databaseUrl, base);
    EXPECT_EQ(online.storageRoot, base + "/store/");
    EXPECT_EQ(online.dateEndpoint, base + "/in.php");
    EXPECT_EQ(online.probePage, base + "/probe");
    // Its file store is the shop's store installed with the game (the build's here).
    engine::HttpRequest priceList;
    priceList.url = online.storageRoot + "Data/Backgrounds";
    EXPECT_EQ(engine::Http::Perform(priceList).status, 200);
    {
        GameRun run(data, online);
        run.Script("online wait");
        EXPECT_EQ(run.Dump()["playerId"], 0);
    }
    EXPECT_TRUE(std::filesystem::exists(data / "cloud" / "cloud.sqlite"));

    AppSettings hosted;
    hosted.databaseUrl = "https://quenlow-example.firebaseio.com";
    hosted.dateEndpoint = "https://quenlow.example/in.php";
    EmbeddedCloud none;
    OnlineSettings elsewhere = none.Resolve(hosted, data.string());
    EXPECT_FALSE(none.Running());
    EXPECT_EQ(elsewhere.databaseUrl, hosted.databaseUrl);
    EXPECT_EQ(elsewhere.dateEndpoint, hosted.dateEndpoint);
    EXPECT_EQ(elsewhere.probePage, "") << "a service left out is absent, not the local one";
}

}  // namespace
}  // namespace onlinetest
