// Builds the whole scene of the game: the systems, the canvas, the table with its piles,
// the card and hint templates, and the panels with their controls.
#pragma once

#include "engine/Application.h"
#include "engine/Scene.h"
#include "online/OnlineSettings.h"

struct GameSceneOptions {
    std::string dataFolder;  // where the parameter file and the saved game live
    int pixelWidth = 1080, pixelHeight = 1920;  // the screen, when no application sizes it
    // The splash screen and the resume of the interrupted game behind it. The application
    // has it; a scene built for a test of the table starts on the bare table instead, so
    // that nothing covers it or replaces its game four seconds in.
    bool splash = false;
    // The online services; none by default (a test of the table talks to no server).
    OnlineSettings online;
};

// Builds into the scene; the scene's components awake as it is built and start at the
// first frame.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options);
// The same for the running application: its data folder, its window, its services.
void BuildGameScene(engine::Application& app, const OnlineSettings& online = {});
