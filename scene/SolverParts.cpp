#include "scene/SolverParts.h"

#include "flow/ProvenDeals.h"
#include "flow/WinnableWatch.h"
#include "scene/PanelsKit.h"
#include "scene/SceneKit.h"
#include "table/Constants.h"
#include "ui/Settings.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

// Above the bottom bar, where the columns of a game seldom reach; in landscape it grows
// and rises with the bar, as the controls under the table do.
constexpr Vec2 PLACE{0, 262};
constexpr Vec2 SIZE{1000, 170};
constexpr float TEXT_SIZE = 42;
constexpr float BUTTON_TEXT_SIZE = 36;
constexpr float BUTTON_HEIGHT = 76;

// A button that is only its words, in the gold of the coins: small, and plainly something to
// press, without a body that would cover the felt.
engine::SceneObject* TextButton(SceneObject* parent, const std::string& name, Vec2 at, float width,
                                const std::string& label, std::function<void()> onClick) {
    const Vec2 size{width, BUTTON_HEIGHT};
    kit::ButtonParts parts = kit::Button(parent, name, at, size, nullptr, nullptr, "", std::move(onClick));
    kit::Text(parts.button->Object(), "Label", label, BUTTON_TEXT_SIZE, {0, 0}, size, kit::GOLD,
              engine::Text::Align::Center, true);
    return parts.button->Object();
}

}  // namespace

namespace solverparts {

void Build(SceneObject* systems, SceneObject* gamePanel) {
    WinnableWatch* watch = systems->AddChild("WinnableWatch")->AddComponent<WinnableWatch>();
    systems->AddChild("ProvenDeals")->AddComponent<ProvenDeals>();
    SceneObject* line = kit::Object(gamePanel, "WinnableLine", PLACE, SIZE, {0.5f, 0});
    PanelsKit::Follow(line, [line] {
        float scale = Settings::CurrentOrientation() == ScreenOrientation::LandscapeLeft ? 1.4f : 1.f;
        line->SetLocalScale({scale, scale, 1});
        line->SetAnchoredPosition(PLACE * scale);
    });
    engine::Text* text = kit::Text(line, "WinnableText", WinnableWatch::LOST_TEXT, TEXT_SIZE, {0, 42},
                                   {SIZE.x, 60}, kit::TEXT_DIM);
    auto onWatch = [](void (WinnableWatch::*method)()) {
        return [method] {
            if (WinnableWatch* w = WinnableWatch::Instance()) (w->*method)();
        };
    };
    TextButton(line, "WinnableNewDealButton", {-330, -38}, 220, "New deal", onWatch(&WinnableWatch::NewDeal));
    SceneObject* undo = TextButton(line, "WinnableUndoButton", {130, -38}, 600, "Undo to a winnable position",
                                   onWatch(&WinnableWatch::UndoToWinnable));
    line->SetActive(false);
    watch->line = line;
    watch->lineText = text;
    watch->undoButton = undo;
}

}  // namespace solverparts
