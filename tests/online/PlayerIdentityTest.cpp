// The player's identity: ids handed out in order and never twice, however many register at
// once; the first run registers, later runs ask the cloud nothing; the credential made at
// registration stays in the data folder, readable by its owner only, and out of the log;
// every failure ends the registration without an id.
#include <mutex>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "OnlineFixture.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "fx/CoroutinesManager.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/Network.h"
#include "online/NetworkTime.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"
#include "online/PlayerRegistration.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "support/TestFolder.h"

namespace onlinetest {
namespace {

using online::PlayerRegistration;

// The base SetUp has to come first, because BuildScene() reads the settings of the cloud it makes.
// The callback goes in last, since it sits on the Network object belonging to the scene just
// built.
class PlayerIdentityTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        BuildScene();
        Network::Instance()->onPlayerIdKnown = [this](std::int64_t id) { known.push_back(id); };
    }
    std::string Today() const { return Technical::ConvertDateTimeToDateString(NetworkTime::DeviceToday()); }
    std::string SecretFile() const { return (folder / "cloud-secret").string(); }
    // The ids reported by onPlayerIdKnown, in order. The list belongs to the fixture, so it
    // outlives a rebuilt scene, while the callback that fills it has to be set again.
    std::vector<std::int64_t> known;
};

TEST_F(PlayerIdentityTest, AFirstRunRegistersTheNextIdAndKeepsIt) {
    // Run() returning true says only that the routine ended within the time limit, not that an id
    // was obtained; the lines after it check the outcome.
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    EXPECT_EQ(GameData::playerId, 0);
    // Comparing the whole list checks two things: the id was 0, and the callback ran exactly once.
    EXPECT_EQ(known, std::vector<std::int64_t>{0}) << "the daily bonus is asked once the id is known";
    EXPECT_EQ(Files::ReadParam(Files::Param::PlayerId), "0");
    EXPECT_TRUE(LogHas("0")) << "the count of players";
    // Get() returns the raw JSON body, so a stored string comes back with its quotes.
    EXPECT_EQ(cloud->Get("users/0/name"), "\"0\"");
    EXPECT_EQ(cloud->Get("users/0/registration"), "\"" + Today() + "\"");
    EXPECT_EQ(engine::Json::parse(cloud->Get("users/0")).count("secret"), 0u)
        << "the cloud keeps only a hash";

    struct stat info {};
    ASSERT_EQ(::stat(SecretFile().c_str(), &info), 0);
    // The mask drops the file type bits from st_mode; 0600 then means read and write for the owner
    // and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its owner reads the credential";
    EXPECT_FALSE(LogMentions(PlayerCredential::Secret()));
    EXPECT_FALSE(Network::GettingPlayerId());
    EXPECT_EQ(OnlineActivity::Busy(), 0);
}

TEST_F(PlayerIdentityTest, TheIdIsTheCountOfPlayersBefore) {
    // Ids 0 to 40 are claimed beforehand, which makes 41 nodes, so the next free id equals the
    // count.
    for (int id = 0; id < 41; ++id) cloud->Register(id);
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    EXPECT_EQ(GameData::playerId, 41);
    EXPECT_TRUE(LogHas("41"));
}

TEST_F(PlayerIdentityTest, ALaterRunAsksTheCloudNothingForItsId) {
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    const std::string secret = PlayerCredential::Secret();
    // The scene is new but the data folder is the same, so the stored id and the secret file are
    // what carries over. The log is cleared next, or the lines of the first registration would
    // fail the checks below.
    BuildScene();  // the next run of the same installation
    engine::Log::ClearCaptured();
    cloud->Server().InjectFault({"/users", 0, 500, "", false, 0});
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    EXPECT_EQ(GameData::playerId, 0);
    EXPECT_FALSE(LogHasPrefix("Children of users"));
    EXPECT_FALSE(LogHas("Firebase error")) << "no request for the id went out";
    EXPECT_EQ(PlayerCredential::Secret(), secret) << "its credential comes back with it";
}

TEST_F(PlayerIdentityTest, AStoredIdIsReadWithSixtyFourBits) {
    // The value is above 4294967295, the most that 32 bits can hold; cut to 32 bits it would read
    // back as 705032704. A stored id is reported through the callback just like a newly registered
    // one.
    Files::SaveParam(Files::Param::PlayerId, "5000000000");
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    EXPECT_EQ(GameData::playerId, 5000000000LL);
    EXPECT_EQ(known, std::vector<std::int64_t>{5000000000LL});
}

