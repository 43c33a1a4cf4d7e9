#include "scene/TableFit.h"

#include "engine/SceneObject.h"
#include "scene/Layout.h"
#include "table/Constants.h"
#include "ui/Settings.h"

void TableFit::Update() {
    engine::Canvas* c = canvas.Get();
    if (!c || !table) return;
    const bool landscape = Settings::CurrentOrientation() == ScreenOrientation::LandscapeLeft;
    const engine::Vec2 box = landscape ? layout::ALBUM_BOX : layout::PORTRAIT_BOX;
    if (!(c->referenceResolution == box)) {
        c->referenceResolution = box;
        c->SetScreenSize(c->PixelWidth(), c->PixelHeight());
    }
    // Cards follow a drag by the pointer's movement divided by this factor: after a resize
    // the one read when the layout was last chosen would make them run ahead or lag.
    if (Constants::SCREEN_SCALE_FACTOR > 0) Constants::SCREEN_SCALE_FACTOR = c->ScaleFactor();
    const float screenTop = c->Object()->Size().y / 2;
    table->SetAnchoredPosition({0, screenTop - layout::TOP});
}
