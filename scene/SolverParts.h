// What the solver does in the scene: the watch that looks at the table after every move, the
// quiet line over the bottom bar that says when the deal can no longer be won (with its two
// small text buttons), and the maker of proven winnable deals.
#pragma once

#include "engine/SceneObject.h"

namespace solverparts {

// The watch and the maker go under the systems (they work every frame, whatever panel is
// open); the line goes on the game panel, over the cards, hidden until a loss is proven.
void Build(engine::SceneObject* systems, engine::SceneObject* gamePanel);

}  // namespace solverparts