TEST_F(PlayerIdentityTest, AStoredIdThatIsNotOneEndsWithAnError) {
    // A number with letters after it, a negative one, one beyond the signed 64-bit range and a
    // fraction. A parser that stopped at the first odd character would take "12ab" for 12 and
    // "1.5" for 1.
    for (const char* stored : {"12ab", "-3", "99999999999999999999", "1.5"}) {
        BuildScene();
        // Each rebuilt scene needs the callback again; without it the final check that no id was
        // reported would hold whatever happened.
        Network::Instance()->onPlayerIdKnown = [this](std::int64_t id) { known.push_back(id); };
        Files::SaveParam(Files::Param::PlayerId, stored);
        engine::Log::ClearCaptured();
        ASSERT_TRUE(Run(Network::GetPlayerId())) << stored;
        EXPECT_FALSE(GameData::playerId) << stored;
        EXPECT_TRUE(LogHas(std::string("PlayerId is not a player id: \"") + stored + "\"")) << stored;
    }
    EXPECT_TRUE(known.empty()) << "the daily bonus is not asked";
}

TEST_F(PlayerIdentityTest, EveryFailureEndsTheRegistrationWithoutAnId) {
    // In milliseconds, and well below the 1500 of the slow case, so that the count is given up
    // before its answer comes.
    FirebaseDatabaseScript::Instance()->timeoutMs = 300;
    struct Case {
        const char* what;
        std::vector<cloud::CloudServer::Fault> faults;
        const char* line;
    };
    // The first two cases stop at the count and end with the same line. In the third the count
    // succeeds with 0 players, so it is the claim of users/0 that fails.
    const std::vector<Case> cases = {
        {"the count refused",
         {{"/users", 0, 503}},
         "The player id is not registered: the players could not be counted"},
        {"the count too slow",
         {{"/users", 1500}},
         "The player id is not registered: the players could not be counted"},
        {"the claim refused",
         {{"/users/0", 0, 500, "", false, 1}},
         "The player id is not registered: the claim of users/0 failed: status 500"},
    };
    // The cases share one scene. That works because a failed registration stores no id, so the
    // next pass asks the cloud again; faults are cleared after each pass so none reaches the next.
    for (const Case& c : cases) {
        engine::Log::ClearCaptured();
        for (const auto& fault : c.faults) cloud->Server().InjectFault(fault);
        ASSERT_TRUE(Run(Network::GetPlayerId())) << c.what << ": the registration must end";
        EXPECT_FALSE(GameData::playerId) << c.what << ": no made-up id";
        EXPECT_EQ(Files::ReadParam(Files::Param::PlayerId), "") << c.what;
        EXPECT_TRUE(LogHas(c.line)) << c.what;
        EXPECT_FALSE(Network::GettingPlayerId()) << c.what;
        cloud->Server().ClearFaults();
    }
    EXPECT_TRUE(known.empty());
    // The same installation registers later with the secret it made the first time.
    const std::string secret = *engine::ReadFile(SecretFile());
    // No earlier attempt claimed a node, so the count is still 0 and so is the id. The secret file
    // exists by now, although no registration has succeeded yet.
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    EXPECT_EQ(GameData::playerId, 0);
    EXPECT_EQ(*engine::ReadFile(SecretFile()), secret);
}

TEST_F(PlayerIdentityTest, WithTheCloudDownTheIdStaysAbsent) {
    cloud->Stop();
    ASSERT_TRUE(Run(Network::GetPlayerId()));
    EXPECT_FALSE(GameData::playerId);
    EXPECT_TRUE(LogHas("Firebase error"));
    EXPECT_EQ(OnlineActivity::BelievedOnline(), false);
}

TEST_F(PlayerIdentityTest, OneRegistrationAtATime) {
    // The delay keeps the first registration waiting for its count while the second one is
    // started.
    cloud->Server().InjectFault({"/users", 200});
    engine::RoutineHandle first = CoroutinesManager::Run(Network::GetPlayerId());
    engine::RoutineHandle second = CoroutinesManager::Run(Network::GetPlayerId());
    // No frame has run since the second routine was started, so it must have logged its line and
    // ended within its very first step.
    EXPECT_FALSE(CoroutinesManager::IsRunning(second));
    EXPECT_TRUE(LogHas("The player id is being asked for already"));
    ASSERT_TRUE(RunUntil([first] { return !CoroutinesManager::IsRunning(first); }));
    EXPECT_EQ(GameData::playerId, 0);
    EXPECT_EQ(engine::Json::parse(cloud->Get("users")).size(), 1u) << "one node claimed";
}

