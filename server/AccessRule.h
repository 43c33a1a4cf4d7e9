// Who may write where. Reads are public; a player's own data is written only with that
// player's secret. The scheme, for clients:
//
// 1. Registration. A new installation makes a random secret: 32 to 128 characters from
//    A-Z a-z 0-9 "-" "_" (for example 32 random bytes in hex). It claims player id P
//    with one conditional write
//        PUT /users/P.json   header  if-match: null_etag
//        body {"name": "P", "registration": "YYYY-MM-DD", "secret": "<secret>"}
//    The server keeps only the SHA-256 of the secret, in a table apart from the tree,
//    and stores the node without the "secret" member (the answer echoes it without
//    too). Answers: 200, the id is this installation's; 412 (the node exists) or 401
//    (P already has a secret), the id is taken: count again and try the next one. The
//    secret is never sent again in a body; keep it with the player id.
// 2. Writing. Every PUT, PATCH or DELETE at or under "users/P" or "daily/D/users/P"
//    carries the secret as the query parameter auth: /users/P/crowns.json?auth=<secret>.
//    A missing or wrong secret answers 401 {"error" : "Permission denied"}. Under a
//    multi-path PATCH every target path is checked, against the same secret.
// 3. What nobody writes: the nodes above players' data (the root, "users", "daily",
//    "daily/D", "daily/D/users"), since such a write would replace every player's node;
//    and "users/P/secret", which the server keeps out of the public tree (400).
//    Everything else in the tree stays open to all writers.
//
// A player id whose node was made before secrets existed has no secret and cannot be
// claimed (its node exists, so the registration answers 412): its installation
// registers anew under a fresh id. The server never logs a secret, a hash or a query.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/TreePath.h"

namespace cloud {

class AccessRule {
public:
    // The member of a registration body that carries the secret.
    static constexpr const char* SECRET_KEY = "secret";
    static constexpr size_t MIN_SECRET = 32;
    static constexpr size_t MAX_SECRET = 128;

    enum class Zone {
        Open,        // nobody's in particular: anyone writes
        Shelter,     // above players' data: nobody writes
        PlayerNode,  // users/P itself: registration, or its owner
        PlayerData,  // below users/P, or at or below daily/D/users/P: its owner
        Secret,      // users/P/secret and below: never part of the tree
    };
    struct Target {
        Zone zone = Zone::Open;
        std::string player;
    };
    static Target Classify(const TreePath& path);

    enum class Verdict { Allowed, Register, Denied, Reserved, BadSecret };
    // One write's verdict. storedHash is the target player's stored hash, if any;
    // presented the auth parameter, if any; conditionalCreate is true for a PUT with
    // "if-match: null_etag" at the target itself (a registration's form); value the
    // body written there.
    static Verdict Decide(const Target& target, const std::optional<std::string>& storedHash,
                          const std::optional<std::string>& presented, bool conditionalCreate,
                          const nlohmann::json& value);

    static bool WellFormedSecret(std::string_view secret);
    static std::string HashSecret(std::string_view secret);
};

}  // namespace cloud
