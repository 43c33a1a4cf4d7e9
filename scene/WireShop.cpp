/*
 * Connects the shop's messages and the bought looks to the popup, the menus, the game and the
 * table's pictures. Without a Shop instance only its two hooks are left out; the looks are wired
 * all the same.
 */
#include "flow/Game.h"
#include "online/Resources_Game.h"
#include "scene/TablePictures.h"
#include "scene/Wiring.h"
#include "shop/Shop.h"
#include "ui/Popup.h"
#include "ui/UI.h"

namespace wiring {

void WireShop(TablePictures* pictures) {
    if (Shop* shop = Shop::Instance()) {
        shop->interfaceHooks.showMessage = [](const std::string& text) {
            Popup::CreatePopup(text, "Ok", nullptr, "", nullptr, 0);
        };
        shop->interfaceHooks.showTable = [] { UI::ShowMenu(UI::Menu::Game); };
    }
    // The looks hooks are static and can outlive the pictures, so they keep a Ref and test it at
    // each call.
    engine::Ref<TablePictures> ref(pictures);
    Game::looksHooks.showBackground = [ref](engine::PicturePtr picture, const std::string& path) {
        if (TablePictures* p = ref.Get()) p->UseBackground(picture, path);
    };
    Game::looksHooks.showCardBack = [ref](engine::PicturePtr picture, const std::string& path) {
        if (TablePictures* p = ref.Get()) p->UseBack(picture, path);
    };
    Resources_Game::applyBack = [](int id) { return Game::SetCardsBack(id); };
    Resources_Game::applyBackground = [](int id) { return Game::SetBackground(id); };
}

}  // namespace wiring
