// The shop played through the driver against a local cloud: what the start fetches, the
// grid, buying with coins and with too few, owned items, the looks on the table and on
// every card, a restart, the connection cut, and the purchases that the cloud held first.
#include <cmath>
#include <fstream>

#include "engine/Picture.h"
#include "flow/Game.h"
#include "online/Resources_Game.h"
#include "scene/TablePictures.h"
#include "shop/Shop.h"
#include "shop/ShopElement.h"
#include "shop/ShopFixture.h"
#include "table/Card.h"
#include "table/TableHost.h"

namespace shoptest {
namespace {

// The colours the store's pictures are drawn in (MakeStore).
std::uint32_t BackgroundColour(int id) {
    // Must stay the same as the formula in MakeStore, with the id as its loop index: id 3 gives
    // red 60, green 90, blue 170. Ids 0 to 11 keep each channel within a byte, and neighbours
    // differ by 20 in red, far more than ShowsColour lets pass.
    return engine::Picture::Pack(std::uint8_t(20 * id), 90, std::uint8_t(200 - 10 * id), 255);
}
std::uint32_t BackColour(int id) { return engine::Picture::Pack(200, std::uint8_t(15 * id), 60, 255); }

// Whether the picture's middle shows that colour (resampling may move a channel by one).
bool ShowsColour(const engine::PicturePtr& picture, std::uint32_t colour) {
    if (!picture || picture->width == 0) return false;
    std::uint32_t pixel = picture->At(picture->width / 2, picture->height / 2);
    // The four bytes are compared one by one as signed numbers, so a darker channel does not wrap
    // round; a difference of 2 passes and 3 fails.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 2) return false;
    return true;
}

// Every card that lies face down shows the host's back, and the back shows the colour.
void ExpectEveryFaceDownCardShows(std::uint32_t colour) {
    ASSERT_NE(TableHost::Current(), nullptr);
    engine::SpritePtr back = TableHost::Current()->CardBack();
    EXPECT_TRUE(ShowsColour(back->picture, colour));
    int faceDown = 0;
    for (const engine::Ref<Card>& ref : Card::cards) {
        const Card* card = ref.Get();
        if (!card || card->IsOpened()) continue;
        ++faceDown;
        EXPECT_EQ(card->image->GetSprite(), back) << card->cardData.idInDeck;
    }
    // Without this floor the check would also pass on a table with no cards.
    EXPECT_GT(faceDown, 20) << "a dealt table has face-down cards, the stock's among them";
}

// Counted from 0, as SetParamLine does, so it is the eleventh line; it must agree with where the
// game keeps the chosen background's id.
constexpr int BACKGROUND_ID_LINE = 10;

class ShopGameTest : public ShopFixture {};

TEST_F(ShopGameTest, AFirstRunFetchesThePriceListsPreviewsAndBacksASecondRunOnlyThePriceLists) {
    {
        auto run = Start();
        run->Script("wait 4\nonline wait");
        EXPECT_EQ(DownloadsOf("Data/Backgrounds"), 1);
        EXPECT_EQ(DownloadsOf("Data/Backs"), 1);
        for (int n = 1; n <= 12; ++n) {
            const std::string name = std::to_string(n) + ".png";
            EXPECT_EQ(DownloadsOf("Backgrounds/Miniatures/Background_" + name), 1) << n;
            EXPECT_EQ(DownloadsOf("Backs/Back_" + name), 1) << n;
            EXPECT_EQ(DownloadsOf("Backgrounds/Background_" + name), 0) << "full size only when bought";
            EXPECT_EQ(ReadBytes(Data() / "Backs" / ("Back_" + name)),
                      ReadBytes(store / "Backs" / ("Back_" + name)));
        }
        // The two price lists, twelve previews and twelve backs: with the counts above, the total
        // proves that nothing else was fetched.
        EXPECT_EQ(Downloads(), 2 + 24);
        EXPECT_EQ(ReadBytes(Data() / "Data" / "Backgrounds"), ReadBytes(store / "Data" / "Backgrounds"));
        engine::Json shop = run->Shop();
        EXPECT_EQ(shop["catalogue"]["backgrounds"], 12);
        EXPECT_EQ(shop["catalogue"]["backs"], 12);
        EXPECT_EQ(shop["downloads"], 0);
        EXPECT_TRUE(Leftovers(Data()).empty());
    }
    // The log outlives a run; without this the second count would be 28, not 2.
    engine::Log::ClearCaptured();
    auto again = Start();
    again->Script("wait 4\nonline wait");
    EXPECT_EQ(Downloads(), 2) << "everything else is on the device";
    EXPECT_EQ(DownloadsOf("Data/Backgrounds"), 1);
    EXPECT_EQ(DownloadsOf("Data/Backs"), 1);
    EXPECT_EQ(again->Shop()["catalogue"]["backs"], 12);
}

TEST_F(ShopGameTest, TwelveItemsLieInRowsOfFiveFiveAndTwoAndTheGridIsKeptUntilTheKindChanges) {
    auto run = Start();
    run->Script("wait 4\nonline wait\nshop backgrounds");
    Shop* shop = Shop::Instance();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->elements.size(), 12u);
    const float width = shop->elementsParentWidth;
    struct Place {
        int k;
        float x, y;
    };
    // Item k sits in column k % 5 and row k / 5, at the middle of its fifth of the width and 250
    // lower for each row. Item 7 is in column 2 of row 1, so x is 2.5 fifths and y is -250.
    for (const Place& p : {Place{0, width * 0.5f / 5, 0}, Place{4, width * 4.5f / 5, 0},
                           Place{7, width * 2.5f / 5, -250}, Place{11, width * 1.5f / 5, -500}}) {
        engine::Vec2 at = shop->elements[std::size_t(p.k)]->Object()->AnchoredPosition();
        EXPECT_FLOAT_EQ(at.x, p.x) << p.k;
        EXPECT_FLOAT_EQ(at.y, p.y) << p.k;
        EXPECT_EQ(shop->elements[std::size_t(p.k)]->id, p.k);
        EXPECT_EQ(shop->elements[std::size_t(p.k)]->Cost(), BACKGROUND_PRICES[std::size_t(p.k)]);
    }
    EXPECT_FLOAT_EQ(shop->elementsParent->Size().y, 750);
    EXPECT_EQ(shop->titleText->GetText(), "Backgrounds");

