// The tutorial's video: the template a showing copies (a player filling the screen, with
// its image and audio source) and the close button drawn above it.
#pragma once

#include "engine/Scene.h"

class TablePictures;

// Makes the template into Prefabs::videoCamera, builds the close button (hidden) at the top
// of the scene, and hands Settings its close button and its main camera (the canvas the
// game is seen through). Needs the canvas, Prefabs and Settings built; a second call does
// nothing.
void BuildVideoTemplate(engine::Scene& scene, TablePictures* pictures);
