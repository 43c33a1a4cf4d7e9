/*
 * Assembles the whole game in code: systems, canvas, table, bars and menu panels, and then the
 * links between them. BuildGameScene with options does the work in a fixed order, because later
 * steps use objects and instances that earlier ones made. Objects whose components need data are
 * created inactive, filled in and then activated. Prefabs are functions that build a new object at
 * each call, and callbacks hold an engine::Ref to their target instead of a bare pointer. The
 * overload for the application fills the options from the window and afterwards adds what only a
 * real window needs.
 */
#include "scene/GameScene.h"

#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/PointerEvents.h"
#include "fx/CoroutinesManager.h"
#include "flow/Game.h"
#include "flow/GameLogic.h"
#include "fx/Technical.h"
#include "online/FirebaseStorageScript.h"
#include "daily/DailyBonus.h"
#include "scene/CardArt.h"
#include "scene/DailyPictures.h"
#include "scene/Celebrations.h"
#include "scene/FreshRun.h"
#include "scene/Layout.h"
#include "scene/Panels.h"
#include "scene/PanelsKit.h"
#include "scene/SceneKit.h"
#include "scene/SoundBank.h"
#include "scene/TableFit.h"
#include "scene/TableMarks.h"
#include "scene/TablePictures.h"
#include "scene/VideoTemplate.h"
#include "scene/Wiring.h"
#include "scene/WireOnline.h"
#include "scene/SolverParts.h"
#include "storage/Files.h"
#include "storage/GameData.h"
#include "table/Card.h"
#include "table/ClosedStack.h"
#include "table/Constants.h"
#include "table/FinalStack.h"
#include "table/OpenedStack.h"
#include "ui/Info.h"
#include "fx/MusicManager.h"
#include "fx/Prefabs.h"
#include "ui/Settings.h"
#include "ui/UI.h"


using engine::SceneObject;
using engine::Vec2;
using Icon = CardArt::IconKind;

