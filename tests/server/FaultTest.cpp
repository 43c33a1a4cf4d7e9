// Fault injection, as the online client's tests use it: errors, malformed and cut
// answers and slow ones, each for a path prefix and a number of requests.
#include "tests/server/CloudFixture.h"

namespace cloud::test {
namespace {

using Fault = CloudServer::Fault;

// Stores a known value before any fault is set, so a test can tell a normal answer from an
// injected one.
class FaultTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        ASSERT_EQ(Send("PUT", "/open/a.json", R"("stored")").status, 200);
    }
};

TEST_F(FaultTest, StatusAndBodyForTheNextRequestsUnderAPrefix) {
    // The request to /other.json lies outside the prefix and must not use up the count: both 503
    // answers are still due afterwards, and the third request under /open/ is normal.
    server_->InjectFault(
        {.pathPrefix = "/open/", .status = 503, .body = R"({"error" : "Unavailable"})", .count = 2});
    EXPECT_EQ(Send("GET", "/other.json").status, 200);
    for (int i = 0; i < 2; ++i) {
        const Reply reply = Send("GET", "/open/a.json");
        EXPECT_EQ(reply.status, 503);
        EXPECT_TRUE(reply.IsError());
    }
    EXPECT_EQ(Send("GET", "/open/a.json").json, "stored");
}

TEST_F(FaultTest, MalformedJsonBody) {
    server_->InjectFault({.pathPrefix = "/open/a.json", .status = 200, .body = R"({"half":)"});
    const Reply reply = Send("GET", "/open/a.json");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"half":)");
    EXPECT_TRUE(reply.json.is_discarded());
}

TEST_F(FaultTest, CutConnection) {
    // The client gets only part of an answer before the connection closes, which Send reports as
    // status 0. The fault is then used up, and the next request reads the stored value.
    server_->InjectFault({.pathPrefix = "/open/", .body = R"({"par)", .dropConnection = true});
    EXPECT_EQ(Send("GET", "/open/a.json").status, 0);
    EXPECT_EQ(Send("GET", "/open/a.json").json, "stored");
}

TEST_F(FaultTest, AFailedWriteStoresNothingAndTheConnectionGoesOn) {
    server_->InjectFault({.pathPrefix = "/open/", .status = 500, .body = R"({"error" : "Internal"})"});
    // One keep-alive client sends both writes, because the test is about the connection staying
    // usable after an injected 500.
    httplib::Client client("127.0.0.1", server_->Port());
    client.set_keep_alive(true);
    auto failed = client.Put("/open/a.json", R"("new")", "application/json");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);
    auto next = client.Put("/open/a.json", R"("newer")", "application/json");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->status, 200);
    EXPECT_EQ(Send("GET", "/open/a.json").json, "newer");
}

TEST_F(FaultTest, CountZeroLastsUntilCleared) {
    // An empty prefix matches every path, and a count of 0 means no limit.
    server_->InjectFault({.pathPrefix = "", .status = 404, .body = "", .count = 0});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Send("GET", "/probe").status, 404);
    server_->ClearFaults();
    EXPECT_EQ(Send("GET", "/probe").status, 200);
}

// Both prefixes match /in.php. The fault injected first answers first; once it is used up the
// second takes over, and then the normal answer returns.
TEST_F(FaultTest, TheFirstMatchingFaultWins) {
    server_->InjectFault({.pathPrefix = "/in.php", .status = 502});
    server_->InjectFault({.pathPrefix = "/", .status = 503});
    EXPECT_EQ(Send("GET", "/in.php").status, 502);
    EXPECT_EQ(Send("GET", "/in.php").status, 503);
    EXPECT_EQ(Send("GET", "/in.php").status, 200);
}

TEST_F(FaultTest, DelayOutlastsAShortClientTimeout) {
    // Two requests are delayed: the impatient one gives up after 50 ms of the 400, while the next
    // waits it out under the fixture's limit of 10 seconds.
    server_->InjectFault({.pathPrefix = "/open/", .delayMs = 400, .count = 2});
    httplib::Client impatient("127.0.0.1", server_->Port());
    impatient.set_read_timeout(0, 50 * 1000);
    EXPECT_FALSE(impatient.Get("/open/a.json"));
    // The delay alone changes nothing else in the answer.
    EXPECT_EQ(Send("GET", "/open/a.json").json, "stored");
}

}  // namespace
}  // namespace cloud::test
