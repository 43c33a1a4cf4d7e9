// A card arriving on a foundation: the rising series of sounds, the suit the foundation
// takes, its burst and its glow.
#include <gtest/gtest.h>

#include "engine/ParticleSystem.h"
#include "tests/table/TableFixture.h"
#include "ui/UI.h"

namespace tabletest {
namespace {

// Hearts from the Eight (at the bottom) up to the Ace (on top) in column 0, face up,
// tapped home one by one.
class TableSeriesTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        ClearTable();
        for (const char* name : {"8H", "7H", "6H", "5H", "4H", "3H", "2H", "AH"}) Put(name, Column(0));
        Ready();
    }
    static std::vector<std::string> SeriesSounds() {
        std::vector<std::string> out;
        for (const std::string& s : Sounds())
            if (s.rfind("CardSent", 0) == 0) out.push_back(s);
        return out;
    }
    void SendTop() {
        Card* top = Column(0)->GetLastCard();
        ASSERT_NE(top, nullptr);
        Tap(top);
        ASSERT_EQ(Foundation(0)->GetLastCard(), top);
    }
};

TEST_F(TableSeriesTest, ArrivalsWithinFiveSecondsRiseToTheSixthSoundAndAPauseStartsAgain) {
    // Each arrival opens a new five-second window, so gaps of 4.5 s still chain.
    for (float gap : {0.3f, 4.5f, 0.3f, 4.5f, 0.3f, 0.3f}) {
        SendTop();
        Seconds(gap);
    }
    SendTop();
    EXPECT_EQ(SeriesSounds(), (std::vector<std::string>{"CardSent1", "CardSent2", "CardSent3", "CardSent4",
                                                        "CardSent5", "CardSent6", "CardSent6"}));
    Seconds(5.5f);
    EXPECT_EQ(Card::finalStackSeriesCounter, 0);
    Forget();
    SendTop();
    EXPECT_EQ(SeriesSounds(), (std::vector<std::string>{"CardSent1"}));
    EXPECT_EQ(SoundCount("CardMove"), 0);
}

TEST_F(TableSeriesTest, AutoFinishArrivalsAreSilentButAdvanceTheSeries) {
    Game::state = Game::State::Autocompleting;
    Column(0)->GetLastCard()->CardClicked();  // as the automatic finish sends cards home
    EXPECT_EQ(Foundation(0)->cards.size(), 1u);
    EXPECT_TRUE(SeriesSounds().empty());
    EXPECT_EQ(Card::finalStackSeriesCounter, 1);
    Seconds(4.5f);
    Game::state = Game::State::Game;
    SendTop();
    EXPECT_EQ(SeriesSounds(), (std::vector<std::string>{"CardSent2"}));
}

using TableFoundationTest = TableFixture;

TEST_F(TableFoundationTest, FirstCardGivesTheSuitTheBurstItsTintAndTheGlowItsColour) {
    ClearTable();
    const struct {
        const char* ace;
        CardData::Suit suit;
        CardData::Color color;
    } cases[] = {{"AH", CardData::Hearts, CardData::Red},
                 {"AC", CardData::Clubs, CardData::Black},
                 {"AD", CardData::Diamonds, CardData::Red},
                 {"AS", CardData::Spades, CardData::Black}};
    for (int i = 0; i < 4; ++i) Put(cases[i].ace, Column(i));
    Ready();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].ace);
        FinalStack* foundation = Foundation(i);
        EXPECT_FALSE(foundation->StackSuit());
        EXPECT_FALSE(foundation->StackColor());
        Tap(CardOf(cases[i].ace));
        // The suit is the foundation's as soon as the card is placed.
        EXPECT_EQ(foundation->StackSuit(), cases[i].suit);
        EXPECT_EQ(foundation->StackColor(), cases[i].color);
        Seconds(0.2f);  // the slide has ended
        EXPECT_TRUE(foundation->particleSystem->IsBusy());
        EXPECT_EQ(foundation->particleSystem->GetColor(), foundation->suitColors[std::size_t(cases[i].suit)]);
        engine::SceneObject* glow = scene.Find("HintShadow");
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->Parent(), Card::cardsParent.Get());
        EXPECT_EQ(glow->SiblingIndex(), 0);
        EXPECT_FALSE(glow->Child(0)->ActiveSelf());
        EXPECT_EQ(glow->WorldPosition().XY(), foundation->Object()->WorldPosition().XY());
        EXPECT_EQ(glow->GetComponent<engine::Image>()->GetSprite(),
                  foundation->glowSprites[std::size_t(cases[i].color)]);
        EXPECT_LT(glow->GetComponent<engine::Image>()->GetColor().a, 1.f);
        Seconds(0.5f);
        EXPECT_EQ(scene.Find("HintShadow"), nullptr) << "the glow goes when it has faded";
    }
    // The suit stays when the card goes back.
    Undo();
    Settle();
    EXPECT_TRUE(Foundation(3)->cards.empty());
    EXPECT_EQ(Foundation(3)->StackSuit(), CardData::Spades);
}

}  // namespace
}  // namespace tabletest
