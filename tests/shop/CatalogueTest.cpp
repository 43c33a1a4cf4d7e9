// The catalogue without the game: price lists as text, item paths that never leave the data
// folder, a download checked before it replaces a file, the leftovers of cut downloads, the
// tutorial video's size check, the store the local cloud serves, pictures fitted to a box.
#include <fstream>

#include "app/StoreFolder.h"
#include "engine/PictureFit.h"
#include "fx/CoroutinesManager.h"
#include "online/FirebaseStorageScript.h"
#include "online/OnlineFixture.h"
#include "online/Resources_Game.h"
#include "shop/ShopFixture.h"
#include "support/TestFolder.h"
#include "table/Constants.h"

namespace shoptest {
namespace {

using Type = Resources_Game::Type;

// A refused list gives nullopt as a whole, with no partial result. Blanks around a number and
// empty lines at the end are tolerated, so " 100 \n\t7\n\n" gives {100, 7}. An empty line between
// two prices is refused, since skipping it would move each later price to another item.
TEST(PriceList, ReadsOneDecimalPricePerLineAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> prices;
    };
    const Case cases[] = {
        {"0\n250\n400\n", std::vector<int>{0, 250, 400}},
        {"0\r\n250\r\n400", std::vector<int>{0, 250, 400}},
        {" 100 \n\t7\n\n", std::vector<int>{100, 7}},
        {"", std::nullopt},
        {"\n\n", std::nullopt},
        {"100\n\n200\n", std::nullopt},
        {"100\nabc\n", std::nullopt},
        {"-5\n", std::nullopt},
        {"1.5\n", std::nullopt},
        {"99999999999\n", std::nullopt},
        {"<html><body>Not Found</body></html>", std::nullopt},
        {"100 200\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resources_Game::ParsePriceList(c.text), c.prices) << '"' << c.text << '"';
    // The loop counts from 0 through MAX_ITEMS, so the text has MAX_ITEMS + 1 valid lines. Only
    // their number can be the reason for refusing it.
    std::string many;
    for (int i = 0; i <= Resources_Game::MAX_ITEMS; ++i) many += "1\n";
    EXPECT_FALSE(Resources_Game::ParsePriceList(many)) << "more items than any catalogue holds";
}

class CatalogueTest : public ::testing::Test {
protected:
    // The catalogue lists and RESOURCES_PATH are static and outlive a test, so they are set here
    // and cleared again in TearDown. The captured log is emptied too, or a message from an earlier
    // test could satisfy a check on the log.
    void SetUp() override {
        Resources_Game::Reset();
        Constants::RESOURCES_PATH = "/data";
        engine::Log::StartCapture();
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        Resources_Game::Reset();
        Constants::RESOURCES_PATH.clear();
        engine::Log::StopCapture();
    }
};

TEST_F(CatalogueTest, AnItemsFileIsNamedByItsIdInTheFolderOfItsKind) {
    // Ids count from 0 and file names from 1. The twelfth item therefore has id 11, the name
    // Background_12.png and the cost 10 * 11 = 110. Twelve items are made so that the number in
    // the name has two digits.
    for (int i = 0; i < 12; ++i)
        Resources_Game::Create(Type::Background, Resources_Game::FileNameOf(Type::Background, i),
                               Resources_Game::FolderOf(Type::Background), 10 * i);
    Resources_Game::ResourcePtr last = Resources_Game::Find(Type::Background, 11);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->fileName, "Background_12.png");
    EXPECT_EQ(last->PathLocal(), "/data/Backgrounds/Background_12.png");
    EXPECT_EQ(last->PathFolder(), "/data/Backgrounds/");
    EXPECT_EQ(last->Id(), 11);
    EXPECT_EQ(last->cost, 110);
    // An id one past the end, a negative id and an id in an empty list all give a null pointer,
    // not an error.
    EXPECT_FALSE(Resources_Game::Find(Type::Background, 12));
    EXPECT_FALSE(Resources_Game::Find(Type::Background, -1));
    EXPECT_FALSE(Resources_Game::Find(Type::Back, 0));
    EXPECT_EQ(Resources_Game::FolderOf(Type::BackgroundMiniature), "Backgrounds/Miniatures/");
    EXPECT_EQ(Resources_Game::FileNameOf(Type::Back, 0), "Back_1.png");

    // Create still returns the resource for a kind without a list, but it logs a message, and the
    // id of such a resource is -1.
    Resources_Game::ResourcePtr list = Resources_Game::Create(Type::Data, "Backs", "Data/", 0);
    EXPECT_TRUE(Resources_Game::backs.empty()) << "a price list is in no catalogue list";
    EXPECT_EQ(list->Id(), -1);
    EXPECT_TRUE(engine::Log::Contains("Type of the resource is not valid"));
}

TEST_F(CatalogueTest, NoPathLeavesTheDataFolder) {
    struct Case {
        const char* folder;
        const char* name;
    };
    // Some pairs climb nowhere and are refused all the same. The folder must end in exactly one
    // slash, because the name is put right behind it, and neither the folder nor the name may be
    // empty.
    const Case cases[] = {
        {"Backs/", "../../etc/passwd"},
        {"../", "Back_1.png"},
        {"Backs/", "/etc/passwd"},
        {"/tmp/", "Back_1.png"},
        {"Backs/../../", "x.png"},
        {"Backs/", "..\\..\\x.png"},
        {"Backs/", ""},
        {"Backs", "Back_1.png"},
        {"Backs/./", "Back_1.png"},
        {"Backs/", "C:x.png"},
        {"Backs//", "Back_1.png"},
        {"", "Back_1.png"},
    };
    for (const Case& c : cases) {
        // The resource is built directly, not through Create, so the static lists stay out of this
        // test. An empty PathLocal is the sign of a refused path, and IsExistOnDevice has to
        // answer false for it.
        Resources_Game::Resource resource(Type::Back, c.name, c.folder, 0);
        EXPECT_EQ(resource.PathLocal(), "") << c.folder << c.name;
        EXPECT_FALSE(resource.IsExistOnDevice()) << c.folder << c.name;
    }
    EXPECT_TRUE(engine::Log::Contains(
        "The resource path ../Back_1.png leads out of the data folder: it is not used"));
}

class DownloadTest : public onlinetest::OnlineFixture {
protected:
    // The base fixture goes first because the data folder and the store file are both placed under
    // its folder. The scene is built last, when the path and the store are in place.
    void SetUp() override {
        OnlineFixture::SetUp();
        Resources_Game::Reset();
        data = folder / "data";
        std::filesystem::create_directories(data);
        Constants::RESOURCES_PATH = data.string();
        WriteBytes(folder / "store" / "Backs" / "Back_1.png", SolidPng(8, 10, 0xFF0000FFu));
        BuildScene();
    }
    void TearDown() override {
        Resources_Game::Reset();
        Constants::RESOURCES_PATH.clear();
        OnlineFixture::TearDown();
    }
    // Each call gives a new resource, because isDownloaded holds the result of one download and
    // must not carry over into the next. It is in no catalogue list.
    Resources_Game::ResourcePtr Back() {
        return std::make_shared<Resources_Game::Resource>(Type::Back, "Back_1.png", "Backs/", 0);
    }
    std::filesystem::path data;
};

TEST_F(DownloadTest, ADownloadReplacesTheFileOnlyWithAWholeFileOfItsKind) {
    // The picture on the device has another colour than the one SetUp puts in the store, so
    // comparing bytes tells which of the two lies in the data folder.
    const std::string good = SolidPng(8, 10, 0xFF00FF00u);
    WriteBytes(data / "Backs" / "Back_1.png", good);
    struct Case {
        const char* what;
        cloud::CloudServer::Fault fault;
    };
    const std::string served = ReadBytes(folder / "store" / "Backs" / "Back_1.png");
    // The fields of a fault are the path, a delay in milliseconds, the status, the body, whether
    // the connection is cut after the body, and how many requests it applies to. The second and
    // third cases answer 200, so the status alone cannot expose them.
    const Case failing[] = {
        {"not found", {"/store/Backs/Back_1.png", 0, 404, "", false, 1}},
        {"an error page", {"/store/Backs/Back_1.png", 0, 200, "<html>oops</html>", false, 1}},
        {"cut", {"/store/Backs/Back_1.png", 0, 200, served.substr(0, served.size() / 2), true, 1}},
        {"server error", {"/store/Backs/Back_1.png", 0, 500, "", false, 1}},
    };
    for (const Case& c : failing) {
        // The fault applies to one request, so it is used up by the download of its own case. The
        // plain download after the loop then gets the real file.
        cloud->Server().InjectFault(c.fault);
        Resources_Game::ResourcePtr back = Back();
        // Run reports that the coroutine ended, which it does after a failed download too. The
        // failure itself shows in isDownloaded, and the count of running downloads must be back at
        // 0 either way.
        ASSERT_TRUE(Run(FirebaseStorageScript::DownloadFile(back))) << c.what;
        EXPECT_EQ(back->isDownloaded, false) << c.what;
        EXPECT_EQ(ReadBytes(data / "Backs" / "Back_1.png"), good) << c.what;
        EXPECT_TRUE(shoptest::ShopFixture::Leftovers(data).empty()) << c.what;
        EXPECT_EQ(FirebaseStorageScript::filesDownloading, 0) << c.what;
    }
    Resources_Game::ResourcePtr back = Back();
    ASSERT_TRUE(Run(FirebaseStorageScript::DownloadFile(back)));
    EXPECT_EQ(back->isDownloaded, true);
    EXPECT_EQ(ReadBytes(data / "Backs" / "Back_1.png"), served);
    EXPECT_TRUE(LogHas("DownloadFile from  " + cloud->Server().StoreUrl() + "Backs/Back_1.png  to  " +
                       (data / "Backs" / "Back_1.png").string()));
}

TEST_F(DownloadTest, ManyDownloadsRunAtOnceAndEveryOneIsCountedUntilItEnds) {
    for (int i = 1; i <= 9; ++i)
        WriteBytes(folder / "store" / "Backs" / ("Back_" + std::to_string(i) + ".png"),
                   SolidPng(8, 10, 0xFF112233u));
    // The delay of 300 ms keeps the requests open long enough to overlap. The path names just the
    // folder, so it covers all nine files, and the count 0 keeps the fault in force instead of
    // ending it after one request.
    cloud->Server().InjectFault({"/store/Backs/", 300, 0, "", false, 0});
    std::vector<Resources_Game::ResourcePtr> backs;
    for (int i = 0; i < 9; ++i) {
        backs.push_back(
            Resources_Game::Create(Type::Back, Resources_Game::FileNameOf(Type::Back, i), "Backs/", 0));
        CoroutinesManager::Run(FirebaseStorageScript::DownloadFile(backs.back()));
    }
    // All nine are counted as soon as they are started, including those still waiting for their
    // turn. OnTheWire, polled below, tells how many are really being transferred.
    EXPECT_EQ(FirebaseStorageScript::filesDownloading, 9);
    EXPECT_EQ(FirebaseStorageScript::Downloading().size(), 9u);
    int most = 0;
    // The condition also samples the number of transfers each time it is polled and keeps the
    // highest. The check for equality afterwards fails if the limit is exceeded and also if it is
    // never reached.
    ASSERT_TRUE(RunUntil([&most] {
        most = std::max(most, FirebaseStorageScript::OnTheWire());
        return FirebaseStorageScript::filesDownloading == 0;
    }));
    EXPECT_EQ(most, FirebaseStorageScript::MAX_PARALLEL)
        << "several at once, and a worker left for the database";
    for (const auto& back : backs) EXPECT_EQ(back->isDownloaded, true) << back->fileName;
}

TEST_F(DownloadTest, TheTutorialVideoIsFetchedAgainOnlyWhenItsSizeDiffers) {
    const auto video = data / "Resources" / "Tutorial.mp4";
    ASSERT_TRUE(Run(FirebaseStorageScript::GetTutorialVideo()));
    EXPECT_FALSE(std::filesystem::exists(video)) << "none in the store: nothing happens";
    EXPECT_FALSE(LogMentions("This text should be displayed if no Internet"));

    // The content need not be a real video, as the size decides. The first 5000 bytes are fetched,
    // the second call finds 5000 on both sides and leaves the log count at 1, and 6000 bytes in
    // the store bring it to 2.
    WriteBytes(folder / "store" / "Resources" / "Tutorial.mp4", std::string(5000, 'v'));
    ASSERT_TRUE(Run(FirebaseStorageScript::GetTutorialVideo()));
    EXPECT_EQ(std::filesystem::file_size(video), 5000u);
    EXPECT_EQ(LogCount("Downloaded " + video.string()), 1);
    ASSERT_TRUE(Run(FirebaseStorageScript::GetTutorialVideo()));
    EXPECT_EQ(LogCount("Downloaded " + video.string()), 1) << "the same size: not fetched again";
    WriteBytes(folder / "store" / "Resources" / "Tutorial.mp4", std::string(6000, 'w'));
    ASSERT_TRUE(Run(FirebaseStorageScript::GetTutorialVideo()));
    EXPECT_EQ(std::filesystem::file_size(video), 6000u);
    EXPECT_EQ(LogCount("Downloaded " + video.string()), 2);
}

TEST(Leftovers, OnlyTheTemporaryFilesOfDownloadsAreRemoved) {
    auto folder = FreshTestFolder("quenlow-leftovers");
    // A leftover is a file name followed by .part or .download and its number. The kept names each
    // miss something: "notes.part" has no number, "Back_3.png.downloadx" has a letter in its
    // place, and ".part1" has no name in front.
    const char* removed[] = {"Back_1.png.part123-4", "Back_2.png.download7", "Backs.download0"};
    const char* kept[] = {"Back_1.png", "notes.part", "Back_3.png.downloadx", "Backgrounds", ".part1"};
    for (const char* name : removed) WriteBytes(folder / name, "x");
    for (const char* name : kept) WriteBytes(folder / name, "x");
    FirebaseStorageScript::RemoveLeftovers(folder.string());
    for (const char* name : removed) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    std::filesystem::remove_all(folder);
}

TEST(StoreFolder, TheFirstFolderThatHoldsPriceListsIsServed) {
    auto folder = FreshTestFolder("quenlow-storefolder");
    // This folder has one price list only, which is not enough to be served.
    WriteBytes(folder / "half" / "Data" / "Backgrounds", "0\n");
    MakeStore(folder / "whole");
    MakeStore(folder / "later");
    const std::vector<std::string> candidates = {(folder / "none").string(), (folder / "half").string(),
                                                 (folder / "whole").string(), (folder / "later").string()};
    // Both "whole" and "later" are complete, so the order of the candidates decides. When no
    // candidate is complete the result is an empty string.
    EXPECT_EQ(FirstStoreFolder(candidates), (folder / "whole").string());
    EXPECT_EQ(FirstStoreFolder(std::vector<std::string>{(folder / "half").string()}), "");
    std::filesystem::remove_all(folder);
}

TEST(PictureFit, PicturesAreBroughtToTheirBoxWithoutLosingTheirShape) {
    // Three bands: red, green twice as tall, blue.
    auto picture = std::make_shared<engine::Picture>(100, 200);
    // Rows 0 to 49 are red, 50 to 149 green and 150 to 199 blue. Red sits in the lowest byte of a
    // pixel and alpha in the highest.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            picture->At(x, y) = y < 50 ? 0xFF0000FFu : y < 150 ? 0xFF00FF00u : 0xFFFF0000u;
    // To cover 40 by 40 the picture is scaled by 0.4 to 40 by 80, and the middle 40 rows are kept.
    // These are the source rows 50 to 149, exactly the green band. Rows 0 and 39 are not checked,
    // since scaling may blend them with the neighbouring colour.
    engine::PicturePtr square = engine::Covering(picture, 40, 40);
    ASSERT_EQ(square->width, 40);
    ASSERT_EQ(square->height, 40);
    for (int y = 1; y < 39; ++y)
        EXPECT_EQ(square->At(20, y), 0xFF00FF00u) << "only the middle covers a square, row " << y;
    engine::PicturePtr wide = engine::Covering(picture, 50, 100);
    EXPECT_EQ(wide->At(25, 2), 0xFF0000FFu) << "the same shape: all of it";
    // This compares pointers: the same picture object comes back, not an equal copy.
    EXPECT_EQ(engine::Resized(picture, 100, 200), picture) << "already its size";
    engine::PicturePtr half = engine::Resized(picture, 50, 100);
    EXPECT_EQ(half->width, 50);
    EXPECT_EQ(half->At(25, 50), 0xFF00FF00u);
    int w = 0, h = 0;
    // FitSize keeps the whole picture inside the box, where Covering fills the box and crops. The
    // smaller of 60/100 and 60/200 is 0.3, which gives 30 by 60.
    engine::FitSize(*picture, 60, 60, w, h);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 60);
}

}  // namespace
}  // namespace shoptest
