// Where the layers meet. A lower layer never calls up: it raises a hook, and these
// functions, one per subsystem, connect each hook to the layer above that answers it.
// BuildGameScene calls them once the objects they connect exist.
#pragma once

#include <string>

namespace engine {
class Application;
}
class Game;
class TablePictures;
class UI;

namespace wiring {

// The foundations' bursts and glows: their colours and the glow's picture and template.
void WireTable(TablePictures* pictures);
// The game controller's questions to the interface: the options a game copies, the
// auto-finish offer, the result pop-ups, the left-hand option's text.
void WireFlow(Game* game);
// What a resume restores on the live game and the options.
void WireStorage();
// What the platform tells the game: an error that reached the frame loop, or the application
// sent to the background, saves the game in progress (the game then goes on).
void WireApplication(engine::Application& app);
// The shop's questions to the interface, and where the bought looks go: the catalogue's
// "apply a back" and "apply a background", and the decoded pictures to the table's own
// sprites (WireShop.cpp).
void WireShop(TablePictures* pictures);
// The daily features: a won daily challenge to its record, the player's id to the bonus
// and to the results waiting for the cloud, the menus the daily panels open, and the data
// folder their records live in.
void WireDaily(Game* game, const std::string& dataFolder);

}  // namespace wiring
