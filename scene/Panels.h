// The panels of the interface, each built under the canvas as the player sees it: the
// main menu over the table, the options, the help list and its page, the winning-deal
// settings, the top ten, the statistics, the shop's entry, the result pop-up, the
// auto-finish offer, the generic pop-up's template and the splash screen.
//
// Every panel is a screen-sized root that catches presses, with a card in the middle of
// the screen: the screen's shape may change (portrait, landscape) and the card stays
// centred in it. Every button's object name ends in "Button" and is unique in the scene,
// so that a script can press it by name.
#pragma once

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"

class Info;

namespace panels {

engine::SceneObject* BuildMainMenu(engine::SceneObject* canvas);
engine::SceneObject* BuildSettings(engine::SceneObject* canvas);
// The shop's entry (its two kinds) and the shop itself (PanelsShop.cpp), with the templates
// of an item of its grid, of the selection's highlight and of the downloading pop-up.
engine::SceneObject* BuildShopMenu(engine::SceneObject* canvas);
engine::SceneObject* BuildShop(engine::SceneObject* canvas);
engine::SceneObject* MakeShopElement(engine::SceneObject* parent);
engine::SceneObject* MakeShopHighlight(engine::SceneObject* parent);
engine::SceneObject* MakeNetworkPopUp(engine::SceneObject* parent);

engine::SceneObject* BuildWinning(engine::SceneObject* canvas);
engine::SceneObject* BuildTrophy(engine::SceneObject* canvas);
engine::SceneObject* BuildStatistic(engine::SceneObject* canvas);

// The help list carries the Info component; the page shows its fullInfoText.
engine::SceneObject* BuildInfo(engine::SceneObject* canvas);
engine::SceneObject* BuildInfoPage(engine::SceneObject* canvas, Info* info);

// The daily challenge's calendar (carrying Daily and Calendar) and the daily bonus's boxes
// (carrying DailyBonus); the coins a bonus claim showers over the table.
engine::SceneObject* BuildDailyChallenge(engine::SceneObject* canvas);
engine::SceneObject* BuildDailyBonus(engine::SceneObject* canvas);
engine::ParticleSystem* BuildCoinsShower(engine::SceneObject* canvas);

// The result pop-up ("FinishPopUp" with its card "PopUp"), built inactive.
engine::SceneObject* BuildFinishPopUp(engine::SceneObject* canvas);
// The auto-finish offer, at rest just below the bottom edge of the table's panel.
engine::SceneObject* BuildAutoPopUp(engine::SceneObject* gamePanel);
// The generic pop-up's template: "PopupBackground" > "Text", "LeftButton", "RightButton".
engine::SceneObject* MakePopup(engine::SceneObject* parent);

// The splash screen over everything, with its logo.
engine::SceneObject* BuildSplash(engine::SceneObject* canvas);

}  // namespace panels
