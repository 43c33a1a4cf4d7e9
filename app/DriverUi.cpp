// The driver's commands and dump members for the interface: the orientation option, the
// tutorial, and what the panels and pop-ups show.
#include <string>

#include "app/Driver.h"
#include "engine/Graphics.h"
#include "engine/Scene.h"
#include "ui/Info.h"
#include "ui/Popup.h"
#include "ui/Settings.h"
#include "ui/SplashScreen.h"
#include "ui/StatisticPanel.h"
#include "ui/TrophyPanel.h"
#include "ui/UI.h"
#include "ui/Winning.h"

namespace {

// Adds the orientation to the "option" command, adds "tutorial", and dumps what the panels and
// pop-ups read. The new "option" handler wraps the one registered before it and passes on every
// name but "orientation", so the table's commands must be registered first. DumpUi collects the
// pieces from PanelTexts and Popups, which report missing objects as null or leave them out
// instead of throwing. Registering these commands registers the shop's as well.
const char* OrientationName(ScreenOrientation o) {
    static const char* const NAMES[] = {"Unknown",       "Portrait",       "PortraitUpsideDown",
                                        "LandscapeLeft", "LandscapeRight", "AutoRotation"};
    return NAMES[int(o)];
}

Settings& TheSettings() {
    Settings* settings = Settings::Instance();
    if (!settings) throw DriverError("there are no options in the scene");
    return *settings;
}

// The orientation is chosen as the player chooses it: by pressing the option's button
// until it reads the wanted value (portrait, landscape, automatic, and round again).
void SetOrientationOption(Driver& d, const std::string& value) {
    // Needs no starting value: each branch below either sets it or throws.
    ScreenOrientation wanted;
    if (value == "portrait")
        wanted = ScreenOrientation::Portrait;
    else if (value == "landscape")
        wanted = ScreenOrientation::LandscapeLeft;
    else if (value == "auto")
        wanted = ScreenOrientation::AutoRotation;
    else
        throw DriverError("unknown orientation \"" + value + "\" (portrait, landscape or auto)");
    Settings& settings = TheSettings();
    // With three values in the round, two presses reach any of them; from portrait to auto, the
    // first gives landscape and the second auto. The limit of three keeps the loop from running
    // forever if the option never takes the wanted value. When it already has that value, nothing
    // is switched.
    for (int presses = 0; presses < 3 && settings.screenOrientation != wanted; ++presses) {
        settings.SwitchOrientation();
        d.Frames(1);
    }
    // The loop may have ended by its limit, so the value is tested once more before the command
    // counts as done.
    if (settings.screenOrientation != wanted)
        throw DriverError(std::string("the orientation option stays at ") +
                          OrientationName(settings.screenOrientation));
    d.Frames(1);  // the canvas scale is read a frame after the change
}

// Keeps a missing label apart from an empty one: the first gives null, the second an empty string.
engine::Json TextOf(const engine::Text* text) {
    return text ? engine::Json(text->GetText()) : engine::Json(nullptr);
}

// Missing labels stay in the list as null, so each index still matches the panel's own list.
engine::Json TextsOf(const std::vector<engine::Text*>& texts) {
    engine::Json list = engine::Json::array();
    for (const engine::Text* text : texts) list.push_back(TextOf(text));
    return list;
}

// Nothing here asks whether a panel is showing, so the texts of a hidden one are listed too. A
// panel that is not in the scene has no member at all.
engine::Json PanelTexts() {
    engine::Json panels = engine::Json::object();
    // A missing slider reads as 0, the same as a slider standing at 0, whereas a missing text
    // reads as null.
    if (Winning* winning = Winning::Instance()) {
        panels["Winning"] = {
            {"winningText", TextOf(winning->winningText)},
            {"complexityText", TextOf(winning->complexityText)},
            {"winningSlider", winning->winningSlider ? winning->winningSlider->Value() : 0.f},
            {"ComplexitySlider", winning->ComplexitySlider ? winning->ComplexitySlider->Value() : 0.f}};
    }
    if (TrophyPanel* trophy = TrophyPanel::Instance()) {
        panels["Trophy"] = {{"textScore", TextsOf(trophy->textScore)},
                            {"textYourScore", TextOf(trophy->textYourScore)},
                            {"textYourTime", TextOf(trophy->textYourTime)},
                            {"textSteps", TextOf(trophy->textSteps)}};
    }
    if (StatisticPanel* statistic = StatisticPanel::Instance()) {
        panels["Statistic"] = {{"Draw1", TextsOf(statistic->Draw1)},
                               {"Draw3", TextsOf(statistic->Draw3)},
                               {"textCrons", TextOf(statistic->textCrons)},
                               {"textTropies", TextOf(statistic->textTropies)}};
    }
    // The info page is found by searching from the scene's root, not through an instance as the
    // panels above are.
    if (engine::Scene* scene = engine::Scene::Current())
        if (Info* info = scene->Root()->GetComponentInChildren<Info>(true))
            panels["InfoPage"] = {{"titleText", TextOf(info->titleText)},
                                  {"fullInfoText", TextOf(info->fullInfoText)}};
    return panels;
}

// The generic pop-ups on the screen, oldest first.
engine::Json Popups() {
    engine::Json list = engine::Json::array();
    UI* ui = UI::Instance();
    if (!ui) return list;
    // Only direct children of the UI's object are looked at, so a pop-up placed deeper would not
    // be listed.
    for (engine::SceneObject* child : ui->Object()->Children()) {
        // A child may still be in the list when it is no longer alive, so that is tested before
        // its component is asked for. A closed pop-up is passed over in the same way.
        Popup* popup = child->IsAlive() ? child->GetComponent<Popup>() : nullptr;
        if (!popup || popup->Closed()) continue;
        list.push_back({{"text", TextOf(popup->textMain)},
                        {"left", TextOf(popup->textLeft)},
                        {"right", TextOf(popup->textRight)}});
    }
    return list;
}

void DumpUi(engine::Json& out) {
    if (Settings* settings = Settings::Instance()) {
        // Adds one key to the "texts" member that the table's part assigns as a whole, so this
        // must run after that part or the key is lost.
        if (settings->orientationText) out["texts"]["orientationText"] = settings->orientationText->GetText();
        out["orientationOption"] = OrientationName(settings->screenOrientation);
    }
    // The orientation in force, as against the chosen option above: the option can read
    // AutoRotation, which does not tell how the screen stands.
    out["orientation"] = OrientationName(Settings::CurrentOrientation());
    SplashScreen* splash = SplashScreen::Instance();
    out["splash"] = splash && splash->Object()->ActiveInHierarchy();
    out["popups"] = Popups();
    out["panelTexts"] = PanelTexts();
}

}  // namespace

void RegisterUiCommands(Driver& driver) {
    driver.AddDumpPart(DumpUi);
    // Looked up before the registration below, so that it holds the earlier handler and not the
    // new one. The lambda captures a copy, because this local is gone by the time a command runs.
    Driver::Handler option = driver.Find("option");
    driver.Register("option",
                    "option draw3|vegas|lefthand on|off | option orientation portrait|landscape|auto",
                    [option](Driver& d, const Driver::Args& a) {
                        // The test for empty arguments guards a[0]. A bare "option" goes to the
                        // earlier handler, which answers with its own usage error.
                        if (!a.empty() && a[0] == "orientation") {
                            if (a.size() != 2)
                                throw DriverError("usage: option orientation portrait|landscape|auto");
                            SetOrientationOption(d, a[1]);
                        } else if (option) {
                            option(d, a);
                        } else {
                            throw DriverError("usage: option orientation portrait|landscape|auto");
                        }
                    });
    driver.Register("tutorial", "tutorial", [](Driver& d, const Driver::Args& a) {
        if (!a.empty()) throw DriverError("usage: tutorial");
        TheSettings().ShowTutorial();
        d.Frames(1);
    });
    RegisterShopCommands(driver);
}
