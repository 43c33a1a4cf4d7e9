// Films the encoder writes, read back by the game's own decoder: the same pictures, in
// order, at their times and size, and never a broken file in a film's place.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/VideoDecoder.h"
#include "engine/VideoEncoder.h"
#include "support/TestFolder.h"
#include "tests/engine/TestVideo.h"

using engine::Picture;
using engine::VideoDecoder;
using engine::VideoEncoder;

namespace {

// Fills every pixel with one opaque colour. Each channel passes through a cast to 8 bits, so a
// value outside 0 to 255 would wrap without notice.
Picture Flat(int w, int h, testvideo::Rgb c) {
    Picture p(w, h);
    for (auto& px : p.pixels)
        px = Picture::Pack(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255);
    return p;
}

// times[i] belongs to pictures[i]. When the file can't be opened both stay empty and the size
// stays 0 by 0.
struct Decoded {
    int width = 0, height = 0;
    std::vector<double> times;
    std::vector<engine::PicturePtr> pictures;
};

// ADD_FAILURE marks the test as failed but doesn't end it, so the caller carries on with an empty
// result. Callers that index into the pictures assert their number first.
Decoded Decode(const std::string& path) {
    Decoded out;
    VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(path, VideoDecoder::SoundTarget{}, error)) {
        ADD_FAILURE() << error;
        return out;
    }
    out.width = decoder.Width();
    out.height = decoder.Height();
    while (decoder.HasNext()) {
        // Has to be read before Advance: it is the time of the picture that Advance then makes
        // current.
        out.times.push_back(decoder.NextTime());
        decoder.Advance();
        out.pictures.push_back(decoder.CurrentPicture());
    }
    return out;
}

// A flat colour comes back within a few levels (4:2:0 and the lossy codec move it a little).
void ExpectColour(const Picture& p, testvideo::Rgb c, int frame) {
    // Samples the centre, with red in the lowest byte. The allowed error of 12 is less than the 16
    // between neighbouring pictures, so a neighbour passes only if coding has also shifted it by 4
    // or more towards the expected colour.
    const std::uint32_t px = p.At(p.width / 2, p.height / 2);
    EXPECT_NEAR(int(px & 0xFF), c.r, 12) << "frame " << frame;
    EXPECT_NEAR(int((px >> 8) & 0xFF), c.g, 12) << "frame " << frame;
    EXPECT_NEAR(int((px >> 16) & 0xFF), c.b, 12) << "frame " << frame;
}

class VideoEncoderTest : public ::testing::Test {
protected:
    void SetUp() override { folder = FreshTestFolder("quenlow-encoder").string(); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string folder;
};

}  // namespace

// With the best encoder there is (H.264 here) and with the one every FFmpeg has.
TEST_F(VideoEncoderTest, AFilmPlaysBackEveryPictureInOrderAtItsTime) {
    // Each round writes under its own name, so the second can't pass by reading the first one's
    // film. Only the MPEG-4 round checks the codec's name, since the other leaves the choice to
    // the encoder.
    for (bool mpeg4 : {false, true}) {
        SCOPED_TRACE(mpeg4 ? "MPEG-4" : "best");
        const std::string path = folder + (mpeg4 ? "/mpeg4.mp4" : "/film.mp4");
        VideoEncoder encoder;
        std::string error;
        ASSERT_TRUE(encoder.Open(path, {.width = 64, .height = 48, .fps = 12, .mpeg4 = mpeg4}, error))
            << error;
        if (mpeg4) {
            EXPECT_EQ(encoder.CodecName(), "mpeg4");
        }
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(encoder.AddFrame(Flat(64, 48, testvideo::FrameColor(i)), error)) << error;
        EXPECT_EQ(encoder.FramesWritten(), 12);
        ASSERT_TRUE(encoder.Finish(error)) << error;
        // The film grows under this second name, here film.mp4.tmp.mp4, which must be gone once
        // Finish has succeeded.
        EXPECT_FALSE(engine::Exists(path + ".tmp.mp4"));

        const Decoded film = Decode(path);
        EXPECT_EQ(film.width, 64);
        EXPECT_EQ(film.height, 48);
        ASSERT_EQ(film.pictures.size(), 12u);
        for (int i = 0; i < 12; ++i) {
            // At 12 pictures a second picture 6 is due at 0.5 s; the time may be off by a
            // millisecond.
            EXPECT_NEAR(film.times[std::size_t(i)], i / 12.0, 1e-3);
            ExpectColour(*film.pictures[std::size_t(i)], testvideo::FrameColor(i), i);
        }
    }
}

