// Writes every picture the game draws as PNG files into a folder, plus contact sheets
// that show them together on the felt: the whole deck at phone size (140 px wide cards)
// and at a small size (70 px), a column of overlapping cards as the table shows them,
// and the table pieces and icons. For looking at the art, not for the game.
//
//   art_preview OUTDIR [CARD_WIDTH_PX]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Raster.h"
#include "scene/CardArt.h"

using engine::Color;
using engine::Picture;
using engine::PicturePtr;
using engine::Raster;

namespace {

// Each picture comes from a CardArt function at the pixel size asked for and goes out through Save
// as one PNG. DeckSheet and InterfaceSheet build larger pictures: they copy a background, put a
// Raster on the copy and place pieces in order, so what is put later covers what came before. Put
// draws a piece at its own size, and CardHeight derives each card height from a width. The main
// function times some of the drawing, saves the pieces one by one, then saves the sheets.
bool Save(const Picture& p, const std::string& path) {
    // This format keeps red in the lowest byte of each 32-bit pixel. The rows are copied in
    // without conversion, so a Picture must use the same layout.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width, p.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    SDL_LockSurface(s);
    // Copied row by row because SDL may pad a surface row: pitch can be larger than width * 4,
    // while the rows of a Picture follow each other directly.
    for (int y = 0; y < p.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch,
                    p.pixels.data() + std::size_t(y) * p.width, std::size_t(p.width) * 4);
    SDL_UnlockSurface(s);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return ok;
}

// Cards keep the table's aspect of about 1.4: 140 x 196 on a phone, 280 x 392 doubled.
int CardHeight(int w) { return int(std::lround(w * 1.4)); }

double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Draws `p` with its top-left corner at (x, y).
void Put(Raster& r, const Picture& p, float x, float y) { r.Blit(p, x, y, float(p.width), float(p.height)); }

// The deck in four rows, backs and empty piles, one column as the table overlaps it.
Picture DeckSheet(int cardW) {
    // All spacing follows from the card width. At 140 the cards are 196 high and the gap is 20, so
    // the sheet is 20 + 13 * 160 = 2100 wide.
    const int cardH = CardHeight(cardW), gap = cardW / 7;
    const int cols = 13;
    const int width = gap + cols * (cardW + gap);
    const int overlap = int(cardW * 50 / CardArt::CARD_WIDTH);  // face-up step in a column
    // Four suit rows, the row of backs and slots, then the columns. The lowest card of a column
    // starts 3 * 0.4 + 6 = 7.2 overlaps down, so the 12 allowed here leave room to spare.
    const int height = gap + 4 * (cardH + gap) + cardH + gap + cardH + 12 * overlap + gap;
    Picture sheet = *CardArt::Background(width, height);
    Raster r(sheet);
    for (int suit = 0; suit < 4; ++suit) {
        for (int n = 0; n < 13; ++n) {
            float x = float(gap + n * (cardW + gap)), y = float(gap + suit * (cardH + gap));
            auto shadow = CardArt::Shadow(cardW, cardH);
            // The shadow picture is larger than the card, and half the extra width is its margin.
            // The same margin is used vertically, so the shadow must extend equally on every side.
            // A 160 px shadow of a 140 px card would start 10 px up and to the left.
            float m = (float(shadow->width) - float(cardW)) / 2;
            Put(r, *shadow, x - m, y - m);
            Put(r, *CardArt::Face(suit, n, cardW, cardH), x, y);
        }
    }
    float y = float(gap + 4 * (cardH + gap));
    std::vector<PicturePtr> row = {
        CardArt::Back(cardW, cardH),
        CardArt::EmptySlot(cardW, cardH, CardArt::SlotKind::Tableau),
        CardArt::EmptySlot(cardW, cardH, CardArt::SlotKind::Foundation),
        CardArt::EmptySlot(cardW, cardH, CardArt::SlotKind::StockEnabled),
        CardArt::EmptySlot(cardW, cardH, CardArt::SlotKind::StockBlocked),
    };
    for (std::size_t i = 0; i < row.size(); ++i) Put(r, *row[i], float(gap + int(i) * (cardW + gap)), y);
    // Glows around three cards: the hint, a red and a black foundation.
    std::vector<PicturePtr> glows = {CardArt::HintShadow(cardW, cardH), CardArt::GlowRed(cardW, cardH),
                                     CardArt::GlowBlack(cardW, cardH)};
    // The cards stand in columns 6, 8 and 10, with an empty column between them so that the glows
    // have room.
    for (std::size_t i = 0; i < glows.size(); ++i) {
        float x = float(gap + int(6 + 2 * i) * (cardW + gap));
        float m = (float(glows[i]->width) - float(cardW)) / 2;
        // The two foundation glows go under their card, while the hint is drawn after the face and
        // so lies over it.
        if (i > 0) Put(r, *glows[i], x - m, y - m);
        // The middle card, with the red glow, is the ace of suit 2; the other two are the ace of
        // suit 3.
        Put(r, *CardArt::Face(int(i) == 1 ? 2 : 3, 0, cardW, cardH), x, y);
        if (i == 0) Put(r, *glows[i], x - m, y - m);
    }
    // Columns as the table shows them: three backs, then face-up cards 50 units apart.
    const int runs[3][7] = {{12, 11, 10, 9, 8, 7, 6}, {9, 8, 7, 6, 5, 4, 3}, {5, 4, 3, 2, 1, 0, -1}};
    y += float(cardH + gap);
    // Six columns, each two card widths and gaps from the last. c % 3 picks the run, so each run
    // appears twice, and c / 3 picks the pair of suits.
    for (int c = 0; c < 6; ++c) {
        float x = float(gap + c * 2 * (cardW + gap));
        float cy = y;
        auto back = CardArt::Back(cardW, cardH);
        // Backs are packed closer than faces, at 0.4 of the step. cy is left where the first face
        // belongs.
        for (int k = 0; k < 3; ++k, cy += float(overlap) * 0.4f) Put(r, *back, x, cy);
        for (int k = 0; k < 7; ++k) {
            int n = runs[c % 3][k];
            if (n < 0) break;
            // Colours alternate down a column: an even c + k gives a black suit, an odd one a red
            // suit. Columns 0 to 2 use suits 3 and 2, columns 3 to 5 use 0 and 1. Column 0 thus
            // starts with the king of suit 3, then the queen of suit 2.
            int suit = (c + k) % 2 == 0 ? (c / 3 == 0 ? 3 : 0) : (c / 3 == 0 ? 2 : 1);
            // Only the front card of a column gets a shadow, which falls on the card behind it. k
            // == 6 is tested first so that k + 1 stays inside the seven entries.
            if (k == 6 || runs[c % 3][k + 1] < 0) {
                auto shadow = CardArt::Shadow(cardW, cardH);
                float m = (float(shadow->width) - float(cardW)) / 2;
                Put(r, *shadow, x - m, cy - m);
            }
            Put(r, *CardArt::Face(suit, n, cardW, cardH), x, cy);
            cy += float(overlap);
        }
    }
    return sheet;
}

Picture InterfaceSheet(int iconPx) {
    // With 96 px icons the gap is 32 and the height 672. The rows start at 64 (icons), 192
    // (half-size icons), 288 (buttons) and 416 (suits, sparks and stars), and the panel ends at
    // 640.
    const int gap = iconPx / 3;
    const int width = 3 * gap + CardArt::ICON_COUNT * (iconPx + gap);
    const int height = gap * 6 + iconPx * 5;
    Picture sheet = *CardArt::Background(width, height);
    Raster r(sheet);
    Put(r, *CardArt::PanelBackground(width - 2 * gap, height - 2 * gap), float(gap), float(gap));
    for (int i = 0; i < CardArt::ICON_COUNT; ++i) {
        auto icon = CardArt::Icon(CardArt::IconKind(i), iconPx);
        float x = float(gap * 2 + i * (iconPx + gap)), y = float(gap * 2);
        r.Blit(*icon, x, y, float(iconPx), float(iconPx));
        // The small icon is requested at half size rather than scaled down from the large one. A
        // quarter of iconPx to the right centres it below.
        auto small = CardArt::Icon(CardArt::IconKind(i), iconPx / 2);
        r.Blit(*small, x + float(iconPx) / 4, y + float(iconPx + gap), float(iconPx) / 2, float(iconPx) / 2,
               Color::Hex(0xF6D77A));
    }
    float y = float(gap * 3 + iconPx * 2);
    const Color buttons[] = {Color::Hex(0x2E9E4F), Color::Hex(0x2B6CD6), Color::Hex(0xE08A1E),
                             Color::Hex(0xC8102E)};
    for (int i = 0; i < 4; ++i) {
        float x = float(gap * 2 + i * (iconPx * 3 + gap));
        auto button = CardArt::ButtonBackground(iconPx * 3, iconPx, buttons[i]);
        Put(r, *button, x, y);
        auto icon = CardArt::Icon(CardArt::IconKind(i), iconPx * 2 / 3);
        // Centred by the icon's real size: 1.5 * iconPx is the middle of a button three icons
        // wide.
        Put(r, *icon, x + float(iconPx) * 1.5f - float(icon->width) / 2,
            y + float(iconPx - icon->height) / 2);
    }
    y += float(iconPx + gap);
    for (int i = 0; i < 4; ++i) {
        Put(r, *CardArt::SuitSymbol(i, iconPx), float(gap * 2 + i * (iconPx + gap)), y);
    }
    // x carries on through both loops, so the stars start where the sparks stop.
    float x = float(gap * 2 + 4 * (iconPx + gap));
    for (int i = 0; i < 3; ++i, x += float(iconPx + gap)) Put(r, *CardArt::Spark(iconPx), x, y);
    for (int i = 0; i < 3; ++i, x += float(iconPx + gap)) {
        Put(r, *CardArt::Star(iconPx), x, y);
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTDIR [CARD_WIDTH_PX]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const int cardW = argc > 2 ? std::atoi(argv[2]) : 140;
    const int cardH = CardHeight(cardW);
    // Creates parent folders too and accepts an existing one. On failure it throws, before
    // anything is drawn.
    std::filesystem::create_directories(dir);
    IMG_Init(IMG_INIT_PNG);

    // Time the deck at two sizes (the first run also opens the fonts, so it is repeated).
    for (int w : {140, 280, 140}) {
        auto start = std::chrono::steady_clock::now();
        for (int suit = 0; suit < 4; ++suit)
            for (int n = 0; n < 13; ++n) CardArt::Face(suit, n, w, CardHeight(w));
        std::printf("52 faces at %dx%d: %.1f ms\n", w, CardHeight(w),
                    Millis(std::chrono::steady_clock::now() - start));
    }

    // The position of a letter is its suit number and the position in ranks is the card value:
    // suit 3 with n = 9 becomes face_10s.png. Both must keep the numbering of CardArt::Face.
    static const char* suits = "cdhs";
    static const char* ranks[] = {"a", "2", "3", "4", "5", "6", "7", "8", "9", "10", "j", "q", "k"};
    for (int suit = 0; suit < 4; ++suit)
        for (int n = 0; n < 13; ++n)
            Save(*CardArt::Face(suit, n, cardW, cardH), dir + "/face_" + ranks[n] + suits[suit] + ".png");
    Save(*CardArt::Back(cardW, cardH), dir + "/back.png");
    Save(*CardArt::Shadow(cardW, cardH), dir + "/shadow.png");
    Save(*CardArt::HintShadow(cardW, cardH), dir + "/hint_shadow.png");
    Save(*CardArt::GlowRed(cardW, cardH), dir + "/glow_red.png");
    Save(*CardArt::GlowBlack(cardW, cardH), dir + "/glow_black.png");
    // Indexed by the number of the SlotKind, so the order must match that enum or files get the
    // wrong names.
    const char* slots[] = {"tableau", "foundation", "stock_enabled", "stock_blocked"};
    for (int i = 0; i < 4; ++i)
        Save(*CardArt::EmptySlot(cardW, cardH, CardArt::SlotKind(i)), dir + "/slot_" + slots[i] + ".png");
    // One name for each IconKind, in the order of the enum. The loop runs to ICON_COUNT, so a new
    // kind needs its name here or the read goes past the end.
    const char* icons[] = {"undo",     "hint",       "menu",   "new_game", "settings",
                           "sound_on", "sound_off",  "replay", "back",     "close",
                           "trophy",   "statistics", "help",   "crown",    "coin"};
    for (int i = 0; i < CardArt::ICON_COUNT; ++i)
        Save(*CardArt::Icon(CardArt::IconKind(i), 128), dir + "/icon_" + icons[i] + ".png");
    Save(*CardArt::ButtonBackground(360, 120, Color::Hex(0x2E9E4F)), dir + "/button.png");
    Save(*CardArt::PanelBackground(600, 400), dir + "/panel.png");
    Save(*CardArt::Spark(64), dir + "/spark.png");
    Save(*CardArt::Star(64), dir + "/star.png");

    auto start = std::chrono::steady_clock::now();
    auto portrait = CardArt::Background(1080, 1920);
    // The time is taken before saving, so PNG encoding is not counted.
    std::printf("background 1080x1920: %.1f ms\n", Millis(std::chrono::steady_clock::now() - start));
    Save(*portrait, dir + "/background_1080x1920.png");
    Save(*CardArt::Background(1920, 1080), dir + "/background_1920x1080.png");

    Save(DeckSheet(cardW), dir + "/sheet_" + std::to_string(cardW) + ".png");
    // Integer halving: 140 gives sheet_70.png, and so does 141.
    Save(DeckSheet(cardW / 2), dir + "/sheet_" + std::to_string(cardW / 2) + ".png");
    Save(InterfaceSheet(96), dir + "/sheet_interface.png");
    std::printf("written to %s\n", dir.c_str());
    return 0;
}
