// The main menu's view: it knows its resume and replay controls so that the scene can
// find them; the menu's buttons call the interface and the game directly.
#pragma once

#include "engine/SceneObject.h"
#include "fx/Singleton.h"

class MainMenu : public engine::Component, public fx::Singleton<MainMenu> {
public:
    engine::SceneObject* resumeObject = nullptr;
    engine::SceneObject* replayObject = nullptr;

    void Awake() override { RegisterSingleton(); }
};
