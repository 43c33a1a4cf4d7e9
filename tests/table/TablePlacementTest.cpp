// Placing a card on a pile: what moves at once and what slides, what it sounds like, and
// how slides, turn-overs and the refusal shake get along.
#include <gtest/gtest.h>

#include "flow/GameLogic.h"
#include "tests/table/TableFixture.h"

using engine::Vec2;

namespace tabletest {
namespace {

using TablePlacementTest = TableFixture;

TEST_F(TablePlacementTest, FourthCardOnADrawOneWasteShiftsTheTwoBelowIt) {
    ClearTable();
    for (const char* name : {"AC", "2D", "3H", "4S"}) Put(name, Column(0));
    Ready();
    const std::vector<std::vector<int>> fans = {{0}, {0, 1}, {0, 1, 2}, {0, 0, 1, 2}};
    for (const auto& fan : fans) {
        Card* card = Column(0)->GetLastCard();
        card->SetPosition(Waste(), true, true);
        if (fan.size() == 4) {
            // The two below slide over; the one under them stays where it lies.
            EXPECT_FALSE(Waste()->cards[0]->isMoving);
            EXPECT_TRUE(Waste()->cards[1]->isMoving);
            EXPECT_TRUE(Waste()->cards[2]->isMoving);
        }
        Settle();
        std::vector<int> steps;
        for (const Card* c : Waste()->cards) steps.push_back(FanStepOf(c));
        EXPECT_EQ(steps, fan);
    }
    EXPECT_EQ(SoundCount("CardMove"), 4);
}

TEST_F(TablePlacementTest, DrawThreeWasteSlidesTheNewTopToTheLastStepEvenWhenAskedToJump) {
    ClearTable();
    Card* card = Put("9D", Column(2));
    Ready(true);
    card->SetPosition(Waste(), true, false);
    EXPECT_NE(At(card), Waste()->FanStep(2));
    EXPECT_TRUE(card->isMoving);
    Settle();
    EXPECT_EQ(At(card), Waste()->FanStep(2));
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(TablePlacementTest, JumpingToAPileIsInstantAndSilent) {
    ClearTable();
    for (const char* name : {"AH", "KS", "QD", "JC", "TH"}) Put(name, Column(6));
    Put("5C", Column(1));
    Ready();
    const struct {
        const char* card;
        CardsStack* pile;
        bool open;
    } cases[] = {
        {"TH", Foundation(0), true}, {"JC", Column(1), true}, {"QD", Stock(), false}, {"KS", Waste(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        Card* card = CardOf(c.card);
        card->SetPosition(c.pile, c.open, false);
        EXPECT_EQ(At(card), c.pile->GetCardPositionInStack(card));
        EXPECT_FALSE(card->isMoving);
        EXPECT_EQ(card->cardsStack(), c.pile);
        EXPECT_EQ(c.pile->GetLastCard(), card);
    }
    Settle();
    EXPECT_TRUE(Sounds().empty());
    // No arrival on the foundation: the series stands, and there is no glow.
    EXPECT_EQ(Card::finalStackSeriesCounter, 0);
    EXPECT_EQ(scene.Find("HintShadow"), nullptr);
}

TEST_F(TablePlacementTest, FaceDownCardTurnsOverWhileItSlidesAndBothFinish) {
    ClearTable();
    Card* card = Put("8S", Column(0), false);
    Put("9H", Column(3));
    Ready();
    const Vec2 full = game->cardPrefabSize;
    card->SetPosition(Column(3), true, true);
    EXPECT_TRUE(card->IsOpened());
    EXPECT_TRUE(card->isMoving);
    Frames(3);
    EXPECT_LT(card->Object()->Size().x, full.x);
    EXPECT_EQ(card->image->GetSprite(), game->cardSuit);
    Settle();
    EXPECT_EQ(card->Object()->Size(), full);
    EXPECT_EQ(card->image->GetSprite(), game->cardsSprites[CardData::Spades * 13 + CardData::Eight]);
    EXPECT_EQ(At(card), Column(3)->GetCardPositionAtIndex(1));
    EXPECT_FALSE(card->isMoving);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"CardMove"});
}

TEST_F(TablePlacementTest, ShakeWhileSlidingIsNotPlayed) {
    ClearTable();
    Card* card = Put("5C", Column(0));
    Ready();
    card->SetPosition(Column(4), true, true);
    card->PlayAnimation(card->Shivering());
    EXPECT_FALSE(card->IsShivering());
    EXPECT_FALSE(Column(4)->isShivering);
    Settle();
    EXPECT_EQ(SoundCount("NoMove"), 0);
    EXPECT_EQ(At(card), Column(4)->Position());
}

TEST_F(TablePlacementTest, ShakeCarriesTheCardsAboveAndLeavesEveryCardInPlaceAndFree) {
    ClearTable();
    Put("KS", Column(2), false);
    Card* nine = Put("9H", Column(2));
    Card* eight = Put("8S", Column(2));
    Card* seven = Put("7D", Column(2));
    Ready();
    std::vector<Vec2> places = {At(nine), At(eight), At(seven)};
    // The Nine of Hearts can go nowhere: a tap shakes it, and the two above it with it.
    Tap(nine);
    EXPECT_EQ(SoundCount("NoMove"), 1);
    EXPECT_TRUE(nine->IsShivering());
    EXPECT_TRUE(Column(2)->isShivering);
    EXPECT_EQ(eight->Object()->Parent(), nine->Object());
    EXPECT_EQ(seven->Object()->Parent(), nine->Object());
    Frames(2);
    EXPECT_NE(At(nine), places[0]);
    // The shaking pile refuses presses.
    Tap(seven);
    EXPECT_FALSE(seven->isPointerDown);
    EXPECT_EQ(LogCount("CardClicked"), 1);
    Settle();
    EXPECT_FALSE(nine->IsShivering());
    EXPECT_FALSE(Column(2)->isShivering);
    EXPECT_EQ((std::vector<Vec2>{At(nine), At(eight), At(seven)}), places);
    for (const Card* c : {nine, eight, seven}) EXPECT_EQ(c->Object()->Parent(), Card::cardsParent.Get());
    EXPECT_EQ(SoundCount("NoMove"), 1);
    EXPECT_TRUE(seven->shadow->Enabled());
}

TEST_F(TablePlacementTest, ReturnAndRefreshPutACardBackOnItsOwnPlace) {
    ClearTable();
    Put("KS", Column(1), false);
    Card* queen = Put("QH", Column(1));
    for (const char* name : {"AC", "2D", "3H", "4S", "5C"}) Put(name, Waste());
    Ready();
    queen->Object()->SetAnchoredPosition({0, -500});
    queen->ReturnPosition();
    EXPECT_TRUE(Sounds().empty());
    Settle();
    EXPECT_EQ(At(queen), Column(1)->GetCardPositionAtIndex(1));
    // The waste's third card from the top of five lies at the first step.
    Card* third = Waste()->cards[2];
    third->Object()->SetAnchoredPosition({0, 0});
    third->RefreshPosition();
    EXPECT_EQ(At(third), Waste()->FanStep(0));
    Card* top = Waste()->GetLastCard();
    top->Object()->SetAnchoredPosition({0, 0});
    top->ReturnPosition();
    Settle();
    EXPECT_EQ(At(top), Waste()->FanStep(2));
}

// The card routines run on the routine holder, so they outlive cards destroyed under them
// (a sanitizer build catches any that would touch a freed card).
TEST_F(TablePlacementTest, ClearingTheTableEndsTheSlidesTurnsAndShakesOfItsCards) {
    ClearTable();
    Card* shaken = Put("5C", Column(0));
    Card* turned = Put("8S", Column(1), false);
    Put("9H", Column(3));
    Ready();
    Tap(shaken);
    ASSERT_TRUE(shaken->IsShivering());
    turned->SetPosition(Column(3), true, true);
    Frames(2);
    GameLogic::ClearGame();
    Frames(30);
    for (auto& card : Card::cards) EXPECT_FALSE(card);
    EXPECT_TRUE(Column(3)->cards.empty());
    EXPECT_FALSE(Column(0)->isShivering);
    // The next deal plays as usual.
    Deal(3);
    EXPECT_EQ(Stock()->cards.size(), 24u);
}

}  // namespace
}  // namespace tabletest
