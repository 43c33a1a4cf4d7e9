// The tree's JSON values taken apart into stored leaves and put back together. A value is
// stored as its leaves only (texts, numbers, flags), each under its full path, so that
// nulls, empty objects and empty arrays leave nothing behind and a node whose last leaf
// goes vanishes with all its empty parents, as in the hosted database.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace cloud {

class TreeJson {
public:
    using Json = nlohmann::json;
    // One stored leaf: its path in the stored form (TreePath::Text) and its value as
    // JSON text ("\"abc\"", "12", "1.5", "true").
    struct Leaf {
        std::string path;
        std::string value;
    };

    // True when value may be written `depth` levels below the root: every object key
    // keeps the key rules, no leaf lies 32 levels deep or more, no number is infinite.
    // The walk stops at the depth limit, so a hostile nesting costs no deep recursion.
    static bool Validate(const Json& value, size_t depth, std::string* error);
    // Appends the leaves that value leaves behind when written at path.
    static void Flatten(const Json& value, const std::string& path, std::vector<Leaf>* leaves);
    // The value of the node at path from its leaves (each at path or below it); null when
    // there is none. An object whose keys are all slot numbers and which fills more than
    // half of the slots from 0 to its largest reads back as an array with nulls in the
    // gaps; otherwise it stays an object, e.g. {"2":"c"}.
    static Json Assemble(const std::string& path, const std::vector<Leaf>& leaves);
    // What a write of value reads back as.
    static Json Normalised(const Json& value);
    // For "shallow": an object's (or array's) children each become true; a text, number
    // or flag is itself.
    static Json Shallow(const Json& value);
    // The node's ETag: "null_etag" for a missing node, otherwise the hex SHA-256 of the
    // value's JSON text (keys sorted, so equal values have equal tags).
    static std::string Etag(const Json& value);
    static constexpr const char* NULL_ETAG = "null_etag";
};

}  // namespace cloud