    ShopElement* first = shop->elements[0].Get();
    run->Script("shop backgrounds");
    EXPECT_EQ(shop->elements[0].Get(), first) << "the same kind again: the grid is not rebuilt";
    run->Script("shop backs");
    EXPECT_EQ(shop->titleText->GetText(), "Cards' Backgrounds");
    EXPECT_EQ(shop->elements.size(), 12u);
    run->Script("frames 1\nshop backgrounds");
    EXPECT_NE(shop->elements[0].Get(), first) << "switching kinds and back rebuilds it";
}

TEST_F(ShopGameTest, BuyingBackgroundThreeForFourHundredWithAThousandPaysAppliesStoresAndReturns) {
    SetCoins("game", 1000);
    auto run = Start();
    // The wait between choose and done lets the full-size picture arrive, as the start fetches
    // only its preview; the wait after done lets the purchase reach the cloud.
    run->Script("wait 4\nonline wait\nshop backgrounds\nchoose 3\nonline wait\ndone\nonline wait\nframes 2");
    engine::Json dump = run->Dump();
    EXPECT_EQ(dump["coins"], 600);
    EXPECT_EQ(dump["shop"]["purchases"], engine::Json::parse(R"({"backs":[],"backgrounds":[3]})"));
    EXPECT_EQ(dump["shop"]["chosenBackground"], 3);
    EXPECT_EQ(dump["shop"]["appliedBackground"], 3);
    EXPECT_EQ(dump["menu"], "Game") << "back to the table";
    // The parsed records elsewhere ignore spacing; here the exact text must be in the log, with
    // the empty list of backs written out.
    EXPECT_TRUE(LogMentions(R"({"backs":[],"backgrounds":[3]})")) << "the record is written whole";
    engine::Json record = engine::Json::parse(Cloud("users/0/purchases"));
    EXPECT_EQ(record["backgrounds"], engine::Json::parse("[3]"));
    EXPECT_TRUE(dump["shop"]["purchasesInCloud"].get<bool>());
    EXPECT_TRUE(ShowsColour(TablePictures::Instance()->background->picture, BackgroundColour(3)));
    const std::string device = ReadBytes(Data() / "purchases.json");
    EXPECT_NE(device.find(R"("backgrounds":[3])"), std::string::npos) << device;

    // Owned: choosing it again costs nothing and only applies it.
    run->Script("shop backgrounds\nchoose 3\ndone");
    EXPECT_EQ(run->Dump()["coins"], 600);
}

TEST_F(ShopGameTest, WithTooFewCoinsTheConfirmationChangesNothingAndTheShopStaysOpen) {
    // One coin short of background 3's price of 400, so a comparison that is off by one shows up.
    SetCoins("game", 399);
    auto run = Start();
    run->Script("wait 4\nonline wait\nshop backgrounds\nchoose 3\nonline wait\ndone\nframes 2");
    engine::Json dump = run->Dump();
    EXPECT_EQ(dump["coins"], 399);
    EXPECT_EQ(dump["shop"]["purchases"], engine::Json::parse(R"({"backs":[],"backgrounds":[]})"));
    EXPECT_TRUE(dump["shop"]["chosenBackground"].is_null());
    EXPECT_TRUE(dump["shop"]["appliedBackground"].is_null());
    EXPECT_TRUE(dump["shop"]["open"].get<bool>());
    EXPECT_TRUE(dump["shop"]["selected"].is_null());
    // The text null means there is no node at all: not even an empty record was sent.
    EXPECT_EQ(Cloud("users/0/purchases"), "null");
}

TEST_F(ShopGameTest, ABoughtLookIsOnTheTableAndEveryCardNowAtTheNextDealAndAfterARestart) {
    SetCoins("game", 1000);
    {
        auto run = Start();
        run->Script("wait 4\nonline wait\ndeal random 7\nwait 2");
        // A back can be confirmed at once, since the start has already fetched its full file, but
        // a background has to wait for its download between choose and done. Back 2 costs 100 and
        // background 3 costs 400, which leaves 500.
        run->Script(
            "shop backs\nchoose 2\ndone\nshop backgrounds\nchoose 3\nonline wait\ndone\nonline wait\nframes "
            "2");
        EXPECT_EQ(run->Dump()["coins"], 1000 - 100 - 400);
        ExpectEveryFaceDownCardShows(BackColour(2));
        EXPECT_TRUE(ShowsColour(TablePictures::Instance()->background->picture, BackgroundColour(3)));
        run->Script("newgame\nwait 3");
        ExpectEveryFaceDownCardShows(BackColour(2));
        run->Script("quit");
    }
    auto again = Start();
    again->Script("wait 4\nonline wait\nwait 1");
    engine::Json shop = again->Shop();
    EXPECT_EQ(shop["appliedBack"], 2);
    EXPECT_EQ(shop["appliedBackground"], 3);
    EXPECT_EQ(again->Dump()["coins"], 500);
    // No deal is scripted in this run, so these are the cards that the start itself puts on the
    // table.
    ExpectEveryFaceDownCardShows(BackColour(2));
    EXPECT_TRUE(ShowsColour(TablePictures::Instance()->background->picture, BackgroundColour(3)));
}

TEST_F(ShopGameTest, OfflineOwnedItemsStillApplyAndAnItemNotOnTheDeviceAsksForTheInternet) {
    SetCoins("game", 1000);
    {
        auto run = Start();
        // Two backs are bought so that the last choice, 4, can be told from the other owned one,
        // 2, which is chosen again offline.
        run->Script(
            "wait 4\nonline wait\nshop backs\nchoose 2\ndone\nshop backs\nchoose 4\ndone\nonline wait");
        run->Script("shop backgrounds\nchoose 3\nonline wait\ndone\nonline wait\nquit");
    }
    auto offline = Start();
    // The connection is cut in the script's first line, before the waits that let the start go by,
    // so the catalogue and the looks have to come from the data folder.
    offline->Script("online off\nwait 4\nonline wait\nwait 1");
    engine::Json shop = offline->Shop();
    EXPECT_EQ(shop["appliedBack"], 4) << "the last one chosen";
    EXPECT_EQ(shop["appliedBackground"], 3);
    EXPECT_EQ(shop["catalogue"]["backgrounds"], 12) << "the price lists on the device serve";

    // An owned back whose file is here applies offline.
    offline->Script("deal random 5\nwait 2\nshop backs\nchoose 2\ndone\nframes 2");
    EXPECT_EQ(offline->Shop()["appliedBack"], 2);
    ExpectEveryFaceDownCardShows(BackColour(2));
    // A background whose full picture is not here cannot be chosen.
    offline->Script("shop backgrounds\nchoose 6");
    engine::Json dump = offline->Dump();
    ASSERT_EQ(dump["popups"].size(), 1u);
    EXPECT_EQ(dump["popups"][0]["text"], "Please, connect to the Internet...");
    EXPECT_EQ(dump["popups"][0]["left"], "Ok");
    EXPECT_TRUE(dump["shop"]["selected"].is_null());
    EXPECT_EQ(dump["coins"], 1000 - 100 - 200 - 400);
}

TEST_F(ShopGameTest, PurchasedItemsComeAtStartAndTheChosenOneIsAppliedWhenItsFileIsThere) {
    std::string secret;
    {
        auto run = Start();
        run->Script("wait 4\nonline wait\nquit");
        // The Put below has to present the value this run left in the data folder; a line end at
        // its tail is not part of it and is cut off.
        secret = ReadBytes(Data() / "cloud-secret");
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    }
    // Bought on this id before (the device forgot): backgrounds 4 and 1, in that order,
    // and 4 chosen; its file is here, that of 1 is not.
    ASSERT_EQ(cloud->Put("users/0/purchases", R"({"backs":[],"backgrounds":[4,1]})", secret), 200);
    // Ids count from 0 and files from 1: id 4 is Background_5.png, copied in below, and id 1 is
    // Background_2.png, left for the start to fetch.
    SetParamLine("game", BACKGROUND_ID_LINE, "4");
    // This throws if the target exists or its folder does not, so it relies on the first run
    // having made Backgrounds without fetching this picture.
    std::filesystem::copy_file(store / "Backgrounds" / "Background_5.png",
                               Data() / "Backgrounds" / "Background_5.png");
    engine::Log::ClearCaptured();
    auto again = Start();
    again->Script("wait 4\nonline wait\nframes 2");
    EXPECT_EQ(DownloadsOf("Backgrounds/Background_2.png"), 1);
    EXPECT_EQ(DownloadsOf("Backgrounds/Background_5.png"), 0);
    engine::Json shop = again->Shop();
    // Arrays compare in order, so a record sorted by id would fail here.
    EXPECT_EQ(shop["purchases"]["backgrounds"], engine::Json::parse("[4,1]"));
    EXPECT_EQ(shop["appliedBackground"], 4);
    EXPECT_TRUE(std::filesystem::exists(Data() / "Backgrounds" / "Background_2.png"));
    EXPECT_TRUE(ShowsColour(TablePictures::Instance()->background->picture, BackgroundColour(4)));
}

TEST_F(ShopGameTest, AChosenItemWhoseFileWasLostComesBackAndIsApplied) {
    SetCoins("game", 1000);
    {
        auto run = Start();
        run->Script("wait 4\nonline wait\nshop backgrounds\nchoose 3\nonline wait\ndone\nonline wait\nquit");
    }
    // Id 3's full picture. The purchase and the choice stay recorded, so the next start has to
    // fetch the file again before it can apply it.
    std::filesystem::remove(Data() / "Backgrounds" / "Background_4.png");
    auto again = Start();
    again->Script("wait 4\nonline wait\nframes 2");
    EXPECT_EQ(again->Shop()["appliedBackground"], 3);
    EXPECT_TRUE(std::filesystem::exists(Data() / "Backgrounds" / "Background_4.png"));
}

}  // namespace
}  // namespace shoptest
