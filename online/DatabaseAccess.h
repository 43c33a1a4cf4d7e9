// The cloud database's REST protocol as the game speaks it, without any scene: node
// addresses, the requests for reads and writes, and what an answer means. The database
// client's routines and the registration (which also runs off the frame's thread) share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Http.h"
#include "engine/Json.h"

namespace online {

// Reads wait this long for the whole answer; then they end as failed reads.
constexpr int DATABASE_CONNECT_TIMEOUT_MS = 4000;
constexpr int DATABASE_TIMEOUT_MS = 10000;

// The path in the form the database takes: keys joined by "/", without empty keys (so a
// leading "/" and the plain form address the same node). Absent when a key breaks the
// database's rules (one of . $ # [ ], a control character, longer than 768 bytes) or the
// path is deeper than 32 levels.
std::optional<std::string> CleanPath(std::string_view path);

// <base>/<path>.json, each key percent-encoded, then "?" + query when there is one.
std::string NodeUrl(std::string_view base, const std::string& cleanPath, const std::string& query = {});

// A read of the node, with the database's time-outs.
engine::HttpRequest ReadOf(const std::string& url, int timeoutMs = DATABASE_TIMEOUT_MS);
// A write replacing the node with the JSON text.
engine::HttpRequest WriteOf(const std::string& url, std::string json, int timeoutMs = DATABASE_TIMEOUT_MS);

struct Answer {
    enum class Kind {
        Value,   // the database answered; value is the node (null when nothing is stored)
        Failed,  // no answer, or an error status: the operation failed
        Broken,  // an answer that is not JSON
    };
    Kind kind = Kind::Failed;
    engine::Json value;
    std::string error;  // why it failed (for Broken: the parser's words)
};
Answer Interpret(const engine::HttpResponse& response);

// What the database counts as the node's children: an object's members, an array's
// slots that hold a value; a leaf and an absent node have none.
std::int64_t CountChildren(const engine::Json& node);

// A list as the database hands it back: a JSON array, or an object whose keys are the
// indices (when too few slots are filled). Empty slots are left out. Throws
// std::runtime_error for anything else.
std::vector<engine::Json> AsList(const engine::Json& node);

// A child of a node by key: a member of an object, or the slot of an array whose index
// the key spells. Absent when there is none. Throws std::runtime_error when the node is a
// leaf (it has no children to pick from).
std::optional<engine::Json> ChildOf(const engine::Json& node, const std::string& key);

}  // namespace online
