// The driver's shop: open it on a kind, choose an item, press done, as the player's taps do;
// the dump shows the coins' purchases, what is chosen and applied, and what is downloading.
#include <string>

#include "app/Driver.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "online/FirebaseStorageScript.h"
#include "online/NetworkPopUp.h"
#include "online/PurchaseStore.h"
#include "online/Resources_Game.h"
#include "shop/Shop.h"
#include "shop/ShopElement.h"
#include "ui/SplashScreen.h"
#include "ui/UI.h"

namespace {

// Registers three script commands that work the shop by presses at screen points, and adds the
// "shop" member to the dump. "shop" waits out the splash, shows the shop menu and presses a kind's
// button; "choose" and "done" then press an item or the done button. The handlers keep nothing
// between calls: they look up the scene's objects afresh and throw DriverError when one is not
// there. So "shop" has to come first: "choose" checks that the shop is the current menu, and
// "done" needs its button active.
constexpr int SPLASH_GRACE_FRAMES = 30;

Shop& TheShop() {
    Shop* shop = Shop::Instance();
    if (!shop) throw DriverError("there is no shop in the scene");
    return *shop;
}

// Turns the object's world position into a screen point through the main canvas and presses there,
// so the press goes to a place and not to the object itself. A null object is allowed and gives
// the same error as an inactive one, so callers can pass on a failed lookup unchecked.
void PressObject(Driver& d, engine::SceneObject* object, const std::string& what) {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!object || !canvas || !object->ActiveInHierarchy()) throw DriverError(what + " is not on the screen");
    engine::Vec3 world = object->WorldPosition();
    d.PressAt(canvas->WorldToScreen({world.x, world.y}));
}

// Gives null when the name is not found, when the object is inactive or when it has no Button;
// PressObject turns all three into its error.
engine::SceneObject* ActiveButton(Driver& d, const std::string& name) {
    engine::SceneObject* found = d.GetScene().Root()->FindDeep(name);
    return found && found->ActiveInHierarchy() && found->GetComponent<engine::Button>() ? found : nullptr;
}

// A negative id means none: -1 becomes null, while 0 is a real id and stays 0. The overload for
// optionals goes by presence alone.
engine::Json IdOrNull(int id) { return id >= 0 ? engine::Json(id) : engine::Json(nullptr); }
engine::Json IdOrNull(const std::optional<int>& id) { return id ? engine::Json(*id) : engine::Json(nullptr); }

// Has to work without a shop too: the type then reads "Backgrounds", elements is 0 and selected is
// null.
void DumpShop(engine::Json& out) {
    engine::Json shop = engine::Json::object();
    Shop* s = Shop::Instance();
    shop["type"] = s && s->type == Shop::Type::Backs ? "Backs" : "Backgrounds";
    shop["open"] = UI::menuCurrent == UI::Menu::Shop;
    // Counts live references only, so it can be lower than the list's size. With five entries of
    // which the second is dead, this gives 4, yet "choose 4" still reaches the last one.
    int elements = 0;
    if (s)
        for (const engine::Ref<ShopElement>& ref : s->elements) elements += ref.Get() ? 1 : 0;
    shop["elements"] = elements;
    const ShopElement* selected = s ? s->selectedElement.Get() : nullptr;
    shop["selected"] = selected ? engine::Json(selected->id) : engine::Json(nullptr);
    shop["purchases"] = PurchaseStore::record.ToJson();
    shop["purchasesInCloud"] = PurchaseStore::Confirmed();
    shop["chosenBackground"] = IdOrNull(Resources_Game::ChosenId(Resources_Game::Type::Background));
    shop["chosenBack"] = IdOrNull(Resources_Game::ChosenId(Resources_Game::Type::Back));
    shop["appliedBackground"] = IdOrNull(Resources_Game::appliedBackground);
    shop["appliedBack"] = IdOrNull(Resources_Game::appliedBack);
    shop["catalogue"] = {{"backgrounds", Resources_Game::backgrounds.size()},
                         {"backs", Resources_Game::backs.size()}};
    shop["downloads"] = FirebaseStorageScript::filesDownloading;
    shop["downloading"] = FirebaseStorageScript::Downloading();
    NetworkPopUp* popUp = NetworkPopUp::Instance();
    shop["networkPopUp"] = popUp ? engine::Json(popUp->message) : engine::Json(nullptr);
    out["shop"] = shop;
}

}  // namespace

void RegisterShopCommands(Driver& driver) {
    driver.AddDumpPart(DumpShop);
    // The shop's entry, then the kind's button on it.
    driver.Register("shop", "shop backgrounds|backs", [](Driver& d, const Driver::Args& a) {
        if (a.size() != 1 || (a[0] != "backgrounds" && a[0] != "backs"))
            throw DriverError("usage: shop backgrounds|backs");
        // A player's taps land on the splash while it covers the table; its last frames after
        // a script's "wait 4" are waited out.
        auto splashUp = [] {
            SplashScreen* splash = SplashScreen::Instance();
            return splash && splash->Object()->ActiveInHierarchy();
        };
        // Runs no frame when the splash is already gone, and at most 30 otherwise. The loop can
        // end for either reason, hence the second test after it.
        for (int frame = 0; splashUp() && frame < SPLASH_GRACE_FRAMES; ++frame) d.Frames(1);
        if (splashUp()) throw DriverError("the splash screen covers the table (a script starts with wait 4)");
        // As the main menu's Shop tile opens it.
        UI::ShowMenu(UI::Menu::ShopMenu);
        // The button is looked up only after a frame has run with the menu shown, because an
        // inactive button would be refused.
        d.Frames(1);
        const std::string name = a[0] == "backs" ? "ShopBacksButton" : "ShopBackgroundsButton";
        PressObject(d, ActiveButton(d, name), "the button " + name);
    });
    driver.Register("choose", "choose N", [](Driver& d, const Driver::Args& a) {
        if (a.size() != 1) throw DriverError("usage: choose N");
        const int n = ParseInt(a[0], "N");
        Shop& shop = TheShop();
        if (UI::menuCurrent != UI::Menu::Shop) throw DriverError("the shop is not open");
        // The order matters: the negative test comes before the cast to an unsigned size, and the
        // range test before the element is read. With six elements, 5 passes and 6 is refused.
        if (n < 0 || std::size_t(n) >= shop.elements.size() || !shop.elements[std::size_t(n)].Get())
            throw DriverError("the shop has no item " + a[0] + " (it shows " +
                              std::to_string(shop.elements.size()) + ")");
        PressObject(d, shop.elements[std::size_t(n)]->Object(), "item " + a[0]);
    });
    driver.Register("done", "done", [](Driver& d, const Driver::Args& a) {
        if (!a.empty()) throw DriverError("usage: done");
        PressObject(d, ActiveButton(d, "ShopDoneButton"), "the shop's done button");
    });
}
