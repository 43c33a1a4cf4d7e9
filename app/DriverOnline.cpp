// The driver's online commands: the game's connection cut and restored as a lost network
// would, and a wait for what the game is asking the cloud; the dump shows what the game
// knows of the player's id, the internet date and the network.
#include <chrono>
#include <thread>

#include "app/Driver.h"
#include "engine/Http.h"
#include "fx/Technical.h"
#include "online/NetworkTime.h"
#include "online/OnlineActivity.h"
#include "storage/GameData.h"

namespace {

// Real time, not game time: the answers come from a server, however fast the frames run.
constexpr double ONLINE_WAIT_SECONDS = 30;

void WaitForOnline(Driver& d) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(ONLINE_WAIT_SECONDS);
    while (OnlineActivity::Busy() > 0) {
        if (std::chrono::steady_clock::now() > until)
            throw DriverError("the online operations did not end within " +
                              std::to_string(int(ONLINE_WAIT_SECONDS)) + " s");
        d.Frames(1);
        // A frame of the virtual clock takes microseconds; a server answers in milliseconds.
        if (OnlineActivity::Busy() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

void RegisterOnlineCommands(Driver& driver) {
    driver.Register("online", "online on|off|wait", [](Driver& d, const Driver::Args& a) {
        if (a.size() != 1) throw DriverError("usage: online on|off|wait");
        if (a[0] == "wait") return WaitForOnline(d);
        engine::Http::SetConnectionCut(!ParseOnOff(a[0]));
    });
    driver.AddDumpPart([](engine::Json& out) {
        out["playerId"] = GameData::playerId ? engine::Json(*GameData::playerId) : engine::Json(nullptr);
        out["internetDate"] =
            NetworkTime::DateCurrent
                ? engine::Json(Technical::ConvertDateTimeToDateString(*NetworkTime::DateCurrent))
                : engine::Json(nullptr);
        std::optional<bool> online = OnlineActivity::BelievedOnline();
        out["online"] = online ? engine::Json(*online) : engine::Json(nullptr);
        out["connection"] = engine::Http::ConnectionCut() ? "off" : "on";
    });
}
