// The installation's credential for the cloud: a random secret made when the player
// registers, sent with every write under the player's own nodes (the cloud keeps only its
// hash and refuses such writes without it). It lives in the data folder in a file only its
// owner may read, and never in the log.
#pragma once

#include <string>

class PlayerCredential {
public:
    static constexpr const char* FILE_NAME = "/cloud-secret";
    static constexpr std::size_t SECRET_BYTES = 32;  // 64 hexadecimal characters

    // The secret in use, or empty when the installation has none (yet).
    static const std::string& Secret() { return secret_; }

    // Reads folder + FILE_NAME; true when a well-formed secret was there (it is then the
    // one in use).
    static bool Load(const std::string& folder);
    // The stored secret, or a new one stored with owner-only permissions (0600) first.
    // Throws std::runtime_error when no randomness or no file can be had.
    static const std::string& LoadOrCreate(const std::string& folder);
    // A fresh secret from the system's random source (not stored).
    static std::string MakeSecret();

    // Forgets the one in use (a new scene starts without).
    static void Reset() { secret_.clear(); }

private:
    static inline std::string secret_;
};
