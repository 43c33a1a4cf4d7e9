// The access rule: a player's data is written only with that player's secret, claimed
// once by a conditional registration; reads stay public; the secret never enters the
// tree nor the database file in the clear.
#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "tests/server/CloudFixture.h"

namespace cloud::test {
namespace {

// SECRET_7 has 32 characters, the other two have 40. SECRET_9 is the newcomer's: no test expects
// it to be accepted.
const std::string SECRET_7 = "3f18f4226e286c7d3456bb3db147659b";
const std::string SECRET_8 = "b7bc8bab1aaa3c76bb7dec8995f7a67923b5714e";
const std::string SECRET_9 = "0c0f7t6w1k7a8m2s0k7j0x5s5w1k4o0j_-RVdz00";
const std::string DAILY = R"({"isOnTime":true,"steps":87,"time":143.5})";

// The strings are pasted into the JSON unescaped, so neither may hold a quote or a backslash. The
// secret travels as a member beside the player's data, and the server has to take it out before
// storing.
std::string Registration(const std::string& player, const std::string& secret) {
    return R"({"name":")" + player + R"(","registration":"2024-01-01","secret":")" + secret + R"("})";
}

// The condition holds only while the path has no value, which makes a registration first come,
// first served. The same body sent without it is answered 401.
const httplib::Headers CLAIM = {{"if-match", "null_etag"}};

// Each test begins with players 7 and 8 registered and id 9 free, and the expected statuses below
// rely on that.
class AccessTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        // The base SetUp has to run first, since it starts the server that Register talks to. The
        // answer is kept because one test compares it with the node as stored.
        const Reply seven = Register("7", SECRET_7);
        ASSERT_EQ(seven.status, 200) << seven.body;
        registrationEcho_ = seven.json;
        ASSERT_EQ(Register("8", SECRET_8).status, 200);
    }
    Reply Register(const std::string& player, const std::string& secret) {
        return Send("PUT", "/users/" + player + ".json", Registration(player, secret), CLAIM);
    }
    // Binary mode keeps the bytes as they are on disk. A file that does not exist reads as an
    // empty string, which suits the write-ahead log: SQLite may delete it when the last connection
    // closes.
    std::string FileBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    Json registrationEcho_;
};

TEST_F(AccessTest, RegistrationKeepsTheSecretOutOfTheTree) {
    const Json stored = Json::parse(R"({"name":"7","registration":"2024-01-01"})");
    EXPECT_EQ(registrationEcho_, stored);
    EXPECT_EQ(Send("GET", "/users/7.json").json, stored);
    EXPECT_EQ(Send("GET", "/users.json?shallow=true").json, Json::parse(R"({"7":true,"8":true})"));
    // The server is stopped before its files are read, so nothing is written during the search.
    // The log is searched too, because in write-ahead mode recent changes can be there and not yet
    // in the main file.
    server_->Stop();
    for (const char* file : {"cloud.sqlite", "cloud.sqlite-wal"}) {
        const std::string bytes = FileBytes(folder_ / file);
        EXPECT_EQ(bytes.find(SECRET_7), std::string::npos) << file;
        EXPECT_EQ(bytes.find(SECRET_8), std::string::npos) << file;
    }
}

struct AccessCase {
    const char* name;
    const char* method;
    std::string path;  // "{own}" stands for player 7's secret, "{other}" for player 8's
    std::string body;
    bool claim;  // with "if-match: null_etag"
    int status;
};

// Test names say which case failed; the bytes of the case would not.
void PrintTo(const AccessCase& param, std::ostream* out) { *out << param.name; }

