// The backgrounds and card backs bought in the shop, shown in the table's own sprites.
#include <exception>

#include "engine/Log.h"
#include "engine/PictureFit.h"
#include "engine/Scene.h"
#include "scene/TablePictures.h"

namespace {

// The file's picture, or none (logged) when it can no longer be read: the one on the
// screen then stays.
engine::PicturePtr Reload(const std::string& path) {
    try {
        return engine::LoadPicture(path);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace

void TablePictures::UseBackground(const engine::PicturePtr& picture, const std::string& path) {
    boughtBackground_ = path;
    FitBought(picture, nullptr);
    if (engine::Scene* scene = GetScene()) scene->MarkDirty();
}

void TablePictures::UseBack(const engine::PicturePtr& picture, const std::string& path) {
    boughtBack_ = path;
    FitBought(nullptr, picture);
    if (engine::Scene* scene = GetScene()) scene->MarkDirty();
}

void TablePictures::FitBought(engine::PicturePtr decodedBackground, engine::PicturePtr decodedBack) {
    if (!boughtBackground_.empty() && screenPixelsW_ > 0) {
        if (!decodedBackground) decodedBackground = Reload(boughtBackground_);
        if (decodedBackground)
            background->picture = engine::Covering(decodedBackground, screenPixelsW_, screenPixelsH_);
    }
    if (!boughtBack_.empty() && cardPixelsW_ > 0) {
        if (!decodedBack) decodedBack = Reload(boughtBack_);
        if (decodedBack) back->picture = engine::Resized(decodedBack, cardPixelsW_, cardPixelsH_);
    }
}
