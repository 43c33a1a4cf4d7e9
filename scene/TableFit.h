// Fits the table into the window of the moment: the canvas is given the box the current
// layout needs (portrait or landscape) as its reference, so its scale makes the cards as
// large as the window's width or height allows, and the table is held under the top bar.
// It also keeps the drag's scale in step with the canvas when the window is resized.
#pragma once

#include "engine/Component.h"
#include "engine/Graphics.h"
#include "engine/Ref.h"

class TableFit : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::SceneObject* table = nullptr;

    void Start() override { Update(); }
    void Update() override;
};
