// The settings of the application: where the hosted services are, where the help links
// lead and where support mail goes. They live in "settings.json" in the application data
// folder, so that an installation can point the game elsewhere without a new build; every
// member is optional and falls back to its default. A missing or malformed file is logged
// and the defaults are used: the game always starts.
#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"

struct HelpLink {
    std::string title;  // what the help panel's button says
    std::string url;
};

struct AppSettings {
    static constexpr const char* FILE_NAME = "/settings.json";
    // A few addresses and links take a few hundred bytes; a file past this is damaged.
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    // The cloud database; empty: the local cloud the game starts on this machine.
    std::string databaseUrl;
    // The root of the file store the downloads come from; empty: the local cloud's.
    std::string storageRoot;
    // The web address that answers with today's date; empty: the local cloud's.
    std::string dateEndpoint;
    // The page fetched to learn whether the device is online; empty: the local cloud's.
    std::string probePage;
    // A CA bundle (PEM) that server certificates are checked against, for an operator's
    // own certificate; empty: the system's store.
    std::string caFile;
    std::string supportMail = "support@quenlow.example";
    std::vector<HelpLink> helpLinks = {
        {"Our Website", "https://quenlow.example/"},
        {"Privacy Policy", "https://quenlow.example/privacy"},
        {"Terms of Use", "https://quenlow.example/terms"},
    };

    // Reads folder + FILE_NAME. A member of the wrong kind is logged and keeps its default;
    // unknown members are ignored.
    static AppSettings Load(const std::string& folder);
    // The same for a text already read; `where` names it in the log lines.
    static AppSettings Parse(const std::string& text, const std::string& where);

    // Hands the help links and the support address to the scene's help panel.
    void ApplyTo(engine::Scene& scene) const;
};
