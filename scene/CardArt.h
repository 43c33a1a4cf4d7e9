// Every picture of the table that is not a photo: card faces and the card back, shadows
// and glows, the felt, empty pile outlines, the interface icons, buttons and panels, and
// the particle sprites. All are drawn by our own code at the pixel size they are shown
// at (the display's resolution), so they stay crisp on any screen and nothing is shipped.
//
// Sizes are in pixels. Pictures are straight-alpha RGBA; white pictures (icons, sparks)
// are meant to be tinted when drawn. Call from one thread (text goes through the font
// cache); a deck at phone size takes a few tens of milliseconds, so draw it once per
// card size, not per frame.
#pragma once

#include "engine/Math.h"
#include "engine/Picture.h"

class CardArt {
public:
    // A card on the table, in table units (aspect about 1.4).
    static constexpr float CARD_WIDTH = 138;
    static constexpr float CARD_HEIGHT = 194;
    // The drop shadow extends this fraction of the card's width past every edge of the
    // card: its picture is (w + 2m) x (h + 2m) with m = SHADOW_MARGIN * w, to be shown
    // centred on the card at that size.
    static constexpr float SHADOW_MARGIN = 0.12f;
    // The same for the glow pictures (hint and foundation glow).
    static constexpr float GLOW_MARGIN = 0.16f;

    enum class SlotKind { Tableau, Foundation, StockEnabled, StockBlocked };
    enum class IconKind {
        Undo,
        Hint,
        Menu,
        NewGame,
        Settings,
        SoundOn,
        SoundOff,
        Replay,
        Back,
        Close,
        Trophy,
        Statistics,
        Help,
        Crown,
        Coin,
    };
    static constexpr int ICON_COUNT = int(IconKind::Coin) + 1;

    // Suit: Clubs 0, Diamonds 1, Hearts 2, Spades 3; number: Ace 0 .. King 12.
    static engine::PicturePtr Face(int suit, int number, int pxW, int pxH);
    static engine::PicturePtr Back(int pxW, int pxH);
    // pxW x pxH is the card's size; the picture is larger by the margin above.
    static engine::PicturePtr Shadow(int pxW, int pxH);
    // A soft glowing ring around a card of pxW x pxH, transparent over the card's middle.
    static engine::PicturePtr Glow(int pxW, int pxH, engine::Color colour);
    static engine::PicturePtr GlowRed(int pxW, int pxH);     // foundation glow of red suits
    static engine::PicturePtr GlowBlack(int pxW, int pxH);   // of black suits: gold
    static engine::PicturePtr HintShadow(int pxW, int pxH);  // the hint's warm light
    // Width in pixels of a glow picture's edge that nine-slicing must keep whole, so a
    // glow can be stretched over a run of cards without bending its corners.
    static int GlowSliceBorder(int pxW);

    static engine::PicturePtr Background(int pxW, int pxH);
    // A white outline with a dark halo, square, to be nine-sliced around cards or buttons
    // (its corners are the outer third of each side) and tinted: the keyboard's focus.
    static engine::PicturePtr FocusRing(int pxSize, float pxPerUnit);
    static engine::PicturePtr EmptySlot(int pxW, int pxH, SlotKind kind);

    // Square icons, white on transparent, except the coin, which is gold.
    static engine::PicturePtr Icon(IconKind kind, int pxSize);
    // A suit on its own, in its colour, in a square picture.
    static engine::PicturePtr SuitSymbol(int suit, int pxSize);
    static engine::PicturePtr ButtonBackground(int pxW, int pxH, engine::Color colour);
    static engine::PicturePtr PanelBackground(int pxW, int pxH);
    // The application's icon, square, for the desktop and the window.
    static engine::PicturePtr AppIcon(int pxSize);

    // Particle sprites, white: a soft round spark and a five-pointed star.
    static engine::PicturePtr Spark(int pxSize);
    static engine::PicturePtr Star(int pxSize);

    static engine::Color SuitColor(int suit);
};
