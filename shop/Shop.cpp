/*
 * Fills the grid with the items of one kind and carries out what the player chose. RefreshShop
 * reads the prices and has AddElement make the items, whose ids are their places in the grid;
 * purchases, the table and the saved choice all use that id. DoneButton decides whether the choice
 * can go ahead now or must wait for downloads, and DoneChanges then records, pays, applies and
 * saves in that order. SetShopType only marks the grid as out of date, so RefreshShop has to
 * follow it.
 */
#include "shop/Shop.h"

#include <cmath>
#include <exception>

#include "engine/Log.h"
#include "engine/PictureFit.h"
#include "engine/Scene.h"
#include "flow/Game.h"
#include "online/FirebaseStorageScript.h"
#include "online/NetworkPopUp.h"
#include "shop/ShopElement.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "table/Constants.h"

using engine::Log;

namespace {

std::string ListText(const std::vector<std::int32_t>& list) {
    std::string text;
    for (std::int32_t id : list) text += (text.empty() ? "" : ", ") + std::to_string(id);
    return text;
}

// Does nothing for null or for an object outside a scene, so AddElement can pass on whatever the
// template returned.
void DestroyObject(engine::SceneObject* object) {
    if (object)
        if (engine::Scene* scene = object->GetScene()) scene->Destroy(object);
}

void DestroyHighlight() {
    DestroyObject(ShopElement::shopElementShadowCurrent.Get());
    ShopElement::shopElementShadowCurrent.Reset();
}

// A purchase must wait while files arrive (the item's own, perhaps) and, for the first
// purchase of a run, until the player's stored lists are known: the record is written whole.
bool MayBuyNow() { return FirebaseStorageScript::filesDownloading == 0 && PurchaseStore::ReadyForPurchase(); }

}  // namespace

void Shop::Awake() {
    RegisterSingleton();
    // The reference is static and outlives a shop, so a new one starts by dropping what an earlier
    // one left.
    ShopElement::shopElementShadowCurrent.Reset();
}

void Shop::Start() {
    // Measured once; AddElement spreads the columns over this width. A grid filled earlier would
    // have width 0 and put all its items at x = 0.
    if (elementsParent) elementsParentWidth = elementsParent->Size().x;
}

Resources_Game::Type Shop::CatalogueType(Type type) {
    return type == Type::Backs ? Resources_Game::Type::Back : Resources_Game::Type::Background;
}

void Shop::ShowMessage(const std::string& text) const {
    if (interfaceHooks.showMessage) interfaceHooks.showMessage(text);
}

void Shop::ShowTable() const {
    if (interfaceHooks.showTable) interfaceHooks.showTable();
}

// The number is checked before it becomes a Type. Asking for the current kind keeps the built
// grid.
void Shop::SetShopType(int typeId) {
    if (typeId != int(Type::Backgrounds) && typeId != int(Type::Backs)) {
        Log::Error("There is no shop of kind " + std::to_string(typeId));
        return;
    }
    if (typeId == int(type)) return;
    type = Type(typeId);
    isShopLoadedAndOpened = false;
}

// The flag is set only at the very end, so a call that returns early leaves an empty grid and the
// next call tries again.
void Shop::RefreshShop() {
    if (isShopLoadedAndOpened) return;
    ClearShop();
    const bool backs = IsBack(type);
    if (titleText) titleText->SetText(backs ? "Cards' Backgrounds" : "Backgrounds");
    const Resources_Game::ResourcePtr& priceList =
        backs ? Resources_Game::backsData : Resources_Game::backgroundsData;
    if (!priceList || !Resources_Game::IsBuilt(CatalogueType(type))) {
        // Nothing to show yet (the first run without a connection): tried again next time.
        Log::Warning("The shop has no catalogue of its items yet");
        return;
    }
    Log::Info(priceList->PathLocal());
    std::string why;
    std::optional<std::vector<int>> prices = Resources_Game::ReadPriceList(*priceList, &why);
    if (!prices) {
        Log::Error("The shop cannot be filled: " + why);
        return;
    }
    const std::vector<Resources_Game::ResourcePtr>& shown =
        backs ? Resources_Game::backs : Resources_Game::backgroundsMiniatures;
    // Prices and pictures are matched by position and the shorter list sets the end: 12 prices
    // with 10 pictures give at most 10 items.
    for (std::size_t i = 0; i < prices->size() && i < shown.size(); ++i) AddElement(shown[i]);
    isShopLoadedAndOpened = true;
}

void Shop::ClearShop() {
    for (engine::Ref<ShopElement>& ref : elements)
        if (ShopElement* element = ref.Get()) DestroyObject(element->Object());
    elements.clear();
    DestroyHighlight();
    selectedElement.Reset();
}

