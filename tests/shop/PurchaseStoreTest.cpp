// The player's purchases on the device, without the game: the record's bytes, what a
// purchase writes before anything is paid, a damaged file, the cloud's lists merged in, and
// when a purchase may be made.
#include "online/PurchaseStore.h"
#include "shop/ShopFixture.h"
#include "storage/GameData.h"
#include "support/TestFolder.h"

namespace shoptest {
namespace {

class PurchaseStoreTest : public ::testing::Test {
protected:
    // PurchaseStore and the player id are static, so both are reset before and after each test.
    // The folder is new each time, so no purchases.json is there unless a test writes it.
    void SetUp() override {
        folder = FreshTestFolder("quenlow-purchases");
        PurchaseStore::Reset();
        GameData::playerId.reset();
        engine::Log::StartCapture();
        engine::Log::ClearCaptured();
    }
    void TearDown() override {
        PurchaseStore::Reset();
        GameData::playerId.reset();
        engine::Log::StopCapture();
        std::filesystem::remove_all(folder);
    }
    std::string Stored() const { return ReadBytes(folder / "purchases.json"); }
    std::filesystem::path folder;
};

TEST_F(PurchaseStoreTest, TheRecordHasItsFieldsInOrder) {
    // Both lists are written even when empty. The first argument of Has picks the list: true for
    // backs, false for backgrounds.
    ShopPurchases record;
    record.backs = {0, 3};
    record.backgrounds = {2};
    EXPECT_EQ(record.ToText(), R"({"backs":[0,3],"backgrounds":[2]})");
    EXPECT_EQ(ShopPurchases{}.ToText(), R"({"backs":[],"backgrounds":[]})");
    EXPECT_TRUE(record.Has(true, 3));
    EXPECT_FALSE(record.Has(false, 3));
}

TEST_F(PurchaseStoreTest, APurchaseIsOnTheDeviceAndMarkedForTheCloudWhenAddReturns) {
    PurchaseStore::LoadLocal(folder.string());
    EXPECT_TRUE(PurchaseStore::record.backs.empty());
    EXPECT_TRUE(PurchaseStore::Confirmed()) << "nothing to send";
    PurchaseStore::Add(true, 4);
    PurchaseStore::Add(false, 2);
    // Buying the same back again adds no second entry, so the stored list is [4] and not [4,4].
    PurchaseStore::Add(true, 4);
    EXPECT_EQ(Stored(), R"({"backs":[4],"backgrounds":[2],"inCloud":false})");
    EXPECT_FALSE(PurchaseStore::Confirmed());

    // Reset followed by LoadLocal stands for a new start of the game: what is known afterwards,
    // the inCloud mark included, can come from the file alone.
    PurchaseStore::Reset();
    PurchaseStore::LoadLocal(folder.string());
    EXPECT_EQ(PurchaseStore::record.ToText(), R"({"backs":[4],"backgrounds":[2]})");
    EXPECT_FALSE(PurchaseStore::Confirmed()) << "a later run sends it still";
}

TEST_F(PurchaseStoreTest, APurchaseThatCannotBeStoredLeavesTheRecordAsItWas) {
    PurchaseStore::LoadLocal(folder.string());
    // A folder that is not empty now has the name of the record file, so the record cannot be
    // written there. It is made after LoadLocal, which therefore still found no record.
    std::filesystem::create_directories(folder / "purchases.json" / "in the way");
    EXPECT_THROW(PurchaseStore::Add(false, 7), std::runtime_error);
    EXPECT_TRUE(PurchaseStore::record.backgrounds.empty());
    EXPECT_TRUE(PurchaseStore::Confirmed());
}

TEST_F(PurchaseStoreTest, ADamagedRecordIsKeptAsideAndTheCloudsIsUsed) {
    // In order: cut JSON, a list instead of an object, a negative id, text instead of a list, and
    // a fractional id. One bad entry makes the whole record damaged, so the valid 1 in the third
    // is not used either.
    for (const char* damaged : {"{\"backs\":[1,", "[1,2]", R"({"backs":[1,-2],"backgrounds":[]})",
                                R"({"backs":"all","backgrounds":[]})", R"({"backs":[1.5]})"}) {
        WriteBytes(folder / "purchases.json", damaged);
        PurchaseStore::Reset();
        PurchaseStore::LoadLocal(folder.string());
        EXPECT_TRUE(PurchaseStore::record.backs.empty()) << damaged;
        EXPECT_FALSE(std::filesystem::exists(folder / "purchases.json")) << damaged;
        // The damaged bytes are kept unchanged under the new name, and each pass replaces the file
        // of the pass before. The record still counts as loaded, because ReadyForPurchase waits
        // for that.
        EXPECT_EQ(ReadBytes(folder / "purchases.json.damaged"), damaged);
        EXPECT_TRUE(PurchaseStore::LocalLoaded());
    }
}

TEST_F(PurchaseStoreTest, TheCloudsListIsMergedAndWhatOnlyTheDeviceHasGoesToTheCloud) {
    PurchaseStore::LoadLocal(folder.string());
    PurchaseStore::Add(false, 3);
    // As if the cloud had confirmed it.
    WriteBytes(folder / "purchases.json", R"({"backs":[],"backgrounds":[3],"inCloud":true})");
    PurchaseStore::Reset();
    PurchaseStore::LoadLocal(folder.string());
    ASSERT_TRUE(PurchaseStore::Confirmed());

    // Of these, 5 is taken once and 3 is there already. The text, the negative number and
    // 4294967296, which does not fit into 32 bits, are skipped without failing the merge. New ids
    // go behind those of the device, which gives {3, 5}.
    const std::vector<engine::Json> cloud = {5, "x", -1, 3, 4294967296LL, 5};
    EXPECT_TRUE(PurchaseStore::MergeFromCloud(false, cloud));
    EXPECT_EQ(PurchaseStore::record.backgrounds, (std::vector<std::int32_t>{3, 5}));
    EXPECT_TRUE(PurchaseStore::Confirmed()) << "the cloud has all the device has";
    EXPECT_EQ(Stored(), R"({"backs":[],"backgrounds":[3,5],"inCloud":true})");
    // The result tells whether the record has changed, and here the cloud brings nothing new.
    EXPECT_FALSE(PurchaseStore::MergeFromCloud(false, {3, 5}));

    PurchaseStore::Add(true, 1);
    EXPECT_FALSE(PurchaseStore::MergeFromCloud(true, {}));
    EXPECT_FALSE(PurchaseStore::Confirmed()) << "the device has a back the cloud has not";
}

TEST_F(PurchaseStoreTest, APurchaseWaitsForTheDevicesRecordAndBothCloudLists) {
    EXPECT_FALSE(PurchaseStore::ReadyForPurchase()) << "the device's record is not read yet";
    PurchaseStore::LoadLocal(folder.string());
    EXPECT_TRUE(PurchaseStore::ReadyForPurchase()) << "no player id: nothing in the cloud to read";
    // 0 is a valid player id and differs from having none.
    GameData::playerId = 0;
    // Without a database in the scene the cloud cannot be asked either.
    EXPECT_TRUE(PurchaseStore::ReadyForPurchase());
}

}  // namespace
}  // namespace shoptest