// A write is judged by every player it reaches, not by its path alone. With player 7's secret, a
// PATCH of /users.json naming "7/crowns" passes, but adding "8/crowns" refuses all of it, and
// nothing is written for 7 either. A PUT or DELETE above a single player is refused even with a
// valid secret.
std::vector<AccessCase> AccessCases() {
    // 401 means the writer has not shown the right to write; 400 means the secret itself is
    // malformed or is addressed as data. Claiming id 7 again gives 401 and not 412, although its
    // null_etag condition fails as well.
    return {
        {"OwnerWritesOwnData", "PUT", "/users/7/crowns.json?auth={own}", R"("3")", false, 200},
        {"OwnerWritesOwnDaily", "PUT", "/daily/2024-01-02/users/7.json?auth={own}", DAILY, false, 200},
        {"OwnerRewritesOwnNode", "PUT", "/users/7.json?auth={own}", R"({"name":"7"})", false, 200},
        {"OwnerDeletesOwnData", "DELETE", "/users/7/name.json?auth={own}", "", false, 200},
        {"OwnerPatchesOwnNode", "PATCH", "/users/7.json?auth={own}",
         R"({"crowns":"1","daily/2024-01-02":)" + DAILY + "}", false, 200},
        {"OwnerPatchesFromAbove", "PATCH", "/users.json?auth={own}", R"({"7/crowns":"1"})", false, 200},
        {"OwnerPatchesDailyFromAbove", "PATCH", "/daily/2024-01-02.json?auth={own}", R"({"users/7/steps":5})",
         false, 200},
        {"NoSecret", "PUT", "/users/7/crowns.json", R"("3")", false, 401},
        {"WrongSecret", "PUT", "/users/7/crowns.json?auth=00000000000000000000000000000000", R"("3")", false,
         401},
        {"AnotherPlayersSecret", "PUT", "/users/7/crowns.json?auth={other}", R"("3")", false, 401},
        {"AnotherPlayersDaily", "PUT", "/daily/2024-01-02/users/7.json?auth={other}", DAILY, false, 401},
        {"DailyWithoutSecret", "PUT", "/daily/2024-01-02/users/7/time.json", "1", false, 401},
        {"DeleteWithoutSecret", "DELETE", "/users/7.json", "", false, 401},
        {"PatchReachingAnotherPlayer", "PATCH", "/users.json?auth={own}",
         R"({"7/crowns":"1","8/crowns":"1"})", false, 401},
        {"PatchReachingAnotherPlayersDaily", "PATCH", "/daily/2024-01-02/users.json?auth={own}",
         R"({"8":)" + DAILY + "}", false, 401},
        {"AllPlayers", "PUT", "/users.json?auth={own}", R"({"7":{"name":"7"}})", false, 401},
        {"TheRoot", "DELETE", "/.json?auth={own}", "", false, 401},
        {"AllDays", "DELETE", "/daily.json?auth={own}", "", false, 401},
        {"OneDay", "PUT", "/daily/2024-01-02.json?auth={own}", R"({"other":1})", false, 401},
        {"OneDaysPlayers", "DELETE", "/daily/2024-01-02/users.json?auth={own}", "", false, 401},
        {"UnregisteredPlayerData", "PUT", "/users/9/name.json", R"("9")", false, 401},
        {"UnregisteredNodeWithoutClaim", "PUT", "/users/9.json", Registration("9", SECRET_9), false, 401},
        {"ClaimWithoutSecret", "PUT", "/users/9.json", R"({"name":"9"})", true, 401},
        {"ClaimByPatch", "PATCH", "/users.json", R"({"9":)" + Registration("9", SECRET_9) + "}", false, 401},
        {"ShortSecret", "PUT", "/users/9.json", Registration("9", "short"), true, 400},
        {"SecretWithPlus", "PUT", "/users/9.json", Registration("9", std::string(40, '+')), true, 400},
        {"SecretNotText", "PUT", "/users/9.json", R"({"name":"9","secret":12345678901234567890})", true, 400},
        {"ClaimOfATakenId", "PUT", "/users/7.json", Registration("7", SECRET_9), true, 401},
        {"SecretMemberByPut", "PUT", "/users/7/secret.json?auth={own}", R"("x")", false, 400},
        {"SecretMemberByPatch", "PATCH", "/users/7.json?auth={own}", R"({"secret":")" + SECRET_9 + R"("})",
         false, 400},
        {"OpenPartOfADay", "PUT", "/daily/2024-01-02/solvers.json", "3", false, 200},
        {"OpenTopLevelNode", "PUT", "/misc/x.json", "1", false, 200},
    };
}

class AccessCaseTest : public AccessTest, public ::testing::WithParamInterface<AccessCase> {};

// Sends one write and compares the whole tree before and after it, so that a refused write is
// caught wherever it might have left something, not just at its own path.
TEST_P(AccessCaseTest, WritesOnlyWithTheOwnersSecret) {
    const auto& param = GetParam();
    std::string path = param.path;
    // Puts the real secrets in place of the marks, so "?auth={own}" ends in player 7's 32
    // characters. Only the first occurrence of a mark is replaced, and a path without marks stays
    // as it is.
    for (const auto& [mark, secret] : {std::pair{"{own}", SECRET_7}, std::pair{"{other}", SECRET_8}})
        if (const size_t at = path.find(mark); at != std::string::npos)
            path.replace(at, std::strlen(mark), secret);
    const Json before = Send("GET", "/.json").json;
    const Reply reply = Send(param.method, path, param.body, param.claim ? CLAIM : httplib::Headers{});
    EXPECT_EQ(reply.status, param.status) << reply.body;
    const Json after = Send("GET", "/.json").json;
    // An accepted case must change the tree, so a new case expecting 200 has to write something
    // other than what SetUp stored. OwnerRewritesOwnNode, for example, drops the registration
    // date.
    if (param.status == 200) {
        EXPECT_NE(after, before);
    } else {
        EXPECT_TRUE(reply.IsError()) << reply.body;
        EXPECT_EQ(after, before);
    }
    // The text is the same for a missing secret, a wrong one and an unregistered id, so the answer
    // does not tell which it was. The comparison is exact, down to the space before the colon.
    if (param.status == 401) {
        EXPECT_EQ(reply.body, R"({"error" : "Permission denied"})");
    }
    EXPECT_EQ(after.dump().find(SECRET_7), std::string::npos);
    EXPECT_EQ(after.dump().find(SECRET_9), std::string::npos);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Writes, AccessCaseTest, ::testing::ValuesIn(AccessCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccessTest, ReadsArePublic) {
    EXPECT_EQ(Send("GET", "/users/7/name.json").json, "7");
    EXPECT_EQ(Send("GET", "/users.json?shallow=true").status, 200);
}

// A whole-node PUT by the owner may carry the secret member: it is dropped and the rest is stored.
// Addressing the member directly, by path or in a PATCH, gives 400 instead.
TEST_F(AccessTest, OwnersWriteDropsASecretMember) {
    const std::string body = R"({"name":"7","secret":")" + SECRET_7 + R"("})";
    const Reply reply = Send("PUT", "/users/7.json?auth=" + SECRET_7, body);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json, Json::parse(R"({"name":"7"})"));
    EXPECT_EQ(Send("GET", "/users/7.json").json, Json::parse(R"({"name":"7"})"));
}

