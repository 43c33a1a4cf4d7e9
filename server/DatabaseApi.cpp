/*
 * Answers reads and writes of the JSON tree over HTTP. A read parses the address and the query,
 * then fetches the node and shapes the answer. A write first takes in its whole body, then turns
 * the request into a list of Change entries, and RunWrite checks and applies that list inside one
 * store transaction, leaving its result in an Outcome. The answer is built only after the
 * transaction has ended, from the Outcome and from the same list, which RunWrite has by then
 * stripped of secrets.
 */
#include "server/DatabaseApi.h"

#include <cstdio>

#include "server/AccessRule.h"
#include "server/FileStore.h"
#include "server/TreeJson.h"

namespace cloud {

namespace {

using Json = nlohmann::json;

constexpr const char* JSON_TYPE = "application/json; charset=utf-8";
constexpr const char* SUFFIX = ".json";

struct Query {
    bool shallow = false;
    bool silent = false;
    bool pretty = false;
    std::optional<std::string> auth;
};

// The query parameters the game's requests use. Anything else (orderBy, limitToFirst…)
// would change what the hosted database answers, so it is refused rather than ignored.
std::optional<Query> ParseQuery(const httplib::Request& req, std::string* error) {
    Query query;
    bool others = false;
    for (const auto& [name, value] : req.params) {
        if (name == "auth") {
            // A repeated auth parameter does not replace the first one.
            if (!query.auth) query.auth = value;
        } else if (name == "shallow") {
            if (value != "true" && value != "false")
                return *error = "Invalid shallow parameter", std::nullopt;
            query.shallow = value == "true";
        } else if (name == "print") {
            if (value != "silent" && value != "pretty")
                return *error = "Invalid print parameter", std::nullopt;
            query.silent = value == "silent";
            query.pretty = value == "pretty";
            others = true;
        } else {
            return *error = "Unsupported query parameter", std::nullopt;
        }
    }
    // Only print sets others, so a shallow read may still carry auth.
    if (query.shallow && others) {
        *error = "Mixing 'shallow' with other query parameters is not allowed";
        return std::nullopt;
    }
    return query;
}

// The tree path of a request to "/<path>.json"; 404 when the address does not end in
// ".json", 400 for a bad path.
std::optional<TreePath> RequestPath(const httplib::Request& req, httplib::Response& res) {
    const std::string& address = req.path;
    const size_t suffix = std::char_traits<char>::length(SUFFIX);
    // The size is compared first: on an address shorter than the suffix the subtraction would wrap
    // around to a huge position.
    if (address.size() < suffix || address.compare(address.size() - suffix, suffix, SUFFIX) != 0) {
        DatabaseApi::Error(res, 404, "Not found: database addresses end in .json");
        return std::nullopt;
    }
    std::string why;
    // Only the suffix is cut off, so "/users/7.json" is parsed as "/users/7" and "/.json" as "/",
    // the root.
    auto path = TreePath::Parse(std::string_view(address).substr(0, address.size() - suffix), &why);
    if (!path) DatabaseApi::Error(res, 400, why);
    return path;
}

void Answer(httplib::Response& res, const Query& query, int status, const Json& value) {
    res.status = status;
    res.set_header("Cache-Control", "no-cache");
    // Silent drops the body and turns a success into 204; headers the caller has set, such as the
    // ETag, still go out.
    if (query.silent && status < 300) {
        res.status = 204;
        return;
    }
    res.set_content(query.pretty ? value.dump(2) : value.dump(), JSON_TYPE);
}

bool WantsEtag(const httplib::Request& req) { return req.get_header_value("X-Firebase-ETag") == "true"; }

enum class BodyRead { Complete, TooLarge, Broken };

BodyRead ReadBody(const httplib::ContentReader& reader, std::string* body) {
    size_t seen = 0;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, size_t length) {
        seen += length;
        if (seen > DatabaseApi::MAX_BODY_BYTES) {
            // Counted here, chunk by chunk: the library's own limit only looks at a
            // Content-Length, and a chunked body has none.
            if (!tooLarge) std::string().swap(*body);
            tooLarge = true;
            // True keeps reading and throwing away, so that a client still sending can finish and
            // then see the refusal; beyond DRAIN_BYTES false ends the reading.
            return seen <= DatabaseApi::DRAIN_BYTES;
        }
        body->append(data, length);
        return true;
    });
    // Tested before complete, because a drain that was cut short also makes the reader report
    // failure.
    if (tooLarge) return BodyRead::TooLarge;
    return complete ? BodyRead::Complete : BodyRead::Broken;
}

// One node a write replaces: the request's own, or one key of a multi-path PATCH.
struct Change {
    TreePath path;
    Json value;
    // The key just as the client wrote it, under which a PATCH answer returns the value; empty for
    // PUT and DELETE.
    std::string echoKey;
};