engine::SpritePtr Shop::ShownPicture(const std::string& path, const engine::Image* image) {
    engine::PicturePtr picture;
    try {
        // Thrown so that a missing path takes the same way out as an unreadable file: a log entry
        // and no picture, while the item keeps its place and price.
        if (path.empty()) throw std::runtime_error("the item has no file");
        picture = engine::LoadPicture(path);
    } catch (const std::exception& e) {
        Log::Error(std::string("The shop shows an item without its picture: ") + e.what());
        return nullptr;
    }
    // Only the pixels that are shown are kept: a dozen previews cost no more than one.
    engine::Canvas* canvas = engine::Canvas::Main();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;
    const engine::Vec2 box = image ? image->Object()->Size() : engine::Vec2{200, 200};
    int w = 0, h = 0;
    // The box is in canvas units and the scale turns them into pixels: 200 at scale 1.5 asks for
    // 300. The minimum keeps a box that has no size yet from asking for 0 pixels.
    engine::FitSize(*picture, int(std::ceil(std::max(PREVIEW_PIXELS_MIN, box.x * scale))),
                    int(std::ceil(std::max(PREVIEW_PIXELS_MIN, box.y * scale))), w, h);
    // Pictures are only ever made smaller; one that already fits keeps its own pixels.
    if (w < picture->width && h < picture->height) picture = engine::Resized(picture, w, h);
    return engine::MakeSprite(picture, {0, 0});
}

void Shop::AddElement(const Resources_Game::ResourcePtr& resource) {
    if (!resource || !elementPrefab || !elementsParent) return;
    const int k = int(elements.size());
    Log::Info(resource->fileName);
    engine::SceneObject* object = elementPrefab(elementsParent);
    ShopElement* element = object ? object->GetComponent<ShopElement>() : nullptr;
    if (!element) {
        Log::Error("The shop's item template has no ShopElement");
        DestroyObject(object);
        return;
    }
    // Item 7 lands in column 2 of row 1. With a width of 1000 its x is 1000 * 2.5 / 5 = 500, the
    // middle of its column, and its y is one spacing below the top, negative because y grows
    // upwards.
    const float column = float(k % COLUMNS), row = float(k / COLUMNS);
    object->SetAnchoredPosition(
        {elementsParentWidth * (column + 0.5f) / COLUMNS, -Constants::SHOP_SPACING * row});
    // The height is set anew for each item to hold all rows so far; item 7 makes it two spacings.
    elementsParent->SetSize(
        {elementsParent->Size().x, row * Constants::SHOP_SPACING + Constants::SHOP_SPACING});
    if (element->image) element->image->SetSprite(ShownPicture(resource->PathLocal(), element->image));
    element->SetCost(resource->cost);
    element->id = k;
    element->type = type;
    // Ownership is looked up by kind and position, so reordering a catalogue would make old
    // purchases stand for other items.
    element->SetIsPurchased(purshases.Has(IsBack(type), k));
    elements.emplace_back(element);
}

void Shop::DoneButton() {
    Log::Info("ChooseElement");
    ShopElement* selected = selectedElement.Get();
    if (!selected) {
        ShowTable();
        return;
    }
    DestroyHighlight();
    // Checked before any waiting, so nobody sits through a download for an item they cannot pay
    // for. Owned items skip the price; otherwise the selection is dropped and the shop stays open.
    if (!selected->IsPurchased() && GameData::Coins() < selected->Cost()) {
        selectedElement.Reset();
        return;
    }
    if (!MayBuyNow()) {
        // The callback may run after the shop is gone, so it holds a Ref and not a bare pointer.
        // The selection is deliberately kept on this way out, because DoneChanges reads it later.
        engine::Ref<Shop> self(this);
        NetworkPopUp::CreatePopUpDownloading(HIGH_RESOLUTION_TEXT, MayBuyNow, [self] {
            if (Shop* shop = self.Get()) shop->DoneChanges();
        });
        return;
    }
    DoneChanges();
    selectedElement.Reset();
}

void Shop::DoneChanges() {
    // The selection and the coins are looked at again because this may run long after the button
    // was pressed, and both can have changed during the wait.
    ShopElement* selected = selectedElement.Get();
    if (!selected) return;
    const bool isBack = IsBack(selected->type);
    const int id = selected->id;
    Log::Info(std::to_string(id) + "  " + (selected->IsPurchased() ? "True" : "False"));
    if (!selected->IsPurchased()) {
        if (GameData::Coins() < selected->Cost()) return;
        try {
            // Kept on the device before anything is paid; the cloud gets it in the background.
            PurchaseStore::Add(isBack, id);
        } catch (const std::exception& e) {
            Log::Error(std::string("The purchase is not made, nothing is paid: ") + e.what());
            return;
        }
        // Reached only once the purchase is recorded. The check above keeps the result from going
        // below zero: 100 coins and a cost of 30 leave 70.
        GameData::SetCoins(GameData::Coins() - selected->Cost());
        const std::vector<std::int32_t>& list = isBack ? purshases.backs : purshases.backgrounds;
        Log::Info(ListText(list));
        Log::Info(std::to_string(list.size()));
        selected->SetIsPurchased(true);
    }
    const bool applied = isBack ? Game::SetCardsBack(id) : Game::SetBackground(id);
    // Leaves before the choice is saved, so the stored choice remains the previous one and the
    // shop stays open.
    if (!applied) {
        // Owned now (or before); choosing it again fetches its file and applies it.
        Log::Error("The item " + std::to_string(id) + " cannot be applied: its picture is not on the device");
        selectedElement.Reset();
        return;
    }
    // A failed save is only logged: the item is already on the table, so the player still returns
    // there, but the choice is not stored.
    try {
        Files::SaveParam(isBack ? Files::Param::BackId : Files::Param::BackgroundId, std::to_string(id));
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    selectedElement.Reset();
    ShowTable();
}
