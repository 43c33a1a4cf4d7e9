// The panels of what the player has done and chosen: the winning-deal settings, the top
// ten and the statistics. Their logic components fill them; these builders draw them and
// hand the widgets over.
#include <string>

#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/TablePictures.h"
#include "storage/WinnableOptions.h"
#include "ui/StatisticPanel.h"
#include "ui/TrophyPanel.h"
#include "ui/UI.h"
#include "ui/Winning.h"

using engine::SceneObject;
using engine::Vec2;
using Style = PanelsKit::Style;
using Align = engine::Text::Align;

namespace {

// The distance between the middles of two rows. A band is 8 lower than this by default, so 68-tall
// bands stand 8 apart.
constexpr float ROW_STEP = 76;

void ToMain() { UI::ShowMenu(UI::Menu::Main); }

// A row of a table: a faint band the width of the card's content.
SceneObject* Band(SceneObject* parent, const std::string& name, float y, float height = ROW_STEP - 8) {
    // The band reaches 10 past the content's width on either side, so text at the row's edge isn't
    // flush with the band's end.
    const Vec2 size{PanelsKit::ROW_WIDTH + 20, height};
    engine::SpritePtr surface = PanelsKit::Surface(Style::Row, size);
    // With a surface, white leaves the picture's own colours alone. Without one the image is a
    // plain rectangle, and the 0.07 alpha keeps it as faint as a band should be.
    engine::Image* band = kit::Image(parent, name, {0, y}, size, surface,
                                     surface ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0.07f});
    band->raycastTarget = false;
    return band->Object();
}

// A slider with its caption on the left and its value, as a whole number, on the right.
engine::Slider* Setting(SceneObject* card, const std::string& name, const std::string& caption, float y,
                        engine::Text*& value, const char* unit, void (Winning::*changed)()) {
    kit::Text(card, name + "Caption", caption, 40, {-60, y}, {700, 60}, kit::TEXT, Align::Left, true);
    // value is a reference to the caller's field, so this assignment is what hands the number's
    // text to the Winning component; the slider itself goes back as the return value.
    value = kit::Text(card, name + "Text", "0", 60, {300, y}, {140, 80}, kit::GOLD, Align::Right, true);
    kit::Text(card, name + "Unit", unit, 40, {400, y - 4}, {60, 60}, kit::GOLD, Align::Left, true);
    // The slider lies 110 under its caption and runs from 0 to 100: for the caption at 310 it is
    // at 200.
    engine::Slider* slider = PanelsKit::Slider(card, name + "Slider", {0, y - 110}, 760, 0, 100);
    // The slider's new value isn't passed on, as the Winning methods take no argument. The
    // component is looked up at each change, and a change without one is ignored.
    slider->onValueChanged = [changed](float) {
        if (Winning* winning = Winning::Instance()) (winning->*changed)();
    };
    return slider;
}

// One tab of the top ten: the highlighted face that shows while its table is shown, under
// the button that shows it (hidden while its own table is up).
SceneObject* Tab(SceneObject* card, const std::string& name, const std::string& label, float x, float y,
                 std::function<void()> onClick) {
    const Vec2 size{266, 104};
    // The highlighted face is made before the button and at the same place and size, so the button
    // covers it until it is hidden.
    engine::Image* chosen =
        kit::Image(card, name + "Chosen", {x, y}, size, PanelsKit::Surface(Style::Accent, size));
    chosen->raycastTarget = false;
    // The label is drawn on the face as well, because hiding the button hides the button's own
    // label with it.
    kit::Text(chosen->Object(), "Label", label, 40, {0, 4}, {size.x - 20, 60}, kit::TEXT, Align::Center,
              true);
    // The button is returned, not the face: whether it is active tells which table is up, and
    // FollowShownTable reads exactly that.
    return PanelsKit::Wide(card, name, {x, y}, size, Style::Muted, nullptr, label, std::move(onClick))
        .button->Object();
}

// A row of the top ten, placed under the rows already in its container.
SceneObject* TrophyRow(SceneObject* parent) {
    // The children are counted before this row is added, so the first row is at 0, the second at
    // -76 and the third at -152. The container must hold nothing but rows, or the next one is
    // placed too low.
    float y = -float(parent->ChildCount()) * ROW_STEP;
    SceneObject* row = Band(parent, "Row", y);
    kit::Text(row, "Rank", "", 38, {-250, 0}, {260, 60}, kit::TEXT_DIM, Align::Left, true);
    engine::Text* value = kit::Text(row, "Value", "", 42, {250, 0}, {300, 60}, kit::TEXT, Align::Right, true);
    PanelsKit::Placeholder(value);
    return row;
}

// The panel is found at the time of the press, so a tab can be built before the panel is awake;
// with no panel the press does nothing.
template <class Method>
std::function<void()> OnTrophy(Method method) {
    return [method] {
        if (TrophyPanel* panel = TrophyPanel::Instance()) (panel->*method)();
    };
}

