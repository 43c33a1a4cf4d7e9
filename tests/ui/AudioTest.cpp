/*
 * Checks clips, sources and the record of plays, first without a device and then on SDL's dummy
 * driver. Without a device, scene steps decide how long a source counts as playing; with one, each
 * playing source holds a mixer channel. The tests hang their sources on one speaker object, play
 * them and read the outcome from the source itself and from the record. Device and record are
 * static and outlast a scene, so the fixture clears the record before each test and shuts the
 * device down afterwards.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

// Makes a silent clip. The vector holds frames times channels, so half a second is 22050 samples
// in mono and 44100 in stereo.
AudioClipPtr Clip(const char* name, float seconds, int channels = 1) {
    std::size_t frames = std::size_t(seconds * AudioClip::SAMPLE_RATE);
    return std::make_shared<AudioClip>(name, channels, std::vector<std::int16_t>(frames * channels, 0));
}

// Reads a little-endian number. The top byte is widened before the shift, because as a plain int a
// byte of 128 or more would run into the sign bit.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 4));
}

struct AudioTest : ::testing::Test {
    Scene scene;
    SceneObject* speaker = scene.CreateObject("speaker");

    void SetUp() override { Audio::ClearPlayed(); }
    void TearDown() override {
        // The scene is a member and is destroyed after TearDown, so sources left on the speaker go
        // when the device is already closed.
        Audio::Shutdown();
        Audio::ClearPlayed();
    }
    // The speaker owns the source and the caller only borrows the pointer. Each call adds another
    // source to the same object.
    AudioSource* Source(AudioClipPtr clip, float volume = 1) {
        auto* s = speaker->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->SetVolume(volume);
        return s;
    }
    // The mixer's dummy driver: a real device that needs no sound card.
    static bool OpenDummyDevice() {
        // The variable must be set before Init, which opens the device; the 1 replaces a value
        // already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return Audio::Init(false);
    }
};

TEST_F(AudioTest, ClipShapesLengthsAndWavBytes) {
    struct Case {
        int channels;
        std::size_t samples;
        bool valid;
        float length;
    };
    // Length is samples / channels / 44100, so 44100 stereo samples last 0.5 s. The bad cases fail
    // for different reasons: 3 samples leave half a stereo frame, while 6 samples divide evenly by
    // 3 channels and only the channel count is wrong.
    const Case cases[] = {
        {1, 44100, true, 1.f}, {2, 44100, true, 0.5f}, {1, 0, true, 0.f},
        {2, 3, false, 0},      {3, 6, false, 0},       {0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.samples << " samples");
        auto make = [&] { return AudioClip("c", c.channels, std::vector<std::int16_t>(c.samples)); };
        if (!c.valid) {
            EXPECT_THROW(make(), std::invalid_argument);
            continue;
        }
        EXPECT_FLOAT_EQ(make().Length(), c.length);
    }

    AudioClip stereo("s", 2, {0, -1, 32767, -32768});
    std::vector<std::uint8_t> wav = stereo.ToWav();
    // A header of 44 bytes, then four samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    EXPECT_EQ(U32(wav, 4), wav.size() - 8);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(U16(wav, 20), 1);  // PCM
    EXPECT_EQ(U16(wav, 22), 2);  // channels
    EXPECT_EQ(U32(wav, 24), 44100u);
    // Bytes per second: 44100 frames of 2 channels with 2 bytes each.
    EXPECT_EQ(U32(wav, 28), 44100u * 4);
    EXPECT_EQ(U16(wav, 32), 4);   // bytes per frame
    EXPECT_EQ(U16(wav, 34), 16);  // bits
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(U32(wav, 40), 8u);
    const std::int16_t expected[] = {0, -1, 32767, -32768};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::int16_t(U16(wav, 44 + 2 * i)), expected[i]);
}

TEST_F(AudioTest, WithoutADevicePlaysAreRecordedAndLastTheClipsLength) {
    EXPECT_FALSE(Audio::Init(true));
    EXPECT_FALSE(Audio::HasDevice());
    AudioClipPtr tone = Clip("tone", 0.5f);
    struct Case {
        float asked, played;
    };
    // Volumes are held to 0..1. NaN needs its own case, as it compares false with both limits and
    // would slip through a plain clamp.
    const Case cases[] = {
        {0.25f, 0.25f}, {1.7f, 1.f}, {-1.f, 0.f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}};
    std::vector<AudioSource*> sources;
    for (const Case& c : cases) {
        sources.push_back(Source(tone, c.asked));
        sources.back()->Play();
    }
    Source(nullptr)->Play();  // no clip: nothing to play, nothing recorded
    ASSERT_EQ(Audio::Played().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Audio::Played()[i].clip, "tone");
        EXPECT_FLOAT_EQ(Audio::Played()[i].volume, cases[i].played);
    }

    AudioSource* first = sources.front();
    EXPECT_TRUE(first->IsPlaying());
    // Four steps reach 0.4 s of the 0.5 s clip; the next 0.15 s passes its end.
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_TRUE(first->IsPlaying());
    scene.Step(0.15f);
    EXPECT_FALSE(first->IsPlaying());
    first->Play();  // plays again from the start
    EXPECT_TRUE(first->IsPlaying());
    first->Stop();
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(AudioTest, TheRecordKeepsOnlyTheLatestPlays) {
    AudioSource* s = Source(Clip("tick", 0.01f));
    for (std::size_t i = 0; i < Audio::MAX_PLAYED + 10; ++i) s->Play();
    EXPECT_LE(Audio::Played().size(), Audio::MAX_PLAYED);
    // The lower bound leaves room for dropping old plays in blocks, but not for emptying the whole
    // record.
    EXPECT_GE(Audio::Played().size(), Audio::MAX_PLAYED / 2);
}

TEST_F(AudioTest, OnADeviceEverySourceHasItsOwnChannelAndGivesItBackWhenDestroyed) {
    ASSERT_TRUE(OpenDummyDevice());
    // Far longer than the test, so none ends on its own while it runs.
    AudioClipPtr longClip = Clip("long", 10.f);
    std::vector<AudioSource*> batch;
    for (int i = 0; i < 40; ++i) {
        batch.push_back(Source(longClip));
        batch.back()->Play();
    }
    for (AudioSource* s : batch) EXPECT_TRUE(s->IsPlaying());
    const int channels = Audio::ChannelCount();
    EXPECT_GE(channels, 40);  // the pool grew past its first 32
    EXPECT_EQ(Audio::Played().size(), 40u);

    for (AudioSource* s : batch) scene.Destroy(s);
    // The step gives the scene a frame to finish the removal before new sources ask for channels.
    scene.Step(1.f / 60);
    // Had the destroyed sources kept their channels, this many more would grow the pool.
    for (int i = 0; i < channels; ++i) Source(longClip)->Play();
    // New plays equal the size of the pool, so they fit only if every channel was free; even one
    // kept by a destroyed source would force it to grow.
    EXPECT_EQ(Audio::ChannelCount(), channels);
}

TEST_F(AudioTest, ASourceNeverHaltsASoundThatLaterTookItsChannel) {
    ASSERT_TRUE(OpenDummyDevice());
    AudioClipPtr longClip = Clip("long", 10.f);
    AudioSource* a = Source(longClip);
    a->Play();
    // The device goes and comes back (as when the system takes it away for a while): a's
    // channel number is free again and the next sound takes it.
    Audio::Shutdown();
    EXPECT_FALSE(Audio::HasDevice());
    EXPECT_EQ(Audio::ChannelCount(), 0);
    EXPECT_FALSE(a->IsPlaying());
    ASSERT_TRUE(OpenDummyDevice());
    AudioSource* b = Source(longClip);
    b->Play();
    // Source a still dates from the closed device. Its removal must not stop the channel of that
    // number, which now carries b.
    scene.Destroy(a);
    scene.Step(1.f / 60);
    EXPECT_TRUE(b->IsPlaying());
    b->SetVolume(0.5f);
    EXPECT_TRUE(b->IsPlaying());
    // The record outlives the shutdown and holds both plays.
    EXPECT_EQ(Audio::Played().size(), 2u);
}

}  // namespace