// The changes a request makes, checked; empty with the answer set when it is refused.
std::vector<Change> Changes(const std::string& method, const TreePath& path, Json value,
                            httplib::Response& res) {
    std::string why;
    if (method != "PATCH") {
        // The depth goes along because the value is checked for the place where it will hang, not
        // as a tree of its own.
        if (!TreeJson::Validate(value, path.Depth(), &why))
            return DatabaseApi::Error(res, 400, why), std::vector<Change>{};
        return {Change{path, std::move(value), ""}};
    }
    if (!value.is_object() || value.empty()) {
        DatabaseApi::Error(res, 400, "Invalid data; PATCH takes an object of children to update");
        return {};
    }
    std::vector<Change> changes;
    for (auto& [key, child] : value.items()) {
        // A key may itself be a path: a PATCH of /users/7 with the key "stats/wins" changes
        // users/7/stats/wins and leaves the other children of stats alone.
        auto below = TreePath::Parse(key, &why);
        if (!below || below->IsRoot()) {
            DatabaseApi::Error(res, 400, below ? "Invalid data; an empty key" : why);
            return {};
        }
        TreePath target = path.Joined(*below);
        if (!TreeJson::Validate(child, target.Depth(), &why))
            return DatabaseApi::Error(res, 400, why), std::vector<Change>{};
        changes.push_back({std::move(target), std::move(child), key});
    }
    // Compares each pair in both directions. With "stats" and "stats/wins" in one request the
    // result would depend on which is replaced first, so the whole request is refused.
    for (size_t i = 0; i < changes.size(); ++i)
        for (size_t j = i + 1; j < changes.size(); ++j)
            if (changes[i].path.Covers(changes[j].path) || changes[j].path.Covers(changes[i].path)) {
                DatabaseApi::Error(res, 400, "Invalid data; the paths of a multi-path update overlap");
                return {};
            }
    return changes;
}

// What a write transaction ended with.
struct Outcome {
    // Stays 200 unless RunWrite refuses, so Write can tell success by this field alone.
    int status = 200;
    std::string error;
    Json current;      // 412: the node's value
    std::string etag;  // the node's ETag after the write (412: the current one)
};

struct WriteRequest {
    TreePath path;
    std::optional<std::string> auth;
    std::optional<std::string> ifMatch;
    bool conditionalCreate;  // a PUT with "if-match: null_etag", a registration's form
    bool wantsEtag;
};

// Kept as a std::string so that it compares directly with the optional if-match header.
const std::string NULL_ETAG = TreeJson::NULL_ETAG;

// The write inside its transaction: the access rule for every change, then the
// condition, then the changes. True to commit; false with the refusal in *outcome.
bool RunWrite(TreeStore::Transaction& transaction, const WriteRequest& request, std::vector<Change>& changes,
              Outcome* outcome) {
    std::optional<std::string> newPlayer;
    std::string newHash;
    // This loop only checks and prepares; nothing is written until every change has passed. One
    // refused path of a multi-path PATCH therefore refuses all of them.
    for (auto& change : changes) {
        const auto target = AccessRule::Classify(change.path);
        // Read through the transaction, so the hash that decides belongs to the same state of the
        // store that the write will change.
        const auto stored = target.player.empty() ? std::nullopt : transaction.SecretHash(target.player);
        // True only for the node the PUT itself names. A PATCH never has conditionalCreate, so it
        // cannot register a player even if its body holds a secret.
        const bool registration = request.conditionalCreate && change.path == request.path;
        const auto verdict = AccessRule::Decide(target, stored, request.auth, registration, change.value);
        switch (verdict) {
            case AccessRule::Verdict::Denied:
                return *outcome = {401, "Permission denied"}, false;
            case AccessRule::Verdict::Reserved:
                return *outcome = {400, "Invalid data; a player's secret is not part of the tree"}, false;
            case AccessRule::Verdict::BadSecret:
                return *outcome = {400, "Invalid data; a secret is 32 to 128 of A-Z a-z 0-9 - _"}, false;
            case AccessRule::Verdict::Register:
                newPlayer = target.player;
                // Hashed now because the member is erased from the value further down. The
                // Register verdict has already made sure that it is a well-formed string.
                newHash = AccessRule::HashSecret(change.value[AccessRule::SECRET_KEY].get<std::string>());
                break;
            case AccessRule::Verdict::Allowed:
                break;
        }
        // The secret member never reaches the tree, whoever writes the player's node.
        if (target.zone == AccessRule::Zone::PlayerNode && change.value.is_object())
            change.value.erase(AccessRule::SECRET_KEY);
    }
    // The condition comes after the access rule, so a write without the right secret gets 401 and
    // not 412 with the node's value. For a registration it is this test that finds a node already
    // there.
    if (request.ifMatch) {
        Json current = transaction.Read(request.path);
        const std::string etag = TreeJson::Etag(current);
        if (etag != *request.ifMatch) return *outcome = {412, "", std::move(current), etag}, false;
    }
    // Stored in the same transaction as the node, and only once the condition holds, so a failed
    // claim leaves no hash behind.
    if (newPlayer) transaction.SetSecretHash(*newPlayer, newHash);
    for (const auto& change : changes) transaction.Replace(change.path, change.value);
    // Read back after the changes, because a PATCH touches only some children and the ETag has to
    // cover the whole node at the request's path.
    if (request.wantsEtag) outcome->etag = TreeJson::Etag(transaction.Read(request.path));
    return true;
}

}  // namespace