namespace {

constexpr Vec2 CARD{CardArt::CARD_WIDTH, CardArt::CARD_HEIGHT};

// An empty table (the first run, or a saved game that could not come back) says how to
// begin, instead of leaving a newcomer in front of bare felt.
class EmptyTableHint : public engine::Component {
public:
    // A child of the object that carries this component. Hiding the component's own object instead
    // would take the component out of play along with it, and the message could not come back.
    SceneObject* message = nullptr;
    void Update() override {
        if (message) message->SetActive(Game::state == Game::State::Empty);
    }
};

// BuildGameScene later uses Prefabs::Instance() without a check, so Prefabs has to be among the
// systems made here. The returned object is the parent of the other services.
SceneObject* BuildSystems(engine::Scene& scene) {
    SceneObject* systems = scene.CreateObject("Systems");
    systems->AddComponent<Technical>();
    systems->AddChild("CoroutinesManager")->AddComponent<CoroutinesManager>();
    systems->AddChild("Files")->AddComponent<Files>();
    systems->AddChild("GameLogic")->AddComponent<GameLogic>();
    systems->AddChild("Prefabs")->AddComponent<Prefabs>();
    return systems;
}

// The card template: a rectangle with its shadow drawn under the face, bound to the card's
// press and release.
SceneObject* MakeCard(SceneObject* parent, TablePictures* pictures) {
    // Built inactive and switched on at the end, so that Card has both of its images and its
    // events are bound before it comes to life.
    SceneObject* object = kit::Object(parent, "Card", {0, 0}, CARD);
    object->SetActive(false);
    engine::Image* shadow = object->AddComponent<engine::Image>();
    shadow->SetSprite(pictures->shadow);
    shadow->raycastTarget = false;
    // Must match the margin the shadow picture is drawn with: 0.12 * 138 = 16.56 on each side, so
    // the shadow is shown at 171.12 x 227.12 around a card of 138 x 194. Another value would
    // stretch its soft edge.
    float margin = CardArt::SHADOW_MARGIN * CARD.x;
    shadow->drawGrow = {2 * margin, 2 * margin};
    shadow->drawOffset = {3, -5};
    // Starts switched off, so a card at rest has no shadow until its Card object enables the
    // image.
    shadow->SetEnabled(false);
    engine::Image* face = object->AddComponent<engine::Image>();
    face->SetSprite(pictures->back);
    Card* card = object->AddComponent<Card>(object);
    card->shadow = shadow;
    card->image = face;
    auto* events = object->AddComponent<engine::PointerEvents>();
    // The events keep a reference and look the card up at each press, so an event that arrives
    // after the card is gone does nothing.
    engine::Ref<Card> ref(card);
    events->onDown = [ref](const engine::PointerEvent&) {
        if (Card* c = ref.Get()) c->PointerDown();
    };
    events->onUp = [ref](const engine::PointerEvent&) {
        if (Card* c = ref.Get()) c->PointerUp();
    };
    object->SetActive(true);
    return object;
}

// The hint's light (and the foundation's glow): a soft picture a little larger than a card,
// with a first child that the glow switches off.
SceneObject* MakeHintShadow(SceneObject* parent, TablePictures* pictures) {
    // The glow is larger than a card by 0.16 * 138 = 22.08 on each side, giving 182.16 x 238.16,
    // the proportions its picture is drawn with. The ring inside has the bare card's size and has
    // to stay the first child.
    float margin = CardArt::GLOW_MARGIN * CARD.x;
    SceneObject* object = kit::Object(parent, "HintShadow", {0, 0}, {CARD.x + 2 * margin, CARD.y + 2 * margin});
    engine::Image* light = object->AddComponent<engine::Image>();
    light->SetSprite(pictures->hintShadow);
    light->raycastTarget = false;
    engine::Image* ring = kit::Image(object, "Ring", {0, 0}, CARD, nullptr, {1, 0.92f, 0.6f, 0.18f});
    ring->raycastTarget = false;
    return object;
}

// One builder for the four kinds of pile. It starts at the portrait position and stores both
// positions in the pile for changes of orientation. The pile is already active when returned, so
// whatever a caller sets afterwards comes too late for the pile's own start.
template <class Pile>
Pile* MakePile(SceneObject* parent, const std::string& name, int id, Vec2 portrait, Vec2 album,
               const TablePictures::SpriteRef& slot) {
    SceneObject* object = kit::Object(parent, name, portrait, CARD);
    object->SetActive(false);  // awake once its scene data is set
    engine::Image* image = object->AddComponent<engine::Image>();
    image->SetSprite(slot);
    Pile* pile = object->AddComponent<Pile>();
    pile->id = id;
    pile->rectPositionPortrait = portrait;
    pile->rectPositionAlbum = album;
    pile->deckType = CardsStack::NotOverlay;
    // The choice is made at compile time because stackImage and Clicked are used for the stock
    // alone; the other kinds of pile need not have them.
    if constexpr (std::is_same_v<Pile, ClosedStack>) {
        pile->stackImage = image;
        // The empty stock is tappable: its own picture turns the waste over.
        auto* button = object->AddComponent<engine::Button>();
        engine::Ref<ClosedStack> ref(pile);
        button->onClick = [ref] {
            if (ClosedStack* s = ref.Get()) s->Clicked();
        };
    } else {
        // Tableau and foundation outlines take touches even when empty, while the waste's image
        // lets them through.
        image->raycastTarget = !std::is_same_v<Pile, OpenedStack>;
    }
    object->SetActive(true);
    return pile;
}

// Ids count from 0 within each kind, so a column, a foundation, the waste and the stock can all
// have id 0. An id identifies a pile only together with its kind.
void BuildPiles(SceneObject* table, TablePictures* pictures) {
    SceneObject* piles = kit::Object(table, "Piles", {0, 0}, {0, 0});
    for (int i = 0; i < 7; ++i)
        MakePile<CardsStack>(piles, "t" + std::to_string(i), i, layout::PortraitColumn(i), layout::AlbumColumn(i),
                             pictures->tableauSlot);
    for (int i = 0; i < 4; ++i) {
        FinalStack* f = MakePile<FinalStack>(piles, "f" + std::to_string(i), i, layout::PortraitFoundation(i),
                                             layout::AlbumFoundation(i), pictures->foundationSlot);
        SceneObject* burst = kit::Object(f->Object(), "Burst", {0, 0}, {0, 0});
        f->particleSystem = burst->AddComponent<engine::ParticleSystem>();
        f->particleSystem->settings.sprite = pictures->spark;
    }
    // The waste gets a picture like the columns but with alpha 0: it has a place and a size, yet
    // no outline is seen when it is empty.
    MakePile<OpenedStack>(piles, "waste", 0, layout::PORTRAIT_WASTE, layout::ALBUM_WASTE, pictures->tableauSlot)
        ->Object()
        ->GetComponent<engine::Image>()
        ->SetColor({1, 1, 1, 0});
    ClosedStack* stock =
        MakePile<ClosedStack>(piles, "stock", 0, layout::PORTRAIT_STOCK, layout::ALBUM_STOCK, pictures->stockEnabled);
    stock->enabledStack = pictures->stockEnabled;
    stock->blockedStack = pictures->stockBlocked;
}

// The controls under the table grow with the cards in landscape (the table is seen from
// further away there) and keep their distance from the screen's edge in proportion. The
// bar over the table stays: the top row of the landscape layout lies close under it.
void FollowCardScale(SceneObject* bar, Vec2 fromEdge) {
    // Scale and position are worked out from fromEdge each time, not from the bar's present place,
    // so repeated calls don't add up. In landscape {0, 80} becomes {0, 112} at scale 1.4, and
    // portrait brings back {0, 80} exactly.
    PanelsKit::Follow(bar, [bar, fromEdge] {
        float scale = Settings::CurrentOrientation() == ScreenOrientation::LandscapeLeft ? 1.4f : 1.f;
        bar->SetLocalScale({scale, scale, 1});
        bar->SetAnchoredPosition(fromEdge * scale);
    });
}

// Besides drawing the bar, this gives Game and GameData the texts they write to, so both must
// exist before it is called.
void BuildTopBar(SceneObject* panel, Game* game, GameData* data, TablePictures* pictures) {
    SceneObject* bar = kit::Object(panel, "TopBar", {0, -70}, {1080, 120}, {0.5f, 1});
    SceneObject* shade = kit::Image(bar, "Shade", {0, 5}, {1080, 130}, nullptr, {0, 0, 0, 0.22f})->Object();
    shade->GetComponent<engine::Image>()->raycastTarget = false;
    // The shade runs from edge to edge however wide the screen (a landscape one is three
    // times as wide as the texts on it).
    PanelsKit::Follow(shade, [panel, shade] { shade->SetSize({std::max(1080.f, panel->Size().x), 130}); });
    kit::Text(bar, "TimeCaption", "TIME", 24, {-400, 24}, {200, 34}, kit::TEXT_DIM);
    game->timeText = kit::Text(bar, "TimeText", "0:00", 46, {-400, -16}, {220, 60}, kit::TEXT, engine::Text::Align::Center, true);
    kit::Text(bar, "StepsCaption", "MOVES", 24, {-160, 24}, {200, 34}, kit::TEXT_DIM);
    game->stepsText = kit::Text(bar, "StepsText", "0", 46, {-160, -16}, {220, 60}, kit::TEXT, engine::Text::Align::Center, true);
    kit::Image(bar, "Coin", {300, 0}, {56, 56}, pictures->Icon(Icon::Coin))->raycastTarget = false;
    // The outputs are a list, so the amount can be shown in several places; this text adds itself
    // without replacing others.
    data->coinsOutputs.push_back(
        kit::Text(bar, "CoinsText", "0", 46, {420, 0}, {180, 60}, kit::GOLD, engine::Text::Align::Left, true));
    game->noMoveText = kit::Text(panel, "NoMoveText", "No more moves", 56, {0, -260}, {900, 90}, kit::TEXT,
                                 engine::Text::Align::Center, true);
    // Present but invisible: the alpha of 0 hides the message until the game changes its colour.
    // It hangs on the panel, not the bar, so it lies below the shade.
    game->noMoveText->SetColor({1, 1, 1, 0});
}

void BuildBottomBar(SceneObject* panel, Game* game, TablePictures* pictures) {
    SceneObject* bar = kit::Object(panel, "BottomBar", {0, 80}, {1080, 150}, {0.5f, 0});
    FollowCardScale(bar, {0, 80});
    engine::Ref<Game> g(game);
    // Turns a method of Game without arguments into a button action that does nothing once the
    // game object is gone. Hint takes an argument and so needs its own lambda in the list.
    auto act = [g](void (Game::*method)()) {
        return [g, method] {
            if (Game* gm = g.Get()) (gm->*method)();
        };
    };
    struct Control {
        const char* name;
        Icon icon;
        const char* label;
        std::function<void()> action;
    };
    // The declared type picks the form of NewGame without arguments, the one act can take.
    void (Game::*newGame)() = &Game::NewGame;
    std::vector<Control> controls = {
        {"NewGameButton", Icon::NewGame, "New", act(newGame)},
        {"UndoButton", Icon::Undo, "Undo", act(&Game::BackStep)},
        {"HintButton", Icon::Hint, "Hint",
         [g] {
             if (Game* gm = g.Get()) gm->Hint(false);
         }},
        {"MenuButton", Icon::Menu, "Menu", [] { UI::ShowMenu(UI::Menu::Main); }},
    };
    // Four buttons 250 apart from -375 to 375 are centred on the bar. The outer edges reach 450,
    // inside the bar's half width of 540; a fifth button needs a new start and step.
    float x = -375;
    for (Control& c : controls) {
        kit::Button(bar, c.name, {x, 0}, {150, 124}, pictures->button, pictures->Icon(c.icon), c.label, c.action);
        x += 250;
    }
}

// The menu panels over the table, in the order they are drawn (one shows at a time, the
// main menu and the options over the table).
std::array<SceneObject*, UI::MENU_COUNT> BuildMenuPanels(SceneObject* canvas) {
    // Entries are indexed by the menu's enum value and start as null. The entry for the game
    // itself stays null here, and BuildGameScene fills it with the game panel. The order of the
    // calls below is the drawing order, so moving one changes which panel covers which.
    std::array<SceneObject*, UI::MENU_COUNT> out{};
    auto set = [&out](UI::Menu menu, SceneObject* panel) { out[std::size_t(menu)] = panel; };
    set(UI::Menu::Main, panels::BuildMainMenu(canvas));
    set(UI::Menu::Settings, panels::BuildSettings(canvas));
    set(UI::Menu::ShopMenu, panels::BuildShopMenu(canvas));
    set(UI::Menu::Shop, panels::BuildShop(canvas));
    set(UI::Menu::DailyChallenge, panels::BuildDailyChallenge(canvas));
    set(UI::Menu::Winning, panels::BuildWinning(canvas));
    // Built ahead of the info page, which needs the Info component of this panel.
    SceneObject* info = panels::BuildInfo(canvas);
    set(UI::Menu::Info, info);
    set(UI::Menu::InfoPage, panels::BuildInfoPage(canvas, info->GetComponent<Info>()));
    set(UI::Menu::Trophy, panels::BuildTrophy(canvas));
    set(UI::Menu::Statistic, panels::BuildStatistic(canvas));
    set(UI::Menu::DailyBonus, panels::BuildDailyBonus(canvas));
    return out;
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    // Comes first, before any object exists, so that nothing created below starts with the state
    // of an earlier game.
    StartFreshRun();
    Files::SetDataFolder(options.dataFolder);
    Constants::Reset();
    // Set after the reset above, so that the reset cannot undo it. The data folder is likewise
    // named before the systems are built, as they may read files when they start.
    Constants::RESOURCES_PATH = options.dataFolder;
    Settings::SetCurrentOrientation(ScreenOrientation::Portrait);
    // A window left over from an earlier scene (one test after another) must not be resized
    // by this one: only BuildGameScene(app) hands the window over.
    Settings::applyScreenOrientation = {};
    SceneObject* systems = BuildSystems(scene);
    WireOnline(systems, options.online, options.dataFolder);
    systems->AddChild("FirebaseStorageScript")->AddComponent<FirebaseStorageScript>();

    SceneObject* canvasObject = scene.CreateObject("Canvas");
    engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
    // The reference size and the screen size together give the scale factor, so both are set
    // before the pictures are drawn for that scale. The pictures in turn come before everything
    // that takes a sprite from them.
    canvas->referenceResolution = layout::PORTRAIT_BOX;
    canvas->SetScreenSize(options.pixelWidth, options.pixelHeight);
    TablePictures* pictures = systems->AddChild("TablePictures")->AddComponent<TablePictures>();
    pictures->Rebuild(canvas->ScaleFactor(), 1);

    MusicManager* music = systems->AddChild("MusicManager")->AddComponent<MusicManager>();
    music->sfxArray = MakeSfxClips();
    music->musicOn = pictures->Icon(Icon::SoundOn);
    music->musicOff = pictures->Icon(Icon::SoundOff);

    SceneObject* background = kit::Object(canvasObject, "Background", {0, 0}, layout::REFERENCE);
    background->AddComponent<kit::FitParent>();
    engine::Image* backgroundImage = background->AddComponent<engine::Image>();
    backgroundImage->SetSprite(pictures->background);
    backgroundImage->raycastTarget = false;

    // Panels are built inactive; the interface activates them all once when it awakes.
    SceneObject* gamePanel = kit::Object(canvasObject, "GamePanel", {0, 0}, layout::REFERENCE);
    gamePanel->AddComponent<kit::FitParent>();
    SceneObject* table = kit::Object(gamePanel, "Table", {0, 0}, layout::REFERENCE);
    BuildPiles(table, pictures);
    TableFit* fit = gamePanel->AddComponent<TableFit>();
    fit->canvas = engine::Ref<engine::Canvas>(canvas);
    fit->table = table;
    kit::Object(table, "Cards", {0, 0}, {0, 0});
    SceneObject* hint = kit::Object(table, "EmptyTableHint", {0, -120}, {0, 0});
    auto* emptyHint = hint->AddComponent<EmptyTableHint>();
    emptyHint->message = kit::Text(hint, "EmptyTableText", "Tap New to deal a game", 54, {0, 0}, {1000, 80},
                                   kit::TEXT_DIM)
                             ->Object();

    SceneObject* dataObject = systems->AddChild("GameData");
    GameData* data = dataObject->AddComponent<GameData>();
    systems->AddChild("Settings")->AddComponent<Settings>();

    // The table is switched off while Game is added and filled, so Game starts with its card
    // pictures, card size and card builder in place. The piles are already under the table by
    // then.
    table->SetActive(false);
    Game* game = table->AddComponent<Game>();
    game->cardSuit = pictures->back;
    game->cardsSprites.assign(pictures->faces.begin(), pictures->faces.end());
    game->backgroundImage = backgroundImage;
    game->cardPrefabSize = CARD;
    engine::Ref<TablePictures> picturesRef(pictures);
    // Each call builds a new card from the pictures as they are at that moment, so the pictures
    // object must live as long as cards are dealt.
    game->cardPrefab = [picturesRef](SceneObject* parent) { return MakeCard(parent, picturesRef.Get()); };
    table->SetActive(true);

    Prefabs* prefabs = Prefabs::Instance();
    prefabs->hintShadowPrefab = [picturesRef](SceneObject* parent) { return MakeHintShadow(parent, picturesRef.Get()); };

    BuildTopBar(gamePanel, game, data, pictures);
    BuildBottomBar(gamePanel, game, pictures);
    solverparts::Build(systems, gamePanel);

    systems->AddChild("PanelsKit")->AddComponent<PanelsKit>();
    // Drawn at once instead of waiting for the first Update, so the panels built next find
    // finished daily pictures.
    systems->AddChild("DailyPictures")->AddComponent<DailyPictures>()->Rebuild(canvas->ScaleFactor());
    SceneObject* autoPopUp = panels::BuildAutoPopUp(gamePanel);
    std::array<SceneObject*, UI::MENU_COUNT> menus = BuildMenuPanels(canvasObject);
    engine::ParticleSystem* coinsShower = panels::BuildCoinsShower(canvasObject);
    // The shower is made after the panels and therefore after DailyBonus, which has to be given it
    // here. Both checks let a scene without that panel or component be built all the same.
    if (SceneObject* bonusPanel = menus[std::size_t(UI::Menu::DailyBonus)])
        if (DailyBonus* bonus = bonusPanel->GetComponent<DailyBonus>()) bonus->coinsShower = coinsShower;
    SceneObject* finishPopUp = panels::BuildFinishPopUp(canvasObject);
    prefabs->popupPrefab = [](SceneObject* parent) { return panels::MakePopup(parent); };
    prefabs->networkPopUpPrefab = [](SceneObject* parent) { return panels::MakeNetworkPopUp(parent); };
    if (options.splash) panels::BuildSplash(canvasObject);

    // The canvas goes inactive so that UI starts only when its menus and pop-ups are all assigned:
    // on starting it activates every panel once, and an entry missing then would be passed over.
    canvasObject->SetActive(false);
    UI* ui = canvasObject->AddComponent<UI>();
    ui->canvas = canvas;
    ui->menus = menus;
    ui->menus[std::size_t(UI::Menu::Game)] = gamePanel;
    ui->autoPopUp = autoPopUp;
    ui->finishPopUp = finishPopUp;
    canvasObject->SetActive(true);
    BuildVideoTemplate(scene, pictures);
    // Follows the activation of the table, because it looks up Prefabs and Game by their instances
    // and leaves out the callbacks of whichever it does not find.
    celebrations::Install(canvasObject, pictures);
    wiring::WireTable(pictures);
    wiring::WireFlow(game);
    wiring::WireStorage();
    wiring::WireShop(pictures);
    wiring::WireDaily(game, options.dataFolder);
    marks::Install(table, canvasObject, pictures);
    // Last of all, so that the first screen is shown with every callback already wired.
    UI::ShowMenu(UI::Menu::Game);
}

void BuildGameScene(engine::Application& app, const OnlineSettings& online) {
    GameSceneOptions options;
    options.online = online;
    options.dataFolder = app.DataDir();
    // These are pixels, not window units, so that pictures are drawn at the display's real
    // resolution.
    options.pixelWidth = app.PixelWidth();
    options.pixelHeight = app.PixelHeight();
    options.splash = true;
    BuildGameScene(app.GetScene(), options);
    wiring::WireApplication(app);
    engine::Application* appPtr = &app;
    // Installed after the scene is built, because the build empties this hook. It captures a plain
    // pointer, so the application must outlive every change of orientation.
    Settings::applyScreenOrientation = [appPtr](ScreenOrientation o) {
        // On a desktop the window is the screen: a window of the player's own size takes the
        // orientation's shape; a maximised or full-screen one stays as the desktop has it.
        if (appPtr->WindowFillsScreen()) return;
        int w = 0, h = 0;
        appPtr->WindowSize(w, h);
        // Sorting the sides makes the result independent of the window's present shape: a window
        // of 800 x 600 becomes 600 x 800 for portrait, and asking again changes nothing. Only
        // LandscapeLeft gives the wide shape.
        int shortSide = std::min(w, h), longSide = std::max(w, h);
        if (o == ScreenOrientation::LandscapeLeft)
            appPtr->SetWindowSize(longSide, shortSide);
        else
            appPtr->SetWindowSize(shortSide, longSide);
    };
}
