// The shop when things go wrong: purchases while files arrive, downloads cut in the middle,
// pictures that do not decode, the cloud down during a purchase and back again, the first
// purchase before the stored lists are known, a device that cannot keep the purchase.
#include "flow/Game.h"
#include "online/PurchaseStore.h"
#include "scene/TablePictures.h"
#include "shop/ShopFixture.h"
#include "storage/Files.h"

namespace shoptest {
namespace {

using Fault = cloud::CloudServer::Fault;

// Status 0 leaves the real answer as it is; it merely comes later, and for one request.
Fault Delay(const std::string& path, int ms) { return {path, ms, 0, "", false, 1}; }
// The answer starts as a normal 200 and the connection breaks after the first part, so the status
// gives no hint that bytes are missing.
Fault Cut(const std::string& path, std::string firstPart) {
    return {path, 0, 200, std::move(firstPart), true, 1};
}
// With a count of 0 the fault stays until ClearFaults. The tests of a cloud that is down or
// refuses rely on this, as the game may ask many times.
Fault Answer(const std::string& path, int status, std::string body, int count = 1) {
    return {path, 0, status, std::move(body), false, count};
}

class ShopFaultsTest : public ShopFixture {};

TEST_F(ShopFaultsTest, OpeningTheShopWhilePreviewsArriveWaitsBehindDownloadingResources) {
    cloud->Server().InjectFault(Delay("/store/Backgrounds/Miniatures/Background_12.png", 5000));  // long enough to outlast a busy machine's frames
    auto run = Start();
    run->Script("wait 4");
    // The shop needs its catalogue first. Waiting for all downloads here would also wait out the
    // delayed preview, and the pop-up would never be seen.
    ASSERT_TRUE(run->FramesUntil([&run] { return run->Shop()["catalogue"]["backs"] == 12; }));
    // The day's bonus, offered to a new player once the cloud has answered, would cover the
    // menu: it is claimed first (a busy machine brings it only now).
    ASSERT_TRUE(run->FramesUntil([&run] { return run->Dump()["bonus"]["known"].get<bool>(); }));
    if (run->Dump()["bonus"]["offered"].get<bool>()) run->Script("bonus");
    run->Script("shop backgrounds");
    engine::Json waiting = run->Dump();
    EXPECT_EQ(waiting["shop"]["networkPopUp"], "Downloading Resources...");
    EXPECT_FALSE(waiting["shop"]["open"].get<bool>()) << "no panel changes meanwhile";
    EXPECT_EQ(waiting["menu"], "ShopMenu");
    EXPECT_GT(waiting["shop"]["downloads"].get<int>(), 0);
    // The shop is not asked for again: once the downloads have ended, the request made above opens
    // the panel by itself. The two frames give the menu time to notice.
    run->Script("online wait\nframes 2");
    engine::Json open = run->Dump();
    EXPECT_TRUE(open["shop"]["networkPopUp"].is_null());
    EXPECT_TRUE(open["shop"]["open"].get<bool>());
    EXPECT_EQ(open["shop"]["elements"], 12);
}

TEST_F(ShopFaultsTest, APurchaseWhileItsPictureArrivesWaitsThenPaysOnce) {
    SetCoins("game", 1000);
    auto run = Start();
    run->Script("wait 4\nonline wait");
    // The fault is set after the start has settled, so the request it delays is the one for the
    // full picture made by the purchase.
    cloud->Server().InjectFault(Delay("/store/Backgrounds/Background_4.png", 1500));
    // Item 3 has the file Background_4.png, as file names count from 1. It costs 400, so 1000
    // coins become 600 once the picture has arrived.
    run->Script("shop backgrounds\nchoose 3\ndone");
    engine::Json waiting = run->Dump();
    EXPECT_EQ(waiting["shop"]["networkPopUp"], "Downloading Image in the High Resolution...");
    EXPECT_EQ(waiting["shop"]["downloading"], engine::Json::parse(R"(["Backgrounds/Background_4.png"])"));
    EXPECT_EQ(waiting["coins"], 1000) << "nothing is paid before the picture is here";
    // The first wait ends the download, the frames let the waiting purchase go on, and the second
    // wait ends what the purchase itself sends to the cloud.
    run->Script("online wait\nframes 2\nonline wait");
    engine::Json done = run->Dump();
    EXPECT_TRUE(done["shop"]["networkPopUp"].is_null());
    EXPECT_EQ(done["coins"], 600);
    EXPECT_EQ(done["shop"]["appliedBackground"], 3);
    EXPECT_EQ(done["menu"], "Game");
}

TEST_F(ShopFaultsTest, APriceListCutInTheMiddleLeavesTheOneOnTheDevice) {
    {
        // The first run puts a complete price list on the device. The block destroys it before the
        // second run starts on the same data folder.
        auto run = Start();
        run->Script("wait 4\nonline wait\nquit");
    }
    const std::string before = ReadBytes(Data() / "Data" / "Backgrounds");
    cloud->Server().InjectFault(Cut("/store/Data/Backgrounds", before.substr(0, before.size() / 2)));
    auto again = Start();
    again->Script("wait 4\nonline wait");
    EXPECT_EQ(ReadBytes(Data() / "Data" / "Backgrounds"), before);
    EXPECT_TRUE(LogMentions("This text should be displayed if no Internet"));
    // The twelve backgrounds come from the list of the first run, as the new one never replaced
    // it.
    EXPECT_EQ(again->Shop()["catalogue"]["backgrounds"], 12);
    EXPECT_TRUE(Leftovers(Data()).empty());
}

TEST_F(ShopFaultsTest, AFullPictureCutInTheMiddleIsPaidOnceAndAppliedWhenChosenAgain) {
    SetCoins("game", 1000);
    auto run = Start();
    run->Script("wait 4\nonline wait");
    const std::string picture = ReadBytes(store / "Backgrounds" / "Background_4.png");
    cloud->Server().InjectFault(
        Cut("/store/Backgrounds/Background_4.png", picture.substr(0, picture.size() / 2)));
    // Here the download has already failed when "done" is given, so nothing is left to wait for.
    // The purchase is paid and recorded, applying it fails, and the shop stays open with no
    // background chosen.
    run->Script("shop backgrounds\nchoose 3\nonline wait\ndone\nframes 2");
    engine::Json cut = run->Dump();
    EXPECT_FALSE(std::filesystem::exists(Data() / "Backgrounds" / "Background_4.png"));
    EXPECT_TRUE(Leftovers(Data()).empty());
    EXPECT_EQ(cut["coins"], 600) << "bought (and kept) before it is applied";
    EXPECT_EQ(cut["shop"]["purchases"]["backgrounds"], engine::Json::parse("[3]"));
    EXPECT_TRUE(cut["shop"]["appliedBackground"].is_null());
    EXPECT_TRUE(cut["shop"]["chosenBackground"].is_null());
    EXPECT_TRUE(cut["shop"]["open"].get<bool>());
    // The fault was used up by the first try, so the picture now arrives whole. Item 3 is already
    // in the purchases, so the 600 coins stay.
    run->Script("choose 3\nonline wait\ndone\nframes 2");
    engine::Json again = run->Dump();
    EXPECT_EQ(again["coins"], 600) << "not paid twice";
    EXPECT_EQ(again["shop"]["appliedBackground"], 3);
    EXPECT_EQ(again["shop"]["chosenBackground"], 3);
}

TEST_F(ShopFaultsTest, APictureThatDoesNotDecodeIsNeverAppliedAndTheCurrentOneStays) {
    SetCoins("game", 1000);
    auto run = Start();
    // Background 1 is bought and applied first, so that there is a current picture and a stored
    // choice which the failure could wrongly replace.
    run->Script("wait 4\nonline wait\nshop backgrounds\nchoose 1\nonline wait\ndone\nonline wait");
    ASSERT_EQ(run->Shop()["appliedBackground"], 1);
    const engine::PicturePtr shown = TablePictures::Instance()->background->picture;
    // The answer has status 200 and is complete, so only decoding it can show that it is no
    // picture.
    cloud->Server().InjectFault(Answer("/store/Backgrounds/Background_4.png", 200, "<html>Not found</html>"));
    run->Script("shop backgrounds\nchoose 3\nonline wait\ndone\nframes 2");
    engine::Json dump = run->Dump();
    EXPECT_FALSE(std::filesystem::exists(Data() / "Backgrounds" / "Background_4.png"))
        << "never put in place";
    EXPECT_TRUE(LogMentions("is not used (Cannot decode picture"));
    EXPECT_EQ(dump["shop"]["appliedBackground"], 1);
    EXPECT_EQ(dump["shop"]["chosenBackground"], 1);
    // The same picture object must still be on the table, not one loaded again.
    EXPECT_EQ(TablePictures::Instance()->background->picture, shown);
    EXPECT_TRUE(Leftovers(Data()).empty());
}

// A picture on the device that was damaged there: the table and the stored choice stay.
TEST_F(ShopFaultsTest, ADamagedPictureOnTheDeviceChangesNothing) {
    SetCoins("game", 1000);
    auto run = Start();
    run->Script("wait 4\nonline wait\nshop backgrounds\nchoose 1\nonline wait\ndone\nonline wait");
    // Background_3.png belongs to item 2, the one SetBackground is asked for below.
    const std::string good = ReadBytes(store / "Backgrounds" / "Background_3.png");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The truncated case keeps the proper beginning of a picture and loses its last 20 bytes, so a
    // look at the first bytes would not be enough to refuse it.
    const Case cases[] = {{"empty", ""},
                          {"not a picture", "GIF89a, or so it says"},
                          {"truncated", good.substr(0, good.size() - 20)}};
    for (const Case& c : cases) {
        WriteBytes(Data() / "Backgrounds" / "Background_3.png", c.bytes);
        const engine::PicturePtr shown = TablePictures::Instance()->background->picture;
        EXPECT_FALSE(Game::SetBackground(2)) << c.what;
        EXPECT_FALSE(Game::SetCardsBack(99)) << "no such item";
        // The stored choice must stay at 1 too, or the next start would try to load the damaged
        // picture.
        EXPECT_EQ(Files::ReadParam(Files::Param::BackgroundId), "1") << c.what;
        EXPECT_EQ(TablePictures::Instance()->background->picture, shown) << c.what;
    }
}

struct CloudDown {
    const char* name;
    bool cutConnection;  // otherwise the cloud answers its writes with an error
};

// The test runs once for each way of being down, as a cut connection and an answer with an error
// reach the game differently and must end the same.
class ShopCloudDownTest : public ShopFixture, public ::testing::WithParamInterface<CloudDown> {};

TEST_P(ShopCloudDownTest, APurchaseMadeWhileTheCloudIsDownReachesItWhenItIsBackAndIsPaidOnce) {
    SetCoins("game", 1000);
    {
        auto run = Start();
        run->Script("wait 4\nonline wait");
        if (GetParam().cutConnection)
            run->Script("online off");
        else
            cloud->Server().InjectFault(Answer("/users/0/purchases", 503, R"({"error":"unavailable"})", 0));
        // Back 3 costs 150, so 850 coins are left. The purchase is applied although the cloud
        // cannot confirm it, and the record on the device keeps inCloud at false so that it is
        // sent later.
        run->Script("shop backs\nchoose 3\ndone\nframes 2\nwait 3");
        engine::Json down = run->Dump();
        EXPECT_EQ(down["coins"], 850);
        EXPECT_EQ(down["shop"]["appliedBack"], 3);
        EXPECT_FALSE(down["shop"]["purchasesInCloud"].get<bool>());
        const std::string device = ReadBytes(Data() / "purchases.json");
        EXPECT_NE(device.find(R"("backs":[3])"), std::string::npos) << "kept on the device before paying";
        EXPECT_NE(device.find(R"("inCloud":false)"), std::string::npos) << device;

        if (GetParam().cutConnection)
            run->Script("online on");
        else
            cloud->Server().ClearFaults();
        // No new purchase is made here. The wait is long enough for the game to send the
        // unconfirmed one again by itself.
        run->Script("wait 70\nonline wait");
        engine::Json back = run->Dump();
        EXPECT_TRUE(back["shop"]["purchasesInCloud"].get<bool>());
        EXPECT_EQ(back["coins"], 850);
        EXPECT_EQ(engine::Json::parse(Cloud("users/0/purchases"))["backs"], engine::Json::parse("[3]"));
        run->Script("quit");
    }
    // The log of the first run holds the message about saving on the server. Without clearing it
    // the last check would fail on that old line.
    engine::Log::ClearCaptured();
    auto again = Start();
    again->Script("wait 4\nonline wait\nwait 3");
    EXPECT_EQ(again->Dump()["coins"], 850);
    EXPECT_EQ(again->Shop()["purchases"]["backs"], engine::Json::parse("[3]"));
    EXPECT_EQ(again->Shop()["appliedBack"], 3);
    EXPECT_FALSE(LogMentions("was saved on the server")) << "nothing is sent again";
}

INSTANTIATE_TEST_SUITE_P(Ways, ShopCloudDownTest,
                         ::testing::Values(CloudDown{"ConnectionCut", true},
                                           CloudDown{"ServerErrors", false}),
                         [](const ::testing::TestParamInfo<CloudDown>& info) { return info.param.name; });

TEST_F(ShopFaultsTest, TheFirstPurchaseWaitsForTheStoredListsAndKeepsWhatTheyHeld) {
    std::string secret;
    {
        auto run = Start();
        run->Script("wait 4\nonline wait");
        // The day's bonus, offered to a new player once the cloud has answered, is claimed
        // now: offered again at the next start, it could come over the shop (a busy machine
        // brings it only then).
        ASSERT_TRUE(run->FramesUntil([&run] { return run->Dump()["bonus"]["known"].get<bool>(); }));
        if (run->Dump()["bonus"]["offered"].get<bool>()) run->Script("bonus");
        run->Script("quit");
        // The cloud accepts the write below with the secret of this player, so it is read from the
        // device. Line ends at its end are taken off, as they are not part of it.
        secret = ReadBytes(Data() / "cloud-secret");
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    }
    // Bought on another device with the same id.
    ASSERT_EQ(cloud->Put("users/0/purchases", R"({"backs":[],"backgrounds":[5]})", secret), 200);
    SetCoins("game", 1000);
    cloud->Server().InjectFault(Delay("/users/0/purchases/backgrounds", 3000));
    // The full picture is already on the device, so the purchase cannot be waiting for it. The
    // pop-up has the same text in both cases, and this leaves the delayed list as the reason.
    std::filesystem::copy_file(store / "Backgrounds" / "Background_4.png",
                               Data() / "Backgrounds" / "Background_4.png");
    auto again = Start();
    again->Script("wait 4");
    // Waiting for everything online would also wait for the delayed list, and the purchase would
    // then no longer come before it.
    ASSERT_TRUE(again->UntilCatalogue());
    again->Script("shop backgrounds\nchoose 3\ndone");
    engine::Json waiting = again->Dump();
    EXPECT_EQ(waiting["shop"]["networkPopUp"], "Downloading Image in the High Resolution...");
    EXPECT_EQ(waiting["coins"], 1000);
    again->Script("online wait\nframes 2\nonline wait");
    engine::Json dump = again->Dump();
    EXPECT_EQ(dump["coins"], 600);
    // The 5 from the cloud is merged in before the purchase adds 3, hence this order. Had the
    // purchase not waited, the device could have sent a list without the 5.
    EXPECT_EQ(dump["shop"]["purchases"]["backgrounds"], engine::Json::parse("[5,3]"));
    EXPECT_EQ(engine::Json::parse(Cloud("users/0/purchases"))["backgrounds"], engine::Json::parse("[5,3]"))
        << "the earlier purchase is not dropped";
}

TEST_F(ShopFaultsTest, ACloudThatRefusesThePurchasesIsAskedAgainWithTheNextOneNotEveryMinute) {
    SetCoins("game", 1000);
    auto run = Start();
    run->Script("wait 4\nonline wait");
    cloud->Server().InjectFault(Answer("/users/0/purchases", 401, R"({"error" : "Permission denied"})", 0));
    // The wait of 200 is far longer than the 70 after which an unconfirmed purchase was sent again
    // in the test above. The message must still be logged once only, so a refusal, unlike a cloud
    // that is down, ends the repeated tries.
    run->Script("shop backs\nchoose 3\ndone\nonline wait\nwait 200\nonline wait");
    EXPECT_EQ(
        engine::Log::Count("The cloud refuses the purchases: they are sent again with the next one or at the "
                           "next start"),
        1);
    EXPECT_FALSE(run->Shop()["purchasesInCloud"].get<bool>());
    cloud->Server().ClearFaults();
    // The next purchase sends the whole list, so back 3, refused before, reaches the cloud
    // together with back 5.
    run->Script("shop backs\nchoose 5\ndone\nonline wait");
    EXPECT_TRUE(run->Shop()["purchasesInCloud"].get<bool>());
    EXPECT_EQ(engine::Json::parse(Cloud("users/0/purchases"))["backs"], engine::Json::parse("[3,5]"));
    EXPECT_EQ(run->Dump()["coins"], 1000 - 150 - 250);
}

TEST_F(ShopFaultsTest, APurchaseTheDeviceCannotKeepIsNotPaid) {
    SetCoins("game", 1000);
    auto run = Start();
    run->Script("wait 4\nonline wait");
    // The folder takes the name of the record file, so writing the record fails. It is made after
    // the start, when the record has already been read.
    std::filesystem::create_directories(Data() / "purchases.json" / "in the way");
    run->Script("shop backs\nchoose 3\ndone\nframes 2");
    engine::Json dump = run->Dump();
    EXPECT_EQ(dump["coins"], 1000);
    EXPECT_EQ(dump["shop"]["purchases"]["backs"], engine::Json::array());
    EXPECT_TRUE(LogMentions("The purchase is not made, nothing is paid"));
    // "null" is what the cloud answers when nothing is stored under the path, so the purchase that
    // failed on the device was not sent either.
    EXPECT_EQ(Cloud("users/0/purchases"), "null");
}

}  // namespace
}  // namespace shoptest
