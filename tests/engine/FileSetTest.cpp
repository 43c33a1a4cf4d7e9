// A set of files replaced as one: what a completed write leaves, and what the start's tidy
// makes of every state a stopped write can leave.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/FileSet.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "support/TestFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each name starts with a slash, so a path is plain concatenation with a folder. The same names
// therefore work for the folder itself and for a stage inside it.
const std::vector<std::string> NAMES = {"/a", "/b", "/seal"};

// The version is part of each file's bytes: version "2" gives "a 2", "b 2" and "2", so a mix of
// two versions shows from the contents alone.
FileSet::Files Set(const std::string& version) {
    return {{"/a", "a " + version}, {"/b", "b " + version}, {"/seal", version}};
}

// Whole: every file there and of one version.
bool Whole(const std::string& folder) {
    // Without a seal the test ends before *seal is read. A missing a or b is an empty optional,
    // which equals no string, so it counts as not whole.
    std::optional<std::string> seal = ReadFile(folder + "/seal");
    return seal && ReadFile(folder + "/a") == "a " + *seal && ReadFile(folder + "/b") == "b " + *seal;
}

// The members are public because the lambdas in the case table reach them through a plain
// FileSetTest reference.
class FileSetTest : public ::testing::Test {
public:
    void SetUp() override {
        folder = FreshTestFolder("quenlow-fileset");
        Log::SetStderr(false);
    }
    void TearDown() override {
        Log::SetStderr(true);
        fs::remove_all(folder);
    }
    // Each call builds a new FileSet, so no step leans on members of an object that an earlier
    // step used, much as after a restart.
    FileSet TheSet() const { return FileSet(folder.string(), NAMES, "/Stage"); }
    std::vector<std::string> Entries() const { return ListDir(folder.string()); }
    std::string Version(const std::string& dir) const { return ReadFile(dir + "/seal").value_or("none"); }
    void WriteIn(const std::string& dir, const std::string& version, bool withSeal = true) const {
        MakeDirs(dir);
        for (const auto& [name, bytes] : Set(version))
            if (withSeal || name != "/seal") WriteFileAtomic(dir + name, bytes);
    }
    fs::path folder;
};

TEST_F(FileSetTest, AWriteLeavesTheNamesAndNothingElse) {
    // This name is not in the set, so both writes and the delete must leave it alone.
    WriteFileAtomic(folder.string() + "/other", "kept");
    TheSet().Write(Set("1"), Whole);
    TheSet().Write(Set("2"), Whole);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "b", "other", "seal"}));
    EXPECT_EQ(Version(folder.string()), "2");
    EXPECT_EQ(TheSet().Candidates(), std::vector<std::string>{folder.string()});
    EXPECT_TRUE(TheSet().Delete());
    EXPECT_EQ(Entries(), std::vector<std::string>{"other"});
}

TEST_F(FileSetTest, TheStartFinishesOrDropsWhatAStoppedWriteLeft) {
    struct Case {
        const char* what;
        std::function<void(FileSetTest&)> leave;
        const char* version;  // what the folder holds after the tidy
    };
    const std::vector<Case> cases = {
        {"a committed set, the old one half replaced",
         [](FileSetTest& t) {
             t.WriteIn(t.folder.string(), "1");
             t.WriteIn(t.folder.string() + "/Stage.next", "2");
             // Now a is of version 2, b of version 1 and the seal is gone: only the stage still
             // holds a whole set.
             fs::remove(t.folder / "seal");
             WriteFileAtomic(t.folder.string() + "/a", "a 2");
         },
         "2"},
        {"a committed set being removed",
         [](FileSetTest& t) {
             t.WriteIn(t.folder.string(), "2");
             t.WriteIn(t.folder.string() + "/Stage.next", "2", false);
         },
         "2"},
        {"a set staged but not committed, and temporaries",
         [](FileSetTest& t) {
             t.WriteIn(t.folder.string(), "1");
             // This stage is complete, yet version 1 must win: the folder's name, not its
             // contents, tells that it was never committed.
             t.WriteIn(t.folder.string() + "/Stage.part77-0", "2");
             WriteFileAtomic(t.folder.string() + "/a.tmp77-3", "a 2");
         },
         "1"},
        {"a file where the committed set goes",
         [](FileSetTest& t) {
             t.WriteIn(t.folder.string(), "1");
             // A plain file stands where a folder is expected, so nothing can be read below it,
             // and the tidy must still clear it away.
             WriteFileAtomic(t.folder.string() + "/Stage.next", "junk");
         },
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.leave(*this);
        // Before the tidy, the first whole candidate is already the game to take.
        for (const std::string& candidate : TheSet().Candidates())
            if (Whole(candidate)) {
                EXPECT_EQ(Version(candidate), c.version);
                break;
            }
        TheSet().Tidy(Whole);
        // The exact listing also proves that stages and temporaries are gone.
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "b", "seal"}));
        EXPECT_TRUE(Whole(folder.string()));
        EXPECT_EQ(Version(folder.string()), c.version);
    }
}

}  // namespace
