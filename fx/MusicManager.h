// Every sound of the game: short effects played on demand, each through an audio source
// of its own on this object, so they overlap freely. There is no music. The sound switch
// is not stored: every run starts with sound on.
#pragma once

#include <bitset>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"

class MusicManager : public engine::Component, public fx::Singleton<MusicManager> {
public:
    // The index of a clip in sfxArray.
    enum class Sfx {
        CardMove = 0,
        CardsDraw = 1,
        CardSent1 = 2,
        CardSent2 = 3,
        CardSent3 = 4,
        CardSent4 = 5,
        CardSent5 = 6,
        CardSent6 = 7,
        CoinsShower = 8,
        CountdownSeconds10 = 9,
        GameLost = 10,
        GameStart = 11,
        NoMove = 12,
        VegasCross = 13,
        Win = 14,
    };
    static constexpr std::size_t SFX_COUNT = 15;
    // "CardMove", "CardsDraw", ...: the enumerator's own name, which is also its clip's.
    static std::string_view SfxName(Sfx sfx);

    // The clips, indexed by Sfx (scene data).
    std::vector<engine::AudioClipPtr> sfxArray;
    bool isSoundEnabled = true;
    // The icon of the sound switch and its two pictures (scene data; the icon may be absent).
    engine::Image* musicImage = nullptr;
    engine::SpritePtr musicOn;
    engine::SpritePtr musicOff;

    void Awake() override { RegisterSingleton(); }

    // Plays the clip on a new audio source, at volume 1 with sound on and 0 with it off
    // (silent sounds still run), and destroys the source after the clip's length.
    void PlaySFX(Sfx sfx);
    // The sound button: flips the switch and shows musicOn or musicOff.
    void SwitchSoundEnabled();

    // PlaySFX on the instance; nothing without one (tests and tools build partial scenes).
    static void Play(Sfx sfx) {
        if (MusicManager* m = Instance()) m->PlaySFX(sfx);
    }

private:
    engine::Routine DestroyAfter(engine::Ref<engine::AudioSource> source, float seconds);
    std::bitset<SFX_COUNT> warnedMissing_;  // a missing clip is logged once, not on every card
};