void DatabaseApi::Error(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    // The message is dumped as a JSON string, which adds the quotes and escapes whatever it
    // contains; the object around it is written by hand to keep the space before the colon.
    res.set_content("{\"error\" : " + Json(message).dump() + "}", JSON_TYPE);
}

void DatabaseApi::Get(const httplib::Request& req, httplib::Response& res) {
    auto path = RequestPath(req, res);
    if (!path) return;
    std::string why;
    auto query = ParseQuery(req, &why);
    if (!query) return Error(res, 400, why);
    try {
        const Json value = store_.Read(*path);
        // Taken from the full value even for a shallow read, so the same node has the same ETag in
        // either form and it can be used in a later if-match.
        if (WantsEtag(req)) res.set_header("ETag", TreeJson::Etag(value));
        Answer(res, *query, 200, query->shallow ? TreeJson::Shallow(value) : value);
    } catch (const std::exception& failure) {
        // The reason goes to the error output only; the client gets a general message.
        std::fprintf(stderr, "quenlow-cloud: read failed: %s\n", failure.what());
        Error(res, 500, "Internal error");
    }
}

void DatabaseApi::Write(const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) {
    std::string body;
    const BodyRead read = ReadBody(reader, &body);
    if (read != BodyRead::Complete) {
        // Part of the body may still be unread. On a connection kept open it would be taken for
        // the start of the next request.
        res.set_header("Connection", "close");
        if (read == BodyRead::TooLarge) return Error(res, 413, "Payload too large");
        return Error(res, 400, "Invalid data; the body could not be read");
    }
    if (faults_.Apply(req, res)) return;
    // A prefix test: rfind from position 0 can match only at the start. It stands before
    // RequestPath, which would answer 404 for a store file without the .json ending.
    if (req.path.rfind(FileStore::MOUNT, 0) == 0) return Error(res, 405, "The file store is read-only");

    auto path = RequestPath(req, res);
    if (!path) return;
    std::string why;
    auto query = ParseQuery(req, &why);
    if (!query || query->shallow) return Error(res, 400, query ? "shallow is for reads" : why);
    const std::string& method = req.method;
    std::optional<std::string> ifMatch;
    if (req.has_header("if-match")) {
        if (method == "PATCH") return Error(res, 400, "if-match is for PUT and DELETE");
        ifMatch = req.get_header_value("if-match");
    }
    // A DELETE leaves this null, so from here on it is handled as a PUT of null.
    Json value;
    if (method != "DELETE") {
        // With false as the third argument a syntax error gives a discarded value instead of an
        // exception.
        value = Json::parse(body, nullptr, false);
        if (value.is_discarded())
            return Error(res, 400, "Invalid data; couldn't parse JSON object, array, or value.");
    }
    std::vector<Change> changes = Changes(method, *path, std::move(value), res);
    // An empty list means that Changes has already set the refusal in res, so nothing may be
    // answered on top of it.
    if (changes.empty()) return;
    // A missing if-match never equals NULL_ETAG, so a plain PUT is not taken for a registration.
    const WriteRequest request{*path, query->auth, ifMatch, method == "PUT" && ifMatch == NULL_ETAG,
                               WantsEtag(req)};
    Outcome outcome;
    try {
        // Returns RunWrite's answer to the store: false keeps the transaction from being
        // committed, and the reason is then read from outcome below.
        store_.Write([&](TreeStore::Transaction& transaction) {
            return RunWrite(transaction, request, changes, &outcome);
        });
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "quenlow-cloud: write failed: %s\n", failure.what());
        return Error(res, 500, "Internal error");
    }

    // Answered here and not through Error, because a failed condition returns the node's current
    // value and ETag, from which the client can try again. The print parameter has no effect on
    // it.
    if (outcome.status == 412) {
        res.set_header("ETag", outcome.etag);
        res.status = 412;
        res.set_content(outcome.current.dump(), JSON_TYPE);
        return;
    }
    if (outcome.status != 200) return Error(res, outcome.status, outcome.error);
    if (!outcome.etag.empty()) res.set_header("ETag", outcome.etag);
    Json echo;
    if (method == "PATCH") {
        echo = Json::object();
        // Keys stay flat: a change sent as "stats/wins" comes back under that same key, not as
        // nested objects.
        for (const auto& change : changes) echo[change.echoKey] = TreeJson::Normalised(change.value);
    } else {
        // PUT and DELETE make exactly one change, so the front is the whole write. For a
        // registration the secret is already gone from it.
        echo = TreeJson::Normalised(changes.front().value);
    }
    Answer(res, *query, 200, echo);
}

}  // namespace cloud
