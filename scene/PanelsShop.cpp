// The shop's panels: the choice between table backgrounds and card backs, the grid of the
// chosen kind with its item template and the selection's highlight, and the pop-up that
// holds the player back while files arrive.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/Scene.h"
#include "online/NetworkPopUp.h"
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/TablePictures.h"
#include "shop/Shop.h"
#include "shop/ShopElement.h"
#include "storage/GameData.h"
#include "table/Constants.h"
#include "ui/UI.h"

using engine::SceneObject;
using engine::Vec2;
using Icon = CardArt::IconKind;
using Style = PanelsKit::Style;
using Align = engine::Text::Align;

namespace {

// The grid: five columns of SHOP_SPACING-tall items under the coins, above the done button.
constexpr float GRID_WIDTH = 860;
constexpr float GRID_TOP = 400;                        // the first row's middle, in the card
constexpr float GRID_ROOM = 790;                       // from the top of the first row down to the note
constexpr Vec2 ITEM{164, 244};                         // an item's tile, a little inside its cell
constexpr Vec2 PREVIEW{90, 160};                       // a background's preview: the screen's shape
constexpr Vec2 BACK{108, 152};                         // a card back: the card's shape
constexpr float PICTURE_Y = ShopElement::SHADOW_RISE;  // the picture's middle over the item's
constexpr float PRICE_Y = -84;
constexpr Vec2 HIGHLIGHT{158, 232};

engine::SpritePtr IconOf(Icon kind) {
    TablePictures* pictures = TablePictures::Instance();
    return pictures ? pictures->Icon(kind) : nullptr;
}

// The coins the player has, as on the table's bar.
void CoinsRow(SceneObject* card, const std::string& name, float y) {
    kit::Image(card, name + "Coin", {-70, y}, {76, 76}, IconOf(Icon::Coin))->raycastTarget = false;
    engine::Text* coins = kit::Text(card, name + "Text", std::to_string(GameData::Coins()), 56, {70, y},
                                    {200, 80}, kit::GOLD, Align::Left, true);
    if (GameData* data = GameData::Instance()) data->coinsOutputs.push_back(coins);
}

// A soft shadow under a picture, drawn like a card's.
void ShadowUnder(SceneObject* parent, Vec2 at, Vec2 size) {
    TablePictures* pictures = TablePictures::Instance();
    engine::Image* shadow = kit::Image(parent, "Shadow", at, size, pictures ? pictures->shadow : nullptr);
    const float margin = CardArt::SHADOW_MARGIN * size.x;
    shadow->drawGrow = {2 * margin, 2 * margin};
    shadow->drawOffset = {3, -5};
    shadow->raycastTarget = false;
}

// One of the two kinds on the choice panel: what the table shows now, over its name.
SceneObject* KindButton(SceneObject* card, const std::string& name, float x, const std::string& label,
                        Shop::Type kind) {
    const Vec2 size{400, 560};
    kit::ButtonParts parts =
        kit::Button(card, name, {x, 40}, size, PanelsKit::Surface(Style::Plain, size), nullptr, "", [kind] {
            if (Shop* shop = Shop::Instance()) shop->SetShopType(int(kind));
            UI::ShowMenu(UI::Menu::Shop);
        });
    SceneObject* o = parts.button->Object();
    kit::Text(o, "Label", label, PanelsKit::LABEL_SIZE, {0, -size.y / 2 + 62}, {size.x - 30, 64}, kit::TEXT,
              Align::Center, true);
    return o;
}

// The table's background as it is now, in the screen's shape.
void BackgroundPicture(SceneObject* tile) {
    TablePictures* pictures = TablePictures::Instance();
    const Vec2 size{240, 400};
    ShadowUnder(tile, {0, 50}, size);
    kit::Image(tile, "Picture", {0, 50}, size, pictures ? pictures->background : nullptr)->raycastTarget =
        false;
}

// Three cards fanned out, at the size the table draws them, showing the back as it is now.
void BacksPicture(SceneObject* tile) {
    TablePictures* pictures = TablePictures::Instance();
    for (int i = -1; i <= 1; ++i) {
        SceneObject* fan = kit::Object(tile, "Fan" + std::to_string(i + 1),
                                       {48.f * float(i), 40 - 8.f * float(i * i)}, Constants::CARD_SIZE);
        fan->SetLocalRotation(-12.f * float(i));
        ShadowUnder(fan, {0, 0}, Constants::CARD_SIZE);
        kit::Image(fan, "Picture", {0, 0}, Constants::CARD_SIZE, pictures ? pictures->back : nullptr)
            ->raycastTarget = false;
    }
}

// The grid's rectangle: items hang from its top-left corner; a grid taller than the room
// between the coins and the note is shrunk to fit (a longer price list than today's).
SceneObject* BuildGrid(SceneObject* card) {
    SceneObject* grid = kit::Object(card, "Elements", {0, GRID_TOP}, {GRID_WIDTH, Constants::SHOP_SPACING});
    grid->SetPivot({0.5f, 1});
    PanelsKit::Follow(grid, [grid] {
        const float needed = grid->Size().y;
        const float scale = needed > GRID_ROOM ? GRID_ROOM / needed : 1.f;
        if (std::abs(grid->LocalScale().x - scale) > 1e-4f) grid->SetLocalScale({scale, scale, 1});
    });
    return grid;
}

}  // namespace

