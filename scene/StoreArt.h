// The pictures the shop sells: table backgrounds and card backs, drawn by our own code like
// the rest of the table (felts, woods, gradients, patterns; backs with frames and
// ornaments). Item 0 of each kind is the table's own felt and back, so the free default is
// in the shop too. The store maker (tools/store) writes these as the files the game
// downloads; the game can draw any of them itself at the display's size as well.
//
// Sizes are in pixels; every picture is opaque except the card back's rounded corners.
// Safe to call from several threads at once (each call draws its own picture, no text).
#pragma once

#include <string>

#include "engine/Picture.h"

class StoreArt {
public:
    static constexpr int BACKGROUND_COUNT = 15;
    static constexpr int BACK_COUNT = 15;

    // The files in the store. A background covers a portrait phone screen at one pixel per
    // table unit, as the table shows it. Backs and previews are drawn at twice the size
    // they take in table units (a card is 138 x 194), so that they stay crisp on fine
    // screens and on the larger cards of landscape, shrunk rather than stretched.
    static constexpr int BACKGROUND_WIDTH = 1080;
    static constexpr int BACKGROUND_HEIGHT = 1920;
    static constexpr int MINIATURE_WIDTH = 216;
    static constexpr int MINIATURE_HEIGHT = 384;
    static constexpr int BACK_WIDTH = 276;
    static constexpr int BACK_HEIGHT = 388;

    // Background `id` (0 .. BACKGROUND_COUNT - 1) at any size; patterns keep their scale
    // relative to a 1080-pixel-wide screen, so a larger screen shows more of them.
    static engine::PicturePtr Background(int id, int pxW, int pxH);
    // The shop's preview: the full background shrunk to the preview's size, so that it
    // shows exactly what the player buys.
    static engine::PicturePtr Miniature(const engine::Picture& background, int pxW, int pxH);
    // Card back `id` (0 .. BACK_COUNT - 1) at the card's size in pixels.
    static engine::PicturePtr Back(int id, int pxW, int pxH);

    // What each one is, for the people who look at them (contact sheets, logs).
    static std::string BackgroundName(int id);
    static std::string BackName(int id);
};
