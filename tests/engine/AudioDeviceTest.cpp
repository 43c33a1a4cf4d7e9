// Sound costs only what is heard: the device sleeps through a silence and wakes with the
// next sound (a game left alone must not keep the mixer's thread waking 43 times a second
// for nothing), and a clip made on demand is made when first played, once.
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

struct AudioDeviceTest : ::testing::Test {
    Scene scene;
    AudioClipPtr clip =
        std::make_shared<AudioClip>("long", 1, std::vector<std::int16_t>(AudioClip::SAMPLE_RATE * 10, 0));

    void SetUp() override {
        // The mixer's dummy driver: a real device that needs no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(Audio::Init(false));
    }
    void TearDown() override {
        Audio::keepAwake = false;
        Audio::Shutdown();
        Audio::ClearPlayed();
    }
    AudioSource* Source() {
        auto* s = scene.CreateObject("speaker")->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    static double Now() { return double(SDL_GetTicks64()) / 1000.0; }
};

TEST_F(AudioDeviceTest, ClosesAfterASilenceAndOpensAgainForTheNextSound) {
    AudioSource* first = Source();
    first->Play();
    const int channels = Audio::ChannelCount();
    const double start = Now();
    Audio::Tick(start + 60);
    EXPECT_FALSE(Audio::Asleep()) << "a sound is playing";
    first->Stop();
    Audio::Tick(start + 61);
    EXPECT_FALSE(Audio::Asleep()) << "a moment of silence keeps the device";
    Audio::Tick(start + 70);
    ASSERT_TRUE(Audio::Asleep());
    EXPECT_TRUE(Audio::HasDevice()) << "asleep, the device still counts as there";
    EXPECT_EQ(Audio::ChannelCount(), channels);
    EXPECT_FALSE(first->IsPlaying());

    AudioSource* second = Source();
    second->Play();
    EXPECT_FALSE(Audio::Asleep());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(Audio::ChannelCount(), channels);
    EXPECT_EQ(Audio::Played().size(), 2u);
}

TEST_F(AudioDeviceTest, AVideosSoundTrackKeepsItAwake) {
    const double start = Now();
    Audio::keepAwake = true;
    Audio::Tick(start + 60);
    EXPECT_FALSE(Audio::Asleep());
    Audio::keepAwake = false;
    Audio::Tick(start + 120);
    EXPECT_TRUE(Audio::Asleep());
    Audio::Wake();  // as a video about to play does
    EXPECT_FALSE(Audio::Asleep());
}

TEST_F(AudioDeviceTest, AClipMadeOnDemandIsMadeWhenFirstPlayedAndOnlyOnce) {
    int made = 0;
    auto lazy = std::make_shared<AudioClip>("lazy", 1, [&made] {
        ++made;
        return std::vector<std::int16_t>(AudioClip::SAMPLE_RATE / 10, 100);
    });
    EXPECT_FALSE(lazy->Made());
    EXPECT_EQ(made, 0);
    AudioSource* source = Source();
    source->clip = lazy;
    source->Play();
    EXPECT_TRUE(lazy->Made());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FLOAT_EQ(lazy->Length(), 0.1f);
    source->Play();
    EXPECT_EQ(made, 1);

    // A maker that gives half a stereo frame fails where the clip is first used.
    auto broken = std::make_shared<AudioClip>("broken", 2, [] { return std::vector<std::int16_t>(3, 0); });
    EXPECT_THROW(broken->Frames(), std::invalid_argument);
}

}  // namespace
