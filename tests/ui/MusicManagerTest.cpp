/*
 * Drives the sound manager in a bare scene with no audio device opened, so a sound shows up in the
 * record of plays and as a source component on the manager's object. Silent clips of known length
 * and hand-made scene steps decide when a source is finished and has to be gone. The manager's
 * instance, the record and the captured log are shared between tests, so they are reset around
 * each one. The last test builds its own scenes to see the instance come and go with them.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "fx/MusicManager.h"

using namespace engine;
using Sfx = MusicManager::Sfx;

namespace {

// Silent clips of known lengths, 0.2 s for CardMove up to 1.6 s for Win, named as the
// real ones are.
std::vector<AudioClipPtr> TimedClips() {
    std::vector<AudioClipPtr> clips;
    for (std::size_t i = 0; i < MusicManager::SFX_COUNT; ++i) {
        // Lengths grow by 0.1 s with the index: CardMove at 0 gets 0.2 s, CardsDraw at 1 gets 0.3
        // s. The clips must stay in the order of Sfx, since its value is the index into sfxArray.
        std::size_t frames = std::size_t((0.2 + 0.1 * double(i)) * AudioClip::SAMPLE_RATE);
        clips.push_back(std::make_shared<AudioClip>(std::string(MusicManager::SfxName(Sfx(i))), 1,
                                                    std::vector<std::int16_t>(frames, 0)));
    }
    return clips;
}

// Each call makes a new sprite, so comparing pointers tells the on and off icons apart though they
// look the same.
SpritePtr Sprite1x1() { return MakeSprite(std::make_shared<Picture>(1, 1)); }

struct MusicManagerTest : ::testing::Test {
    Scene scene;
    MusicManager* music = nullptr;

    void SetUp() override {
        Audio::ClearPlayed();
        Log::StartCapture();
        Log::ClearCaptured();
        // Capture starts before the manager is added, so that what it logs on creation is caught
        // too.
        music = scene.CreateObject("MusicManager")->AddComponent<MusicManager>();
        music->sfxArray = TimedClips();
    }
    void TearDown() override {
        Log::StopCapture();
        Audio::ClearPlayed();
    }
    // Collects the sources in component order, which the tests rely on as the order of playing.
    std::vector<AudioSource*> Sources() const {
        std::vector<AudioSource*> out;
        for (Component* c : music->Object()->Components())
            if (auto* s = dynamic_cast<AudioSource*>(c)) out.push_back(s);
        return out;
    }
    void StepFor(float seconds, float dt = 0.05f) {
        // The small margin absorbs float rounding: a sum of steps that ends just under the target
        // would otherwise cause one step too many.
        for (float t = 0; t < seconds - 1e-4f; t += dt) scene.Step(dt);
    }
};

TEST_F(MusicManagerTest, SoundOffPlaysSilentlyAndTheIconFollowsTheSwitch) {
    auto* icon = scene.CreateObject("SoundButton")->AddComponent<Image>();
    music->musicImage = icon;
    music->musicOn = Sprite1x1();
    music->musicOff = Sprite1x1();
    icon->SetSprite(music->musicOn);
    EXPECT_TRUE(music->isSoundEnabled);

    music->SwitchSoundEnabled();
    EXPECT_FALSE(music->isSoundEnabled);
    EXPECT_EQ(icon->GetSprite(), music->musicOff);
    // With sound off the play is not skipped: it is recorded and gets a source, only at volume 0.
    music->PlaySFX(Sfx::Win);

    music->SwitchSoundEnabled();
    EXPECT_EQ(icon->GetSprite(), music->musicOn);
    music->PlaySFX(Sfx::CardMove);

    ASSERT_EQ(Audio::Played().size(), 2u);
    EXPECT_EQ(Audio::Played()[0].clip, "Win");
    EXPECT_EQ(Audio::Played()[0].volume, 0.f);
    EXPECT_EQ(Audio::Played()[1].clip, "CardMove");
    EXPECT_EQ(Audio::Played()[1].volume, 1.f);
    // Turning sound back on leaves the silent win running silently.
    std::vector<AudioSource*> sources = Sources();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->clip, music->sfxArray[std::size_t(Sfx::Win)]);
    EXPECT_TRUE(sources[0]->IsPlaying());
    // Volume is fixed when a sound starts, so the switch affects later sounds and not the Win
    // already running.
    EXPECT_EQ(sources[0]->Volume(), 0.f);

    music->musicImage = nullptr;  // a scene without the icon still switches
    music->SwitchSoundEnabled();
    EXPECT_FALSE(music->isSoundEnabled);
}

// No step lies between the three plays, so they fall into one frame. The second CardMove must get
// its own source and not restart the first.
TEST_F(MusicManagerTest, SoundsOfOneFrameOverlapAndEachSourceGoesWhenItsClipEnds) {
    music->PlaySFX(Sfx::CardMove);  // 0.2 s
    music->PlaySFX(Sfx::CardMove);
    music->PlaySFX(Sfx::CardsDraw);  // 0.3 s
    ASSERT_EQ(Audio::Played().size(), 3u);
    std::vector<AudioSource*> sources = Sources();
    ASSERT_EQ(sources.size(), 3u);
    for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());

    StepFor(0.15f);
    EXPECT_EQ(Sources().size(), 3u);
    StepFor(0.1f);  // 0.25 s: both moves are over
    ASSERT_EQ(Sources().size(), 1u);
    EXPECT_EQ(Sources()[0]->clip->Name(), "CardsDraw");
    // Now at 0.35 s, past the 0.3 s of CardsDraw.
    StepFor(0.1f);
    EXPECT_TRUE(Sources().empty());
    // The routines the manager ran for its sounds must end as well, or they would pile up with
    // every play.
    EXPECT_EQ(scene.GetRoutines().CountOwnedBy(music), 0u);
}

TEST_F(MusicManagerTest, ASecondManagerIsRemovedAndTheFirstKeepsPlaying) {
    SceneObject* copy = scene.CreateObject("MusicManager (1)");
    copy->AddComponent<MusicManager>();
    EXPECT_EQ(Log::Count("Instansing of the second singleton: MusicManager (1)"), 1);
    EXPECT_EQ(MusicManager::Instance(), music);
    // The extra manager goes with its whole object, which is looked for only after a step; the
    // instance must be the first one even before that.
    scene.Step(0.02f);
    EXPECT_EQ(scene.Find("MusicManager (1)"), nullptr);

    MusicManager::Play(Sfx::GameStart);
    ASSERT_EQ(Audio::Played().size(), 1u);
    EXPECT_EQ(Audio::Played()[0].clip, "GameStart");
    // The static call found its way to the first manager, whose object carries the new source.
    EXPECT_EQ(Sources().size(), 1u);
}

TEST_F(MusicManagerTest, AMissingClipCostsOnlyThatSoundAndIsLoggedOnce) {
    // Two ways for a clip to be missing: Win lies beyond the shortened array, and CardsDraw at
    // index 1 has an empty entry. CardMove at 0 stays whole.
    music->sfxArray.resize(3);
    music->sfxArray[1] = nullptr;
    music->PlaySFX(Sfx::Win);
    // The repeat shows that the message comes once per sound and not once per play.
    music->PlaySFX(Sfx::Win);
    music->PlaySFX(Sfx::CardsDraw);
    music->PlaySFX(Sfx::CardMove);
    EXPECT_EQ(Log::Count("MusicManager has no clip for Win"), 1);
    EXPECT_EQ(Log::Count("MusicManager has no clip for CardsDraw"), 1);
    ASSERT_EQ(Audio::Played().size(), 1u);
    EXPECT_EQ(Audio::Played()[0].clip, "CardMove");
    EXPECT_EQ(Sources().size(), 1u);
}

// Uses no fixture, because the fixture's own manager would already be the instance.
TEST(MusicManagerRunTest, EveryRunStartsWithSoundOnAndNoManagerMeansNoSound) {
    Audio::ClearPlayed();
    Log::StartCapture();
    Log::ClearCaptured();
    {
        Scene last;
        auto* music = last.CreateObject("MusicManager")->AddComponent<MusicManager>();
        music->sfxArray = TimedClips();
        music->SwitchSoundEnabled();
        music->PlaySFX(Sfx::Win);  // still sounding when the scene goes
        last.Step(0.1f);
    }
    // The inner scene has ended, and its manager must have cleared the instance; otherwise the
    // static Play would reach a destroyed object.
    EXPECT_EQ(MusicManager::Instance(), nullptr);
    // Drops the Win played in the first scene, so an empty record below proves that the call
    // without a manager played nothing.
    Audio::ClearPlayed();
    MusicManager::Play(Sfx::Win);
    EXPECT_TRUE(Audio::Played().empty());

    Scene next;
    auto* music = next.CreateObject("MusicManager")->AddComponent<MusicManager>();
    EXPECT_EQ(MusicManager::Instance(), music);
    // The first manager was left switched off; the setting must not carry over to the next one.
    EXPECT_TRUE(music->isSoundEnabled);
    EXPECT_FALSE(Log::Contains("Instansing of the second singleton: MusicManager"));
    Log::StopCapture();
}

}  // namespace
