/*
 * Decides on a single write in two steps, without touching the store. Classify turns the path into
 * a zone and, where one is concerned, a player; the caller fetches that player's stored hash and
 * gives both to Decide. Neither keeps any state, so a verdict depends on the arguments alone.
 */
#include "server/AccessRule.h"

#include "server/Digest.h"

namespace cloud {

AccessRule::Target AccessRule::Classify(const TreePath& path) {
    const auto& keys = path.Keys();
    const size_t depth = keys.size();
    if (depth == 0) return {Zone::Shelter, ""};
    if (keys[0] == "users") {
        if (depth == 1) return {Zone::Shelter, ""};
        if (depth == 2) return {Zone::PlayerNode, keys[1]};
        if (keys[2] == SECRET_KEY) return {Zone::Secret, keys[1]};
        return {Zone::PlayerData, keys[1]};
    }
    if (keys[0] == "daily") {
        if (depth <= 2) return {Zone::Shelter, ""};
        // Below a day only the "users" branch belongs to players: daily/D/users/7/steps has depth
        // 5 and is player 7's data, while daily/D/total is open.
        if (keys[2] != "users") return {Zone::Open, ""};
        if (depth == 3) return {Zone::Shelter, ""};
        return {Zone::PlayerData, keys[3]};
    }
    return {Zone::Open, ""};
}

AccessRule::Verdict AccessRule::Decide(const Target& target, const std::optional<std::string>& storedHash,
                                       const std::optional<std::string>& presented, bool conditionalCreate,
                                       const nlohmann::json& value) {
    // Both hashes must be there: a player without a stored hash has no owner, whatever secret is
    // presented.
    const bool owner = storedHash && presented && Digest::SameBytes(*storedHash, HashSecret(*presented));
    switch (target.zone) {
        case Zone::Open:
            return Verdict::Allowed;
        case Zone::Shelter:
            return Verdict::Denied;
        case Zone::PlayerData:
            return owner ? Verdict::Allowed : Verdict::Denied;
        case Zone::Secret:
            return owner ? Verdict::Reserved : Verdict::Denied;
        case Zone::PlayerNode:
            break;
    }
    // A stored hash settles the matter before the body is looked at, so an id already claimed
    // cannot be registered again.
    if (storedHash) return owner ? Verdict::Allowed : Verdict::Denied;
    if (!conditionalCreate || !value.is_object() || !value.contains(SECRET_KEY)) return Verdict::Denied;
    const auto& secret = value[SECRET_KEY];
    // The type is tested first because get_ref throws on a value that is not a string.
    if (!secret.is_string() || !WellFormedSecret(secret.get_ref<const std::string&>()))
        return Verdict::BadSecret;
    return Verdict::Register;
}

bool AccessRule::WellFormedSecret(std::string_view secret) {
    if (secret.size() < MIN_SECRET || secret.size() > MAX_SECRET) return false;
    for (char c : secret) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

std::string AccessRule::HashSecret(std::string_view secret) { return Digest::Sha256(secret); }

}  // namespace cloud
