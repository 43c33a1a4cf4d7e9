// The online services in the scene: the cloud database client and the network object,
// pointed at the services of the settings, and the hooks they raise.
#pragma once

#include <string>

#include "engine/SceneObject.h"
#include "online/OnlineSettings.h"

void WireOnline(engine::SceneObject* systems, const OnlineSettings& online, const std::string& dataFolder);
