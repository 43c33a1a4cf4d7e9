/*
 * Clears what the online classes keep in static state, then hangs the database client and the
 * network object under the systems object and copies their addresses from the settings. The resets
 * run before either component is made, so the new objects start from the cleared state.
 */
#include "scene/WireOnline.h"

#include "engine/Http.h"
#include "online/FirebaseDatabaseScript.h"
#include "online/Network.h"
#include "online/NetworkTime.h"
#include "online/OnlineActivity.h"
#include "online/PlayerCredential.h"

void WireOnline(engine::SceneObject* systems, const OnlineSettings& online, const std::string& dataFolder) {
    // A new scene starts as a fresh run: nothing asked, nothing known, the line up.
    OnlineActivity::Reset();
    Network::Reset();
    NetworkTime::Reset();
    PlayerCredential::Reset();
    engine::Http::SetConnectionCut(false);
    engine::Http::SetCaFile(online.caFile);

    FirebaseDatabaseScript* database =
        systems->AddChild("FirebaseDatabaseScript")->AddComponent<FirebaseDatabaseScript>();
    database->databaseUrl = online.databaseUrl;
    Network* network = systems->AddChild("Network")->AddComponent<Network>();
    network->probePage = online.probePage;
    network->storageRoot = online.storageRoot;
    network->dataFolder = dataFolder;
    // Set on the class itself, since no NetworkTime object is made here.
    NetworkTime::SetUrlDateTime(online.dateEndpoint);
}
