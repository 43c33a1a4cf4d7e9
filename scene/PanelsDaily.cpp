// The daily challenge's calendar and the daily bonus's boxes, and the shower of coins a
// claim plays over the table. Daily, Calendar and DailyBonus fill them; these builders
// draw them and hand the widgets over.
#include <string>

#include "daily/Calendar.h"
#include "daily/Daily.h"
#include "daily/DailyBonus.h"
#include "daily/DailyRules.h"
#include "engine/ParticleSystem.h"
#include "scene/DailyPictures.h"
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/TablePictures.h"
#include "ui/UI.h"

using engine::SceneObject;
using engine::Vec2;
using Style = PanelsKit::Style;
using Align = engine::Text::Align;

namespace {

// Seven columns of 118 make a week 826 units wide. Six rows of 110 from 440 put the last centre at
// -110 and its lower edge at -165, just above the date line, whose top is at -183; a larger step
// has to move what lies below.
constexpr float COLUMN_STEP = 118;
constexpr float ROW_STEP = 110;
constexpr float CALENDAR_TOP = 440;  // the first week row's centre
constexpr int WEEK_ROWS = 6;         // a month needs four to six

// May be null when no DailyPictures exists; the builders check it and go on with empty sprites.
DailyPictures* Pictures() { return DailyPictures::Instance(); }

engine::SpritePtr CoinIcon() {
    TablePictures* pictures = TablePictures::Instance();
    return pictures ? pictures->Icon(CardArt::IconKind::Coin) : nullptr;
}

// A faint text whose button can be pressed only while its button is interactable.
void FollowInteractable(engine::Button* button, engine::Graphic* look) {
    // The callback keeps both raw pointers, so the look must live as long as the button it
    // follows; in MonthButton it is the button's own child. Only the alpha is changed, so the look
    // keeps its colour.
    PanelsKit::Follow(button->Object(), [button, look] {
        engine::Color c = look->GetColor();
        c.a = button->interactable ? 1.f : 0.3f;
        look->SetColor(c);
    });
}

// One day's cell: a faint band, the chosen day's orange face, today's gold ring, the
// number, and the mark that takes the number's place on a won day.
Day* MakeDay(SceneObject* row, int dayNumber) {
    // Handed to Calendar as its dayTemplate. The cell is built at the row's centre, whatever its
    // weekday, so it still has to be moved to its column by columnStep. The day number goes into
    // the object's name, which must stay unique in the scene.
    const Vec2 size{DailyPictures::CELL_W, DailyPictures::CELL_H};
    DailyPictures* pictures = Pictures();
    kit::ButtonParts parts = kit::Button(row, "Day" + std::to_string(dayNumber) + "Button", {0, 0}, size,
                                         PanelsKit::Surface(Style::Row, size), nullptr, "", {});
    SceneObject* o = parts.button->Object();
    engine::Image* chosen = kit::Image(o, "Chosen", {0, 0}, size, PanelsKit::Surface(Style::Accent, size));
    // The images laid over the button take no presses themselves, so that the button's own surface
    // is what a finger hits.
    chosen->raycastTarget = false;
    engine::Image* today = kit::Image(o, "Today", {0, 0}, size, pictures ? pictures->todayRing : nullptr);
    today->raycastTarget = false;
    // The number starts empty and the mark below starts without a sprite; the cell shows neither
    // until it is filled through its Day.
    engine::Text* number =
        kit::Text(o, "DayText", "", 44, {0, 2}, {size.x, 60}, kit::TEXT, Align::Center, true);
    engine::Image* mark =
        kit::Image(o, "DayImage", {0, 0}, {DailyPictures::MARK, DailyPictures::MARK}, nullptr);
    mark->raycastTarget = false;
    mark->preserveAspect = true;
    // Day receives the widgets here rather than looking them up. The two highlights are passed as
    // objects, so each can be switched on or off whole.
    Day* day = o->AddComponent<Day>();
    day->button = parts.button;
    day->dayText = number;
    day->dayImage = mark;
    day->chosenMark = chosen->Object();
    day->todayMark = today->Object();
    return day;
}

SceneObject* MonthButton(SceneObject* card, const std::string& name, float x, bool forward) {
    TablePictures* pictures = TablePictures::Instance();
    const Vec2 size{112, 100};
    // The action is stored with the button and runs long after this function returns, so `forward`
    // is captured by value. The calendar is looked up at each press, and a press without one does
    // nothing.
    kit::ButtonParts parts = kit::Button(card, name, {x, 600}, size, PanelsKit::Surface(Style::Muted, size),
                                         nullptr, "", [forward] {
                                             if (Calendar* calendar = Calendar::Instance()) {
                                                 if (forward)
                                                     calendar->OpenNextMonth();
                                                 else
                                                     calendar->OpenPrevMonth();
                                             }
                                         });
    engine::Image* chevron = kit::Image(parts.button->Object(), "Icon", {0, 4}, {52, 52},
                                        pictures ? pictures->Icon(CardArt::IconKind::Back) : nullptr);
    chevron->raycastTarget = false;
    // The back chevron points left; the forward one is the same turned round.
    if (forward) chevron->Object()->SetLocalScale({-1, 1, 1});
    // The chevron fades with its button, so a month that cannot be opened shows a faint arrow.
    FollowInteractable(parts.button, chevron);
    return parts.button->Object();
}

void BuildWeeks(SceneObject* card, Calendar* calendar) {
    static const char* const NAMES[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    // Column 3 is the middle one, so Monday lies at -354, Thursday at 0 and Sunday at 354. The
    // same step goes to the calendar, which keeps the names over the day cells.
    for (int c = 0; c < 7; ++c)
        kit::Text(card, std::string("Weekday") + NAMES[c], NAMES[c], 32, {(float(c) - 3) * COLUMN_STEP, 516},
                  {COLUMN_STEP, 44}, c < 5 ? kit::TEXT_DIM : kit::GOLD, Align::Center, true);
    // The rows are empty holders, stored from top to bottom, so weeks[0] is the first week. All
    // six exist whatever the month: 31 days starting on a Sunday take 6 + 31 = 37 places, more
    // than five rows hold.
    for (int r = 0; r < WEEK_ROWS; ++r)
        calendar->weeks.push_back(kit::Object(card, "Week" + std::to_string(r + 1),
                                              {0, CALENDAR_TOP - float(r) * ROW_STEP},
                                              {7 * COLUMN_STEP, ROW_STEP}));
}

// The crowns of the month shown and of all time, side by side under the calendar.
void BuildCrowns(SceneObject* card, Daily* daily) {
    DailyPictures* pictures = Pictures();
    const float y = -355;
    struct Count {
        const char* name;
        const char* caption;
        float x;
        // The address of one of Daily's own fields, so that the loop can store there the text it
        // makes. This ties the table to one Daily, which is why it is built anew on each call and
        // is not static.
        engine::Text** text;
    };
    const Count counts[] = {{"CrownsMonth", "Crowns this month", -210, &daily->crownsMonthText},
                            {"CrownsAllTime", "Crowns of all time", 210, &daily->crownsAllTimeText}};
    for (const Count& c : counts) {
        // At 400 wide and centred on -210 and 210, the bands run from -410 to -10 and from 10 to
        // 410, with a gap of 20 between them.
        const Vec2 size{400, 150};
        engine::Image* band = kit::Image(card, std::string(c.name) + "Band", {c.x, y}, size,
                                         PanelsKit::Surface(Style::Row, size));
        band->raycastTarget = false;
        SceneObject* o = band->Object();
        kit::Image(o, "Crown", {-120, 18}, {76, 76}, pictures ? pictures->crown : nullptr)->raycastTarget =
            false;
        *c.text = kit::Text(o, std::string(c.name) + "Text", "0", 64, {40, 18}, {200, 80}, kit::GOLD,
                            Align::Left, true);
        kit::Text(o, "Caption", c.caption, 30, {0, -46}, {380, 44}, kit::TEXT_DIM);
    }
}

void BuildBox(SceneObject* card, DailyBonus* bonus, int step, Vec2 at) {
    DailyPictures* pictures = Pictures();
    // Steps count from 0 and days from 1. The last step stands for its day and all later ones, and
    // its caption is fixed text, so it has to be changed together with SERIES_STEPS.
    kit::Text(card, "Box" + std::to_string(step + 1) + "Caption",
              step + 1 == daily::SERIES_STEPS ? "Day 6+" : "Day " + std::to_string(step + 1), 36,
              at + Vec2{0, 150}, {260, 50}, kit::TEXT, Align::Center, true);
    engine::Image* box =
        kit::Image(card, "Box" + std::to_string(step + 1), at, {DailyPictures::BOX, DailyPictures::BOX},
                   pictures ? pictures->boxLocked : nullptr);
    box->raycastTarget = false;
    box->preserveAspect = true;
    // Starts without a sprite and fully transparent, so the box shows no coins until both are set.
    engine::Image* coins = kit::Image(box->Object(), "CoinsImage", {0, 24},
                                      {DailyPictures::COINS, DailyPictures::COINS}, nullptr, {1, 1, 1, 0});
    coins->raycastTarget = false;
    coins->preserveAspect = true;
    // Hung on the card and not on the box, so moving or scaling the box leaves the amount where it
    // is.
    SceneObject* reward =
        kit::Object(card, "Box" + std::to_string(step + 1) + "Reward", at + Vec2{0, -146}, {200, 56});
    kit::Image(reward, "Coin", {-54, 0}, {44, 44}, CoinIcon())->raycastTarget = false;
    // The amount is worked out by the daily rules when the panel is built, so a change to the
    // rewards there needs no change here.
    kit::Text(reward, "Coins", std::to_string(daily::RewardOf(daily::SeriesEnters(step))), 40, {33, 0},
              {110, 56}, kit::GOLD, Align::Left, true);
    // The order matters: boxes[step] is the box of that step, which holds because the caller goes
    // through the steps in ascending order.
    bonus->boxes.push_back(box);
}

}  // namespace

namespace panels {

SceneObject* BuildDailyChallenge(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "DailyChallengePanel");
    // Must come before the components are added: Daily and Calendar would otherwise awake at once,
    // with their texts, buttons and weeks still unset. The screen is returned inactive, for the
    // caller to show.
    screen->SetActive(false);  // its logic wakes with its widgets in place
    Daily* daily = screen->AddComponent<Daily>();
    Calendar* calendar = screen->AddComponent<Calendar>();
    DailyPictures* pictures = Pictures();
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1680});
    PanelsKit::Title(card, "Daily Challenge");
    PanelsKit::CloseButton(card, "DailyCloseButton");

    calendar->prevButton =
        MonthButton(card, "DailyPrevMonthButton", -360, false)->GetComponent<engine::Button>();
    calendar->nextButton =
        MonthButton(card, "DailyNextMonthButton", 360, true)->GetComponent<engine::Button>();
    calendar->monthText =
        kit::Text(card, "MonthText", "", 52, {0, 614}, {560, 70}, kit::TEXT, Align::Center, true);
    calendar->yearText = kit::Text(card, "YearText", "", 32, {0, 566}, {560, 40}, kit::TEXT_DIM);
    BuildWeeks(card, calendar);
    // The spacing and the maker of the cells go over together, since MakeDay does not place its
    // cell in a column.
    calendar->columnStep = COLUMN_STEP;
    calendar->dayTemplate = MakeDay;
    if (pictures) {
        calendar->winImage = pictures->winMark;
        calendar->crownImage = pictures->crown;
    }

    // The date runs from -400 to 60 and the solved text from 110 to 430, so the two can share a
    // line without touching.
    daily->dateText =
        kit::Text(card, "DateText", "", 48, {-170, -215}, {460, 64}, kit::TEXT, Align::Left, true);
    daily->isSolvedText =
        kit::Text(card, "SolvedText", "", 40, {270, -215}, {320, 64}, kit::GOLD, Align::Right, true);
    BuildCrowns(card, daily);
    // Daily is looked up when the button is pressed, not captured, so the button holds no pointer
    // to it.
    PanelsKit::Wide(card, "DailyPlayButton", {0, -545}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Accent, nullptr, "Play", [] {
                        if (Daily* d = Daily::Instance()) d->StartDailyGame();
                    });
    PanelsKit::Back(card, "DailyBackButton", [] { UI::ShowMenu(UI::Menu::Main); });
    return screen;
}

