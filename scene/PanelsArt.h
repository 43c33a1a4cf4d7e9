// The interface's own pictures, drawn at the pixel size they are shown at: control bodies,
// the panels' cards, switches, slider parts, the title picture and the result headlines.
// Only PanelsKit draws with these; the panels ask PanelsKit for its sprites.
#pragma once

#include "engine/Math.h"
#include "engine/Picture.h"

namespace panels_art {

// A raised control body: a rounded rectangle lit from above over a darker lip, its corners
// `radius` pixels round.
engine::PicturePtr Body(int pxW, int pxH, float radius, engine::Color colour);
// The dark glass card a panel stands on, with a thin gold rim.
engine::PicturePtr Card(int pxW, int pxH, float radius);
// A faint band behind a row of a table.
engine::PicturePtr Row(int pxW, int pxH, float radius);
// A switch's track with its knob at the right (on) or the left (off).
engine::PicturePtr Switch(int pxW, int pxH, bool on);
// A slider's groove, its filled part and its round handle.
engine::PicturePtr Track(int pxW, int pxH);
engine::PicturePtr Fill(int pxW, int pxH);
engine::PicturePtr Knob(int pxSize);
// A fan of the four aces under "QUENLOW SOLITAIRE".
engine::PicturePtr Logo(int pxW, int pxH);
// A ribbon with the result written on it: gold for a win, slate for a loss.
engine::PicturePtr Banner(int pxW, int pxH, bool win);

}  // namespace panels_art
