/*
 * Converts between JSON values and the flat list of leaves, each a full path with its scalar as
 * JSON text. Flatten walks a value down to its scalars, and Assemble rebuilds the tree from them
 * and lets RenderArrays turn slot-like objects into arrays. Normalised runs both in a row to show
 * how a value would read back. Validate is separate and has to be called beforehand, as Flatten
 * checks neither keys nor depth.
 */
#include "server/TreeJson.h"

#include <cmath>

#include "server/Digest.h"
#include "server/TreePath.h"

namespace cloud {

namespace {

using Json = TreeJson::Json;

std::string Below(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "/" + key;
}

// The slot number a key names, or -1. Only the plain decimal form counts ("7", not "07"),
// and nine digits at most, far above any array the game keeps.
long SlotNumber(const std::string& key) {
    if (key.empty() || key.size() > 9) return -1;
    if (key.size() > 1 && key[0] == '0') return -1;
    long number = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Works from the children up. An object becomes an array when its keys are all slots and fill more
// than half of 0 to the largest: keys 0, 1, 3 give 6 > 4 and an array with null in slot 2, while 0
// and 3 give 4 <= 4 and stay an object. The rule also keeps the array below twice the number of
// children, so one huge key cannot make it huge.
void RenderArrays(Json& node) {
    if (!node.is_object()) return;
    long largest = -1;
    bool allSlots = true;
    for (auto& [key, child] : node.items()) {
        RenderArrays(child);
        const long slot = SlotNumber(key);
        if (slot < 0) allSlots = false;
        largest = std::max(largest, slot);
    }
    const long count = static_cast<long>(node.size());
    if (!allSlots || count == 0 || 2 * count <= largest + 1) return;
    Json array = Json::array();
    array.get_ref<Json::array_t&>().resize(static_cast<size_t>(largest + 1));
    for (auto& [key, child] : node.items()) array[static_cast<size_t>(SlotNumber(key))] = std::move(child);
    node = std::move(array);
}

}  // namespace

// The depth passed in is that of value itself and grows by one per object or array level. The
// first problem found stops the walk and is the one reported.
bool TreeJson::Validate(const Json& value, size_t depth, std::string* error) {
    if (depth > TreePath::MAX_DEPTH) {
        if (error) *error = "Invalid data: 32 levels or more";
        return false;
    }
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            std::string why;
            if (!TreePath::ValidKey(key, &why)) {
                if (error) *error = "Invalid data: " + why;
                return false;
            }
            if (!Validate(child, depth + 1, error)) return false;
        }
    } else if (value.is_array()) {
        for (const auto& child : value)
            if (!Validate(child, depth + 1, error)) return false;
    } else if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        if (error) *error = "Invalid data: a number out of range";
        return false;
    }
    return true;
}

// Nulls, empty objects and empty arrays add no leaf, so they vanish from the tree. Array elements
// keep their index as key: [5,null,7] gives the leaves 0 and 2.
void TreeJson::Flatten(const Json& value, const std::string& path, std::vector<Leaf>* leaves) {
    if (value.is_null()) return;
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) Flatten(child, Below(path, key), leaves);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) Flatten(value[i], Below(path, std::to_string(i)), leaves);
    } else {
        leaves->push_back({path, value.dump()});
    }
}

// Expects leaves at or below path; with none the result is null.
Json TreeJson::Assemble(const std::string& path, const std::vector<Leaf>& leaves) {
    Json root;
    // Skips the path and its slash: for "a/b" the leaf "a/b/c/d" is read from offset 4, giving the
    // keys c and d.
    const size_t skip = path.empty() ? 0 : path.size() + 1;
    for (const auto& leaf : leaves) {
        Json scalar = Json::parse(leaf.value);
        if (leaf.path.size() <= path.size()) return scalar;  // the node itself is a leaf
        Json* node = &root;
        size_t start = skip;
        while (true) {
            const size_t end = leaf.path.find('/', start);
            const std::string key = leaf.path.substr(start, end == std::string::npos ? end : end - start);
            if (!node->is_object()) *node = Json::object();
            node = &(*node)[key];
            if (end == std::string::npos) break;
            start = end + 1;
        }
        *node = std::move(scalar);
    }
    // Runs once all leaves are in, since the number of children and the largest slot decide the
    // form.
    RenderArrays(root);
    return root;
}

Json TreeJson::Normalised(const Json& value) {
    std::vector<Leaf> leaves;
    Flatten(value, "", &leaves);
    return Assemble("", leaves);
}

Json TreeJson::Shallow(const Json& value) {
    if (value.is_object()) {
        Json shallow = Json::object();
        for (const auto& [key, child] : value.items()) shallow[key] = true;
        return shallow;
    }
    if (value.is_array()) {
        Json shallow = Json::object();
        // Null elements are gaps, not children: [5,null,7] gives the keys 0 and 2.
        for (size_t i = 0; i < value.size(); ++i)
            if (!value[i].is_null()) shallow[std::to_string(i)] = true;
        return shallow;
    }
    return value;
}

std::string TreeJson::Etag(const Json& value) {
    if (value.is_null()) return NULL_ETAG;
    // The hash covers the dumped text, so [1] and {"0":1} get different ETags; compare ETags only
    // of values in the same form.
    return Digest::Hex(Digest::Sha256(value.dump()));
}

}  // namespace cloud
