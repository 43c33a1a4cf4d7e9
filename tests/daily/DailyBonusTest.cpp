// The daily bonus against the local cloud: who is offered it and at which step, what a
// claim pays and stores, the boxes, and a bonus paid once per internet day whatever the
// cloud does (down, refusing, its answer lost) and however the date moves.
#include "DailyFixture.h"
#include "daily/DailyBonus.h"
#include "daily/DailyLedger.h"
#include "engine/ParticleSystem.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/NetworkTime.h"
#include "storage/GameData.h"
#include "ui/UI.h"

namespace dailytest {
namespace {

using Step = daily::SeriesEnters;

// Each test seeds the cloud for player 0, starts the game and compares three things: the coins on
// the device, the values in the cloud and the panel shown.
class DailyBonusTest : public DailyFixture {
protected:
    // What the claim button pays.
    int Claim() {
        // The difference is returned, not the balance, so a second claim in the same test can be
        // checked on its own: 50 on the first day, then 100 on the next.
        const int before = GameData::Coins();
        Press("BonusClaimButton");
        EXPECT_TRUE(Settle());
        return GameData::Coins() - before;
    }
    // A string comes back without its quotes, anything else as JSON text, so a key that is absent
    // reads as "null" and fails a comparison with a date or a step.
    std::string Stored(const std::string& key) const {
        engine::Json value = CloudValue("users/0/" + key);
        return value.is_string() ? value.get<std::string>() : value.dump();
    }
    // Call it before Start, which reads these values. The added quotes make both values JSON
    // strings, the form in which a claim stores them.
    void Seed(const std::string& latest, const std::string& series) {
        Install(0);
        PutOwn("users/0/latestEnter", "\"" + latest + "\"");
        PutOwn("users/0/entersSeries", "\"" + series + "\"");
    }
    // Tells the state of each box by the sprite it shows, in the order of the steps. A sprite that
    // is neither the shadow nor the unlocked one reads as closed.
    static std::vector<std::string> Boxes() {
        std::vector<std::string> out;
        DailyBonus* bonus = DailyBonus::Instance();
        for (engine::Image* box : bonus->boxes)
            out.push_back(box->GetSprite() == bonus->boxShadowSprite     ? "next"
                          : box->GetSprite() == bonus->boxUnlockedSprite ? "claimed"
                                                                         : "closed");
        return out;
    }
};

// The series is stored as the index of the step last claimed, counted from 0. The first claim
// stores "0", which the log of the next start calls Day1, and the claim of the following day
// stores "1".
TEST_F(DailyBonusTest, ANewPlayerIsOfferedTheBonusAndPaidFiftyCoinsOnce) {
    Start();
    EXPECT_EQ(UI::menuCurrent, UI::Menu::DailyBonus) << "the panel opens once the id and the date are known";
    EXPECT_TRUE(DailyBonus::IsShouldShowBonus());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"next", "closed", "closed", "closed", "closed", "closed"}));
    EXPECT_TRUE(LogHas("Latest enter:    Enters series: "));
    EXPECT_EQ(Claim(), 50);
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS + 50);
    EXPECT_EQ(Stored("latestEnter"), TODAY) << "the internet date, not the device's";
    EXPECT_EQ(Stored("entersSeries"), "0");
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    EXPECT_TRUE(DailyBonus::Instance()->coinsShower->IsBusy()) << "the coins shower over the table";
    EXPECT_EQ(Boxes()[0], "claimed");
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());

    // A second press of a panel left open, or a second start the same day, pays nothing.
    DailyBonus::Instance()->GetBonus();
    // GetBonus is called past the closed panel, so the refusal has to come from the claim itself
    // and not from a hidden button.
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS + 50);
    Restart();
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());
    EXPECT_TRUE(LogHas("Latest enter: 2021-03-10   Enters series: Day1"));

    // The next day the series goes on.
    cloud->Server().SetDate("2021-03-11");
    // The last claim was on 2021-03-10 and the server now says 2021-03-11, exactly one day later,
    // so the step goes from 0 to 1 and pays 100.
    Restart();
    EXPECT_EQ(UI::menuCurrent, UI::Menu::DailyBonus);
    EXPECT_EQ(Claim(), 100);
    EXPECT_EQ(Stored("entersSeries"), "1");
}

// One state of the cloud before the start, and what must follow from it.
struct SeriesCase {
    const char* name;
    const char* latest;
    const char* series;
    // When false, no claim is made, and the paid and stored values of the case are not looked at.
    bool offered;
    int paid;
    // The step index the cloud holds after the claim, as a string.
    const char* stored;
};

