// The shop: table backgrounds and card backs for coins. One kind at a time is shown as a
// grid of five items per row, each with its picture and, until bought, its price; the
// chosen item is bought (if it is not owned yet), applied to the table and kept as the
// player's choice when the done button is pressed.
//
// What the shop asks of the interface above it (a message pop-up, the way back to the
// table) goes through its hooks, which the scene wires.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "fx/Prefabs.h"
#include "fx/Singleton.h"
#include "online/PurchaseStore.h"
#include "online/Resources_Game.h"

class ShopElement;

class Shop : public engine::Component, public fx::Singleton<Shop> {
public:
    enum class Type { Backgrounds = 0, Backs = 1 };
    using Purchases = ShopPurchases;

    static constexpr int COLUMNS = 5;
    static constexpr const char* CONNECT_TEXT = "Please, connect to the Internet...";
    static constexpr const char* HIGH_RESOLUTION_TEXT = "Downloading Image in the High Resolution...";

    // The player's purchases. The online layer keeps them (on the device and in the cloud)
    // and fills them at start; the shop adds to them through PurchaseStore::Add.
    static inline Purchases& purshases = PurchaseStore::record;

    Type type = Type::Backgrounds;
    // The grid has been built for `type` and is still valid.
    bool isShopLoadedAndOpened = false;
    std::vector<engine::Ref<ShopElement>> elements;
    // The grid's rectangle: items are placed from its top-left corner; its height grows
    // with the rows.
    engine::SceneObject* elementsParent = nullptr;
    float elementsParentWidth = 0;
    Prefabs::Template elementPrefab;
    Prefabs::Template shopElementShadowPrefab;
    engine::Text* titleText = nullptr;
    engine::Ref<ShopElement> selectedElement;

    struct InterfaceHooks {
        std::function<void(const std::string& text)> showMessage;  // a pop-up with one "Ok"
        std::function<void()> showTable;                           // back to the card table
    };
    InterfaceHooks interfaceHooks;

    void Awake() override;
    void Start() override;

    void SetShopType(int typeId);
    void RefreshShop();
    void ClearShop();
    void AddElement(const Resources_Game::ResourcePtr& resource);
    void DoneButton();
    void DoneChanges();

    // The catalogue of the full-size files of a kind (the backs, or the backgrounds).
    static Resources_Game::Type CatalogueType(Type type);
    static bool IsBack(Type type) { return type == Type::Backs; }
    void ShowMessage(const std::string& text) const;
    void ShowTable() const;

    static constexpr float PREVIEW_PIXELS_MIN = 8;

private:
    // The item's picture from its file, drawn at the size its image shows it; none (with
    // the reason in the log) when the file cannot be read.
    static engine::SpritePtr ShownPicture(const std::string& path, const engine::Image* image);
};
