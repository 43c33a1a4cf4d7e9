/*
 * Keeps the installation's secret in a file and in memory. LoadOrCreate tries Load first and falls
 * back to MakeSecret when the file is absent or its text fails WellFormed. What MakeSecret
 * produces must keep passing WellFormed, or the next start would replace the secret.
 */
#include "online/PlayerCredential.h"

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include <sys/random.h>

#include "engine/Files.h"

namespace {

bool WellFormed(const std::string& text) {
    if (text.size() != 2 * PlayerCredential::SECRET_BYTES) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

bool PlayerCredential::Load(const std::string& folder) {
    std::optional<std::string> text = engine::ReadFile(folder + FILE_NAME);
    if (!text) return false;
    // LoadOrCreate ends the file with a newline, which is not part of the secret and would fail
    // the length check.
    std::string secret = *text;
    while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r')) secret.pop_back();
    if (!WellFormed(secret)) return false;
    secret_ = std::move(secret);
    return true;
}

const std::string& PlayerCredential::LoadOrCreate(const std::string& folder) {
    if (Load(folder)) return secret_;
    std::string secret = MakeSecret();
    // Written before it is taken into use: if the write throws, secret_ stays unchanged.
    engine::WriteFileAtomic(folder + FILE_NAME, secret + "\n", 0600);
    secret_ = std::move(secret);
    return secret_;
}

std::string PlayerCredential::MakeSecret() {
    unsigned char bytes[SECRET_BYTES];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        // A signal may interrupt the call before any byte arrives; it is simply repeated. A short
        // read is continued from got.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("the system gives no random numbers for the cloud credential");
        got += std::size_t(n);
    }
    static const char* HEX = "0123456789abcdef";
    std::string secret;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xAF becomes "af", so 32 bytes give 64 characters.
        secret += HEX[b >> 4];
        secret += HEX[b & 15];
    }
    return secret;
}
