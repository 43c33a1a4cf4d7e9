// The pictures of the daily features, drawn by our own code at the pixel size they are
// shown at: the calendar icon of the main menu, the calendar's two marks, today's ring,
// and the bonus boxes with the coins they hold. Sizes are in pixels; the icon is white
// (tinted where it is shown), the rest carry their own colours.
#pragma once

#include "engine/Picture.h"

namespace daily_art {

// A page of a wall calendar with its rings, white on transparent (the icon family's look).
engine::PicturePtr CalendarIcon(int pxSize);
// A day won late: a green disc with a check.
engine::PicturePtr WinMark(int pxSize);
// A day won on its own date: a gold crown.
engine::PicturePtr Crown(int pxSize);
// Today's cell: a gold rounded ring, pxW x pxH.
engine::PicturePtr TodayRing(int pxW, int pxH);

enum class BoxLook {
    Locked,  // a day still to come: a slate box
    Next,    // the claim that is due: a red box in a golden glow
    Open,    // a day claimed: the lid off, the box empty for its coins
};
engine::PicturePtr Box(BoxLook look, int pxSize);
// The coins in a claimed box: a small heap of gold coins.
engine::PicturePtr Coins(int pxSize);

}  // namespace daily_art