class DailyBonusSeriesTest : public DailyBonusTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(DailyBonusSeriesTest, AClaimPaysItsStepAndStoresIt) {
    const SeriesCase& c = GetParam();
    Seed(c.latest, c.series);
    Start();
    ASSERT_EQ(DailyBonus::IsShouldShowBonus(), c.offered);
    EXPECT_EQ(UI::menuCurrent, c.offered ? UI::Menu::DailyBonus : UI::Menu::Game);
    // Without an offer there is no panel open to press, so the case ends here.
    if (!c.offered) return;
    EXPECT_EQ(Claim(), c.paid);
    EXPECT_EQ(Stored("entersSeries"), c.stored);
    EXPECT_EQ(Stored("latestEnter"), TODAY);
}

// Today is 2021-03-10. A claim yesterday moves the series on, 0 to 1 or 4 to 5, and step 5 repeats
// with its 300 coins. A claim five days back starts again at step 0 with 50. A last claim dated
// today or later, such as 2021-03-12, gets no offer, so moving the date back cannot earn a second
// bonus. Text that is no date counts as no earlier claim.
INSTANTIATE_TEST_SUITE_P(Series, DailyBonusSeriesTest,
                         ::testing::Values(SeriesCase{"Day2", "2021-03-09", "0", true, 100, "1"},
                                           SeriesCase{"Day5ToFinal", "2021-03-09", "4", true, 300, "5"},
                                           SeriesCase{"FinalRepeats", "2021-03-09", "5", true, 300, "5"},
                                           SeriesCase{"ClaimedToday", "2021-03-10", "2", false, 0, ""},
                                           SeriesCase{"AfterAGapFromDay1", "2021-03-05", "3", true, 50, "0"},
                                           SeriesCase{"ClockSetBack", "2021-03-12", "1", false, 0, ""},
                                           SeriesCase{"NotADate", "someday", "x", true, 50, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored "2" is the index of the last claimed step, so boxes 0 to 2 are claimed and box 3 is
// the next.
TEST_F(DailyBonusTest, TheBoxesShowTheClaimedStepsAndTheNextOneEnlarged) {
    Seed("2021-03-09", "2");
    Start();
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"claimed", "claimed", "claimed", "next", "closed", "closed"}));
    DailyBonus* bonus = DailyBonus::Instance();
    EXPECT_FLOAT_EQ(bonus->boxes[3]->Object()->LocalScale().x, DailyBonus::NEXT_BOX_SCALE);
    EXPECT_FLOAT_EQ(bonus->boxes[2]->Object()->LocalScale().x, 1);
    engine::Image* coins = bonus->boxes[1]->Object()->Find("CoinsImage")->GetComponent<engine::Image>();
    EXPECT_EQ(coins->GetSprite(), bonus->coinsUnlockedSprite);
}

// Step 5 is the last of the six boxes and the claim after it is step 5 again. It is therefore
// shown as next, though it was claimed yesterday.
TEST_F(DailyBonusTest, TheFinalStepShowsItsOwnBoxAsTheNextClaim) {
    Seed("2021-03-09", "5");
    Start();
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"claimed", "claimed", "claimed", "claimed", "claimed", "next"}));
}

TEST_F(DailyBonusTest, WithoutTheInternetDateNoBonusIsOffered) {
    // The last number of a fault is how many requests it hits; 0 keeps it in force until the
    // faults are cleared. The date can therefore not be had by asking again.
    cloud->Server().InjectFault({"/in.php", 0, 500, "", false, 0});
    Start();
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    EXPECT_FALSE(NetworkTime::DateCurrent);
    // Even a direct call pays nothing while the date is unknown, since the claim would have no day
    // to be recorded for.
    DailyBonus::Instance()->GetBonus();
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS);
}

TEST_F(DailyBonusTest, TheDateAskedForLateStillOpensTheBonus) {
    // The splash's own request for the date fails; the bonus asks again itself once the
    // id is known, and the date then comes.
    cloud->Server().InjectFault({"/in.php", 0, 500, "", false, 1});
    Start();
    EXPECT_TRUE(NetworkTime::DateCurrent);
    EXPECT_EQ(UI::menuCurrent, UI::Menu::DailyBonus);
}

// The two halves fail differently: first the server answers 503 for the player's record, then
// there is no server at all. Taking either for a new player would offer the first step to someone
// who may have claimed today.
TEST_F(DailyBonusTest, ACloudThatCannotBeReadOffersNothingAndPaysNothing) {
    Install(0);
    cloud->Server().InjectFault({"/users/0.json", 0, 503, "", false, 0});
    Start();
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus()) << "the series is unknown, not absent";
    EXPECT_EQ(UI::menuCurrent, UI::Menu::Game);
    cloud->Stop();
    Restart();
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS);
}

