#include "daily/DailyBonus.h"

#include <charconv>
#include <exception>

#include "daily/CloudUpdate.h"
#include "daily/DailyLedger.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/MusicManager.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/NetworkTime.h"
#include "storage/GameData.h"

using engine::Log;
using Read = FirebaseDatabaseScript;

namespace {

class Running {
public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

std::string DateText(const std::optional<fx::DateTime>& date) {
    return date ? Technical::ConvertDateTimeToDateString(*date) : std::string();
}

// The stored date of the last claim; a text that spells no date counts as none.
std::optional<fx::DateTime> LatestFrom(const std::string& text) {
    try {
        return Technical::ConvertDateStringToDateTime(text);
    } catch (const std::exception& e) {
        Log::Warning("The date of the last daily bonus is not a date: \"" + text + "\"");
        return std::nullopt;
    }
}

std::optional<daily::SeriesEnters> StepFrom(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int number = -1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    std::optional<daily::SeriesEnters> step;
    if (error == std::errc() && end == text.data() + text.size()) step = daily::StepFromNumber(number);
    if (!step) Log::Warning("The daily bonus series is not a step: \"" + text + "\"");
    return step;
}

}  // namespace

DailyBonus::DailyBonus() {
    for (int s = 0; s < daily::SERIES_STEPS; ++s) rewards[SeriesEnters(s)] = daily::RewardOf(SeriesEnters(s));
}

void DailyBonus::Awake() { RegisterSingleton(); }

void DailyBonus::Reset() {
    latestEnter = fx::DateTime{};
    entersSeries.reset();
    infoRead_ = false;
}

const char* DailyBonus::StepName(SeriesEnters step) {
    static const char* const NAMES[] = {"Day1", "Day2", "Day3", "Day4", "Day5", "DayFinal"};
    return NAMES[int(step)];
}

void DailyBonus::GetInfoFromServer() {
    DailyBonus* self = Instance();
    if (!self) return;
    self->StopRoutine(self->gettingInfo_);
    self->gettingInfo_ = self->StartRoutine(self->GettingInfo());
}

bool DailyBonus::IsShouldShowBonus() {
    return infoRead_ && daily::IsBonusDue(latestEnter, NetworkTime::DateCurrent);
}

std::optional<daily::SeriesEnters> DailyBonus::NextStep() {
    if (!IsShouldShowBonus()) return std::nullopt;
    return daily::StepOfClaim(latestEnter, entersSeries, *NetworkTime::DateCurrent);
}

engine::Routine DailyBonus::GettingInfo() {
    if (!GameData::playerId) co_return;
    const std::int64_t player = *GameData::playerId;
    // The id usually comes first (a stored one is known at once): the bonus waits for the
    // date, asking for it itself, as it is what decides whether a bonus is due.
    if (!NetworkTime::DateCurrent) co_await NetworkTime::GetDateTimeCor();

    const std::string path = "users/" + std::to_string(player);
    Read::ReadRequest<std::string> latest(path, "latestEnter");
    co_await Read::ReadValue(latest);
    if (!latest.isAnswered) co_return;  // no bonus in this run: the series is unknown
    Read::ReadRequest<std::string> series(path, "entersSeries");
    co_await Read::ReadValue(series);
    if (!series.isAnswered) co_return;

    latestEnter = latest.isSuccess == true ? LatestFrom(latest.value) : std::nullopt;
    entersSeries = series.isSuccess == true ? StepFrom(series.value) : std::nullopt;
    // A claim this installation made that the cloud does not have yet is the last one.
    DailyLedger ledger = DailyLedger::Load();
    if (ledger.bonusClaim && DailyLedger::Belongs(ledger.bonusClaim->player, player)) {
        DailyLedger::BonusClaim& claim = *ledger.bonusClaim;
        if (!latestEnter || claim.date > *latestEnter) {
            latestEnter = claim.date;
            entersSeries = daily::StepFromNumber(claim.step);
            if (claim.confirmed) {
                claim.confirmed = false;  // the cloud lost it: it is sent again
                try {
                    ledger.Save();
                } catch (const std::exception& e) {
                    Log::Error(e.what());
                }
            }
            StartSendingClaim();
        } else if (!claim.confirmed) {
            // The cloud holds it, or a later one: nothing is left to send.
            claim.confirmed = true;
            try {
                ledger.Save();
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
    }
    infoRead_ = true;
    ShowSeries();
    const std::string line = "Latest enter: " + DateText(latestEnter) +
                             "   Enters series: " + (entersSeries ? StepName(*entersSeries) : "");
    Technical::Console(line);
    Log::Info(line);
    if (IsShouldShowBonus() && menuHooks.showBonusMenu) menuHooks.showBonusMenu();
}

void DailyBonus::ShowBox(std::size_t index, bool unlocked, bool next) {
    if (index >= boxes.size() || !boxes[index]) return;
    engine::Image* box = boxes[index];
    box->SetSprite(next ? boxShadowSprite : unlocked ? boxUnlockedSprite : boxLockedSprite);
    const float scale = next ? NEXT_BOX_SCALE : 1.f;
    box->Object()->SetLocalScale({scale, scale, 1});
    if (engine::SceneObject* coins = box->Object()->Find("CoinsImage"))
        if (engine::Image* image = coins->GetComponent<engine::Image>()) {
            engine::SpritePtr look = unlocked ? coinsUnlockedSprite : coinsLockedSprite;
            // Without a picture an image is a plain square: a box that holds nothing shows none.
            image->SetColor({1, 1, 1, look ? 1.f : 0.f});
            image->SetSprite(std::move(look));
        }
}

void DailyBonus::ShowSeries() {
    // Where a claim is due, the boxes show it: the ones before its step claimed, its own
    // enlarged (after a gap that is the first box again). Otherwise they show the last
    // claim and the box after it.
    std::optional<int> next;
    int claimed = 0;
    if (std::optional<SeriesEnters> step = NextStep()) {
        next = int(*step);
        claimed = int(*step);
    } else if (entersSeries) {
        claimed = int(*entersSeries) + 1;
        if (claimed < daily::SERIES_STEPS) next = claimed;
    } else {
        next = 0;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) ShowBox(i, int(i) < claimed, next && int(i) == *next);
}

void DailyBonus::GetBonus() {
    std::optional<SeriesEnters> step = NextStep();
    if (!step || !GameData::playerId) {
        Log::Warning("No daily bonus is due");
        if (menuHooks.showGameMenu) menuHooks.showGameMenu();
        return;
    }
    const fx::DateTime today = NetworkTime::DateCurrent->Date();
    // Recorded before anything is paid: a claim that cannot be recorded is not paid,
    // since nothing would then stop a second payment.
    try {
        DailyLedger ledger = DailyLedger::Load();
        ledger.bonusClaim = DailyLedger::BonusClaim{GameData::playerId, today, int(*step), false};
        ledger.Save();
    } catch (const std::exception& e) {
        Log::Error(std::string("The daily bonus cannot be recorded, so it is not paid: ") + e.what());
        return;
    }
    entersSeries = step;
    latestEnter = today;
    StartSendingClaim();
    const int coins = rewards[step];
    Log::Info(std::string("Daily bonus: ") + StepName(*step) + ", " + std::to_string(coins) + " coins");
    try {
        GameData::SetCoins(GameData::Coins() + coins);
    } catch (const std::exception& e) {
        Log::Error(e.what());  // the balance holds them; storing it failed
    }
    ShowSeries();
    if (coinsShower) {
        coinsShower->Object()->SetActive(true);
        coinsShower->Stop();
        coinsShower->Rewind();
        coinsShower->Play();
    }
    MusicManager::Play(MusicManager::Sfx::CoinsShower);
    if (menuHooks.showGameMenu) menuHooks.showGameMenu();
}

void DailyBonus::StartSendingClaim() {
    if (!sendingClaim_) StartRoutine(SendClaim());
}

engine::Routine DailyBonus::SendClaim() {
    Running running(sendingClaim_);
    for (;;) {
        if (!GameData::playerId) co_return;
        const std::int64_t player = *GameData::playerId;
        DailyLedger ledger = DailyLedger::Load();
        if (!ledger.bonusClaim || ledger.bonusClaim->confirmed ||
            !DailyLedger::Belongs(ledger.bonusClaim->player, player))
            co_return;
        const DailyLedger::BonusClaim claim = *ledger.bonusClaim;
        engine::Json children = engine::Json::object();
        children["latestEnter"] = Technical::ConvertDateTimeToDateString(claim.date);
        children["entersSeries"] = std::to_string(claim.step);
        bool confirmed = false;
        co_await CloudUpdate::Patch("users/" + std::to_string(player), children, confirmed);
        if (!confirmed) {
            co_await engine::WaitSeconds{RETRY_SECONDS};
            continue;
        }
        try {
            DailyLedger now = DailyLedger::Load();
            // A later claim made meanwhile is sent by the next round.
            if (now.bonusClaim && now.bonusClaim->date == claim.date && now.bonusClaim->step == claim.step) {
                now.bonusClaim->confirmed = true;
                now.Save();
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("The confirmed daily bonus stays unconfirmed in the ledger: ") + e.what());
            co_return;
        }
    }
}
