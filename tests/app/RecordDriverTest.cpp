// The driver's recorder: the film holds what the script stepped through, at the film's
// rate and size, minus what it paused over; a film never stopped is not written.
#include <string>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/VideoDecoder.h"
#include "support/DriverFixture.h"

namespace {

class RecordDriverTest : public DriverFixture {
protected:
    void SetUp() override {
        DriverFixture::SetUp();
        RegisterRecordCommands(*driver);
        film = (folder / "film.mp4").string();
    }

    // Pictures in the film, counted by the game's own decoder.
    int Pictures(int* width = nullptr, int* height = nullptr) {
        engine::VideoDecoder decoder;
        std::string error;
        if (!decoder.Open(film, engine::VideoDecoder::SoundTarget{}, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        if (width) *width = decoder.Width();
        if (height) *height = decoder.Height();
        int count = 0;
        for (; decoder.HasNext(); ++count) decoder.Advance();
        return count;
    }

    std::string film;
};

}  // namespace

TEST_F(RecordDriverTest, TheFilmHoldsTheScriptsTimeAtItsRateAndSizeLessThePauses) {
    std::string printed;
    const std::string script =
        "deal easy 3 0\n"
        "record " +
        film +
        " 30 270x480\n"
        "wait 1\n"
        "stock\n"  // two frames: the press and the release
        "wait 0.5\n"
        "record pause\n"
        "wait 2\n"
        "record resume\n"
        "record caption 1 A line under the cards\n"
        "wait 0.5\n"
        "record stop\n";
    ASSERT_EQ(Run(script, printed), 0) << printed;
    int width = 0, height = 0;
    // The first picture when filming starts, then one every other frame of the driver's 60.
    EXPECT_EQ(Pictures(&width, &height), 1 + 30 + 1 + 15 + 15);
    EXPECT_EQ(width, 270);
    EXPECT_EQ(height, 480);
}

// A film's drag goes at a hand's pace: the card lands where a quick drag puts it, and the
// carry takes the seconds asked for.
TEST_F(RecordDriverTest, ASlowDragLandsLikeAQuickOneAndTakesItsTime) {
    std::string printed;
    const std::string script =
        "deal easy 3 0\nwait 2.5\nrecord " + film + " 30 270x480\ndrag 5D t1 1\nrecord stop\n";
    ASSERT_EQ(Run(script, printed), 0) << printed;
    const engine::Json table = driver->Dump();
    const engine::Json& column = table["piles"]["tableau"][1];
    ASSERT_FALSE(column.empty());
    EXPECT_EQ(column.back()["card"], "5D");
    // The press, two frames past the threshold, sixty of carrying, the release.
    EXPECT_EQ(Pictures(), 1 + (1 + 2 + 60 + 1) / 2);
    EXPECT_NE(Run("drag 5S t2 0\n", printed), 0);
    EXPECT_NE(printed.find("SECONDS"), std::string::npos) << printed;
}

TEST_F(RecordDriverTest, MistakesAreReportedAndAnUnstoppedFilmIsNotWritten) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {"record stop\n", "not recording"},
        {"record pause\n", "not recording"},
        {"record film.mp4 7\n", "FPS must divide 60"},
        {"record film.mp4 30 270by480\n", "540x960"},
        {"record film.mp4 30 8x8\n", "16 to 4096"},
        {"record caption\n", "usage: record"},
    };
    for (const Case& c : cases) {
        std::string printed;
        EXPECT_NE(Run(c.script, printed), 0) << c.script;
        EXPECT_NE(printed.find(c.says), std::string::npos) << c.script << printed;
    }
    std::string printed;
    ASSERT_EQ(Run("record " + film + " 30 270x480\nwait 0.5\n", printed), 0) << printed;
    EXPECT_EQ(Run("record " + film + " 30\n", printed), 1);
    EXPECT_NE(printed.find("already recording"), std::string::npos) << printed;
    driver.reset();  // the script ends without "record stop"
    EXPECT_FALSE(engine::Exists(film));
    EXPECT_FALSE(engine::Exists(film + ".tmp.mp4"));
}
