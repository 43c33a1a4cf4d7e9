// The daily bonus: a player who comes back on consecutive days is paid a growing coin
// bonus, one series step per claim, from Day1 to DayFinal, which then repeats; after a gap
// the series starts again at Day1. The date of the last claim and its step live in the
// cloud under the player's node; once the player's id and the internet date are known,
// the bonus reads them and, when a bonus is due, opens its panel. A claim is written to
// the data folder before its coins are paid and is sent to the cloud until the cloud has
// confirmed it, so a bonus is paid once per internet day whatever the network does.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "daily/DailyRules.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"
#include "fx/Technical.h"

class DailyBonus : public engine::Component, public fx::Singleton<DailyBonus> {
public:
    using SeriesEnters = daily::SeriesEnters;

    // The coins paid at each step.
    std::map<std::optional<SeriesEnters>, int> rewards;
    // The last claim, as the cloud (or this installation's record of a claim the cloud does
    // not have yet) tells it. Before the cloud has been read it holds 1 January of year 1.
    static inline std::optional<fx::DateTime> latestEnter = fx::DateTime{};
    static inline std::optional<SeriesEnters> entersSeries;

    std::vector<engine::Image*> boxes;      // one per step, Day1 first; each has a child "CoinsImage"
    engine::SpritePtr boxShadowSprite;      // the box of the next claim
    engine::SpritePtr boxUnlockedSprite;    // a box already claimed
    engine::SpritePtr coinsUnlockedSprite;  // the coins inside a claimed box
    engine::SpritePtr boxLockedSprite;      // a box still to come
    engine::SpritePtr coinsLockedSprite;    // what a box still to come holds
    engine::ParticleSystem* coinsShower = nullptr;

    DailyBonus();
    void Awake() override;

    // Starts GettingInfo (again, if it runs). Called when the player's id is known.
    static void GetInfoFromServer();
    engine::Routine GettingInfo();
    // A bonus is due now: the cloud has been read in this run, the internet date is known,
    // and it is later than the last claim.
    static bool IsShouldShowBonus();
    // The claim button: records the claim, pays its coins, plays the shower and shows the
    // table. Nothing is paid when no bonus is due (a second press, a second panel).
    void GetBonus();
    // The boxes as the series stands: the claimed ones open, the next claim's enlarged.
    void ShowSeries();

    // The step a claim now would reach, when a bonus is due.
    static std::optional<SeriesEnters> NextStep();
    static bool InfoRead() { return infoRead_; }
    static bool SendingClaim() { return sendingClaim_; }
    static const char* StepName(SeriesEnters step);

    // What the bonus asks of the interface above it; the scene wires it.
    struct MenuHooks {
        std::function<void()> showBonusMenu;
        std::function<void()> showGameMenu;
    };
    static inline MenuHooks menuHooks;

    // A fresh run has read nothing.
    static void Reset();

    static constexpr float NEXT_BOX_SCALE = 1.17f;
    static constexpr float RETRY_SECONDS = 30;

private:
    // Sends the recorded claim until the cloud confirms it.
    engine::Routine SendClaim();
    void StartSendingClaim();
    void ShowBox(std::size_t index, bool unlocked, bool next);

    engine::RoutineHandle gettingInfo_;
    static inline bool infoRead_ = false;
    static inline bool sendingClaim_ = false;
};
