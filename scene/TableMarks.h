// The marks the table shows the keyboard and the drag: the focus ring, the ring around the
// card in hand, the light on the pile a dragged card would land on, and the ring around
// the button in focus.
#pragma once

#include "engine/SceneObject.h"

class TablePictures;

namespace marks {

// `table` holds the piles and the cards; the rings go over the cards. `canvas` gets the
// keyboard and the button ring over every panel.
void Install(engine::SceneObject* table, engine::SceneObject* canvas, TablePictures* pictures);

}  // namespace marks