SceneObject* BuildDailyBonus(SceneObject* canvas) {
    SceneObject* screen = PanelsKit::Screen(canvas, "DailyBonusPanel");
    // Inactive before DailyBonus is added, for the same reason as in the calendar: its boxes and
    // sprites are set further down.
    screen->SetActive(false);
    DailyBonus* bonus = screen->AddComponent<DailyBonus>();
    DailyPictures* pictures = Pictures();
    if (pictures) {
        bonus->boxLockedSprite = pictures->boxLocked;
        bonus->boxShadowSprite = pictures->boxNext;
        bonus->boxUnlockedSprite = pictures->boxOpen;
        bonus->coinsUnlockedSprite = pictures->coins;
    }
    SceneObject* card = PanelsKit::Card(screen, "Card", {PanelsKit::CARD_WIDTH, 1400});
    PanelsKit::Title(card, "Daily Bonus");
    PanelsKit::CloseButton(card, "BonusCloseButton");
    // Wrap breaks the lines for a given width and letter size, so both must match those given to
    // the text itself.
    kit::Text(card, "AboutText",
              PanelsKit::Wrap("Come back every day: each day in a row pays more.", PanelsKit::ROW_WIDTH, 34),
              34, {0, 480}, {PanelsKit::ROW_WIDTH, 110}, kit::TEXT_DIM);
    for (int step = 0; step < daily::SERIES_STEPS; ++step) {
        // Three boxes to a row; the division by 3 is a whole-number one and gives the row. Step 4
        // has column 1 and row 1, so it lies at (0, -160).
        const Vec2 at{(float(step % 3) - 1) * 290, 240 - float(step / 3) * 400};
        BuildBox(card, bonus, step, at);
    }
    PanelsKit::Wide(card, "BonusClaimButton", {0, -560}, {PanelsKit::ROW_WIDTH, PanelsKit::ROW_HEIGHT},
                    Style::Accent, CoinIcon(), "Collect", [] {
                        if (DailyBonus* b = DailyBonus::Instance()) b->GetBonus();
                    });
    return screen;
}

engine::ParticleSystem* BuildCoinsShower(SceneObject* canvas) {
    // An object without size: it only marks the point, 300 below the canvas centre, from which the
    // coins fly.
    SceneObject* o = kit::Object(canvas, "CoinsShower", {0, -300}, {0, 0});
    engine::ParticleSystem* shower = o->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Settings& s = shower->settings;
    // A burst of 30 and then 40 a second for 0.8 seconds make about 62 coins, the last of them
    // gone after some 2.6 seconds.
    s.burstCount = 30;
    s.emissionRate = 40;
    s.duration = 0.8f;
    s.lifetime = 1.8f;
    // Speed, gravity and lifetime belong together: a coin sent straight up at 1500 climbs 1500 *
    // 1500 / (2 * 1700), about 660 units, and is back near its start as its 1.8 seconds end.
    // Changing one alone makes coins vanish in mid-air or far below.
    s.speedMin = 700;
    s.speedMax = 1500;
    s.sizeStart = 64;
    s.sizeEnd = 48;
    s.gravity = -1700;
    s.spreadDegrees = 80;
    s.directionDegrees = 90;
    s.spin = true;
    s.sprite = CoinIcon();
    return shower;
}

}  // namespace panels
