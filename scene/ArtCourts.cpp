// The court cards' panel: a framed portrait, head and shoulders, in the suit's colour with
// gold and a second accent. The three ranks differ where the eye looks first, the head:
// the King has a tall crown and a beard, the Queen a pearl tiara and long hair, the Jack a
// feathered cap. Drawn in a 114 x 93 box and scaled to the panel.
#include <algorithm>

#include "scene/ArtShapes.h"

using engine::Affine;
using engine::Color;
using engine::Paint;
using engine::Path;
using engine::Raster;
using engine::Vec2;

namespace art {
namespace {

constexpr float PW = 114, PH = 93;
constexpr float CX = PW / 2;
constexpr Color SKIN = Color::Hex(0xF3D2B3);
constexpr Color SKIN_SHADE = Color::Hex(0xD9A883);
constexpr Color CREAM = Color::Hex(0xFFF8EA);

struct Look {
    Color robe, robeLight, accent, hair;
};

Look LookOf(int suit, int number) {
    Look look;
    if (IsRed(suit)) {
        look.robe = RED;
        look.robeLight = RED_LIGHT;
        look.accent = ROYAL_BLUE;
        look.hair = number == 12 ? Color::Hex(0x8A5A33) : Color::Hex(0xB9772E);
    } else {
        look.robe = Mix(BLACK, ROYAL_BLUE, 0.3f);
        look.robeLight = Mix(BLACK_LIGHT, ROYAL_BLUE, 0.45f);
        look.accent = RED;
        look.hair = number == 12 ? Color::Hex(0xD9D4CA) : Color::Hex(0x4A3222);
    }
    return look;
}

Paint GoldPaint(float top, float bottom) {
    return Paint::Linear({0, top}, GOLD_LIGHT, {0, bottom}, GOLD_DARK);
}

void DrawShoulders(Raster& r, int suit, const Look& look, int number) {
    Path robe;
    robe.MoveTo({4, PH + 2});
    robe.CubicTo({6, 72}, {26, 65}, {45, 62});
    robe.LineTo({69, 62});
    robe.CubicTo({88, 65}, {108, 72}, {110, PH + 2});
    robe.Close();
    r.Fill(robe, Paint::Linear({0, 62}, look.robeLight, {0, PH}, look.robe));
    // Neckline: a V for the men, a round scoop with pearls for the Queen.
    if (number == 11) {
        Path scoop;
        scoop.MoveTo({45, 62}).CubicTo({48, 76}, {66, 76}, {69, 62}).Close();
        r.Fill(scoop, Paint::Solid(SKIN));
        Path pearls;
        for (int i = 0; i <= 8; ++i) {
            float t = float(i) / 8;
            float x = 46 + 22 * t, y = 64 + 8.5f * (1 - (2 * t - 1) * (2 * t - 1));
            pearls.AddCircle({x, y}, 1.5f);
        }
        r.Fill(pearls, Paint::Solid(CREAM));
    } else {
        Path collar;
        collar.AddPolygon({{45, 62}, {69, 62}, {57, 84}});
        r.Fill(collar, Paint::Solid(CREAM));
        Path trim;
        trim.MoveTo({43, 62}).LineTo({57, 86}).LineTo({71, 62});
        r.Stroke(trim, 2.4f, GoldPaint(62, 86));
    }
    // Gold stole edges and the suit on each shoulder.
    Path stole;
    stole.MoveTo({14, PH + 2}).CubicTo({18, 78}, {30, 68}, {45, 63});
    stole.MoveTo({100, PH + 2}).CubicTo({96, 78}, {84, 68}, {69, 63});
    r.Stroke(stole, 3, GoldPaint(62, PH), engine::LineCap::Butt);
    if (number == 12) {
        // The King's ermine: a white band with dark tails.
        Path ermine;
        ermine.MoveTo({12, 80}).CubicTo({30, 70}, {84, 70}, {102, 80});
        r.Stroke(ermine, 6.5f, Paint::Solid(CREAM), engine::LineCap::Round);
        for (float x : {22.f, 36.f, 50.f, 64.f, 78.f, 92.f}) {
            float y = 80 - 7.2f * (1 - ((x - 57) / 45) * ((x - 57) / 45));
            r.FillEllipse({x, y}, 0.9f, 1.8f, Paint::Solid(BLACK));
        }
    }
    for (float x : {27.f, 87.f}) {
        Vec2 c{x, 86};
        DrawSuit(r, suit, c, 10, Paint::Linear(c - Vec2{0, 5}, GOLD_LIGHT, c + Vec2{0, 5}, GOLD));
    }
}

void DrawHead(Raster& r, const Look& look, int number) {
    const Vec2 head{CX, 42};
    // Hair behind the head: long for the Queen, a bob for the Jack, short for the King.
    if (number == 11) {
        Path hair;
        hair.MoveTo({CX, 24});
        hair.CubicTo({36, 24}, {38, 50}, {39, 66});
        hair.CubicTo({44, 68}, {48, 60}, {48, 52});
        hair.LineTo({66, 52});
        hair.CubicTo({66, 60}, {70, 68}, {75, 66});
        hair.CubicTo({76, 50}, {78, 24}, {CX, 24});
        hair.Close();
        r.Fill(hair, Paint::Solid(look.hair));
    } else {
        r.FillEllipse({CX, number == 10 ? 40.f : 38.f}, 15, number == 10 ? 13.f : 14.f,
                      Paint::Solid(look.hair));
    }
    r.FillRoundRect(CX - 5.5f, 50, 11, 14, 3, Paint::Solid(SKIN_SHADE));
    r.FillEllipse(head, 12, 14, Paint::Radial(head - Vec2{3, 4}, 16, SKIN, SKIN_SHADE));
    // Eyes, and for the King a beard and moustache.
    for (float dx : {-4.5f, 4.5f}) r.FillEllipse({CX + dx, 41}, 1.2f, 1.5f, Paint::Solid(BLACK));
    if (number == 12) {
        Path beard;
        beard.MoveTo({44.5f, 43});
        beard.CubicTo({45, 57}, {52, 63}, {CX, 66});
        beard.CubicTo({62, 63}, {69, 57}, {69.5f, 43});
        beard.CubicTo({66, 50}, {60, 48}, {CX, 50});
        beard.CubicTo({54, 48}, {48, 50}, {44.5f, 43});
        beard.Close();
        r.Fill(beard, Paint::Linear({0, 44}, Mix(look.hair, Color::White(), 0.15f), {0, 66}, look.hair));
    } else {
        Path mouth;
        mouth.MoveTo({CX - 3, 50}).QuadTo({CX, 52}, {CX + 3, 50});
        r.Stroke(mouth, 1.1f, Paint::Solid(Mix(RED, SKIN, 0.3f)));
    }
}

void DrawHeadwear(Raster& r, const Look& look, int number) {
    if (number == 12) {
        Path crown;
        crown.AddPolygon({{43, 31}, {42, 16}, {49.5f, 24}, {CX, 9}, {64.5f, 24}, {72, 16}, {71, 31}});
        r.Fill(crown, GoldPaint(9, 31));
        r.FillRoundRect(42, 27, 30, 5, 1.5f, GoldPaint(27, 32));
        for (Vec2 tip : {Vec2{42, 16}, Vec2{CX, 9}, Vec2{72, 16}})
            r.FillCircle(tip, 2, Paint::Solid(GOLD_LIGHT));
        r.FillCircle({CX, 29.5f}, 2, Paint::Solid(look.accent));
        r.FillCircle({48, 29.5f}, 1.3f, Paint::Solid(look.accent));
        r.FillCircle({66, 29.5f}, 1.3f, Paint::Solid(look.accent));
    } else if (number == 11) {
        Path tiara;
        tiara.MoveTo({45, 31});
        tiara.QuadTo({CX, 26}, {69, 31});
        tiara.LineTo({69, 27}).LineTo({64, 21}).LineTo({60.5f, 25}).LineTo({CX, 15});
        tiara.LineTo({53.5f, 25}).LineTo({50, 21}).LineTo({45, 27});
        tiara.Close();
        r.Fill(tiara, GoldPaint(15, 31));
        for (Vec2 tip : {Vec2{50, 21}, Vec2{CX, 15}, Vec2{64, 21}})
            r.FillCircle(tip, 1.8f, Paint::Solid(CREAM));
        r.FillCircle({CX, 27.5f}, 1.6f, Paint::Solid(look.accent));
    } else {
        // A soft cap with a gold band and a feather sweeping up to the right.
        Path feather;
        feather.MoveTo({64, 26});
        feather.CubicTo({70, 14}, {80, 8}, {92, 6});
        feather.CubicTo({86, 12}, {76, 20}, {66, 29});
        feather.Close();
        r.Fill(feather, Paint::Linear({64, 28}, CREAM, {92, 6}, GOLD_LIGHT));
        Path cap;
        cap.MoveTo({41, 31});
        cap.CubicTo({40, 18}, {74, 16}, {75, 29});
        cap.QuadTo({CX, 34}, {41, 31});
        cap.Close();
        r.Fill(cap, Paint::Linear({0, 18}, Mix(look.accent, Color::White(), 0.2f), {0, 32}, look.accent));
        Path band;
        band.MoveTo({41, 30}).QuadTo({CX, 35}, {75, 28.5f});
        r.Stroke(band, 2.2f, GoldPaint(28, 34));
    }
}

}  // namespace

void DrawCourt(Raster& r, int suit, int number, float x, float y, float w, float h) {
    const Affine card = r.Transform();
    r.SetTransform(card * Affine::Translate(x, y) * Affine::Scale(w / PW, h / PH));
    const Look look = LookOf(suit, number);
    const Color c = SuitColor(suit);
    Color top = IsRed(suit) ? Color::Hex(0xFCEDE6) : Color::Hex(0xEBEFF6);
    Color bottom = IsRed(suit) ? Color::Hex(0xF2D5CB) : Color::Hex(0xD3DAE7);

    Path panel;
    panel.AddRoundRect(0, 0, PW, PH, 6);
    r.Fill(panel, Paint::Linear({0, 0}, top, {0, PH}, bottom));
    r.SetClip(panel);
    r.FillCircle({CX, 40}, 48, Paint::Radial({CX, 40}, 48, Color{1, 1, 1, 0.7f}, Color{1, 1, 1, 0}));
    // Little suits in the panel's upper corners, like a tapestry behind the sitter.
    for (Vec2 p : {Vec2{12, 12}, Vec2{PW - 12, 12}}) {
        DrawSuit(r, suit, p, 9, Paint::Solid(WithAlpha(c, 0.35f)));
    }
    DrawShoulders(r, suit, look, number);
    DrawHead(r, look, number);
    DrawHeadwear(r, look, number);
    r.ClearClip();

    // The frame: the suit's colour outside, a gold line inside it.
    r.StrokeRoundRect(0, 0, PW, PH, 6, 1.8f, Paint::Solid(c));
    r.StrokeRoundRect(3.2f, 3.2f, PW - 6.4f, PH - 6.4f, 3.5f, 0.9f, Paint::Solid(GOLD));
    r.SetTransform(card);
}

}  // namespace art