// Deleting the node removes its data but not the claim on the id. A new registration is refused,
// and the first secret still writes.
TEST_F(AccessTest, ADeletedNodeKeepsItsOwner) {
    ASSERT_EQ(Send("DELETE", "/users/7.json?auth=" + SECRET_7).status, 200);
    EXPECT_EQ(Send("GET", "/users/7.json").body, "null");
    EXPECT_EQ(Register("7", SECRET_9).status, 401);
    EXPECT_EQ(Send("PUT", "/users/7/crowns.json?auth=" + SECRET_9, R"("1")").status, 401);
    EXPECT_EQ(Send("PUT", "/users/7/crowns.json?auth=" + SECRET_7, R"("1")").status, 200);
}

TEST_F(AccessTest, SecretsOutliveARestart) {
    Restart();
    EXPECT_EQ(Send("PUT", "/users/7/crowns.json?auth=" + SECRET_7, R"("2")").status, 200);
    EXPECT_EQ(Send("PUT", "/users/7/crowns.json", R"("9")").status, 401);
    EXPECT_EQ(Register("7", SECRET_9).status, 401);
    EXPECT_EQ(Send("GET", "/users/7/crowns.json").json, "2");
}

// A node written before players had secrets: its id is taken and stays so.
TEST_F(AccessTest, ANodeWithoutSecretCannotBeClaimed) {
    // The row is inserted while the server is down. A leaf's value is JSON text, hence the double
    // quotes inside the SQL string.
    server_->Stop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / "cloud.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, R"(INSERT INTO leaves VALUES ('users/9/name', '"9"'))", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(server_->Start(nullptr));
    // No secret is on record for id 9, so here the failed null_etag condition decides: 412 with
    // the stored node, where a taken id with a secret gives 401.
    const Reply claim = Register("9", SECRET_9);
    EXPECT_EQ(claim.status, 412);
    EXPECT_EQ(claim.json, Json::parse(R"({"name":"9"})"));
    EXPECT_EQ(Send("PUT", "/users/9/crowns.json?auth=" + SECRET_9, R"("1")").status, 401);
}

TEST_F(AccessTest, OneOfManyConcurrentRegistrationsOfAnIdWins) {
    constexpr int INSTALLATIONS = 12;
    std::vector<std::string> secrets;
    // Gives each thread its own secret of 32 equal letters, from 'a' for the first to 'l' for the
    // twelfth.
    for (int i = 0; i < INSTALLATIONS; ++i) secrets.push_back(std::string(32, static_cast<char>('a' + i)));
    // Sized in advance so that each thread writes only its own element and no lock is needed; the
    // results are read after all the joins.
    std::vector<int> statuses(INSTALLATIONS);
    std::vector<std::thread> threads;
    for (int i = 0; i < INSTALLATIONS; ++i)
        threads.emplace_back([&, i] { statuses[i] = Register("20", secrets[i]).status; });
    for (auto& thread : threads) thread.join();
    int winner = -1;
    for (int i = 0; i < INSTALLATIONS; ++i) {
        if (statuses[i] == 200) {
            EXPECT_EQ(winner, -1) << "two winners";
            winner = i;
        } else {
            // A loser may be refused by the condition or by the winner's secret, and either answer
            // counts.
            EXPECT_TRUE(statuses[i] == 412 || statuses[i] == 401) << statuses[i];
        }
    }
    ASSERT_NE(winner, -1);
    // The secret that was stored must belong to the request that was answered 200: it alone opens
    // the node afterwards.
    for (int i = 0; i < INSTALLATIONS; ++i)
        EXPECT_EQ(Send("PUT", "/users/20/crowns.json?auth=" + secrets[i], R"("1")").status,
                  i == winner ? 200 : 401);
}

}  // namespace
}  // namespace cloud::test
