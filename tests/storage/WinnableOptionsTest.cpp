// The solver's two switches live in a file of their own beside the parameter file: what is
// stored comes back, and a damaged file never stops the game (the defaults, member by member).
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "storage/Files.h"
#include "storage/WinnableOptions.h"
#include "support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// Counts captured lines of exactly this level, so an error is not counted as a warning.
int Logged(engine::LogLevel level, const std::string& part = "") {
    int n = 0;
    for (const engine::LogLine& line : engine::Log::Captured())
        if (line.level == level && line.text.find(part) != std::string::npos) ++n;
    return n;
}

class WinnableOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("quenlow-winnable-options");
        // The options file is looked for in the folder of this path, so setting it keeps the test
        // inside its own folder.
        Files::savePath = (folder / "vardune.txt").string();
        engine::Log::SetStderr(false);
        engine::Log::StartCapture();
        // The options are static and outlive a test, so they are reset both before and after each
        // one.
        WinnableOptions::Reset();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetStderr(true);
        Files::savePath.clear();
        WinnableOptions::Reset();
        fs::remove_all(folder);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Load reads it.
    void Write(const std::string& text) { std::ofstream(folder / WinnableOptions::FILE_NAME) << text; }
    std::string Stored() {
        return engine::ReadFile((folder / WinnableOptions::FILE_NAME).string()).value_or("");
    }

    fs::path folder;
};

TEST_F(WinnableOptionsTest, WithoutAFileTheLineIsOnAndProvenDealsOff) {
    WinnableOptions::Load();
    EXPECT_TRUE(WinnableOptions::LineOn());
    EXPECT_FALSE(WinnableOptions::ProvenDealsOn());
    EXPECT_FALSE(fs::exists(folder / WinnableOptions::FILE_NAME));  // reading writes nothing
}

TEST_F(WinnableOptionsTest, WhatIsSwitchedIsStoredAndComesBack) {
    // Both switches are set against their defaults, so a Load that read nothing could not pass.
    WinnableOptions::SetLineOn(false);
    WinnableOptions::SetProvenDealsOn(true);
    EXPECT_EQ(Stored(), "{\n  \"winnableLine\": false,\n  \"provenDeals\": true\n}\n");
    // Forgets the values in memory; what Load brings back can then come only from the file.
    WinnableOptions::Reset();
    WinnableOptions::Load();
    EXPECT_FALSE(WinnableOptions::LineOn());
    EXPECT_TRUE(WinnableOptions::ProvenDealsOn());
}

struct DamagedCase {
    const char* name;
    const char* text;
    bool lineOn, provenOn;
    const char* warning;  // a part of the warning logged, or "" for none
};

TEST_F(WinnableOptionsTest, ADamagedFileKeepsTheDefaultsOfWhatItCannotSay) {
    // Members are judged one by one: in "WrongKind" the line keeps its default while provenDeals
    // is still read. A missing or unknown member is no fault and logs nothing.
    const DamagedCase cases[] = {
        {"NotJson", "{\"winnableLine\": fal", true, false, "is not a JSON object"},
        {"NotAnObject", "[false, true]", true, false, "is not a JSON object"},
        {"WrongKind", "{\"winnableLine\": \"no\", \"provenDeals\": true}", true, true,
         "\"winnableLine\" is not"},
        {"Missing", "{\"provenDeals\": true}", true, true, ""},
        {"Unknown", "{\"winnableLine\": false, \"later\": 3}", false, false, ""},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearCaptured();
        Write(c.text);
        // There is no Reset between the cases, so Load itself must restore defaults: "Missing"
        // leaves proven deals on, and "Unknown", which does not mention them, must find them off.
        WinnableOptions::Load();
        EXPECT_EQ(WinnableOptions::LineOn(), c.lineOn);
        EXPECT_EQ(WinnableOptions::ProvenDealsOn(), c.provenOn);
        // A damaged file logs exactly one warning, however much of it is unusable.
        EXPECT_EQ(Logged(engine::LogLevel::Warning), *c.warning ? 1 : 0);
        if (*c.warning) {
            EXPECT_EQ(Logged(engine::LogLevel::Warning, c.warning), 1);
        }
    }
}

TEST_F(WinnableOptionsTest, AFileThatCannotBeWrittenIsLoggedAndTheSwitchHoldsForTheRun) {
    // A folder of that name makes opening the file for writing fail whatever rights the user
    // running the tests has.
    fs::create_directories(folder / WinnableOptions::FILE_NAME);  // a folder where the file goes
    WinnableOptions::SetLineOn(false);
    // The switch changes in memory even though storing it failed.
    EXPECT_FALSE(WinnableOptions::LineOn());
    EXPECT_EQ(Logged(engine::LogLevel::Error, "cannot be stored"), 1);
}

}  // namespace
