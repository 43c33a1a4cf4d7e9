/*
 * Plays short clips through a VideoPlayer in a scene that is stepped by hand, and checks pictures,
 * sound, timing and the end event. The clips are encoded once per suite and shared, while each
 * test gets its own scene with an image, a player and a speaker on one object. Time moves only
 * through Scene::Step, so a test sets a source, prepares, steps, plays and steps on. What is on
 * screen is recognised by its colour, which gives the picture's number in the clip. The log is
 * captured during each test so that warnings can be counted.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Audio.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/VideoPlayer.h"
#include "tests/engine/TestVideo.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.f / 60;
// On the virtual clock preparing takes exactly one frame.
constexpr int PREPARE_FRAMES = 1;

// The process id keeps test runs that go on at the same time from overwriting or deleting each
// other's clips.
fs::path Folder() { return fs::temp_directory_path() / ("quenlow_video_" + std::to_string(::getpid())); }

struct VideoPlayerTest : ::testing::Test {
    static inline std::string withSound, withoutSound;

    // VideoPlayerFrameTime inherits this, so it runs again for that suite and writes the clips
    // anew after the other suite's teardown has removed the folder.
    static void SetUpTestSuite() {
        fs::create_directories(Folder());
        withSound = (Folder() / "tone.mp4").string();
        withoutSound = (Folder() / "mute.mp4").string();
        std::string error;
        // The default Spec gives 16 pictures at 16 a second, so a clip of one second, which the
        // expected counts and times rely on.
        ASSERT_TRUE(testvideo::Write(withSound, {}, &error)) << error;
        ASSERT_TRUE(testvideo::Write(withoutSound, {.sound = false}, &error)) << error;
    }
    static void TearDownTestSuite() { fs::remove_all(Folder()); }

    Scene scene;
    SceneObject* object = nullptr;
    Image* image = nullptr;
    VideoPlayer* player = nullptr;
    AudioSource* speaker = nullptr;
    int ends = 0;
    // Scene time of the latest end event, or -1 while there has been none.
    double endedAt = -1;

    void SetUp() override {
        Log::StartCapture();
        Log::ClearCaptured();
        object = scene.CreateObject("Video");
        image = object->AddComponent<Image>();
        // Starts disabled so that the tests can see Play turn the image on.
        image->SetEnabled(false);
        player = object->AddComponent<VideoPlayer>();
        speaker = object->AddComponent<AudioSource>();
        player->targetAudioSource = speaker;
        player->loopPointReached = [this](VideoPlayer* vp) {
            EXPECT_EQ(vp, player);
            ++ends;
            endedAt = scene.Now();
        };
    }
    void TearDown() override { Log::StopCapture(); }

    void Frames(int n, float dt = FRAME) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
    // A failed ASSERT in here leaves only this helper; the calling test still goes on.
    void PrepareNow(const std::string& path) {
        player->SetSource(path);
        player->Prepare();
        Frames(PREPARE_FRAMES);
        ASSERT_TRUE(player->IsPrepared());
    }
    // The colour in the middle of what the image shows.
    testvideo::Rgb Shown() const {
        // Needs a sprite on the image, so call this only while a picture is showing.
        const Picture& p = *image->GetSprite()->picture;
        std::uint32_t px = p.At(p.width / 2, p.height / 2);
        EXPECT_EQ(px >> 24, 255u) << "pictures are opaque";
        return {int(px & 0xff), int((px >> 8) & 0xff), int((px >> 16) & 0xff)};
    }
    // Which picture of the clip the image shows, by its colour (-1: none matches).
    int ShownIndex() const {
        // Neighbouring pictures lie 16 apart in red and green, so a tolerance of 8 fits one of
        // them. A colour exactly halfway would fit two, and the lower number wins.
        testvideo::Rgb c = Shown();
        for (int i = 0; i < 16; ++i) {
            testvideo::Rgb want = testvideo::FrameColor(i);
            if (std::abs(c.r - want.r) <= 8 && std::abs(c.g - want.g) <= 8 && std::abs(c.b - want.b) <= 8)
                return i;
        }
        return -1;
    }
};

TEST_F(VideoPlayerTest, PreparesInAFrameWithTheFirstPictureReady) {
    player->SetSource(withSound);
    player->Prepare();
    // Prepare only starts the work; the player becomes ready during a later step.
    EXPECT_FALSE(player->IsPrepared());
    Frames(PREPARE_FRAMES);
    ASSERT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->Width(), 64);
    EXPECT_EQ(player->Height(), 64);
    EXPECT_NEAR(player->Length(), 1.0, 0.05);
    // Nothing shows before Play.
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(player->FramesShown(), 0u);

    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(image->Enabled());
    // Play puts the first picture up at once, without waiting for a step.
    EXPECT_EQ(player->FramesShown(), 1u);
    EXPECT_EQ(ShownIndex(), 0);
}

// Every picture in turn, the sound to its end, then the end event once and a clean player.
TEST_F(VideoPlayerTest, PlaysEveryPictureInOrderWithItsSoundAndEndsOnce) {
    PrepareNow(withSound);
    const double start = scene.Now();
    player->Play();
    // Picture 0 is already showing after Play, so it is entered by hand at time 0; the loop only
    // notices changes of the count.
    std::vector<int> seen{ShownIndex()};
    std::vector<double> shownAt{0};
    std::uint64_t shown = player->FramesShown();
    // 120 steps of 1/60 s are two seconds, twice the clip, so a second end event would be caught
    // as well.
    for (int i = 0; i < 120; ++i) {
        scene.Step(FRAME);
        // The check on IsPlaying keeps ShownIndex from reading the image once the clip has ended.
        if (player->FramesShown() != shown && player->IsPlaying()) {
            shown = player->FramesShown();
            seen.push_back(ShownIndex());
            shownAt.push_back(scene.Now() - start);
        }
    }
    std::vector<int> all;
    for (int i = 0; i < 16; ++i) all.push_back(i);
    EXPECT_EQ(seen, all);
    // Each picture comes up within a frame of its time (1/16 s apart).
    for (std::size_t i = 0; i < shownAt.size(); ++i)
        EXPECT_NEAR(shownAt[i], double(i) / 16, FRAME + 1e-6) << i;

    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(endedAt - start, 1.0, 0.05);
    EXPECT_NEAR(player->AudioTime(), 1.0, 0.05);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(player->FramesShown(), 16u);
    EXPECT_EQ(Log::Captured().size(), 0u);
}

// A machine too slow for the clip shows fewer pictures, still in order, and ends on time.
struct FrameTimeCase {
    // Length of one step in seconds, and the number of pictures expected with it, counting the one
    // Play shows.
    float dt;
    std::uint64_t pictures;
};

class VideoPlayerFrameTime : public VideoPlayerTest, public ::testing::WithParamInterface<FrameTimeCase> {};

TEST_P(VideoPlayerFrameTime, ShowsWhatIsDueAndEndsOnce) {
    const FrameTimeCase c = GetParam();
    PrepareNow(withSound);
    const double start = scene.Now();
    player->Play();
    int last = ShownIndex();
    std::uint64_t shown = player->FramesShown();
    for (float t = 0; t < 2.f; t += c.dt) {
        scene.Step(c.dt);
        if (player->FramesShown() != shown && player->IsPlaying()) {
            shown = player->FramesShown();
            // Strictly greater: pictures may be skipped, but none may repeat or go back.
            EXPECT_GT(ShownIndex(), last);
            last = ShownIndex();
        }
    }
    EXPECT_EQ(ends, 1);
    // Taken after the end, so a picture that comes up on the very step that ends the clip is
    // counted too.
    EXPECT_EQ(player->FramesShown(), c.pictures);
    // The end may not come early, but it is only noticed on a step, so it may be up to one step
    // late.
    EXPECT_GE(endedAt - start, 1.0 - 1e-6);
    EXPECT_LT(endedAt - start, 1.0 + c.dt + 0.05);
}

// With steps of 0.1 s, 0.3 s is 4.8 pictures in and shows number 4, while 0.4 s is 6.4 in and
// shows number 6, so number 5 is skipped.
INSTANTIATE_TEST_SUITE_P(Clock, VideoPlayerFrameTime,
                         ::testing::Values(FrameTimeCase{1.f / 16, 16},  // exactly the clip's rate
                                           FrameTimeCase{0.1f, 11},    // 0, 1, 3, 4, 6, 8, 9, 11, 12, 14, 15
                                           FrameTimeCase{0.25f, 5}));  // 0, 4, 8, 12 and the last

TEST_F(VideoPlayerTest, SoundIsOnlyDecodedWhenItHasSomewhereToGo) {
    struct Case {
        const char* name;
        bool mute;
        int track;
        bool speaker;
    };
    // Each case takes away just one thing the sound needs. The clip's only sound track is number
    // 0, so track 1 doesn't exist.
    for (Case c : {Case{"file without sound", true, 0, true}, Case{"no track chosen", false, -1, true},
                   Case{"no source to play through", false, 0, false},
                   Case{"a track the file lacks", false, 1, true}}) {
        SCOPED_TRACE(c.name);
        ends = 0;
        // Track and speaker are set before preparing, which is when the file gets opened.
        player->audioTrack = c.track;
        player->targetAudioSource = c.speaker ? speaker : nullptr;
        PrepareNow(c.mute ? withoutSound : withSound);
        player->Play();
        Frames(90);
        EXPECT_EQ(ends, 1);
        // All the pictures play without sound to pace them. It is 16 in each case, so the count
        // starts afresh with every play.
        EXPECT_EQ(player->FramesShown(), 16u);
        EXPECT_EQ(player->AudioTime(), 0.0);
        player->SetSource("");  // the next case opens its file afresh
    }
}

TEST_F(VideoPlayerTest, AMissingFileNeverBecomesPreparedAndSaysSo) {
    const std::string missing = (Folder() / "absent.mp4").string();
    player->SetSource(missing);
    player->Play();  // asks for preparing too
    Frames(30);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(image->Enabled());
    // One warning over 30 steps: a failed file isn't tried and reported again on every step.
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
    // rfind with position 0 tests for a prefix, as the reason after the colon is left open.
    EXPECT_EQ(Log::Captured()[0].text.rfind("Cannot play the video " + missing + ": ", 0), 0u)
        << Log::Captured()[0].text;

    // Nor does a file that is no video at all.
    const std::string junk = (Folder() / "junk.mp4").string();
    {
        std::FILE* f = std::fopen(junk.c_str(), "wb");
        std::fputs("not a video", f);
        std::fclose(f);
    }
    Log::ClearCaptured();
    player->SetSource(junk);
    player->Prepare();
    Frames(30);
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_EQ(Log::Captured().size(), 1u);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedStartsAsSoonAsItIs) {
    player->SetSource(withSound);
    player->Play();
    // With one frame of preparing this is no step at all; the check covers the time just before
    // the player is ready.
    Frames(PREPARE_FRAMES - 1);
    EXPECT_FALSE(player->IsPlaying());
    scene.Step(FRAME);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(ShownIndex(), 0);
    // The clip's clock starts when playing does, so the time spent preparing isn't taken off the
    // beginning.
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
}

// Stopping halfway is quiet and lets the file go; playing again starts over from picture 0.
TEST_F(VideoPlayerTest, StopIsQuietAndPlayStartsOverFromTheBeginning) {
    PrepareNow(withSound);
    player->Play();
    Frames(30);
    // 30 steps are half a second, around picture 8, so 5 leaves some room.
    EXPECT_GT(ShownIndex(), 5);
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(image->Enabled());
    EXPECT_EQ(image->GetSprite(), nullptr);
    // Long enough to have passed the clip's end, had it still been running.
    Frames(90);
    EXPECT_EQ(ends, 0);

    // Stop keeps the source, so Play alone prepares the same file again.
    player->Play();
    Frames(PREPARE_FRAMES);
    ASSERT_TRUE(player->IsPlaying());
    EXPECT_EQ(ShownIndex(), 0);
    Frames(90);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, DestroyingThePlayingObjectEndsEverythingWithoutTheEvent) {
    PrepareNow(withSound);
    player->Play();
    Frames(10);
    // The component pointers in the fixture must not be used after this; the checks look only at
    // the scene and the counter.
    scene.Destroy(object);
    Frames(120);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(scene.GetRoutines().Count(), 0u);
}

// The end handler may destroy the player's own object (the tutorial does).
TEST_F(VideoPlayerTest, TheEndHandlerMayDestroyThePlayer) {
    // Replaces the handler from SetUp. It destroys the object while the player is still inside its
    // own call, so the player must survive that.
    player->loopPointReached = [this](VideoPlayer* vp) {
        ++ends;
        scene.Destroy(vp->Object());
    };
    PrepareNow(withoutSound);
    player->Play();
    Frames(120);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene.Find("Video"), nullptr);
}

}  // namespace
