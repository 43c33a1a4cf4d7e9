#include "app/EmbeddedCloud.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "app/StoreFolder.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "server/CloudServer.h"

EmbeddedCloud::EmbeddedCloud() = default;

EmbeddedCloud::~EmbeddedCloud() {
    if (!server_) return;
    // The server waits for open connections to go idle before it stops; the game's own
    // are closed first, so quitting takes no longer than it did without a server.
    engine::Http::Shutdown();
    server_->Stop();
}

int EmbeddedCloud::Port() const { return server_ ? server_->Port() : 0; }

void EmbeddedCloud::SetDate(const std::string& yyyyMmDd) {
    if (!server_) throw std::logic_error("the game does not run its own cloud (the settings name a database)");
    server_->SetDate(yyyyMmDd);
}

OnlineSettings EmbeddedCloud::Resolve(const AppSettings& settings, const std::string& dataDir) {
    OnlineSettings online;
    online.databaseUrl = settings.databaseUrl;
    online.storageRoot = settings.storageRoot;
    online.dateEndpoint = settings.dateEndpoint;
    online.probePage = settings.probePage;
    online.caFile = settings.caFile;
    if (!settings.databaseUrl.empty()) return online;

    auto started = std::chrono::steady_clock::now();
    cloud::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.databaseFile = dataDir + DATABASE_FILE;
    // The shop's store installed with the game (or the build's); without one, a folder
    // of its own that stays empty.
    options.storeDir = FindStoreFolder();
    if (options.storeDir.empty()) options.storeDir = dataDir + STORE_FOLDER;
    std::string error;
    if (!engine::MakeDirs(dataDir + FOLDER) || !engine::MakeDirs(options.storeDir)) {
        error = "cannot create " + dataDir + FOLDER + " or " + options.storeDir;
    } else {
        auto server = std::make_unique<cloud::CloudServer>(options);
        if (server->Start(&error)) server_ = std::move(server);
    }
    if (!server_) {
        engine::Log::Error("The local cloud does not start: " + error);
        return online;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", ms);
    engine::Log::Info("The local cloud serves " + server_->BaseUrl() + " from " + dataDir + FOLDER +
                      " (started in " + took + " ms)");
    online.databaseUrl = server_->DatabaseUrl();
    if (online.storageRoot.empty()) online.storageRoot = server_->StoreUrl();
    if (online.dateEndpoint.empty()) online.dateEndpoint = server_->DateUrl();
    if (online.probePage.empty()) online.probePage = server_->ProbeUrl();
    return online;
}
