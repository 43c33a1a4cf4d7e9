// SHA-256 through OpenSSL (the HTTP library links it already) for the tree's ETags and
// the players' secrets.
#pragma once

#include <string>
#include <string_view>

namespace cloud {

class Digest {
public:
    // The 32 raw bytes of the SHA-256 of bytes.
    static std::string Sha256(std::string_view bytes);
    static std::string Hex(std::string_view bytes);
    // Compares in a time that does not depend on where the bytes differ, so that a
    // caller cannot learn a stored hash byte by byte from response times.
    static bool SameBytes(std::string_view a, std::string_view b);
};

}  // namespace cloud
