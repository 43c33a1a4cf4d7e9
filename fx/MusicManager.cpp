/*
 * Turns an effect's index into a playing sound: PlaySFX looks up the clip and gives it a source of
 * its own, which DestroyAfter removes later. The sound switch is read only when an effect starts,
 * so flipping it leaves sounds already playing as they are.
 */
#include "fx/MusicManager.h"

#include <array>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace {

// Must keep the order of Sfx, whose values index it; a missing entry would still compile and leave
// an empty name.
constexpr std::array<std::string_view, MusicManager::SFX_COUNT> SFX_NAMES = {
    "CardMove",  "CardsDraw", "CardSent1", "CardSent2",   "CardSent3",
    "CardSent4", "CardSent5", "CardSent6", "CoinsShower", "CountdownSeconds10",
    "GameLost",  "GameStart", "NoMove",    "VegasCross",  "Win",
};

}  // namespace

std::string_view MusicManager::SfxName(Sfx sfx) {
    std::size_t i = std::size_t(sfx);
    return i < SFX_NAMES.size() ? SFX_NAMES[i] : std::string_view("Unknown");
}

void MusicManager::PlaySFX(Sfx sfx) {
    std::size_t i = std::size_t(sfx);
    if (i >= sfxArray.size() || !sfxArray[i]) {
        // Scene data that lacks a clip costs that sound, never the game.
        if (i < SFX_COUNT && !warnedMissing_[i])
            engine::Log::Warning("MusicManager has no clip for " + std::string(SfxName(sfx)));
        if (i < SFX_COUNT) warnedMissing_[i] = true;
        return;
    }
    const engine::AudioClipPtr& clip = sfxArray[i];
    auto* source = Object()->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->SetVolume(isSoundEnabled ? 1.f : 0.f);
    source->Play();
    StartRoutine(DestroyAfter(source, clip->Length()));
}

// Holds a Ref because the source may be gone before the wait is over.
engine::Routine MusicManager::DestroyAfter(engine::Ref<engine::AudioSource> source, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::AudioSource* s = source.Get()) GetScene()->Destroy(s);
}

void MusicManager::SwitchSoundEnabled() {
    isSoundEnabled = !isSoundEnabled;
    if (musicImage) musicImage->SetSprite(isSoundEnabled ? musicOn : musicOff);
}
