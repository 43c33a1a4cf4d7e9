// The start-up downloads: the price lists at every start, the catalogue built from them with
// every preview and card back that is not on the device, and the player's purchases, from
// the device's own record first and then from the cloud.
#include <algorithm>

#include "engine/Log.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/FirebaseStorageScript.h"
#include "online/Network.h"
#include "online/OnlineActivity.h"
#include "online/PurchaseStore.h"
#include "storage/GameData.h"
#include "table/Constants.h"

using engine::Log;
using Type = Resources_Game::Type;

namespace {

// Items of one kind from its price list on the device; the previews (of backgrounds) and
// the backs (shown by their full picture) that are missing are fetched, not waited for.
void BuildCatalogue(Network& network, Type type) {
    const Resources_Game::ResourcePtr& priceList =
        type == Type::Back ? Resources_Game::backsData : Resources_Game::backgroundsData;
    std::string why;
    std::optional<std::vector<int>> prices = Resources_Game::ReadPriceList(*priceList, &why);
    if (!prices) {
        Log::Error(std::string("The catalogue of ") + (type == Type::Back ? "card backs" : "backgrounds") +
                   " cannot be built: " + why);
        return;
    }
    Log::Info(std::to_string(prices->size()));
    Resources_Game::ListOf(type)->clear();
    if (type == Type::Background) Resources_Game::backgroundsMiniatures.clear();
    for (std::size_t i = 0; i < prices->size(); ++i) {
        const int id = int(i), cost = (*prices)[i];
        Resources_Game::ResourcePtr item = Resources_Game::Create(type, Resources_Game::FileNameOf(type, id),
                                                                  Resources_Game::FolderOf(type), cost);
        Resources_Game::ResourcePtr shown = item;
        if (type == Type::Background)
            shown = Resources_Game::Create(Type::BackgroundMiniature, Resources_Game::FileNameOf(type, id),
                                           Resources_Game::FolderOf(Type::BackgroundMiniature), cost);
        if (!shown->IsExistOnDevice()) network.StartRoutine(FirebaseStorageScript::DownloadFile(shown));
    }
    Resources_Game::SetBuilt(type);
}

}  // namespace

engine::Routine Network::DownloadMiniatures() {
    // Busy until those who wait for the catalogue have seen it built (a frame after).
    OnlineActivity::Scope busy;
    for (Type type : {Type::Data, Type::Background, Type::BackgroundMiniature, Type::Back})
        FirebaseStorageScript::RemoveLeftovers(Constants::RESOURCES_PATH + "/" +
                                               Resources_Game::FolderOf(type));
    Resources_Game::backgroundsData = Resources_Game::Create(Type::Data, "Backgrounds", "Data/", 0);
    Resources_Game::backsData = Resources_Game::Create(Type::Data, "Backs", "Data/", 0);
    if (FirebaseStorageScript::HasStore()) {
        co_await FirebaseStorageScript::DownloadFile(Resources_Game::backgroundsData);
        co_await FirebaseStorageScript::DownloadFile(Resources_Game::backsData);
    }
    Network* self = Instance();
    if (!self) co_return;
    BuildCatalogue(*self, Type::Background);
    BuildCatalogue(*self, Type::Back);
    co_await engine::NextFrame{};
}

void Network::DownloadData() {
    Network* self = Instance();
    if (!self) return;
    PurchaseStore::LoadLocal(Constants::RESOURCES_PATH);
    // What the device knows is set up at once, without waiting for the cloud: owned items
    // apply offline too.
    self->StartRoutine(Resources_Game::Initialize(Type::Back));
    self->StartRoutine(Resources_Game::Initialize(Type::Background));
    self->StartRoutine(DownloadPurchasesData(Type::Back));
    self->StartRoutine(DownloadPurchasesData(Type::Background));
    self->StartRoutine(PurchaseStore::KeepCloudInStep());
}

engine::Routine Network::DownloadPurchasesData(Type type) {
    if (type != Type::Back && type != Type::Background) co_return;
    const bool isBack = type == Type::Back;
    while (!GameData::playerId) co_await engine::NextFrame{};
    if (FirebaseDatabaseScript::DatabaseUrl().empty()) co_return;
    // KeepCloudInStep may have asked already (a purchase made before the id was known).
    while (PurchaseStore::CloudListState(isBack) == PurchaseStore::CloudList::Reading)
        co_await engine::NextFrame{};
    if (PurchaseStore::CloudListState(isBack) == PurchaseStore::CloudList::Read) co_return;
    const std::size_t before =
        (isBack ? PurchaseStore::record.backs : PurchaseStore::record.backgrounds).size();
    co_await PurchaseStore::ReadCloudList(isBack);
    const std::size_t after =
        (isBack ? PurchaseStore::record.backs : PurchaseStore::record.backgrounds).size();
    if (after > before) co_await Resources_Game::Initialize(type);
}
