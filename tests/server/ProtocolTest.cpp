// The REST semantics, case by case: each case is a short conversation with a fresh server,
// every answer checked for its status and, where given, its JSON body.
#include <vector>

#include "tests/server/CloudFixture.h"

namespace cloud::test {
namespace {

// ERROR: the body is {"error" : "<text>"}; ANY: the body is not checked; EMPTY: no body.
constexpr const char* ERROR = "<error>";
constexpr const char* ANY = "<any>";
// None of these marks is valid JSON, so they can't be mistaken for an expected body.
constexpr const char* EMPTY = "<empty>";

// One request and the answer it must get. A step may rely on what the steps before it have
// written.
struct Step {
    const char* method;
    // Sent as it stands, with its query and its percent escapes. "/a/b%20d.json" names the key "b
    // d", and doubled slashes are left in on purpose where a case is about them.
    const char* path;
    // Sent with every method, so it is "" where a request has no body. A PUT with "" is a case of
    // its own and must answer 400.
    const char* body;
    // 200 also stands for a node that doesn't exist, whose body is null, and 204 for print=silent.
    // 400 is for a bad body, key or query, 404 for a database address without ".json", and 405 for
    // a method that isn't allowed there.
    int status;
    // One of the marks above or a JSON text. The text is compared as a value, so spaces and the
    // order of keys don't matter.
    const char* expect;
};

struct ProtocolCase {
    const char* name;
    // Run in order against one server. In the delete case, for instance, the siblings "b-c", "b!",
    // "b0" and "b d" are written next to "b". Their names begin with "b" and sort close to "b/",
    // so a delete that works on a plain prefix or a range set too wide would take them along.
    std::vector<Step> steps;
};

// Test names say which case failed; the bytes of the case would not.
void PrintTo(const ProtocolCase& param, std::ostream* out) { *out << param.name; }

// Several cases turn on when a node reads back as an array. ["a",null,"c"] has 2 of 3 slots filled
// and stays an array, while ["a",null,null,null,"e"] has 2 of 5 and becomes {"0":"a","4":"e"}. An
// object with the keys "0" and "1" comes back as an array, but "01" is no index and keeps its node
// an object. With shallow=true even a full array is given as an object of its keys.
const ProtocolCase CASES[] = {
    {"MissingNodeIsNullWith200", {{"GET", "/a.json", "", 200, "null"}, {"GET", "/.json", "", 200, "null"}}},
    {"PutEchoesAndReadsBack",
     {{"PUT", "/a/b.json", R"({"c":1,"d":"x","e":true,"f":1.5})", 200, R"({"c":1,"d":"x","e":true,"f":1.5})"},
      {"GET", "/a.json", "", 200, R"({"b":{"c":1,"d":"x","e":true,"f":1.5}})"},
      {"GET", "/a/b/d.json", "", 200, R"("x")"}}},
    {"PutReplacesTheWholeSubtree",
     {{"PUT", "/a.json", R"({"x":1,"y":{"z":2}})", 200, ANY},
      {"PUT", "/a.json", R"({"w":3})", 200, ANY},
      {"GET", "/a.json", "", 200, R"({"w":3})"}}},
    {"PrimitiveAndObjectReplaceEachOther",
     {{"PUT", "/a.json", R"({"b":1})", 200, ANY},
      {"PUT", "/a.json", R"("text")", 200, R"("text")"},
      {"GET", "/a.json", "", 200, R"("text")"},
      {"PUT", "/a/b.json", "2", 200, "2"},
      {"GET", "/a.json", "", 200, R"({"b":2})"}}},
    {"PatchReplacesOnlyTheNamedChildren",
     {{"PUT", "/a.json", R"({"x":1,"y":{"deep":2}})", 200, ANY},
      {"PATCH", "/a.json", R"({"y":3,"z":4})", 200, R"({"y":3,"z":4})"},
      {"GET", "/a.json", "", 200, R"({"x":1,"y":3,"z":4})"}}},
    {"PatchKeysWithSlashesReachDeeper",
     {{"PUT", "/a.json", R"({"b":{"c":1,"d":2}})", 200, ANY},
      {"PATCH", "/a.json", R"({"b/c":5,"e/f":6})", 200, R"({"b/c":5,"e/f":6})"},
      {"GET", "/a.json", "", 200, R"({"b":{"c":5,"d":2},"e":{"f":6}})"}}},
    {"PatchWithNullRemovesThatChild",
     {{"PUT", "/a.json", R"({"x":1,"y":2})", 200, ANY},
      {"PATCH", "/a.json", R"({"x":null})", 200, R"({"x":null})"},
      {"GET", "/a.json", "", 200, R"({"y":2})"}}},
    {"DeleteRemovesAndEmptyParentsVanish",
     {{"PUT", "/a/b/c.json", "1", 200, ANY},
      {"DELETE", "/a/b/c.json", "", 200, "null"},
      {"GET", "/a.json", "", 200, "null"},
      {"GET", "/.json?shallow=true", "", 200, "null"}}},
    {"WritingNullRemoves",
     {{"PUT", "/a/b.json", "1", 200, ANY},
      {"PUT", "/a/b.json", "null", 200, "null"},
      {"GET", "/a.json", "", 200, "null"}}},
    {"EmptyObjectsLeaveNothing",
     {{"PUT", "/a.json", R"({"b":{},"c":[]})", 200, "null"}, {"GET", "/a.json", "", 200, "null"}}},
    {"RemovingANodeSparesSiblingsThatShareItsPrefix",
     {{"PUT", "/a/b.json", R"({"x":1})", 200, ANY},
      {"PUT", "/a/b-c.json", "2", 200, ANY},
      {"PUT", "/a/b!.json", "3", 200, ANY},
      {"PUT", "/a/b0.json", "4", 200, ANY},
      {"PUT", "/a/b%20d.json", "5", 200, ANY},
      {"DELETE", "/a/b.json", "", 200, "null"},
      {"GET", "/a.json", "", 200, R"({"b-c":2,"b!":3,"b0":4,"b d":5})"},
      {"GET", "/a/b.json", "", 200, "null"}}},
    {"ReadingANodeLeavesOutSiblingsThatShareItsPrefix",
     {{"PUT", "/a/b.json", "1", 200, ANY},
      {"PUT", "/a/b-c/d.json", "2", 200, ANY},
      {"GET", "/a/b.json", "", 200, "1"}}},
    {"DoubledAndLeadingSlashesNameTheSameNode",
     {{"PUT", "//users-like//5/purchases.json", R"({"backs":[1]})", 200, ANY},
      {"GET", "/users-like/5/purchases.json", "", 200, R"({"backs":[1]})"}}},
    {"FullArraysReadBackAsArrays",
     {{"PUT", "/l.json", R"(["a","b","c"])", 200, R"(["a","b","c"])"},
      {"GET", "/l.json", "", 200, R"(["a","b","c"])"},
      {"GET", "/l/1.json", "", 200, R"("b")"},
      {"PUT", "/l/1.json", "null", 200, ANY},
      {"GET", "/l.json", "", 200, R"(["a",null,"c"])"}}},
    {"SparseArraysReadBackAsObjects",
     {{"PUT", "/m.json", R"({"2":"c"})", 200, R"({"2":"c"})"},
      {"GET", "/m.json", "", 200, R"({"2":"c"})"},
      {"PUT", "/n.json", R"({"0":"a","1":"b"})", 200, ANY},
      {"GET", "/n.json", "", 200, R"(["a","b"])"},
      {"PUT", "/o.json", R"({"0":"a","01":"b"})", 200, ANY},
      {"GET", "/o.json", "", 200, R"({"0":"a","01":"b"})"},
      {"PUT", "/p.json", R"(["a",null,null,null,"e"])", 200, R"({"0":"a","4":"e"})"}}},
    {"ShallowGivesChildrenAsTrue",
     {{"PUT", "/u.json", R"({"0":{"n":1},"1":{"n":2},"x":"y"})", 200, ANY},
      {"GET", "/u.json?shallow=true", "", 200, R"({"0":true,"1":true,"x":true})"},
      {"GET", "/u/x.json?shallow=true", "", 200, R"("y")"},
      {"GET", "/v.json?shallow=true", "", 200, "null"},
      {"PUT", "/w.json", R"(["a","b"])", 200, ANY},
      {"GET", "/w.json?shallow=true", "", 200, R"({"0":true,"1":true})"},
      {"GET", "/u.json?shallow=false", "", 200, R"({"0":{"n":1},"1":{"n":2},"x":"y"})"}}},
    {"PrintSilentAnswers204WithoutBody",
     {{"PUT", "/a.json?print=silent", "1", 204, EMPTY},
      {"PATCH", "/b.json?print=silent", R"({"c":2})", 204, EMPTY},
      {"GET", "/a.json?print=silent", "", 204, EMPTY},
      {"GET", "/.json?print=pretty", "", 200, R"({"a":1,"b":{"c":2}})"}}},
    {"ValuesKeepTheirTypes",
     {{"PUT", "/v.json", R"({"i":-12,"big":9007199254740993,"f":0.1,"t":false,"s":"é ✓","z":0})", 200, ANY},
      {"GET", "/v.json", "", 200, R"({"i":-12,"big":9007199254740993,"f":0.1,"t":false,"s":"é ✓","z":0})"}}},
    {"BadRequestsAnswerErrors",
     {{"PUT", "/a.json", "{not json", 400, ERROR},
      {"PUT", "/a.json", "", 400, ERROR},
      {"PATCH", "/a.json", "[1,2]", 400, ERROR},
      {"PATCH", "/a.json", "{}", 400, ERROR},
      {"PATCH", "/a.json", R"({"b":1,"b/c":2})", 400, ERROR},
      {"PATCH", "/a.json", R"({"b/":1})", 200, ANY},
      {"GET", "/a.json?shallow=true&print=pretty", "", 400, ERROR},
      {"GET", "/a.json?orderBy=%22%24key%22", "", 400, ERROR},
      {"GET", "/a.json?shallow=yes", "", 400, ERROR},
      {"PUT", "/a.json?shallow=true", "1", 400, ERROR},
      {"GET", "/a", "", 404, ERROR},
      {"POST", "/a.json", "{}", 405, ERROR},
      {"PUT", "/store/a.json", "1", 405, ERROR},
      {"PUT", "/a.json", "1e999", 400, ERROR},
      {"GET", "/a.json", "", 200, R"({"b":1})"}}},
};

class ProtocolTest : public CloudFixture, public ::testing::WithParamInterface<ProtocolCase> {};

// The failures are EXPECTs, so a wrong step doesn't end the conversation. Later steps may then
// fail only because an earlier write went wrong, and the first failure is the one to look at.
TEST_P(ProtocolTest, AnswersAsTheHostedDatabase) {
    int number = 0;
    for (const Step& step : GetParam().steps) {
        // Adds the step to each failure reported in this round of the loop. The trace ends with
        // the round, so steps don't pile up in the messages.
        SCOPED_TRACE(testing::Message()
                     << "step " << ++number << ": " << step.method << " " << step.path << " " << step.body);
        const Reply reply = Send(step.method, step.path, step.body);
        EXPECT_EQ(reply.status, step.status) << reply.body;
        // Made a std::string so that the comparisons below look at the text; comparing two const
        // char* would compare addresses.
        const std::string expect = step.expect;
        // The status is already checked at this point, so ANY leaves out only the body and its
        // type.
        if (expect == ANY) continue;
        // Only the shape of an error is checked, not its wording. Where a refused write must leave
        // no trace, a later GET shows it: BadRequestsAnswerErrors ends with {"b":1}, the result of
        // its one accepted PATCH.
        if (expect == ERROR) {
            EXPECT_TRUE(reply.IsError()) << reply.body;
        } else if (expect == EMPTY) {
            EXPECT_EQ(reply.body, "");
        } else {
            // Integers have to survive exactly: 9007199254740993 is 2^53 + 1, which a double can't
            // hold, so a server that kept numbers as doubles would fail here.
            EXPECT_EQ(reply.json, Json::parse(expect)) << reply.body;
            // Compares only the beginning, so a charset after the type is allowed.
            EXPECT_EQ(reply.Header("Content-Type").rfind("application/json", 0), 0u);
        }
    }
}

// The case's name becomes part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProtocolTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cloud::test
