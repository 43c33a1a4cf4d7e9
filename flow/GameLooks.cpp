// The table's looks bought in the shop: its background and the card back.
#include <exception>

#include "engine/Log.h"
#include "engine/Picture.h"
#include "flow/Game.h"
#include "online/Resources_Game.h"
#include "storage/Files.h"
#include "table/Card.h"

using engine::Log;

namespace {

// The decoded picture of a catalogue item's file; none (with the reason in the log) when
// the item is not in the catalogue or its file cannot be read or decoded.
engine::PicturePtr PictureOf(Resources_Game::Type type, int id, std::string& path) {
    Resources_Game::ResourcePtr resource = Resources_Game::Find(type, id);
    path = resource ? resource->PathLocal() : std::string();
    if (path.empty()) {
        Log::Error("There is no item " + std::to_string(id) + " in the catalogue");
        return nullptr;
    }
    try {
        return engine::LoadPicture(path);
    } catch (const std::exception& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

bool Game::SetBackground(int idBackground) {
    Log::Info("Setting new background");
    std::string path;
    if (Resources_Game::ResourcePtr resource =
            Resources_Game::Find(Resources_Game::Type::Background, idBackground))
        Log::Info(resource->PathLocal());
    engine::PicturePtr picture = PictureOf(Resources_Game::Type::Background, idBackground, path);
    if (!picture) return false;
    if (looksHooks.showBackground) {
        looksHooks.showBackground(picture, path);
    } else if (Game* game = Instance(); game && game->backgroundImage) {
        game->backgroundImage->SetSprite(engine::MakeSprite(picture, {0, 0}));
    }
    Resources_Game::appliedBackground = idBackground;
    try {
        Files::SaveParam(Files::Param::BackgroundId, std::to_string(idBackground));
    } catch (const std::exception& e) {
        // Shown for this run; the next one starts with the earlier choice.
        Log::Error(e.what());
    }
    return true;
}

bool Game::SetCardsBack(int idBack) {
    std::string path;
    engine::PicturePtr picture = PictureOf(Resources_Game::Type::Back, idBack, path);
    if (!picture) return false;
    if (looksHooks.showCardBack) {
        looksHooks.showCardBack(picture, path);
    } else if (Game* game = Instance()) {
        game->cardSuit = engine::MakeSprite(picture);
    }
    Resources_Game::appliedBack = idBack;
    Card::SetCardsBack();
    return true;
}
