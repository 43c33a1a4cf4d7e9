/*
 * Choosing an item removes the old highlight, turns the choice away if its file would need a
 * network that is not there, then records the selection, starts the fetch as a routine and puts up
 * a new highlight. The highlight reference is static, so the whole grid shares one. Ownership is
 * looked up afresh in the purchase list for the item's type, while SetIsPurchased changes only
 * what is shown and leaves that list alone.
 */
#include "shop/ShopElement.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/Technical.h"
#include "online/FirebaseStorageScript.h"
#include "online/Network.h"

void ShopElement::SetCost(int value) {
    _cost = value;
    if (costText) costText->SetText(std::to_string(value));
}

const std::vector<std::int32_t>* ShopElement::ParentList() const {
    switch (type) {
        case Type::Backs:
            return &Shop::purshases.backs;
        case Type::Backgrounds:
            return &Shop::purshases.backgrounds;
    }
    engine::Log::Error("Type is not specified");
    return nullptr;
}

bool ShopElement::IsPurchased() const {
    const std::vector<std::int32_t>* list = ParentList();
    // Without a list for its type, the item counts as not owned.
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

void ShopElement::SetIsPurchased(bool value) {
    if (coinImage) coinImage->Object()->SetActive(!value);
    if (costText) costText->Object()->SetActive(!value);
    if (ownedMark) ownedMark->SetActive(value);
}

bool ShopElement::IsFullSizeOnDevice() const {
    Resources_Game::ResourcePtr resource = Resources_Game::Find(Shop::CatalogueType(type), id);
    return resource && resource->IsExistOnDevice();
}

void ShopElement::ChooseElement() {
    // This comes before the checks, so a choice refused below leaves no highlight standing.
    if (engine::SceneObject* highlight = shopElementShadowCurrent.Get())
        if (engine::Scene* scene = highlight->GetScene()) scene->Destroy(highlight);
    shopElementShadowCurrent.Reset();
    Shop* shop = Shop::Instance();
    if (!shop) return;
    // The file is looked at first: the probe blocks the frame and is needed only when the
    // file would have to come from the network.
    if (!IsFullSizeOnDevice() && !Network::IsInternetConnected()) {
        shop->ShowMessage(Shop::CONNECT_TEXT);
        return;
    }
    shop->selectedElement = engine::Ref<ShopElement>(this);
    StartRoutine(DownloadIfNotExistAndChoose());
    if (!shop->shopElementShadowPrefab) return;
    engine::SceneObject* highlight = shop->shopElementShadowPrefab(Object()->Parent());
    if (!highlight) return;
    // The highlight is made under the item's own parent, so the item's position can be used as it
    // is: at y = -200 the highlight sits at -163.
    highlight->SetAnchoredPosition(Object()->AnchoredPosition() + engine::Vec2{0, SHADOW_RISE});
    highlight->SetAsFirstSibling();
    shopElementShadowCurrent = engine::Ref<engine::SceneObject>(highlight);
    if (auto* glow = highlight->GetComponent<engine::Image>())
        Technical::ChangeColor(glow, {1, 1, 1, 0}, {1, 1, 1, 1}, SHADOW_FADE_TIME, false, 0, nullptr);
}

engine::Routine ShopElement::DownloadIfNotExistAndChoose() {
    Resources_Game::ResourcePtr resource = Resources_Game::Find(Shop::CatalogueType(type), id);
    if (!resource || resource->IsExistOnDevice()) co_return;
    auto underWay = [&resource] {
        const std::vector<std::string> running = FirebaseStorageScript::Downloading();
        return std::find(running.begin(), running.end(), resource->PathRelative()) != running.end();
    };
    if (underWay()) {
        // Chosen again while its file is still coming: that download is the one to wait for.
        while (underWay()) co_await engine::NextFrame{};
        // The wait ends once the path has left the list, whatever the outcome; the device is not
        // looked at again here.
        co_return;
    }
    co_await FirebaseStorageScript::DownloadFile(resource);
}
