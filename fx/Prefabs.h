// The templates that pop-ups, hint shadows, glows and celebrations are copied from. A
// template is a builder that makes a fresh object tree under a parent.
#pragma once

#include <functional>
#include <vector>

#include "engine/SceneObject.h"
#include "fx/Singleton.h"

class Prefabs : public engine::Component, public fx::Singleton<Prefabs> {
public:
    using Template = std::function<engine::SceneObject*(engine::SceneObject* parent)>;

    Template popupPrefab;
    Template networkPopUpPrefab;
    Template hintShadowPrefab;
    // The card-show figures a win chooses from.
    std::vector<Template> animationManagers;
    // The tutorial's video player with its audio source, copied for each showing.
    Template videoCamera;

    void Awake() override { RegisterSingleton(); }
};