void BuildBests(SceneObject* card, TrophyPanel* panel) {
    float y = -400;
    kit::Text(card, "BestCaption", "Your best", 40, {0, y}, {PanelsKit::ROW_WIDTH, 60}, kit::TEXT,
              Align::Center, true);
    const char* captions[] = {"Score", "Time (min)", "Moves"};
    // Addresses of the panel's fields, so that the loop can fill each one with the text it makes.
    // The three arrays are read by the same index and must keep the same order.
    engine::Text** fields[] = {&panel->textYourScore, &panel->textYourTime, &panel->textSteps};
    const char* names[] = {"YourScoreText", "YourTimeText", "YourStepsText"};
    for (int i = 0; i < 3; ++i) {
        // Three columns 280 apart, centred on the card: -280, 0 and 280. At 260 wide they leave 20
        // between them.
        float x = -280 + 280 * float(i);
        kit::Text(card, std::string(names[i]) + "Caption", captions[i], 32, {x, y - 64}, {260, 50},
                  kit::TEXT_DIM);
        *fields[i] =
            kit::Text(card, names[i], "", 52, {x, y - 124}, {260, 70}, kit::GOLD, Align::Center, true);
        PanelsKit::Placeholder(*fields[i]);
    }
}

// What the rows of the table shown hold, above them.
void FollowShownTable(SceneObject* card, TrophyPanel* panel) {
    engine::Text* caption = kit::Text(card, "TableCaption", "Highest scores", 34, {0, 520},
                                      {PanelsKit::ROW_WIDTH, 50}, kit::TEXT_DIM);
    // The caption asks through a reference because it is a separate object from the panel; once
    // the panel can't be reached, the caption keeps its last text.
    engine::Ref<TrophyPanel> ref(panel);
    PanelsKit::Follow(caption->Object(), [caption, ref] {
        TrophyPanel* p = ref.Get();
        if (!p) return;
        // The test is reversed on purpose: a tab's button is hidden while its table is up, so an
        // inactive button means shown. A null button counts as not shown.
        auto shown = [](SceneObject* button) { return button && !button->ActiveSelf(); };
        // Only time and moves are tested. Scores are the fallback, which also covers the moment
        // when no button has been hidden yet.
        if (shown(p->buttonsTopTime))
            caption->SetText("Fastest winning times, in minutes");
        else if (shown(p->buttonsTopSteps))
            caption->SetText("Most moves in a finished game");
        else
            caption->SetText("Highest scores");
    });
}

}  // namespace

namespace panels {

// Builds the panel switched off and returns it that way. The component is added early, but its
// slider and text fields are filled further down, so the screen mustn't be activated before this
// returns.
SceneObject* BuildWinning(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "WinningPanel");
    screen->SetActive(false);  // its logic wakes with its widgets in place
    Winning* winning = screen->AddComponent<Winning>();
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1420});
    PanelsKit::Title(card, "Winning Deals");
    PanelsKit::CloseButton(card, "WinningCloseButton");
    // Mixing by the difficulty can leave a deal built backwards unwinnable (a quarter of the
    // draw-one deals at 40): the text says so, and what the proven deals switch does.
    kit::Text(card, "AboutText",
              PanelsKit::Wrap("A winning deal is built backwards from a finished game, then mixed by its "
                              "difficulty, which can leave it unwinnable. Proven deals are won by the solver first.",
                              PanelsKit::ROW_WIDTH, 34),
              34, {0, 470}, {PanelsKit::ROW_WIDTH, 150}, kit::TEXT_DIM);
    // Setting fills winningText through its reference parameter and returns the slider, so one
    // call sets both fields.
    winning->winningSlider = Setting(card, "Winning", "Winning deals in new games", 310, winning->winningText,
                                     "%", &Winning::WinningDealChanged);
    // Its caption is at 20 and its slider at -90, which puts the "Easier" and "Harder" captions at
    // -150 just under the ends of the track.
    winning->ComplexitySlider = Setting(card, "Complexity", "Difficulty", 20, winning->complexityText, "",
                                        &Winning::ComplexityChanged);
    kit::Text(card, "EasierText", "Easier", 32, {-300, -150}, {200, 50}, kit::TEXT_DIM, Align::Left);
    kit::Text(card, "HarderText", "Harder", 32, {300, -150}, {200, 50}, kit::TEXT_DIM, Align::Right);
    // The switch is written to WinnableOptions at the press itself and doesn't wait for "Deal a
    // New Game".
    kit::ButtonParts proven = PanelsKit::Toggle(
        card, "ProvenDealsButton", {0, -280}, "Proven Deals Off", [] { return WinnableOptions::ProvenDealsOn(); },
        [] { WinnableOptions::SetProvenDealsOn(!WinnableOptions::ProvenDealsOn()); });
    engine::Text* provenLabel = proven.label;
    // The label is read back from the stored option, so it is right on the first showing even
    // though the toggle is built with "Off".
    PanelsKit::Follow(proven.button->Object(), [provenLabel] {
        provenLabel->SetText(WinnableOptions::ProvenDealsOn() ? "Proven Deals On" : "Proven Deals Off");
    });
    // Only this button calls WinningDealSaved; the Back button goes to the main menu without it.
    PanelsKit::Wide(card, "WinningConfirmButton", {0, -420}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Accent, nullptr, "Deal a New Game", [] {
                        if (Winning* w = Winning::Instance()) w->WinningDealSaved();
                    });
    PanelsKit::Back(card, "WinningBackButton", ToMain);
    return screen;
}

