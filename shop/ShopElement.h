// One item of the shop's grid: its picture and, until it is bought, its price. Choosing it
// selects it (the selection's highlight moves behind it) and fetches its full-size file if
// the device has none; the shop's done button then buys and applies it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "shop/Shop.h"

class ShopElement : public engine::Component {
public:
    using Type = Shop::Type;

    int id = 0;  // the item id: its place in the grid and in the catalogue
    engine::Image* image = nullptr;
    engine::Image* coinImage = nullptr;
    engine::Text* costText = nullptr;
    // Shown instead of the price once the item is owned (the layout's own touch).
    engine::SceneObject* ownedMark = nullptr;
    Type type = Type::Backgrounds;

    // The selection's highlight behind the chosen item, or none.
    static inline engine::Ref<engine::SceneObject> shopElementShadowCurrent;

    int Cost() const { return _cost; }
    void SetCost(int value);
    // The purchase list of the item's kind; none (with an error in the log) for another kind.
    const std::vector<std::int32_t>* ParentList() const;
    bool IsPurchased() const;
    // Hides the price and the coin when true (and shows the owned mark), shows them when false.
    void SetIsPurchased(bool value);

    void ChooseElement();
    // Fetches the item's full-size file when it is not on the device, and waits for it.
    engine::Routine DownloadIfNotExistAndChoose();

    // The full-size file's catalogue entry: the card back itself, or the background.
    bool IsFullSizeOnDevice() const;

    static constexpr float SHADOW_FADE_TIME = 0.5f;
    static constexpr float SHADOW_RISE = 37;

private:
    int _cost = 0;
};
