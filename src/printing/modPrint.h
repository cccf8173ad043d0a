#pragma once
// Short texts at exact places of a printed form: word-wrapped into a box, or inside a small circle.
// Each leaves the surface's unit changed (twips after the two box routines, millimetres after the
// other two); callers set their unit again before they draw on.
#include <QString>
#include <cstdint>

namespace print { class Printer; }

// A text word-wrapped into a box in centimetres on the current printer; alignment 0 left (the box
// moved 0.2 cm right), 1 centre, 2 right (the box 0.2 cm narrower on the right).
void PrintTextInBox(const QString& text, float x, float y, float width, float height, int16_t alignment);
// The same without the 0.2 cm inset.
void PrintTextInBoxPlain(const QString& text, float x, float y, float width, float height, int16_t alignment);
// A one- or two-character text in a small circle at the current printer's position; the position
// moves just right of the circle on the same line.
void PrintSealMark(const QString& text);
// A text word-wrapped into a box in millimetres on the given surface, the font made 2 points smaller
// once when the box holds less than two lines and the text needs more than one.
void DrawTextFit(print::Printer& surface, const QString& text, float x, float y, float width, float height,
                 int16_t alignment);

// The same box routines on a given surface (the ones above draw on the current printer).
void PrintTextInBoxOn(print::Printer& printer, const QString& text, float x, float y, float width, float height,
                      int16_t alignment, bool inset = true);
void PrintSealMarkOn(print::Printer& printer, const QString& text);
