// Files replaced atomically, folders, pictures to and from PNG, and records whose floats
// survive a save and a load.
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Picture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = (fs::temp_directory_path() /
               ("quenlow-files-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                  .string();
        fs::remove_all(dir);
        ASSERT_TRUE(MakeDirs(dir + "/a/b"));
    }
    void TearDown() override {
        ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
    }
    std::string dir;
};

TEST_F(FileIoTest, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    const std::string path = dir + "/a/Card3.json";
    EXPECT_FALSE(ReadFile(path).has_value());
    WriteFileAtomic(path, "first, and longer than the second");
    WriteFileAtomic(path, std::string("2nd\0binary", 10));
    EXPECT_EQ(ReadFile(path), std::string("2nd\0binary", 10));
    EXPECT_EQ(ReadFileBytes(path)->size(), 10u);
    EXPECT_EQ(ListDir(dir + "/a"), (std::vector<std::string>{"Card3.json", "b"}));
    WriteFileAtomic(path, "");
    EXPECT_EQ(ReadFile(path), std::string());
}

TEST_F(FileIoTest, FailedWriteThrowsAndKeepsTheOldFile) {
    const std::string path = dir + "/a/kept.txt";
    WriteFileAtomic(path, "old");
    EXPECT_THROW(WriteFileAtomic(dir + "/missing/folder/x.txt", "data"), std::runtime_error);
    // Writing over a folder fails at the rename: the temporary file must go too.
    EXPECT_THROW(WriteFileAtomic(dir + "/a/b", "data"), std::runtime_error);
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(ListDir(dir + "/a"), (std::vector<std::string>{"b", "kept.txt"}));
    if (::geteuid() != 0) {  // root writes anywhere
        ::chmod((dir + "/a").c_str(), 0555);
        EXPECT_THROW(WriteFileAtomic(path, "new"), std::runtime_error);
        ::chmod((dir + "/a").c_str(), 0755);
        EXPECT_EQ(ReadFile(path), "old");
    }
}

TEST_F(FileIoTest, FoldersAreMadeListedAndRemoved) {
    EXPECT_TRUE(IsDirectory(dir + "/a/b"));
    EXPECT_TRUE(MakeDirs(dir + "/a/b"));  // already there is fine
    WriteFileAtomic(dir + "/a/b/z", "1");
    WriteFileAtomic(dir + "/a/b/m", "2");
    EXPECT_EQ(ListDir(dir + "/a/b"), (std::vector<std::string>{"m", "z"}));
    EXPECT_FALSE(MakeDirs(dir + "/a/b/z/under-a-file"));
    EXPECT_FALSE(Remove(dir + "/a/b"));  // not empty
    EXPECT_TRUE(Remove(dir + "/a/b/z"));
    EXPECT_TRUE(Remove(dir + "/a/b/z"));  // already gone
    EXPECT_FALSE(Exists(dir + "/a/b/z"));
    EXPECT_TRUE(ListDir(dir + "/nowhere").empty());
    EXPECT_FALSE(ReadFile(dir + "/a").has_value());  // a folder is not a file
}

TEST_F(FileIoTest, PicturesRoundTripThroughPngAndGarbageThrows) {
    Picture p(3, 2);
    p.At(0, 0) = Picture::Pack(255, 0, 0, 255);
    p.At(2, 1) = Picture::Pack(10, 20, 30, 40);  // straight alpha survives
    const std::string path = dir + "/p.png";
    ASSERT_TRUE(SavePng(p, path));
    PicturePtr back = LoadPicture(path);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, p.pixels);
    EXPECT_NE(back->id, p.id);

    EXPECT_THROW(DecodePicture({}), std::runtime_error);
    EXPECT_THROW(DecodePicture({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}), std::runtime_error);
    // Every cut of a valid file (a download broken off) fails instead of decoding or hanging.
    const std::vector<std::uint8_t> whole = *ReadFileBytes(path);
    for (std::size_t n = 1; n < whole.size(); ++n)
        EXPECT_THROW(DecodePicture({whole.begin(), whole.begin() + n}), std::runtime_error) << n << " bytes";
    std::vector<std::uint8_t> huge = whole;
    huge[16] = 0x7F;  // the header's width, far beyond any screen
    EXPECT_THROW(DecodePicture(huge), std::runtime_error);
    EXPECT_THROW(LoadPicture(dir + "/absent.png"), std::runtime_error);
}

// An opaque picture is stored without an alpha channel (PNG colour type 2, byte 25 of
// the file) and reads back the same, every pixel opaque.
TEST_F(FileIoTest, OpaquePicturesAreStoredAsRgbAndReadBackTheSame) {
    Picture p(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            p.At(x, y) = Picture::Pack(std::uint8_t(x * 50), std::uint8_t(y * 90), 7, 255);
    const std::string path = dir + "/opaque.png";
    ASSERT_TRUE(SavePng(p, path));
    const std::vector<std::uint8_t> bytes = *ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 25u);
    EXPECT_EQ(bytes[25], 2);
    EXPECT_EQ(LoadPicture(path)->pixels, p.pixels);
}

TEST(JsonTest, FloatsReadBackToTheSameSinglePrecisionValue) {
    const float values[] = {0.1f,       -300.25f, 1.f / 3,
                            75.9f,      1e-7f,    3.4028235e38f,
                            16777217.f, 0.f,      std::numeric_limits<float>::denorm_min()};
    for (float v : values) {
        SCOPED_TRACE(v);
        Json record;
        record["plain"] = v;
        record["short"] = JsonFloat(v);
        Json back = Json::parse(DumpRecord(record));
        EXPECT_EQ(back["plain"].get<float>(), v);
        EXPECT_EQ(back["short"].get<float>(), v);
    }
    Json record;
    record["x"] = JsonFloat(0.1f);
    record["y"] = 0.1f;
    EXPECT_EQ(DumpRecord(record), R"({"x":0.1,"y":0.10000000149011612})");
    // A sweep across the exponents, where a rounding slip would show.
    for (std::uint32_t bits = 0x00800000; bits < 0x7F800000; bits += 0x00012345) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(Json::parse(Json(JsonFloat(v)).dump()).get<float>(), v) << bits;
    }
}

TEST(JsonTest, MembersKeepTheirOrderAndMissingOnesFallBack) {
    Json record;
    record["suit"] = 2;
    record["number"] = 6;
    record["isOpened"] = true;
    EXPECT_EQ(DumpRecord(record), R"({"suit":2,"number":6,"isOpened":true})");
    std::optional<Json> back = ParseRecord(DumpRecord(record));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(JsonValue(*back, "number", -1), 6);
    EXPECT_EQ(JsonValue(*back, "missing", -1), -1);
    EXPECT_EQ(JsonValue<std::string>(*back, "suit", "none"), "none");  // wrong type
    EXPECT_FALSE(ParseRecord("{\"suit\": ").has_value());
}

}  // namespace
