// The key rules and the limits: what the hosted database refuses is refused here too,
// with 400 (or 413 for a body over the limit), and nothing of a refused write is stored.
#include <string>
#include <vector>

#include "server/DatabaseApi.h"
#include "server/TreePath.h"
#include "tests/server/CloudFixture.h"

namespace cloud::test {
namespace {

// Sends addresses and bodies on both sides of each limit and checks the status and what is left in
// the tree. Two tables feed the parameterized tests, one for keys in the address and one for keys
// in the JSON body, with helpers that build inputs of an exact depth. LimitTest covers the size of
// the body, with a known length and in chunks. The limits come from TreePath and DatabaseApi, so
// the cases move with those constants. Checks that the root is null need a tree that starts out
// empty.
std::string Levels(size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i) path += "/k";
    return path;
}

struct PathCase {
    const char* name;
    std::string path;  // without ".json"
    int status;
};

// Test names say which case failed; the bytes of the case would not.
void PrintTo(const PathCase& param, std::ostream* out) { *out << param.name; }

// Boundary cases come in pairs, the largest allowed value with 200 and one more with 400. Escapes
// such as "%24" stand for the byte they decode to, so the rules have to be applied to the decoded
// key.
std::vector<PathCase> PathCases() {
    return {
        {"Plain", "/a/b", 200},
        {"Dot", "/a/b.c", 400},
        {"Dollar", "/a/%24b", 400},
        {"Hash", "/a/%23b", 400},
        {"OpenBracket", "/a/%5Bb", 400},
        {"CloseBracket", "/a/b%5D", 400},
        {"ControlCharacter", "/a/b%01c", 400},
        {"Delete", "/a/b%7F", 400},
        {"NotUtf8", "/a/b%FF", 400},
        {"Key768Bytes", "/a/" + std::string(TreePath::MAX_KEY_BYTES, 'k'), 200},
        {"Key769Bytes", "/a/" + std::string(TreePath::MAX_KEY_BYTES + 1, 'k'), 400},
        {"Key768BytesOfUtf8",
         "/a/" + std::string(TreePath::MAX_KEY_BYTES / 2, 'x') +
             [] {
                 // With a limit of 768 this gives 384 letters and 192 two-byte characters: 384 +
                 // 384 = 768 bytes once decoded, but 384 + 192 * 6 = 1536 as written in the
                 // address. It passes only if decoded bytes are counted.
                 std::string twoByte;
                 for (size_t i = 0; i < TreePath::MAX_KEY_BYTES / 4; ++i) twoByte += "%C3%A9";
                 return twoByte;
             }(),
         200},
        {"ThirtyOneLevels", Levels(TreePath::MAX_DEPTH), 200},
        {"ThirtyTwoLevels", Levels(TreePath::MAX_DEPTH + 1), 400},
        // Good keys, few levels, too many bytes in all.
        {"PathTooLong",
         [] {
             // Each round adds 701 bytes, a slash and a key of 700, and the loop ends at the first
             // length past the limit.
             std::string path;
             while (path.size() <= TreePath::MAX_PATH_BYTES) path += "/" + std::string(700, 'p');
             return path;
         }(),
         400},
    };
}

class PathRulesTest : public CloudFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathRulesTest, WriteAndReadFollowTheKeyRules) {
    const std::string address = GetParam().path + ".json";
    const Reply put = Send("PUT", address, "1");
    EXPECT_EQ(put.status, GetParam().status) << put.body;
    // Reading goes through the same key rules as writing: a bad address answers 400 here too, not
    // null.
    const Reply get = Send("GET", address);
    if (GetParam().status == 200) {
        EXPECT_EQ(get.body, "1");
    } else {
        EXPECT_EQ(get.status, 400);
        EXPECT_TRUE(put.IsError()) << put.body;
        EXPECT_TRUE(get.IsError()) << get.body;
        // A refused address can't be read back, so the root is read to show that nothing was
        // stored anywhere.
        EXPECT_EQ(Send("GET", "/.json").body, "null");
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathRulesTest, ::testing::ValuesIn(PathCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BodyCase {
    const char* name;
    std::string path;
    std::string body;
    int status;
};

// Test names say which case failed; the bytes of the case would not.
void PrintTo(const BodyCase& param, std::ostream* out) { *out << param.name; }

// Nested(2) gives {"k":{"k":1}}.
std::string Nested(size_t levels) {
    std::string body;
    for (size_t i = 0; i < levels; ++i) body += R"({"k":)";
    body += "1";
    body += std::string(levels, '}');
    return body;
}

std::vector<BodyCase> BodyCases() {
    return {
        {"DotInKey", "/a.json", R"({"b.c":1})", 400},
        {"DollarInKey", "/a.json", R"({"ok":{"$b":1}})", 400},
        {"ServerValueKey", "/a.json", R"({".sv":"timestamp"})", 400},
        {"SlashInKey", "/a.json", R"({"b/c":1})", 400},
        {"EmptyKey", "/a.json", R"({"":1})", 400},
        {"ControlInKey", "/a.json", "{\"b\\u0001\":1}", 400},
        {"PatchKeyWithDot", "/a.json", R"({"b/c.d":1})", 400},
        {"NestingToThirtyOneLevels", "/a.json", Nested(TreePath::MAX_DEPTH - 1), 200},
        {"NestingToThirtyTwoLevels", "/a.json", Nested(TreePath::MAX_DEPTH), 400},
        {"DeepHostileNesting", "/a.json", std::string(100000, '[') + std::string(100000, ']'), 400},
    };
}

class BodyRulesTest : public CloudFixture, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyRulesTest, KeysOfTheBodyFollowTheRules) {
    const auto& param = GetParam();
    // The method hangs on the case's name: one that starts with "Patch" is sent as PATCH, the
    // others as PUT. Renaming PatchKeyWithDot would make it a PUT, where the slash in its key
    // would matter as well as the dot.
    const std::string method = std::string(param.name).rfind("Patch", 0) == 0 ? "PATCH" : "PUT";
    const Reply reply = Send(method, param.path, param.body);
    EXPECT_EQ(reply.status, param.status) << reply.body;
    if (param.status != 200) {
        EXPECT_EQ(Send("GET", "/.json").body, "null");
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, BodyRulesTest, ::testing::ValuesIn(BodyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class LimitTest : public CloudFixture {
protected:
    // A JSON text of exactly `bytes` bytes.
    static std::string TextOfSize(size_t bytes) { return "\"" + std::string(bytes - 2, 'x') + "\""; }

    // Sends body in chunks of `chunk` bytes with chunked transfer encoding.
    Reply PutChunked(const std::string& path, const std::string& body, size_t chunk) {
        httplib::Client client("127.0.0.1", server_->Port());
        // Put() gets a provider and no length, so httplib sends the body chunked and without a
        // Content-Length.
        auto result = client.Put(
            path,
            [&](size_t offset, httplib::DataSink& sink) {
                // offset is the number of bytes sent so far. For 1000 bytes in chunks of 100 the
                // provider writes ten times, then is called with offset 1000 and ends the body
                // with done().
                if (offset >= body.size()) {
                    sink.done();
                    return true;
                }
                return sink.write(body.data() + offset, std::min(chunk, body.size() - offset));
            },
            "application/json");
        Reply reply;
        // The comma keeps both assignments under the if; without an answer the Reply keeps its
        // initial values.
        if (result) reply.status = result->status, reply.body = result->body;
        return reply;
    }
};

TEST_F(LimitTest, BodyUpToTheLimitIsTaken) {
    const std::string body = TextOfSize(DatabaseApi::MAX_BODY_BYTES);
    ASSERT_EQ(Send("PUT", "/a.json", body).status, 200);
    // The text is a JSON string of plain letters, so it has only one usual spelling and can be
    // compared byte for byte.
    EXPECT_EQ(Send("GET", "/a.json").body, body);
}

TEST_F(LimitTest, BodyOverTheLimitIs413AndNothingIsStored) {
    const Reply reply = Send("PUT", "/a.json", TextOfSize(DatabaseApi::MAX_BODY_BYTES + 1));
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(reply.IsError()) << reply.body;
    EXPECT_EQ(Send("GET", "/a.json").body, "null");
}

TEST_F(LimitTest, ChunkedBodyIsCountedToo) {
    const std::string small = TextOfSize(1000);
    EXPECT_EQ(PutChunked("/a.json", small, 100).status, 200);
    EXPECT_EQ(Send("GET", "/a.json").body, small);

    // No header announces this size, so the server can find the excess only by counting what
    // arrives.
    const Reply large = PutChunked("/b.json", TextOfSize(2 * DatabaseApi::MAX_BODY_BYTES), 64 * 1024);
    EXPECT_EQ(large.status, 413);
    EXPECT_EQ(Send("GET", "/b.json").body, "null");
}

TEST_F(LimitTest, EndlessChunkedBodyIsCutOff) {
    // A sender that never stops: the server drops the body, then the connection, and
    // goes on serving others.
    httplib::Client client("127.0.0.1", server_->Port());
    // Spaces are allowed before a JSON value, so the body never turns into a syntax error that
    // could end it early.
    const std::string chunk(64 * 1024, ' ');
    size_t sent = 0;
    auto result = client.Put(
        "/c.json",
        [&](size_t, httplib::DataSink& sink) {
            // Counted before the write, so the chunk that fails is included.
            sent += chunk.size();
            return sink.write(chunk.data(), chunk.size());
        },
        "application/json");
    // The connection may be cut before the client has read an answer, so no result is accepted
    // too; if one arrives, it must be 413.
    if (result) {
        EXPECT_EQ(result->status, 413);
    }
    // The bound is loose because bytes can sit in socket buffers after the server has stopped
    // reading.
    EXPECT_LT(sent, 4 * DatabaseApi::DRAIN_BYTES);
    EXPECT_EQ(Send("GET", "/c.json").body, "null");
}

}  // namespace
}  // namespace cloud::test
