// The local cloud inside the game's own process: with no cloud database in the settings,
// the game serves its own on a loopback port nobody else has chosen, with the tree in
// <data>/cloud/cloud.sqlite and the shop's store installed with the game as its file store
// (app/StoreFolder.h; <data>/cloud/store/ when there is none), so every online
// feature works on one machine without a network or anything to set up. With a database
// address in the settings the hosted (or shared) services are used and nothing is started.
#pragma once

#include <memory>
#include <string>

#include "app/AppSettings.h"
#include "online/OnlineSettings.h"

namespace cloud {
class CloudServer;
}

class EmbeddedCloud {
public:
    static constexpr const char* FOLDER = "/cloud";
    static constexpr const char* DATABASE_FILE = "/cloud/cloud.sqlite";
    static constexpr const char* STORE_FOLDER = "/cloud/store";

    EmbeddedCloud();
    ~EmbeddedCloud();  // stops the server, if one was started
    EmbeddedCloud(const EmbeddedCloud&) = delete;
    EmbeddedCloud& operator=(const EmbeddedCloud&) = delete;

    // The services the game talks to: the settings' addresses, and for an empty database
    // address the local cloud's (started here, its folder in dataDir). An empty store,
    // date or probe address is the local cloud's when it runs, and absent otherwise. When
    // the local cloud cannot start, the reason is logged and its services are absent.
    OnlineSettings Resolve(const AppSettings& settings, const std::string& dataDir);

    bool Running() const { return server_ != nullptr; }
    int Port() const;
    // The date the local cloud's date endpoint answers from now on ("YYYY-MM-DD", "" for
    // today). Throws std::invalid_argument for another form, std::logic_error when the
    // local cloud does not run.
    void SetDate(const std::string& yyyyMmDd);

private:
    std::unique_ptr<cloud::CloudServer> server_;
};
