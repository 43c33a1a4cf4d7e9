// The file store serves the files of its folder and nothing else: not what "..", plain or
// percent-encoded, would reach, nor what a symbolic link inside points to outside.
#include <fstream>

#include "tests/server/CloudFixture.h"
#include "tests/support/TestFolder.h"

namespace cloud::test {
namespace {

namespace fs = std::filesystem;

// Runs a server over a folder of planted files and asks for them over HTTP. SetUp lays out the
// tree first, with files inside the store, files next to it and links that cross the border, and
// then starts the server with the store folder that Options() names. The plain tests compare
// served bytes with the planted ones, while the refusal cases take their paths from a table and
// look for the texts planted outside. The last test uses no fixture and builds its own servers.
void WriteFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// 8 + 100000 + 3 = 100011 bytes. The long run of zero bytes shows a body that is cut at the first
// NUL, and the "end" shows a lost tail.
const std::string PICTURE = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100000, '\0') + "end";

class FileStoreTest : public CloudFixture {
protected:
    // folder_ must be set before the server starts, because Options() builds storeDir from it.
    void SetUp() override {
        folder_ = FreshTestFolder("quenlow-cloud");
        const fs::path store = folder_ / "store";
        WriteFile(store / "Backs" / "prices.json", R"({"backs":[1,2]})");
        WriteFile(store / "Backs" / "back 1.png", PICTURE);
        WriteFile(folder_ / "outside.txt", "the outside");
        // A sibling folder whose name starts with the store's.
        WriteFile(folder_ / "store-other" / "x.txt", "the sibling");
        // A relative link target counts from the folder that holds the link, so this one leads
        // from store/ to folder_/outside.txt.
        fs::create_symlink("../outside.txt", store / "link-out");
        fs::create_symlink("../store-other/x.txt", store / "link-sibling");
        // This link stays inside the store and has to be served, so refusing every link would fail
        // the tests.
        fs::create_symlink("Backs/prices.json", store / "link-in");
        // Points at folder_ itself: "/store/up/outside.txt" leaves the store without any ".." in
        // the address.
        fs::create_directory_symlink("..", store / "up");
        StartServer();
    }
    ServerOptions Options() override {
        ServerOptions options = CloudFixture::Options();
        options.storeDir = (folder_ / "store").string();
        return options;
    }
};

TEST_F(FileStoreTest, ServesFilesOfTheFolder) {
    const Reply prices = Send("GET", "/store/Backs/prices.json");
    EXPECT_EQ(prices.status, 200);
    EXPECT_EQ(prices.body, R"({"backs":[1,2]})");
    EXPECT_EQ(prices.Header("Content-Type"), "application/json");
    const Reply picture = Send("GET", "/store/Backs/back%201.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, PICTURE);
    EXPECT_EQ(picture.Header("Content-Type"), "image/png");
    EXPECT_EQ(Send("GET", "/store/link-in").body, R"({"backs":[1,2]})");
    EXPECT_EQ(server_->StoreUrl(), server_->BaseUrl() + "/store/");
}

TEST_F(FileStoreTest, HeadGivesTheSizeWithoutTheBody) {
    const Reply head = Send("HEAD", "/store/Backs/back%201.png");
    EXPECT_EQ(head.status, 200);
    // The header must tell the full 100011 bytes although the body stays empty.
    EXPECT_EQ(head.Header("Content-Length"), std::to_string(PICTURE.size()));
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(Send("HEAD", "/store/Backs/missing.png").status, 404);
}

struct Refusal {
    // Becomes the test's name, so it has to be unique and made of letters, digits or underscores.
    const char* name;
    const char* path;
};

// Test names say which case failed; the bytes of the case would not.
void PrintTo(const Refusal& param, std::ostream* out) { *out << param.name; }

// "%2e%2e" decodes to ".." and "..%2F" to "../", so a check made before decoding would miss them.
// "store-other" begins with the text "store", so comparing path prefixes without the separator
// would let the sibling through. "%00" decodes to a zero byte, where a C file call would end the
// name and open prices.json.
const Refusal REFUSALS[] = {
    {"Missing", "/store/Backs/missing.png"},
    {"Folder", "/store/Backs"},
    {"Root", "/store/"},
    {"DotDot", "/store/../outside.txt"},
    {"DotDotBelow", "/store/Backs/../../outside.txt"},
    {"EncodedDotDot", "/store/%2e%2e/outside.txt"},
    {"EncodedUpperDotDot", "/store/Backs/%2E%2E/%2E%2E/outside.txt"},
    {"EncodedSlash", "/store/..%2Foutside.txt"},
    {"DotDotToSibling", "/store/../store-other/x.txt"},
    {"LinkOut", "/store/link-out"},
    {"LinkToSibling", "/store/link-sibling"},
    {"LinkedFolderOut", "/store/up/outside.txt"},
    {"NulByte", "/store/Backs/prices.json%00.png"},
};

class FileStoreRefusalTest : public FileStoreTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(FileStoreRefusalTest, ServesNothing) {
    for (const char* method : {"GET", "HEAD"}) {
        const Reply reply = Send(method, GetParam().path);
        // Either status will do. For HEAD, and for cases that lead to no planted outside text,
        // this is the check that counts.
        EXPECT_TRUE(reply.status == 403 || reply.status == 404) << method << " " << reply.status;
        EXPECT_EQ(reply.body.find("the outside"), std::string::npos);
        EXPECT_EQ(reply.body.find("the sibling"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FileStoreRefusalTest, ::testing::ValuesIn(REFUSALS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStoreTest, IsReadOnly) {
    EXPECT_EQ(Send("PUT", "/store/Backs/prices.json", "{}").status, 405);
    EXPECT_EQ(Send("DELETE", "/store/Backs/prices.json").status, 405);
    // The file is looked up on disk and then read back, so a 405 sent after the change was made
    // would still fail.
    EXPECT_TRUE(fs::exists(folder_ / "store" / "Backs" / "prices.json"));
    EXPECT_EQ(Send("GET", "/store/Backs/prices.json").body, R"({"backs":[1,2]})");
}

TEST(FileStoreOptionsTest, NoFolderServesNothingAndABadFolderFailsToStart) {
    // Without a storeDir the server starts all the same, and store addresses answer 404. A
    // storeDir that doesn't exist makes Start() fail instead.
    CloudServer none(ServerOptions{});
    std::string error;
    ASSERT_TRUE(none.Start(&error)) << error;
    EXPECT_EQ(Send(none.Port(), "GET", "/store/anything").status, 404);
    none.Stop();

    ServerOptions bad;
    bad.storeDir = "/nonexistent/quenlow-store";
    CloudServer failing(bad);
    EXPECT_FALSE(failing.Start(&error));
    EXPECT_NE(error.find("store"), std::string::npos) << error;
}

}  // namespace
}  // namespace cloud::test
