// The cloud database client against the local cloud: each value form a read delivers,
// what a missing key, a value of the wrong form and every kind of failure leave in the
// request and the log, lists in both of the database's forms, child counts, writes of
// plain values and records, the credential on a player's writes, and the daily result.
#include "OnlineFixture.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "fx/CoroutinesManager.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"
#include "storage/GameData.h"

namespace onlinetest {
namespace {

using DB = FirebaseDatabaseScript;
// T picks the form the stored value is turned into, so one key can be read in several ways:
// "number" holds 41 and comes back as the integer 41 or as the text "41".
template <class T>
using Read = DB::ReadRequest<T>;

class DatabaseClientTest : public OnlineFixture {
protected:
    // The base goes first: it makes the folder that BuildScene uses and starts the cloud that the
    // reads talk to.
    void SetUp() override {
        OnlineFixture::SetUp();
        BuildScene();
    }
    // Runs the read to its end; the test fails if it does not end.
    template <class T>
    void Do(Read<T>& request) {
        // A failed ASSERT_TRUE returns from this helper alone, so the calling test still goes on
        // to its own checks after a read that did not end.
        ASSERT_TRUE(Run(DB::ReadValue(request)));
    }
    // A node anyone may write (outside the players' data), as the test's fixture.
    void Store(const std::string& path, const std::string& json) {
        // The direct Put goes round the client under test, so a fixture does not depend on the
        // writes that other tests check. No secret is passed, which is why players' nodes cannot
        // be stored this way.
        ASSERT_EQ(cloud->Put(path, json), 200) << path;
    }
};

TEST_F(DatabaseClientTest, AReadDeliversTheKeyOfItsNodeInTheAskedForm) {
    Store("forms", R"({"text": "abc", "number": 41, "float": 75.9, "whole": 2.0, "flag": true,
                       "digits": "17", "record": {"isOnTime": true, "steps": 12}})");
    Read<std::string> text("forms", "text");
    Do(text);
    EXPECT_EQ(text.isSuccess, true);
    EXPECT_TRUE(text.isAnswered);
    EXPECT_EQ(text.value, "abc");
    // The count covers the top level of "forms": text, number, float, whole, flag, digits and
    // record make 7. The two members inside "record" do not add to it.
    EXPECT_EQ(text.childsCount, 7) << "the children of the node read";
    EXPECT_TRUE(LogHas("Reading from the database value: forms   text"));
    EXPECT_TRUE(LogHas("Value was read: forms  -  text  -  abc"));

    Read<std::int32_t> number("forms", "number");
    Do(number);
    EXPECT_EQ(number.value, 41);
    EXPECT_TRUE(LogHas("Value was read: forms  -  number  -  41"));
    Read<std::int32_t> whole("forms", "whole");
    Do(whole);
    EXPECT_EQ(whole.value, 2) << "a whole number that went through a double";
    Read<std::int32_t> digits("forms", "digits");
    Do(digits);
    EXPECT_EQ(digits.value, 17) << "a text of digits";
    // The stored 75.9 is narrowed to a float and must land on the same value as the literal 75.9f,
    // so the comparison is exact and has no tolerance.
    Read<float> time("forms", "float");
    Do(time);
    EXPECT_EQ(time.value, 75.9f);
    Read<bool> flag("forms", "flag");
    Do(flag);
    EXPECT_TRUE(flag.value);
    // The optional form keeps a stored false apart from nothing stored, which a plain bool cannot
    // do; the read of an absent node in the next test relies on that.
    Read<std::optional<bool>> maybe("forms", "flag");
    Do(maybe);
    EXPECT_EQ(maybe.value, std::optional<bool>(true));
    Read<std::string> numberText("forms", "number");
    Do(numberText);
    EXPECT_EQ(numberText.value, "41");

