// A place in the cloud tree: the keys from the root down. The REST address of a node is
// its keys joined by "/" with ".json" after them; the stored form is the same join
// without the suffix ("" for the root), which is unambiguous because no key may hold a
// "/".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cloud {

class TreePath {
public:
    // The hosted database's key rules: at most 768 bytes, none of ". $ # [ ] /", no
    // control characters, and every leaf fewer than 32 levels below the root.
    static constexpr size_t MAX_KEY_BYTES = 768;
    static constexpr size_t MAX_DEPTH = 31;
    // A whole path in a request. Bounded well below the request line's own limit so that
    // the router's regular expressions (recursive in libstdc++) stay shallow.
    static constexpr size_t MAX_PATH_BYTES = 4096;

    TreePath() = default;

    // Reads "users/5/name" (leading, trailing and doubled "/" are ignored, so the
    // writer's "/users/5/purchases" is the same node). Fails on a bad key, too many
    // levels or too many bytes, with the reason in *error.
    static std::optional<TreePath> Parse(std::string_view text, std::string* error);
    // True when key may name a node; otherwise the reason goes to *error (may be null).
    static bool ValidKey(std::string_view key, std::string* error);

    const std::vector<std::string>& Keys() const { return keys_; }
    size_t Depth() const { return keys_.size(); }
    bool IsRoot() const { return keys_.empty(); }
    TreePath Child(const std::string& key) const;
    TreePath Joined(const TreePath& below) const;
    // The stored form: keys joined by "/", "" for the root.
    std::string Text() const;
    // True when this path is other or one of its ancestors.
    bool Covers(const TreePath& other) const;

    bool operator==(const TreePath& other) const = default;

private:
    std::vector<std::string> keys_;
};

}  // namespace cloud