namespace panels {

SceneObject* BuildShopMenu(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "ShopMenuPanel");
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1200});
    PanelsKit::Title(card, "Shop");
    PanelsKit::CloseButton(card, "ShopMenuCloseButton");
    CoinsRow(card, "ShopCoins", 400);
    BackgroundPicture(
        KindButton(card, "ShopBackgroundsButton", -210, "Backgrounds", Shop::Type::Backgrounds));
    BacksPicture(KindButton(card, "ShopBacksButton", 210, "Card Backs", Shop::Type::Backs));
    kit::Text(card, "ShopNoteText",
              PanelsKit::Wrap("Coins won at the table buy new looks for it.", PanelsKit::ROW_WIDTH, 36), 36,
              {0, -330}, {PanelsKit::ROW_WIDTH, 60}, kit::TEXT_DIM);
    PanelsKit::Back(card, "ShopMenuBackButton", [] { UI::ShowMenu(UI::Menu::Main); });
    return screen;
}

SceneObject* BuildShop(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "ShopPanel");
    screen->SetActive(false);  // the shop wakes with its widgets in place
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1640});
    engine::Text* title = PanelsKit::Title(card, "Backgrounds");
    title->SetFontSize(54);  // "Cards' Backgrounds" clears the close button
    PanelsKit::CloseButton(card, "ShopCloseButton");
    CoinsRow(card, "ShopPanelCoins", 620);
    SceneObject* grid = BuildGrid(card);
    kit::Text(
        card, "ShopHowText",
        PanelsKit::Wrap("Tap an item, then Done. What you own costs nothing.", PanelsKit::ROW_WIDTH, 34), 34,
        {0, -330}, {PanelsKit::ROW_WIDTH, 56}, kit::TEXT_DIM);
    PanelsKit::Wide(card, "ShopDoneButton", {0, -470}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Accent, nullptr, "Done", [] {
                        if (Shop* shop = Shop::Instance()) shop->DoneButton();
                    });
    PanelsKit::Back(card, "ShopBackButton", [] { UI::ShowMenu(UI::Menu::ShopMenu); });

    // A first run without a connection has no catalogue yet: the grid says why it is empty.
    engine::Text* empty = kit::Text(card, "ShopEmptyText", Shop::CONNECT_TEXT, PanelsKit::BODY_SIZE, {0, 150},
                                    {PanelsKit::ROW_WIDTH, 80}, kit::TEXT_DIM);
    PanelsKit::Follow(card, [empty] {
        Shop* s = Shop::Instance();
        empty->Object()->SetActive(s && s->elements.empty());
    });

    Shop* shop = screen->AddComponent<Shop>();
    shop->titleText = title;
    shop->elementsParent = grid;
    shop->elementsParentWidth = GRID_WIDTH;
    shop->elementPrefab = MakeShopElement;
    shop->shopElementShadowPrefab = MakeShopHighlight;
    return screen;
}