    Read<DB::ValueMap> record("forms", "record");
    Do(record);
    ASSERT_EQ(record.isSuccess, true);
    EXPECT_EQ(record.value.size(), 2u);
    EXPECT_EQ(record.value["steps"], 12);
    EXPECT_EQ(record.value["isOnTime"], true);
}

// Two kinds of absence are covered. Player 5 is registered, so the node users/5 exists but lacks
// "crowns"; for player 9 the whole node of that day is absent. Both leave isSuccess false and
// isAnswered true, which tells the caller that the default may be used, unlike after a failed
// request.
TEST_F(DatabaseClientTest, AMissingKeyOrNodeIsAnAnsweredReadWithTheDefault) {
    std::string secret = cloud->Register(5);
    Read<std::string> crowns("users/5", "crowns");
    Do(crowns);
    EXPECT_EQ(crowns.isSuccess, false);
    EXPECT_TRUE(crowns.isAnswered) << "nothing is stored: the default is the truth";
    EXPECT_EQ(crowns.value, "");
    EXPECT_FALSE(crowns.childsCount);
    EXPECT_TRUE(LogHas("Value users/5  crowns  is not exist on Server"));

    Read<std::optional<bool>> nobody("daily/2021-03-07/users/9", "isOnTime");
    Do(nobody);
    EXPECT_EQ(nobody.isSuccess, false);
    EXPECT_TRUE(nobody.isAnswered);
    EXPECT_FALSE(nobody.value);
    EXPECT_TRUE(LogHas("Value daily/2021-03-07/users/9  isOnTime  is not exist on Server"));
}

TEST_F(DatabaseClientTest, AStoredValueOfAnotherFormIsAnAnsweredReadWithTheReason) {
    Store("forms", R"({"text": "abc", "big": 5000000000, "list": [1, 2]})");
    // The request is taken by value, so each case has its own. Run does not return true until the
    // routine has ended, so the reference that the routine holds to this local stays valid.
    // Clearing the log first ties the exception line found below to the current case.
    auto check = [this](auto request, const char* what) {
        engine::Log::ClearCaptured();
        ASSERT_TRUE(Run(DB::ReadValue(request))) << what;
        EXPECT_EQ(request.isSuccess, false) << what;
        EXPECT_TRUE(request.isAnswered) << what;
        EXPECT_TRUE(LogHasPrefix("FirebaseDatabaseScript Exception:    ")) << what;
    };
    check(Read<std::int32_t>("forms", "text"), "a text as a number");
    // 5000000000 is a valid JSON number but lies above 2147483647, the largest 32-bit signed
    // value. It has to be reported and not cut down to some other number.
    check(Read<std::int32_t>("forms", "big"), "a number past 32 bits");
    check(Read<bool>("forms", "text"), "a text as a flag");
    check(Read<DB::ValueMap>("forms", "text"), "a text as a map");
    // The path leads to the text "abc", which cannot have children. This is reported as a value of
    // the wrong form and not as a key that does not exist.
    check(Read<std::string>("forms/text", "x"), "a key of a leaf");
}

TEST_F(DatabaseClientTest, EveryFailedOperationEndsTheReadUnansweredWithinItsTimeOut) {
    // Well below the 1500 ms delay of the first case, so that read ends by its time-out and not by
    // the late answer.
    FirebaseDatabaseScript::Instance()->timeoutMs = 300;
    struct Case {
        const char* what;
        // The values used here are, in order, the path, a delay in milliseconds, the status, the
        // body and whether the connection drops mid-answer.
        cloud::CloudServer::Fault fault;
        // The log line expected, or null where an exception line is expected instead. Malformed
        // JSON is such a case: the answer arrives whole with status 200, and it is the parsing
        // that fails, on the missing closing brace.
        const char* line;
    };
    const std::vector<Case> cases = {
        {"slow past the time-out", {"/forms", 1500}, "Firebase error"},
        {"refused", {"/forms", 0, 401, "{\"error\" : \"Permission denied\"}"}, "Firebase error"},
        {"a bad request", {"/forms", 0, 400, "{\"error\" : \"Invalid path\"}"}, "Firebase error"},
        {"a server error", {"/forms", 0, 500, "{\"error\" : \"Internal\"}"}, "Firebase error"},
        {"unavailable", {"/forms", 0, 503, ""}, "Firebase error"},
        {"cut mid-answer", {"/forms", 0, 200, "{\"text\": \"a", true}, "Firebase error"},
        {"malformed JSON", {"/forms", 0, 200, "{\"text\": \"abc\""}, nullptr},
    };
    for (const Case& c : cases) {
        engine::Log::ClearCaptured();
        cloud->Server().InjectFault(c.fault);
        Read<std::string> text("forms", "text");
        ASSERT_TRUE(Run(DB::ReadValue(text))) << c.what << ": the read must end";
        EXPECT_EQ(text.isSuccess, false) << c.what;
        EXPECT_FALSE(text.isAnswered) << c.what << ": the stored value is unknown";
        // The busy count has to come back to zero on failures too. One path that forgot to lower
        // it would keep Settle waiting until its limit, as Settle waits for exactly this value.
        EXPECT_EQ(OnlineActivity::Busy(), 0) << c.what;
        if (c.line)
            EXPECT_TRUE(LogHas(c.line)) << c.what;
        else
            EXPECT_TRUE(LogHasPrefix("FirebaseDatabaseScript Exception:    ")) << c.what;
        // Cleared in each round so that a fault left over cannot answer the next case.
        cloud->Server().ClearFaults();
    }
    // The last failure needs no injected fault: with the server stopped there is nobody to answer
    // at all. Besides ending the read, this must leave BelievedOnline at false.
    cloud->Stop();
    engine::Log::ClearCaptured();
    Read<std::string> down("forms", "text");
    ASSERT_TRUE(Run(DB::ReadValue(down)));
    EXPECT_EQ(down.isSuccess, false);
    EXPECT_FALSE(down.isAnswered);
    EXPECT_TRUE(LogHas("Firebase error"));
    EXPECT_EQ(OnlineActivity::BelievedOnline(), false);
}

TEST_F(DatabaseClientTest, AReadThatCannotStartEndsAtOnceWithItsCode) {
    // A dot is not allowed in a database key, so this path is turned down before a request is
    // made. The routine is started directly and not through the fixture's Run, which steps frames
    // and would hide whether the read ended within the call that started it.
    Read<std::string> bad("users/a.b", "crowns");
    engine::RoutineHandle handle = CoroutinesManager::Run(DB::ReadValue(bad));
    EXPECT_FALSE(CoroutinesManager::IsRunning(handle));
    EXPECT_EQ(bad.isSuccess, false);
    EXPECT_TRUE(LogHas("FirebaseDatabaseScript Exception:    2"));

    // Default settings carry none of the local cloud's addresses. Building the scene again
    // replaces the one from SetUp, and the read ends with code 1 where the bad path gave code 2.
    OnlineSettings none;
    BuildScene(none);
    Read<std::string> nowhere("users/5", "crowns");
    CoroutinesManager::Run(DB::ReadValue(nowhere));
    EXPECT_EQ(nowhere.isSuccess, false);
    EXPECT_TRUE(LogHas("FirebaseDatabaseScript Exception:    1"));
}

TEST_F(DatabaseClientTest, AReadStoppedWithItsOwnerLeavesNothingWaiting) {
    // The delay keeps the read in flight while its owner is destroyed. One step takes far less
    // than 800 ms, so the busy count falls because the routine was stopped and not because the
    // answer came.
    cloud->Server().InjectFault({"/forms", 800});
    struct Owner : engine::Component {};
    engine::SceneObject* owner = scene->CreateObject("Owner");
    // The request is held outside the owner, so it outlives the routine that refers to it and can
    // still be looked at after the owner is gone.
    auto request = std::make_unique<Read<std::string>>("forms", "text");
    owner->AddComponent<Owner>()->StartRoutine(DB::ReadValue(*request));
    EXPECT_EQ(OnlineActivity::Busy(), 1);
    scene->Destroy(owner);
    scene->Step(1.f / 60);
    EXPECT_EQ(OnlineActivity::Busy(), 0);
    EXPECT_FALSE(request->isSuccess) << "nothing is written into a request after its read went";
}

TEST_F(DatabaseClientTest, AListIsReadInBothFormsTheDatabaseGivesIt) {
    // One node for each form: a JSON array, an object whose keys are indexes, and an object whose
    // key "a" is no index and so cannot become a list.
    Store("lists", R"({"dense": [3, 1, 4], "sparse": {"2": 9, "0": 5}, "names": {"a": 1}})");
    Read<DB::ValueList> dense("lists/dense", "");
    ASSERT_TRUE(Run(DB::ReadValueList(dense)));
    EXPECT_EQ(dense.isSuccess, true);
    EXPECT_EQ(dense.value, (DB::ValueList{3, 1, 4}));
    EXPECT_TRUE(LogHas("lists/dense  [3,1,4]"));

    Read<DB::ValueList> sparse("lists/sparse", "");
    ASSERT_TRUE(Run(DB::ReadValueList(sparse)));
    // Index 0 holds 5 and index 2 holds 9. The gap at index 1 is closed up, so 9 ends at position
    // 1: a position in the result is not the index in the database.
    EXPECT_EQ(sparse.value, (DB::ValueList{5, 9})) << "in index order, empty slots left out";

    Read<DB::ValueList> none("lists/none", "");
    ASSERT_TRUE(Run(DB::ReadValueList(none))) << "a list read of an empty node ends";
    EXPECT_EQ(none.isSuccess, false);
    EXPECT_TRUE(none.isAnswered);
    EXPECT_TRUE(LogHas("Value lists/none    is not exist on Server"));

    Read<DB::ValueList> names("lists/names", "");
    ASSERT_TRUE(Run(DB::ReadValueList(names)));
    EXPECT_EQ(names.isSuccess, false);
    EXPECT_TRUE(LogHasPrefix("FirebaseDatabaseScript Exception:    "));
}

TEST_F(DatabaseClientTest, AChildCountCountsThePlayersAndEndsOnFailure) {
    // Counting differs from reading a value: an absent "users" node is a success with count 0,
    // while ReadValue reports an absent node with isSuccess false. A new game's first player meets
    // this case.
    Read<std::string> empty("users", "0");
    ASSERT_TRUE(Run(DB::GetChildCount(empty)));
    EXPECT_EQ(empty.isSuccess, true);
    EXPECT_EQ(empty.childsCount, 0) << "no node: no children";
    for (int id = 0; id < 3; ++id) cloud->Register(id);
    Read<std::string> three("users", "0");
    ASSERT_TRUE(Run(DB::GetChildCount(three)));
    EXPECT_EQ(three.childsCount, 3);
    EXPECT_TRUE(LogHas("Children of users: 3"));

    // The failed count must show in isSuccess, since an empty database gives a count of 0 as a
    // true answer.
    cloud->Server().InjectFault({"/users", 0, 503});
    Read<std::string> failed("users", "0");
    ASSERT_TRUE(Run(DB::GetChildCount(failed))) << "a failed count ends";
    EXPECT_EQ(failed.isSuccess, false);
    EXPECT_FALSE(failed.childsCount);
    EXPECT_TRUE(LogHas("Firebase error"));
}

TEST_F(DatabaseClientTest, WritesStorePlainTextsAndRecordsAsMembers) {
    // WriteValue is a plain call and not a routine to wait for. The last argument says whether the
    // text is JSON to be stored as a record (true) or a plain text (false). Both log lines are
    // looked for before Settle, so they come from the call itself and not from the server's
    // answer.
    DB::WriteValue(DB::WriteRequest<std::string>("notes/greeting", "hello", false));
    EXPECT_TRUE(LogHas("hello"));
    EXPECT_TRUE(LogHas("Value hellowas saved on the server"));
    DB::WriteValue(
        DB::WriteRequest<std::string>("notes/record", R"({"isOnTime":true,"steps":12,"time":75.9})", true));
    // Both writes have to be answered before the nodes are read back, or the reads could overtake
    // them.
    ASSERT_TRUE(Settle());
    EXPECT_EQ(cloud->Get("notes/greeting"), "\"hello\"");
    Read<DB::ValueMap> record("notes", "record");
    Do(record);
    ASSERT_EQ(record.isSuccess, true);
    EXPECT_EQ(record.value["steps"], 12);
    EXPECT_EQ(record.value["time"].get<float>(), 75.9f);

    engine::Log::ClearCaptured();
    // The text is marked as JSON but does not parse. The call ends with the exception line before
    // it reaches the line that reports a saved value.
    DB::WriteValue(DB::WriteRequest<std::string>("notes/broken", "{not json", true));
    EXPECT_TRUE(LogHasPrefix("FirebaseDatabaseScript Exception:    "));
    EXPECT_FALSE(LogHasPrefix("Value {not json"));
}

TEST_F(DatabaseClientTest, APlayersWritesNeedTheirCredential) {
    // Register gives the server the secret and hands it back, but does not load it into
    // PlayerCredential. The first write therefore goes out without a credential, is answered with
    // 401 and leaves the node null.
    const std::string secret = cloud->Register(5);
    DB::WriteValue(DB::WriteRequest<std::string>("users/5/crowns", "3", false));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(LogHas("The value of users/5/crowns was not saved on the server: status 401"));
    EXPECT_EQ(cloud->Get("users/5/crowns"), "null");

    // Load looks for cloud-secret in the folder it is given. From here on the same write as before
    // is accepted, so the credential is the one thing that changed.
    engine::WriteFileAtomic((folder / "cloud-secret").string(), secret + "\n", 0600);
    ASSERT_TRUE(PlayerCredential::Load(folder.string()));
    DB::WriteValue(DB::WriteRequest<std::string>("users/5/crowns", "3", false));
    DB::WriteValue(
        DB::WriteRequest<std::string>("/users/5/purchases", R"({"backs":[1],"backgrounds":[]})", true));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(cloud->Get("users/5/crowns"), "\"3\"");
    EXPECT_EQ(cloud->Get("users/5/purchases/backs"), "[1]") << "the leading slash names the same node";
    // LogMentions searches inside the lines, so the secret would also be found as part of a logged
    // address.
    EXPECT_FALSE(LogMentions(secret)) << "the secret never reaches the log";
}

// Adds a registered player to the client's fixture, because the daily result is read for the
// player in GameData::playerId.
class DailyDataTest : public DatabaseClientTest {
protected:
    void SetUp() override {
        DatabaseClientTest::SetUp();
        secret = cloud->Register(5);
        // Set after the base SetUp, since BuildScene resets the player id. A test that built the
        // scene again would have to set it once more.
        GameData::playerId = 5;
    }
    // Player 5's secret, which a test passes to Put when it stores a result under that player's
    // node.
    std::string secret;
};

TEST_F(DailyDataTest, ADayWithoutAResultGivesTheDefaultsWithThreeWarnings) {
    // The result and the flag start with the opposite of what is expected, so the checks pass only
    // if GetDailyData really writes the defaults and clears the flag.
    DailyGameResult result{true, 99, 9.5f};
    bool failed = true;
    // The date becomes the path part 2021-03-07, with month and day padded to two digits. The
    // three fields are read one by one, hence one warning for each.
    ASSERT_TRUE(Run(DB::GetDailyData({2021, 3, 7}, result, &failed)));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(result.isOnTime);
    EXPECT_EQ(result.steps, 0);
    EXPECT_EQ(result.time, 0.f);
    for (const char* key : {"time", "steps", "isOnTime"})
        EXPECT_TRUE(
            LogHas(std::string("Value daily/2021-03-07/users/5  ") + key + "  is not exist on Server"))
            << key;
}

TEST_F(DailyDataTest, AStoredResultIsReadBackWhole) {
    // The node is written with ToJson and read by GetDailyData, so the test fails if the two come
    // to disagree on a key or a form. Player 5's secret goes with the Put.
    ASSERT_EQ(
        cloud->Put("daily/2021-03-07/users/5", DailyGameResult{true, 87, 75.9f}.ToJson().dump(), secret),
        200);
    DailyGameResult result;
    bool failed = true;
    ASSERT_TRUE(Run(DB::GetDailyData({2021, 3, 7}, result, &failed)));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(result.isOnTime);
    EXPECT_EQ(result.steps, 87);
    EXPECT_EQ(result.time, 75.9f);
}

TEST_F(DailyDataTest, AFailedReadLeavesTheResultUnknownNotZero) {
    cloud->Server().InjectFault({"/daily/", 0, 500, "", false, 0});
    DailyGameResult result{true, 12, 30.f};
    // Starts false so that the true below must come from the call. A caller has to look at this
    // flag before using the result, which keeps its old 12 steps after a failure.
    bool failed = false;
    ASSERT_TRUE(Run(DB::GetDailyData({2021, 3, 7}, result, &failed)));
    EXPECT_TRUE(failed);
    EXPECT_EQ(result.steps, 12) << "left as it was";
    EXPECT_EQ(LogCount("Firebase error"), 1) << "the reads after a failed one are not asked";
}

}  // namespace
}  // namespace onlinetest
