// Where the cards lie: the deal, the column, foundation, stock and waste places in portrait,
// landscape and left-hand layouts, and the small questions piles answer about their cards.
#include <gtest/gtest.h>

#include "tests/table/TableFixture.h"
#include "ui/Settings.h"

using engine::Vec2;

namespace tabletest {
namespace {

using TableLayoutTest = TableFixture;

// The deal runs through the deck from column 6 down to column 0: positions 0 to 6 go to column 6,
// 7 to 12 to column 5, and so on until 27 lies alone in column 0. The other 24, positions 28 to
// 51, become the stock in the same order.
TEST_F(TableLayoutTest, DealFillsTheColumnsFromTheRightAndTheStockWithTheRest) {
    Deal(0);
    // The first deck position of each column; each column's last card lies face up.
    const int first[7] = {27, 25, 22, 18, 13, 7, 0};
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const CardsStack* column = Column(c);
        ASSERT_EQ(column->cards.size(), std::size_t(c + 1));
        Vec2 pile = column->Position();
        for (int i = 0; i <= c; ++i) {
            const Card* card = column->cards[std::size_t(i)];
            EXPECT_EQ(card->cardData.idInDeck, first[c] + i);
            EXPECT_EQ(card->cardData.idInStack, i);
            EXPECT_EQ(card->IsOpened(), i == c);
            // Every card below the top one is face down: 20 units apart.
            EXPECT_EQ(At(card), (Vec2{pile.x, pile.y - DOWN_STEP * float(i)}));
            // Faces are stored suit by suit, 13 to a suit, so the index is suit * 13 + number; a
            // face-down card shows the shared back, cardSuit, whatever its value.
            EXPECT_EQ(card->image->GetSprite(),
                      i == c
                          ? game->cardsSprites[std::size_t(card->cardData.suit) * 13 + card->cardData.number]
                          : game->cardSuit);
        }
    }
    const ClosedStack* stock = Stock();
    ASSERT_EQ(stock->cards.size(), 24u);
    // 28 is the sum of 1 to 7, the cards in the columns. Stock cards lie exactly on the pile,
    // without steps, and the highest deck position is on top.
    for (std::size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(stock->cards[i]->cardData.idInDeck, int(28 + i));
        EXPECT_FALSE(stock->cards[i]->IsOpened());
        EXPECT_EQ(At(stock->cards[i]), stock->Position());
    }
    EXPECT_EQ(stock->GetLastCard()->cardData.idInDeck, 51);
    EXPECT_TRUE(Waste()->cards.empty());
    // The random deal of seed 0: the Queen of Diamonds first, the Eight of Clubs last.
    EXPECT_EQ(Names(Column(6)).front(), "QD");
    EXPECT_EQ(Names(stock).back(), "8C");
    // Only the top cards of piles cast a shadow.
    for (int c = 0; c < 7; ++c)
        for (const Card* card : Column(c)->cards) EXPECT_EQ(card->shadow->Enabled(), card->IsLastInStack());
}

TEST_F(TableLayoutTest, DealPlacesTheFirstCardAtOnceAndTheNextAfterThirtyMilliseconds) {
    StartDeal(3);
    ASSERT_TRUE(game->spawning);
    EXPECT_EQ(Column(6)->cards.size(), 1u);
    EXPECT_EQ(Card::cards[1]->cardsStack(), nullptr);
    // A frame is a sixtieth of a second, so the 30 ms wait is still running after one frame and
    // over after two.
    Frames(1);  // 17 ms
    EXPECT_EQ(Column(6)->cards.size(), 1u);
    Frames(1);  // 33 ms
    EXPECT_EQ(Column(6)->cards.size(), 2u);
    // Long enough for the whole deal: even 52 cards at two frames each take about 1.7 seconds.
    Seconds(2);
    EXPECT_FALSE(game->spawning);
    EXPECT_EQ(Stock()->cards.size(), 24u);
}

// A card's offset is the sum of the steps of the cards below it, 20 for a face-down one and 50 for
// a face-up one; its own face does not matter.
TEST_F(TableLayoutTest, ColumnStepsFollowTheFaceOfTheCardBelow) {
    ClearTable();
    Put("KS", Column(2), false);
    Put("QS", Column(2), false);
    Vec2 pile = Column(2)->Position();
    // Index 0 is the pile's place; one past the top is where the next card would go.
    EXPECT_EQ(Column(2)->GetCardPositionAtIndex(0), pile);
    EXPECT_EQ(Column(2)->GetCardPositionAtIndex(2), (Vec2{pile.x, pile.y - 40}));
    Put("JS", Column(2), false);
    Card* seven = Put("7H", Column(2), true);
    Card* six = Put("6S", Column(2), true);
    Ready();
    // Three face-down cards give 3 * 20 = 60. The Six adds the open Seven's 50 and lies at 110,
    // and the free place after it adds the Six's own 50 for 160.
    EXPECT_EQ(At(seven), (Vec2{pile.x, pile.y - 60}));
    EXPECT_EQ(At(six), (Vec2{pile.x, pile.y - 110}));
    EXPECT_EQ(Column(2)->GetCardPositionAtIndex(5), (Vec2{pile.x, pile.y - 160}));
    // An empty column's first place is the pile itself.
    EXPECT_EQ(Column(5)->GetCardPositionAtIndex(0), Column(5)->Position());
}

TEST_F(TableLayoutTest, LandscapeWidensTheStepsAndPortraitBringsThemBack) {
    Settings* settings = Settings::Instance();
    settings->SetOrientation(ScreenOrientation::LandscapeLeft);
    // The steps are static values shared by the piles and rescaled by the change of orientation:
    // 50, 20 and 52 times 1.4.
    EXPECT_FLOAT_EQ(Constants::CARDS_STACK_POSITION_DELTA_VERTICAL, 70);
    EXPECT_FLOAT_EQ(Constants::CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED, 28);
    EXPECT_FLOAT_EQ(Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL, 72.8f);
    ClearTable();
    Put("KS", Column(0), false);
    Put("QH", Column(0), true);
    Card* jack = Put("JS", Column(0), true);
    Ready();
    Vec2 pile = Column(0)->Position();
    EXPECT_EQ(pile, Column(0)->rectPositionAlbum);
    EXPECT_NEAR(At(jack).y, pile.y - 28 - 70, 1e-3);
    EXPECT_NEAR(Column(0)->GetCardPositionAtIndex(3).y, pile.y - 28 - 140, 1e-3);

    // Cards already on the table must move with the change itself: the Jack is looked at with no
    // frames run in between, and lies 20 + 50 = 70 below the portrait place.
    settings->SetOrientation(ScreenOrientation::Portrait);
    EXPECT_NEAR(Constants::CARDS_STACK_POSITION_DELTA_VERTICAL, 50, 1e-4);
    EXPECT_NEAR(Constants::CARDS_STACK_POSITION_DELTA_VERTICAL_CLOSED, 20, 1e-4);
    EXPECT_NEAR(Constants::CARDS_STACK_POSITION_DELTA_HORIZONTAL, 52, 1e-4);
    EXPECT_EQ(Column(0)->Position(), Column(0)->rectPositionPortrait);
    EXPECT_NEAR(At(jack).y, Column(0)->Position().y - 70, 1e-3);
}

TEST_F(TableLayoutTest, CardsScaleFactorByOrientation) {
    EXPECT_EQ(Constants::GetCardsScaleFactor(ScreenOrientation::LandscapeLeft), 1.4f);
    EXPECT_EQ(Constants::GetCardsScaleFactor(ScreenOrientation::LandscapeRight), 1.4f);
    // Whatever is not landscape gets the portrait factor, the undecided values AutoRotation and
    // Unknown included.
    for (ScreenOrientation o : {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
                                ScreenOrientation::AutoRotation, ScreenOrientation::Unknown})
        EXPECT_EQ(Constants::GetCardsScaleFactor(o), 0.71428573f);
    // The factors must cancel: 0.71428573 is 1 / 1.4 rounded, and a product other than 1 would let
    // a scale drift with each turn there and back.
    EXPECT_EQ(1.4f * 0.71428573f, 1.f);
}

TEST_F(TableLayoutTest, FoundationAndStockHoldEveryCardOnThePile) {
    ClearTable();
    const char* hearts[] = {"AH", "2H", "3H"};
    for (const char* name : hearts) Put(name, Foundation(2));
    Put("9C", Stock(), false);
    Put("5D", Stock(), false);
    Ready();
    for (const Card* card : Foundation(2)->cards) EXPECT_EQ(At(card), Foundation(2)->Position());
    for (const Card* card : Stock()->cards) EXPECT_EQ(At(card), Stock()->Position());
    // Asked of a pile of three: places inside it, the next free one (3) and the last of a full
    // suit (12) are all the pile's own place.
    for (int id : {0, 1, 3, 12})
        EXPECT_EQ(Foundation(2)->GetCardPositionAtIndex(id), Foundation(2)->Position());
}

// The waste fan: the top three cards at steps 0, 1, 2 (to the left in left-hand mode),
// every card below them at step 0.
struct FanCase {
    int cards;
    bool leftHand;
    // One step per card from the bottom up, indexed by the test, so there must be as many as
    // cards. Two cards give {0, 1}, not {1, 2}: the fan starts at step 0 however few there are.
    std::vector<int> steps;
};

class TableWasteFanTest : public TableFixture, public ::testing::WithParamInterface<FanCase> {};

TEST_P(TableWasteFanTest, TopThreeFanOutTheRestLieAtTheFirstStep) {
    const FanCase& c = GetParam();
    // Switched before the cards are put down, so this covers placing them on a mirrored table;
    // mirroring cards that already lie there has its own test below.
    if (c.leftHand) game->SwitchHandMode();
    ClearTable();
    const char* names[] = {"AC", "2D", "3H", "4S", "5C"};
    for (int i = 0; i < c.cards; ++i) Put(names[i], Waste());
    Ready();
    Vec2 pile = Waste()->Position();
    float side = c.leftHand ? -1.f : 1.f;
    for (int i = 0; i < c.cards; ++i) {
        const Card* card = Waste()->cards[std::size_t(i)];
        Vec2 expected{pile.x + side * FAN_STEP * float(c.steps[std::size_t(i)]), pile.y};
        EXPECT_EQ(Waste()->GetCardPositionInStack(card), expected) << "card " << i;
        EXPECT_EQ(At(card), expected) << "card " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TableWasteFanTest,
                         ::testing::Values(FanCase{1, false, {0}}, FanCase{2, false, {0, 1}},
                                           FanCase{3, false, {0, 1, 2}}, FanCase{5, false, {0, 0, 0, 1, 2}},
                                           FanCase{2, true, {0, 1}}, FanCase{5, true, {0, 0, 0, 1, 2}}),
                         [](const ::testing::TestParamInfo<FanCase>& info) {
                             return std::to_string(info.param.cards) + "Cards" +
                                    (info.param.leftHand ? "LeftHand" : "");
                         });

TEST_F(TableLayoutTest, LeftHandModeMirrorsPilesAndCardsAndSwitchingBackRestoresThem) {
    Deal(5);
    std::vector<Vec2> before;
    for (auto& ref : Card::cards) before.push_back(At(ref.Get()));
    Vec2 waste = Waste()->Position();
    game->SwitchHandMode();
    EXPECT_TRUE(game->IsLeftHandMode());
    EXPECT_EQ(Waste()->Position(), (Vec2{-waste.x, waste.y}));
    // The mirror line is x = 0, so the sign of x changes and nothing else, and the comparison can
    // be exact. No frames are run: the cards jump to the other side.
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(At(Card::cards[i].Get()), (Vec2{-before[i].x, before[i].y}));
    game->SwitchHandMode();
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(At(Card::cards[i].Get()), before[i]);
}

TEST_F(TableLayoutTest, RootOpenedCardAndLastInStack) {
    ClearTable();
    Put("KS", Column(0), false);
    Put("QS", Column(0), false);
    Card* lonely = Put("9D", Column(1));
    Put("KH", Column(3), false);
    Put("QD", Column(3), false);
    Put("JD", Column(3), false);
    Card* root = Put("TS", Column(3));
    Card* top = Put("9H", Column(3));
    Ready();
    // The root is the lowest face-up card, here the Ten and not the Nine on top of it; a pile with
    // closed cards alone, or with none, gives null.
    EXPECT_EQ(Column(0)->RootOpenedCard(), nullptr);
    EXPECT_EQ(Column(3)->RootOpenedCard(), root);
    EXPECT_EQ(Column(4)->RootOpenedCard(), nullptr);
    EXPECT_TRUE(lonely->IsLastInStack());
    EXPECT_TRUE(top->IsLastInStack());
    EXPECT_FALSE(root->IsLastInStack());
    EXPECT_EQ(Column(3)->GetLastCard(), top);
    EXPECT_EQ(Column(4)->GetLastCard(), nullptr);
}

}  // namespace
}  // namespace tabletest