TEST_F(PlayerIdentityTest, ATakenIdIsPassedForTheNext) {
    cloud->Register(0);
    cloud->Register(1);
    // The last argument makes it begin at id 0, as an installation would whose count was outdated.
    // It is refused 0, then 1, and gets 2; a fresh count would have given 2 at once and left
    // Taken() empty.
    PlayerRegistration late(cloud->Server().DatabaseUrl(), PlayerCredential::MakeSecret(), "2021-03-07", 0);
    while (std::optional<engine::HttpRequest> request = late.NextRequest())
        late.OnResponse(engine::Http::Perform(*request));
    EXPECT_EQ(late.Id(), 2);
    EXPECT_EQ(late.Taken(), (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(cloud->Get("users/0/name"), "\"0\"") << "the taken node is left as it was";
}

// Uses a cloud and folder of its own instead of the fixture, as no scene or frames are needed:
// RegisterNow blocks on the calling thread.
TEST(PlayerRegistrationRace, AThousandRegistrationsAtOnceGetAThousandIds) {
    const auto folder = FreshTestFolder("quenlow-race");
    LocalCloud cloud(folder / "store");
    constexpr int THREADS = 16, PLAYERS = 1000;
    std::mutex mutex;
    std::vector<std::int64_t> ids;
    std::vector<std::string> failures;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            // Thread t takes players t, t + 16, t + 32 and so on, so the threads share out all
            // 1000 without a common counter.
            for (int i = t; i < PLAYERS; i += THREADS) {
                PlayerRegistration done = PlayerRegistration::RegisterNow(
                    cloud.Server().DatabaseUrl(), PlayerCredential::MakeSecret(), "2021-03-07");
                // The lock is taken only after the registration has ended, so that requests from
                // different threads really overlap; it guards just the two result lists.
                std::lock_guard lock(mutex);
                if (done.Id())
                    ids.push_back(*done.Id());
                else
                    failures.push_back(done.Failure());
            }
        });
    for (std::thread& t : threads) t.join();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
    std::set<std::int64_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), std::size_t(PLAYERS)) << "no two installations share an id";
    // A thousand distinct ids, counted from 0, whose highest is 999 leave no room for a gap.
    EXPECT_EQ(*distinct.rbegin(), PLAYERS - 1) << "ids run from 0 without gaps";
    EXPECT_EQ(engine::Json::parse(cloud.Get("users")).size(), std::size_t(PLAYERS));
    cloud.Stop();
    std::filesystem::remove_all(folder);
}

class ProbeTest : public PlayerIdentityTest {};

TEST_F(ProbeTest, ConnectedIsATwoHundredAnswerWithinTheTimeOut) {
    TestWebServer web;
    struct Case {
        const char* what;
        std::optional<cloud::CloudServer::Fault> fault;
        std::string url;
        bool connected;
    };
    const std::string probe = cloud->Server().ProbeUrl();
    // Any 2xx status counts, and a redirect is judged by the page it leads to. The cut case
    // carries status 200, yet an answer broken off midway is not a connection.
    const std::vector<Case> cases = {
        {"200", std::nullopt, probe, true},
        {"204", cloud::CloudServer::Fault{"/probe", 0, 204}, probe, true},
        {"301 then 200", std::nullopt, web.Url("/old"), true},
        {"404", cloud::CloudServer::Fault{"/probe", 0, 404, "gone"}, probe, false},
        {"500", cloud::CloudServer::Fault{"/probe", 0, 500}, probe, false},
        {"slower than the time-out", cloud::CloudServer::Fault{"/probe", 1500}, probe, false},
        {"cut", cloud::CloudServer::Fault{"/probe", 0, 200, "x", true}, probe, false},
    };
    GameData::playerId = 7;  // so that no registration starts on the way
    for (const Case& c : cases) {
        if (c.fault) cloud->Server().InjectFault(*c.fault);
        Network::Instance()->probePage = c.url;
        EXPECT_EQ(Network::IsInternetConnected(), c.connected) << c.what;
        EXPECT_EQ(OnlineActivity::BelievedOnline(), c.connected) << c.what;
        cloud->Server().ClearFaults();
    }
    engine::Http::SetConnectionCut(true);
    // The page is set back to the local cloud, whose faults are cleared, so the cut line alone can
    // make this probe fail.
    Network::Instance()->probePage = probe;
    EXPECT_FALSE(Network::IsInternetConnected()) << "the line cut";
}

