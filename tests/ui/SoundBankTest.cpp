#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/SoundBank.h"

using engine::AudioClipPtr;
using Sfx = MusicManager::Sfx;

namespace {

constexpr double PI = 3.14159265358979323846;

// Power of one frequency over the samples (Goertzel).
double PowerAt(const std::vector<std::int16_t>& s, std::size_t count, double freq) {
    const double w = 2 * PI * freq / engine::AudioClip::SAMPLE_RATE;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        double s0 = s[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

// The strongest frequency between 200 Hz and 5 kHz: a coarse sweep, then a fine one
// around the best coarse step.
double DominantFrequency(const AudioClipPtr& clip) {
    const std::size_t count = std::min<std::size_t>(clip->Samples().size(), 8192);
    auto best = [&](double from, double to, double step) {
        double bestFreq = from, bestPower = -1;
        for (double f = from; f <= to; f += step) {
            double p = PowerAt(clip->Samples(), count, f);
            if (p > bestPower) bestPower = p, bestFreq = f;
        }
        return bestFreq;
    };
    double coarse = best(200, 5000, 10);
    return best(coarse - 10, coarse + 10, 0.5);
}

class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { clips = MakeSfxClips(); }
    static void TearDownTestSuite() { clips.clear(); }
    static inline std::vector<AudioClipPtr> clips;
};

TEST_F(SoundBankTest, FifteenDistinctClipsNamedAndOrderedAsTheSfx) {
    ASSERT_EQ(clips.size(), MusicManager::SFX_COUNT);
    std::set<std::string> names;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        ASSERT_TRUE(clips[i]);
        EXPECT_EQ(clips[i]->Name(), MusicManager::SfxName(Sfx(i)));
        EXPECT_EQ(clips[i]->Channels(), 1);
        names.insert(clips[i]->Name());
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(clips[i]->Samples(), clips[j]->Samples())
                << clips[i]->Name() << " " << clips[j]->Name();
    }
    EXPECT_EQ(names.size(), MusicManager::SFX_COUNT);
    // The same on every run: the bank never draws on the game's shared random source.
    for (std::size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ(MakeSfxClip(Sfx(i))->Samples(), clips[i]->Samples()) << clips[i]->Name();
    EXPECT_EQ(MakeSfxClips()[0], clips[0]);  // later scenes share the clips
}

TEST_F(SoundBankTest, EveryClipIsShortPeaksAtMinusSixDecibelsAndStartsAndEndsSilent) {
    for (const AudioClipPtr& clip : clips) {
        SCOPED_TRACE(clip->Name());
        const std::vector<std::int16_t>& s = clip->Samples();
        ASSERT_GT(s.size(), 100u);
        // The countdown runs through the last ten seconds of a timed game; the rest are
        // effects that must not trail behind what they belong to.
        if (clip->Name() == "CountdownSeconds10") {
            EXPECT_GE(clip->Length(), 9.f);
            EXPECT_LE(clip->Length(), 10.f);
        } else {
            EXPECT_GE(clip->Length(), 0.05f);
            EXPECT_LE(clip->Length(), 2.f);
        }
        int peak = 0;
        double sum = 0;
        for (std::int16_t x : s) peak = std::max(peak, std::abs(int(x))), sum += x;
        EXPECT_NEAR(20 * std::log10(peak / 32768.0), -6.0, 0.1);
        EXPECT_LT(std::abs(sum / double(s.size())), 32768 * 0.01) << "a DC offset thumps at start and stop";
        EXPECT_EQ(s.front(), 0);
        EXPECT_LT(std::abs(int(s.back())), 50);
    }
}

TEST_F(SoundBankTest, TheFoundationSeriesRisesInPitchStepByStep) {
    double previous = 0;
    for (Sfx sfx :
         {Sfx::CardSent1, Sfx::CardSent2, Sfx::CardSent3, Sfx::CardSent4, Sfx::CardSent5, Sfx::CardSent6}) {
        const AudioClipPtr& clip = clips[std::size_t(sfx)];
        double f = DominantFrequency(clip);
        SCOPED_TRACE(clip->Name() + " at " + std::to_string(f) + " Hz");
        // At least a semitone above the one before: heard as a step, not as a wobble.
        EXPECT_GT(f, previous * 1.05);
        previous = f;
    }
}

}  // namespace
