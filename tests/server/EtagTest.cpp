// ETags and conditional writes: the way two installations avoid taking the same node.
#include <atomic>
#include <thread>
#include <vector>

#include "tests/server/CloudFixture.h"

namespace cloud::test {
namespace {

const httplib::Headers WANT_ETAG = {{"X-Firebase-ETag", "true"}};

// Asks for the tag as well as setting the condition, so a refused write also brings the current
// tag, ready for a retry.
httplib::Headers IfMatch(const std::string& etag) {
    return {{"if-match", etag}, {"X-Firebase-ETag", "true"}};
}

class EtagTest : public CloudFixture {
protected:
    // For a path with no value the answer is still 200, and the tag is "null_etag".
    std::string EtagOf(const std::string& path) {
        const Reply reply = Send("GET", path, "", WANT_ETAG);
        EXPECT_EQ(reply.status, 200);
        return reply.Header("ETag");
    }
};

// The tag depends on the value alone, not on the number of writes or the order of members. A
// change to a child such as /a/x changes the parent's tag too.
TEST_F(EtagTest, FollowsTheValue) {
    EXPECT_EQ(EtagOf("/a.json"), "null_etag");
    ASSERT_EQ(Send("PUT", "/a.json", R"({"x":1,"y":2})").status, 200);
    const std::string first = EtagOf("/a.json");
    EXPECT_NE(first, "null_etag");
    EXPECT_FALSE(first.empty());
    // The same value written again, members in another order, keeps its tag.
    ASSERT_EQ(Send("PUT", "/a.json", R"({"y":2,"x":1})").status, 200);
    EXPECT_EQ(EtagOf("/a.json"), first);
    ASSERT_EQ(Send("PUT", "/a/x.json", "3").status, 200);
    EXPECT_NE(EtagOf("/a.json"), first);
    // No header asked, none given.
    EXPECT_EQ(Send("GET", "/a.json").Header("ETag"), "");
}

TEST_F(EtagTest, WriteAnswersTheNewTag) {
    const Reply put = Send("PUT", "/a.json", R"({"x":1})", WANT_ETAG);
    ASSERT_EQ(put.status, 200);
    EXPECT_EQ(put.Header("ETag"), EtagOf("/a.json"));
}

// Plays a lost race: the tag is read at x = 1, then another write sets x to 2. The PUT with the
// old tag gets 412 along with the current value and tag, and repeating it with that tag succeeds.
TEST_F(EtagTest, ConditionalPutWritesOnlyOverTheTaggedValue) {
    ASSERT_EQ(Send("PUT", "/a.json", R"({"x":1})").status, 200);
    const std::string tag = EtagOf("/a.json");
    ASSERT_EQ(Send("PUT", "/a/x.json", "2").status, 200);

    const Reply stale = Send("PUT", "/a.json", R"({"x":9})", IfMatch(tag));
    EXPECT_EQ(stale.status, 412);
    EXPECT_EQ(stale.json, Json::parse(R"({"x":2})"));
    EXPECT_EQ(stale.Header("ETag"), EtagOf("/a.json"));
    EXPECT_EQ(Send("GET", "/a.json").json, Json::parse(R"({"x":2})"));

    const Reply fresh = Send("PUT", "/a.json", R"({"x":9})", IfMatch(stale.Header("ETag")));
    EXPECT_EQ(fresh.status, 200);
    EXPECT_EQ(Send("GET", "/a.json").json, Json::parse(R"({"x":9})"));
}

TEST_F(EtagTest, NullEtagWritesOnlyWhereNothingIs) {
    const Reply claim = Send("PUT", "/slot.json", R"({"owner":"first"})", IfMatch("null_etag"));
    EXPECT_EQ(claim.status, 200);
    const Reply again = Send("PUT", "/slot.json", R"({"owner":"second"})", IfMatch("null_etag"));
    EXPECT_EQ(again.status, 412);
    EXPECT_EQ(again.json, Json::parse(R"({"owner":"first"})"));
    EXPECT_EQ(again.Header("ETag"), EtagOf("/slot.json"));
    // A tag for a node that is gone is stale too.
    ASSERT_EQ(Send("DELETE", "/slot.json").status, 200);
    // This tag was valid for the first owner's value. After the delete it matches nothing, so the
    // PUT must not bring the node back; the refusal shows "null" and "null_etag", with which a new
    // claim could be made.
    const Reply gone = Send("PUT", "/slot.json", "1", IfMatch(claim.Header("ETag")));
    EXPECT_EQ(gone.status, 412);
    EXPECT_EQ(gone.body, "null");
    EXPECT_EQ(gone.Header("ETag"), "null_etag");
}

// The same rule for DELETE: the tag taken at value 1 no longer removes value 2, while a tag read
// just before the request does.
TEST_F(EtagTest, ConditionalDeleteKeepsAChangedNode) {
    ASSERT_EQ(Send("PUT", "/a.json", "1").status, 200);
    const std::string tag = EtagOf("/a.json");
    ASSERT_EQ(Send("PUT", "/a.json", "2").status, 200);
    EXPECT_EQ(Send("DELETE", "/a.json", "", IfMatch(tag)).status, 412);
    EXPECT_EQ(Send("GET", "/a.json").body, "2");
    EXPECT_EQ(Send("DELETE", "/a.json", "", IfMatch(EtagOf("/a.json"))).status, 200);
    EXPECT_EQ(Send("GET", "/a.json").body, "null");
}

// The node is empty, so the condition itself would hold. The 400 is therefore for sending a
// condition with a PATCH at all, and nothing is written.
TEST_F(EtagTest, PatchTakesNoCondition) {
    EXPECT_EQ(Send("PATCH", "/a.json", R"({"x":1})", IfMatch("null_etag")).status, 400);
    EXPECT_EQ(Send("GET", "/a.json").body, "null");
}

// Many installations claim the same node at once: exactly one gets it, and the node is
// the winner's whole record.
TEST_F(EtagTest, ExactlyOneOfManyConcurrentClaimsWins) {
    constexpr int CLAIMANTS = 16;
    // Atomic, because all the threads count into them. A status other than 200 or 412 is counted
    // in neither, so the sums below would expose it.
    std::atomic<int> wins{0}, refusals{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < CLAIMANTS; ++i)
        threads.emplace_back([&, i] {
            // The claimant's number is written twice, so a node mixed from two claims would show
            // up as owner and copy that differ.
            const std::string body =
                R"({"owner":)" + std::to_string(i) + R"(,"copy":)" + std::to_string(i) + "}";
            const int status = Send("PUT", "/claimed.json", body, IfMatch("null_etag")).status;
            if (status == 200) ++wins;
            if (status == 412) ++refusals;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(refusals, CLAIMANTS - 1);
    const Json node = Send("GET", "/claimed.json").json;
    EXPECT_EQ(node["owner"], node["copy"]);
}

}  // namespace
}  // namespace cloud::test