TEST_F(ProbeTest, AnAnswerWhileTheIdIsAbsentStartsARegistration) {
    // This fault is used up by one request: the first probe gets the 404 and the second a normal
    // answer.
    cloud->Server().InjectFault({"/probe", 0, 404});
    EXPECT_FALSE(Network::IsInternetConnected());
    EXPECT_FALSE(Network::GettingPlayerId()) << "an error status is no answer";
    EXPECT_TRUE(Network::IsInternetConnected());
    // The probe only starts the registration; it goes on over the frames that Settle() runs, and
    // the id is known after that.
    EXPECT_TRUE(Network::GettingPlayerId());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameData::playerId, 0);
    EXPECT_TRUE(Network::IsInternetConnected());
    EXPECT_FALSE(Network::GettingPlayerId()) << "a known id is not asked for again";
}

class InternetDateTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        BuildScene();
    }
};

// Counted from the D of "Date", the day is at 5, the month at 8 and the year at 11, and the
// characters between them are not checked, so "Date=07-03-2019" is read too. A space after the
// colon shifts everything by one, and the month would be read as ".1".
TEST(ParseDate, TheDateIsReadAtFixedPlacesAfterTheFirstDate) {
    struct Case {
        const char* body;
        std::optional<fx::DateTime> date;
    };
    const std::vector<Case> cases = {
        {"Date:31.12.2019", fx::DateTime{2019, 12, 31}},
        {"<html>Date:07.03.2019</html>", fx::DateTime{2019, 3, 7}},
        {"Date=07-03-2019", fx::DateTime{2019, 3, 7}},
        {"Date: 31.12.2019", std::nullopt},
        {"Today is 31.12.2019", std::nullopt},
        {"Date:31.02.2019", std::nullopt},
        {"Date:31.12.", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Drops the date of the case before, which could otherwise pass for the result of this
        // one.
        NetworkTime::Reset();
        if (c.date) {
            NetworkTime::ParseDate(c.body);
            EXPECT_EQ(NetworkTime::DateCurrent, c.date) << c.body;
        } else {
            EXPECT_THROW(NetworkTime::ParseDate(c.body), std::runtime_error) << c.body;
            EXPECT_FALSE(NetworkTime::DateCurrent) << c.body;
        }
    }
}

TEST_F(InternetDateTest, TheEndpointsDateBecomesTheInternetDate) {
    cloud->Server().SetDate("2019-12-31");
    ASSERT_TRUE(Run(NetworkTime::GetDateTimeCor()));
    EXPECT_EQ(NetworkTime::DateCurrent, (fx::DateTime{2019, 12, 31}));
}

TEST_F(InternetDateTest, AnAnswerWithoutTheDateLeavesItAbsent) {
    struct Case {
        const char* what;
        std::optional<cloud::CloudServer::Fault> fault;
    };
    // The stopped endpoint has to stay last, since nothing starts the cloud again. The error
    // status comes with a well-formed date, which shows that the body of a failed answer is not
    // used.
    const std::vector<Case> cases = {
        {"no Date", cloud::CloudServer::Fault{"/in.php", 0, 200, "hello"}},
        {"a space after the colon", cloud::CloudServer::Fault{"/in.php", 0, 200, "Date: 31.12.2019"}},
        {"an error status", cloud::CloudServer::Fault{"/in.php", 0, 500, "Date:31.12.2019"}},
        {"the endpoint down", std::nullopt},
    };
    for (const Case& c : cases) {
        if (c.fault)
            cloud->Server().InjectFault(*c.fault);
        else
            cloud->Stop();
        engine::Log::ClearCaptured();
        // The parser throws on a bad body, but the routine still ends normally and leaves a log
        // line in place of the exception.
        ASSERT_TRUE(Run(NetworkTime::GetDateTimeCor())) << c.what;
        EXPECT_FALSE(NetworkTime::DateCurrent) << c.what;
        EXPECT_TRUE(LogHasPrefix("NetworkTime: ")) << c.what;
    }
}

}  // namespace
}  // namespace onlinetest
