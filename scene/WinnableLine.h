// The quiet line over the bottom bar that says when the deal on the table can no longer be
// won, with its two small text buttons, and the watch that shows it.
#pragma once

#include "engine/SceneObject.h"

namespace winnableline {

// The watch goes under the systems (it looks at the table every frame, whatever panel is
// open); the line goes on the game panel, over the cards, hidden until a loss is proven.
void Build(engine::SceneObject* systems, engine::SceneObject* gamePanel);

}  // namespace winnableline
