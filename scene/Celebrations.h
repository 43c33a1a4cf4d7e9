// The celebration's scene data: the ten card-show figures and the firework launchers.
#pragma once

#include <functional>
#include <vector>

#include "engine/SceneObject.h"
#include "fx/CardsAnimationManager.h"

class TablePictures;

namespace celebrations {

// Where the cards of a figure lie (table units from the figure's centre).
std::vector<engine::Vec2> FigurePoints(CardsAnimationManager::Type type);
// A fresh figure under parent, with its cards, bodies and (for Packman and Smile) timeline.
engine::SceneObject* MakeFigure(engine::SceneObject* parent, CardsAnimationManager::Type type,
                                TablePictures* pictures);
// The templates of all ten figures, for Prefabs::animationManagers.
std::vector<std::function<engine::SceneObject*(engine::SceneObject*)>> FigureTemplates(TablePictures* pictures);
// The launchers along the bottom of the screen.
void MakeRockets(engine::SceneObject* parent, TablePictures* pictures);
// Puts the celebration into the scene: the figures into the templates, the launchers over
// the table, and the game's win and the result pop-up's close wired to them.
void Install(engine::SceneObject* canvasObject, TablePictures* pictures);

}  // namespace celebrations
