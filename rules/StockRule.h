// The rule of turning the waste back over into the stock. Play, the hint, the saved game
// and the deal's stock picture all ask this one function.
#pragma once

namespace rules {

// Vegas scoring allows turning the waste over only in draw three, and only twice; without
// Vegas the stock can be gone through as often as the player likes.
constexpr int VEGAS_TURN_OVERS = 2;

constexpr bool CanTurnOverStock(bool vegas, bool drawThree, int turnOversDone) {
    return !vegas || (drawThree && turnOversDone < VEGAS_TURN_OVERS);
}

}  // namespace rules