// A screen filmed at a smaller size: every picture is scaled to the film's.
TEST_F(VideoEncoderTest, PicturesOfAnotherSizeAreScaledToTheFilms) {
    const std::string path = folder + "/small.mp4";
    VideoEncoder encoder;
    std::string error;
    ASSERT_TRUE(encoder.Open(path, {.width = 32, .height = 24, .fps = 10}, error)) << error;
    // 96x72 is exactly three times 32x24, so the shape stays the same. The colours are numbers 4
    // to 6, which is why the last picture is compared with number 6.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(encoder.AddFrame(Flat(96, 72, testvideo::FrameColor(i + 4)), error));
    ASSERT_TRUE(encoder.Finish(error)) << error;
    const Decoded film = Decode(path);
    EXPECT_EQ(film.width, 32);
    EXPECT_EQ(film.height, 24);
    ASSERT_EQ(film.pictures.size(), 3u);
    ExpectColour(*film.pictures[2], testvideo::FrameColor(6), 2);
}

TEST_F(VideoEncoderTest, ABadSettingOrAnEmptyPictureIsRefusedWithAReason) {
    VideoEncoder encoder;
    std::string error;
    const std::string path = folder + "/bad.mp4";
    struct Case {
        const char* what;
        VideoEncoder::Settings settings;
    };
    // One encoder goes through all the cases, so a refused Open must also leave it fit for the
    // Open that succeeds further down.
    for (const Case& c :
         {Case{"odd width", {.width = 63, .height = 48}}, Case{"no height", {.width = 64, .height = 0}},
          Case{"no frame rate", {.width = 64, .height = 48, .fps = 0}}}) {
        // Without this, the reason left by the case before would satisfy the check that an error
        // was given.
        error.clear();
        EXPECT_FALSE(encoder.Open(path, c.settings, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(encoder.IsOpen()) << c.what;
    }
    // Nothing is open after the refusals, so both calls must fail rather than work on a film that
    // doesn't exist.
    EXPECT_FALSE(encoder.AddFrame(Flat(64, 48, {}), error));
    EXPECT_FALSE(encoder.Finish(error));
    ASSERT_TRUE(encoder.Open(path, {.width = 64, .height = 48}, error)) << error;
    EXPECT_FALSE(encoder.AddFrame(Picture(), error));
    // The encoder is still open here: the film's own name must not appear before Finish.
    EXPECT_FALSE(engine::Exists(path));
}

// A recording that ends without being finished (an error, a script cut short) leaves the
// film that was there before, and no half-written file beside it.
TEST_F(VideoEncoderTest, AnUnfinishedFilmNeverReplacesTheOneBefore) {
    const std::string path = folder + "/tutorial.mp4";
    std::string error;
    {
        VideoEncoder first;
        ASSERT_TRUE(first.Open(path, {.width = 32, .height = 32, .fps = 4}, error)) << error;
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(first.AddFrame(Flat(32, 32, testvideo::FrameColor(i)), error));
        ASSERT_TRUE(first.Finish(error)) << error;
    }
    const auto before = engine::ReadFileBytes(path);
    ASSERT_TRUE(before);
    {
        // Goes out of scope without Finish, so its destructor does the clearing up that the checks
        // below look for.
        VideoEncoder cut;
        ASSERT_TRUE(cut.Open(path, {.width = 32, .height = 32, .fps = 4}, error)) << error;
        // Twice as many pictures as the first film and all of one colour, so the bytes would
        // differ if this film took its place.
        for (int i = 0; i < 8; ++i) ASSERT_TRUE(cut.AddFrame(Flat(32, 32, testvideo::FrameColor(9)), error));
    }
    // Both sides are optional; the ASSERT on before rules out two failed reads comparing equal.
    EXPECT_EQ(engine::ReadFileBytes(path), before);
    EXPECT_EQ(engine::ListDir(folder), std::vector<std::string>{"tutorial.mp4"});
    EXPECT_EQ(Decode(path).pictures.size(), 4u);
}