SceneObject* BuildTrophy(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "TrophyPanel");
    screen->SetActive(false);  // the rows are made when the logic wakes, into the container
    // The component exists before its widgets because the builders below write into its fields.
    // The tabs, container and row maker must be in place before the screen is first activated.
    TrophyPanel* panel = screen->AddComponent<TrophyPanel>();
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1640});
    PanelsKit::Title(card, "Top Ten");
    PanelsKit::CloseButton(card, "TrophyCloseButton");
    panel->buttonsTopScore =
        Tab(card, "TopScoreButton", "Score", -280, 600, OnTrophy(&TrophyPanel::ShowScore));
    panel->buttonsTopTime = Tab(card, "TopTimeButton", "Time", 0, 600, OnTrophy(&TrophyPanel::ShowTime));
    panel->buttonsTopSteps =
        Tab(card, "TopStepsButton", "Moves", 280, 600, OnTrophy(&TrophyPanel::ShowSteps));
    FollowShownTable(card, panel);
    // The container has no height, so its rows count down from y = 450 itself. A tenth row has its
    // middle at 450 - 9 * 76 = -234 and its lower edge at -268, clear of the bests, whose caption
    // is at -400.
    panel->contentPosition = kit::Object(card, "Rows", {0, 450}, {PanelsKit::ROW_WIDTH, 0});
    // The "prefab" is a function: called with a container, it builds one row under those already
    // there.
    panel->rowPrefab = TrophyRow;
    BuildBests(card, panel);
    PanelsKit::Back(card, "TrophyBackButton", ToMain);
    return screen;
}

SceneObject* BuildStatistic(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "StatisticPanel");
    screen->SetActive(false);
    StatisticPanel* panel = screen->AddComponent<StatisticPanel>();
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1640});
    PanelsKit::Title(card, "Statistics");
    PanelsKit::CloseButton(card, "StatisticCloseButton");
    // The columns are 170 wide and 170 apart, so they touch without overlapping: 85 to 255 and 255
    // to 425. The headings sit on the card and the numbers on the bands, yet line up because the
    // bands are centred on the card.
    const float draw1X = 170, draw3X = 340;
    float y = 620;
    kit::Text(card, "Draw1Caption", "Draw 1", 36, {draw1X, y}, {170, 50}, kit::GOLD, Align::Center, true);
    kit::Text(card, "Draw3Caption", "Draw 3", 36, {draw3X, y}, {170, 50}, kit::GOLD, Align::Center, true);
    // In the order of the fields of a draw record.
    const char* labels[] = {"Games won",          "Games lost",         "Shortest time (min)",
                            "Longest time (min)", "Average time (min)", "Fewest moves",
                            "Most moves",         "Wins without undo",  "Best score",
                            "Best Vegas score",   "Current win streak", "Longest win streak"};
    // The count must match labels. y is lowered before each row, so the headings keep 620 to
    // themselves, the first row is at 544 and the twelfth at 620 - 12 * 76 = -292.
    for (int i = 0; i < 12; ++i) {
        y -= ROW_STEP;
        SceneObject* row = Band(card, "Row" + std::to_string(i), y);
        kit::Text(row, "Label", labels[i], 34, {-150, 0}, {500, 56}, kit::TEXT, Align::Left);
        // The texts are appended in row order, so index i in Draw1 and in Draw3 belongs to
        // labels[i]. Moving a label without moving its value would put a number under the wrong
        // name.
        panel->Draw1.push_back(
            kit::Text(row, "Draw1Text", "0", 36, {draw1X, 0}, {170, 56}, kit::TEXT, Align::Center, true));
        panel->Draw3.push_back(
            kit::Text(row, "Draw3Text", "0", 36, {draw3X, 0}, {170, 56}, kit::TEXT, Align::Center, true));
    }
    // The extra 24 sets the totals apart from the table: they land at -392 and -468.
    y -= ROW_STEP + 24;
    SceneObject* crowns = Band(card, "CrownsRow", y);
    kit::Text(crowns, "Label", "Daily challenges won", 34, {-150, 0}, {500, 56}, kit::TEXT, Align::Left);
    // This total isn't split by draw mode, so it has one number, placed in the right-hand column;
    // the trophies below do the same.
    panel->textCrons =
        kit::Text(crowns, "CrownsText", "0", 36, {draw3X, 0}, {170, 56}, kit::GOLD, Align::Center, true);
    y -= ROW_STEP;
    SceneObject* trophies = Band(card, "TrophiesRow", y);
    kit::Text(trophies, "Label", "Trophies", 34, {-150, 0}, {500, 56}, kit::TEXT, Align::Left);
    panel->textTropies =
        kit::Text(trophies, "TrophiesText", "0", 36, {draw3X, 0}, {170, 56}, kit::GOLD, Align::Center, true);
    PanelsKit::Back(card, "StatisticBackButton", ToMain);
    return screen;
}

}  // namespace panels
