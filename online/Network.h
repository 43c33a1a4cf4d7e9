// The player's identity and the connectivity probe. The id is registered once in the
// cloud and kept in the parameter file; the probe fetches a well-known page with a short
// time-out. (The resource downloads belong here too and come with the shop.)
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "fx/Singleton.h"

class Network : public engine::Component, public fx::Singleton<Network> {
public:
    using PlayerIdKnownEvent = std::function<void(std::int64_t playerId)>;

    // The probe blocks its caller (the frame's thread) for at most this long: a menu that
    // asks opens late by a fraction of a second, never frozen. A connection is made in a
    // few tens of milliseconds on any working network.
    static constexpr int PROBE_TIMEOUT_MS = 500;

    std::string probePage;    // the page fetched by the probe
    std::string storageRoot;  // the file store the resources come from
    std::string dataFolder;   // where the installation's credential lives
    // The id is known (loaded or registered): the daily bonus asks for its state here.
    PlayerIdKnownEvent onPlayerIdKnown;

    void Awake() override;

    // The stored id, or a registration when there is none; then onPlayerIdKnown. It ends
    // without an id when the cloud cannot be reached or refuses (the id stays absent and
    // the next successful probe tries again) and at once when another one is under way.
    static engine::Routine GetPlayerId();
    // Starts GetPlayerId on the Network object (nothing else stops it), unless one runs.
    static void StartGetPlayerId();
    static bool GettingPlayerId() { return gettingPlayerId_; }

    // Whether the probe page answers with a 2xx status (redirects followed) within the
    // time-out. Blocks the caller; never throws. An answer of any kind while the id is
    // absent starts another GetPlayerId.
    static bool IsInternetConnected();

    // The stored form of the id: decimal, 64 bits, never negative. Throws
    // std::runtime_error for anything else.
    static std::int64_t ParsePlayerId(const std::string& text);

    // A new scene has asked nothing yet.
    static void Reset() { gettingPlayerId_ = false; }

private:
    static inline bool gettingPlayerId_ = false;
};
