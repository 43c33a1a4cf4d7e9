// What the online layer is doing and what it has learned of the network. The frame's
// thread only: the waiting routines hold an Activity while they wait, so a driver or a
// test can run frames until every online operation has ended, and each answer (or its
// absence) tells whether the game is online.
#pragma once

#include <optional>

namespace engine {
struct HttpResponse;
}

class OnlineActivity {
public:
    // Held by a routine for as long as it waits on the network.
    class Scope {
    public:
        Scope() { ++busy_; }
        ~Scope() { --busy_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Online operations under way (reads, writes, the date, a registration).
    static int Busy() { return busy_; }

    // What the last request to a server showed: a server answered (true) or nothing did
    // (false); absent before anything was asked in this run.
    static std::optional<bool> BelievedOnline() { return believedOnline_; }
    static void NoteAnswer(const engine::HttpResponse& response);
    static void NoteOnline(bool online) { believedOnline_ = online; }

    // A fresh run knows nothing yet.
    static void Reset() { believedOnline_.reset(); }

private:
    static inline int busy_ = 0;
    static inline std::optional<bool> believedOnline_;
};