SceneObject* MakeShopElement(SceneObject* parent) {
    kit::ButtonParts parts = kit::Button(parent, "ShopElement", {0, 0}, ITEM,
                                         PanelsKit::Surface(Style::Row, ITEM), nullptr, "", nullptr, {0, 1});
    SceneObject* o = parts.button->Object();
    ShopElement* element = o->AddComponent<ShopElement>();
    engine::Ref<ShopElement> ref(element);
    parts.button->onClick = [ref] {
        if (ShopElement* e = ref.Get()) e->ChooseElement();
    };
    // The picture's shape follows the kind on show: the screen's for a background, the
    // card's for a back.
    Shop* shop = Shop::Instance();
    const Vec2 shown = shop && shop->type == Shop::Type::Backs ? BACK : PREVIEW;
    ShadowUnder(o, {0, PICTURE_Y}, shown);
    element->image = kit::Image(o, "Picture", {0, PICTURE_Y}, shown, nullptr);
    element->image->raycastTarget = false;
    element->image->preserveAspect = true;
    element->coinImage = kit::Image(o, "Coin", {-44, PRICE_Y}, {36, 36}, IconOf(Icon::Coin));
    element->coinImage->raycastTarget = false;
    element->costText =
        kit::Text(o, "CostText", "", 34, {22, PRICE_Y}, {96, 44}, kit::GOLD, Align::Left, true);
    element->ownedMark =
        kit::Text(o, "OwnedText", "Owned", 30, {0, PRICE_Y}, {150, 44}, kit::TEXT_DIM, Align::Center, true)
            ->Object();
    element->ownedMark->SetActive(false);
    return o;
}

SceneObject* MakeShopHighlight(SceneObject* parent) {
    TablePictures* pictures = TablePictures::Instance();
    engine::Image* light = kit::Image(parent, "ShopElementShadow", {0, 0}, HIGHLIGHT,
                                      pictures ? pictures->hintShadow : nullptr, {1, 1, 1, 0}, {0, 1});
    light->raycastTarget = false;
    return light->Object();
}

SceneObject* MakeNetworkPopUp(SceneObject* parent) {
    SceneObject* screen = PanelsKit::Screen(parent, "NetworkPopUp");
    SceneObject* card = PanelsKit::Card(screen, "PopupBackground", {820, 420});
    engine::Image* spinner = kit::Image(card, "Spinner", {0, 70}, {110, 110}, IconOf(Icon::Replay));
    spinner->raycastTarget = false;
    SceneObject* turning = spinner->Object();
    PanelsKit::Follow(turning, [turning] {
        // A turn every 1.2 s, clockwise, while the files arrive.
        turning->SetLocalRotation(
            std::fmod(turning->LocalRotation() - engine::Time::DeltaTime() * 300.f, 360.f));
    });
    engine::Text* message = kit::Text(card, "Text", "", PanelsKit::BODY_SIZE, {0, -80}, {740, 120}, kit::TEXT,
                                      Align::Center, true);
    // The message is set by whoever opens the pop-up: it is wrapped to the card here.
    auto shown = std::make_shared<std::string>();
    PanelsKit::Follow(message->Object(), [message, shown] {
        if (message->GetText() == *shown) return;
        *shown = PanelsKit::Wrap(message->GetText(), 740, PanelsKit::BODY_SIZE, true);
        message->SetText(*shown);
    });
    return screen;
}

}  // namespace panels