TEST_F(DailyBonusTest, AClaimTheCloudRefusesIsPaidOnceAndSentUntilItIsStored) {
    Install(0);
    Start();
    ASSERT_EQ(UI::menuCurrent, UI::Menu::DailyBonus);
    cloud->Server().InjectFault({"/users/0.json", 0, 500, "", false, 0});
    // The coins are paid although the cloud refuses the claim. What prevents a second payment is
    // the ledger on the device, which holds the claim as unconfirmed.
    EXPECT_EQ(Claim(), 50);
    EXPECT_TRUE(CloudValue("users/0/latestEnter").is_null());
    DailyLedger ledger = DailyLedger::Load();
    ASSERT_TRUE(ledger.bonusClaim);
    EXPECT_EQ(ledger.bonusClaim->date, Date(TODAY));
    EXPECT_FALSE(ledger.bonusClaim->confirmed);

    // Started again while the cloud still fails: nothing is read, nothing offered.
    Restart();
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());
    // The cloud answers again: the series it holds is older than the claim kept here, so
    // the claim stands (no second bonus today) and is sent.
    cloud->Server().ClearFaults();
    Restart();
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS + 50);
    EXPECT_EQ(Stored("latestEnter"), TODAY);
    EXPECT_EQ(Stored("entersSeries"), "0");
    EXPECT_TRUE(DailyLedger::Load().bonusClaim->confirmed);
}

// The claim is sent three times here: at the press, after the first wait and after the second. The
// fault hits two requests, so the third send is the one stored.
TEST_F(DailyBonusTest, AClaimIsSentAgainWhileTheGameRuns) {
    Install(0);
    Start();
    cloud->Server().InjectFault({"/users/0.json", 0, 500, "", false, 2});
    EXPECT_EQ(Claim(), 50);
    EXPECT_TRUE(DailyBonus::SendingClaim());
    // One second more than the retry time, so that the next send is certainly due.
    Advance(DailyBonus::RETRY_SECONDS + 1);  // the second send fails too
    EXPECT_TRUE(CloudValue("users/0/latestEnter").is_null());
    Advance(DailyBonus::RETRY_SECONDS + 1);
    EXPECT_EQ(Stored("latestEnter"), TODAY);
    EXPECT_FALSE(DailyBonus::SendingClaim());
}

TEST_F(DailyBonusTest, AClaimStoredWhoseAnswerWasLostIsNotPaidAgain) {
    Install(0);
    Start();
    // The cloud stores the claim but answers after the game has given up waiting.
    FirebaseDatabaseScript::Instance()->timeoutMs = 300;
    // The answer takes 1500 ms and the game waits 300, so the send fails for the game while the
    // cloud still stores it. The fault hits one request only, and the restart is answered
    // normally.
    cloud->Server().InjectFault({"/users/0.json", 1500, 0, "", false, 1});
    EXPECT_EQ(Claim(), 50);
    // The store happens after the game has given up, so the test must wait for it; a restart
    // before that would find the cloud still without the claim.
    ASSERT_TRUE(WaitForCloud("users/0/latestEnter", engine::Json(TODAY)));
    EXPECT_FALSE(DailyLedger::Load().bonusClaim->confirmed);
    Restart();
    EXPECT_FALSE(DailyBonus::IsShouldShowBonus());
    EXPECT_TRUE(DailyLedger::Load().bonusClaim->confirmed) << "the cloud holds it: nothing is left to send";
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS + 50);
}

// The claim is written to the ledger before anything is paid or sent. Paying first would leave
// coins without a record, and the next start could pay them again.
TEST_F(DailyBonusTest, AClaimThatCannotBeRecordedIsNotPaid) {
    Install(0);
    Start();
    ASSERT_EQ(UI::menuCurrent, UI::Menu::DailyBonus);
    // The ledger's place is taken by a folder: it cannot be written.
    std::filesystem::create_directories(data / "daily.json" / "x");
    Press("BonusClaimButton");
    EXPECT_EQ(GameData::Coins(), GameData::DEFAULT_COINS);
    EXPECT_TRUE(CloudValue("users/0/latestEnter").is_null());
    EXPECT_TRUE(LogMentions("The daily bonus cannot be recorded, so it is not paid"));
}

}  // namespace
}  // namespace dailytest
