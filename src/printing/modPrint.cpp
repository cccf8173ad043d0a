/*
 * Draws short texts at exact places on a print surface by measuring first and drawing second. The
 * box routines turn the box into device pixels, let DrawText with the measuring flags report the
 * height the wrapped text needs, pick a top from that height and then draw with the alignment's
 * flags. The seal mark works in twips at the surface's current position, drawing a circle and the
 * text inside it and then moving the position past it. An alignment outside 0 to 2 leaves the box
 * at zero size and skips the final draw.
 */
#include "printing/modPrint.h"

#include <QRect>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"

using namespace print;

namespace {

// A length in the surface's current unit as whole device pixels (ties to even, as the device call did).
int PxX(const Printer& p, double v) { return static_cast<int>(text::RoundHalfEven(p.ScaleX(v, p.ScaleMode(), vbPixels))); }
int PxY(const Printer& p, double v) { return static_cast<int>(text::RoundHalfEven(p.ScaleY(v, p.ScaleMode(), vbPixels))); }

// A rectangle from left, top, right and bottom in device pixels (right and bottom exclusive).
QRect Ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// 0 is left, 1 is centre, and any other value is right; an unknown alignment never draws, so only
// 2 reaches the right-aligned case.
unsigned DrawFlags(int alignment) {
  switch (alignment) {
    case 0: return DT_WORDBREAK;
    case 1: return DT_WORDBREAK | DT_CENTER;
    default: return DT_WORDBREAK | DT_RIGHT;
  }
}

// With DT_CALCRECT the call measures instead of drawing: the rectangle's height afterwards, or the
// returned value, is the height the wrapped text takes.
constexpr unsigned kMeasure = DT_CALCRECT | DT_WORDBREAK | DT_VCENTER | DT_CENTER;
// Twips per centimetre (1440 / 2.54, rounded), because the box routine takes its box in
// centimetres.
constexpr double kTwipsPerCm = 567.0;

}  // namespace

void PrintTextInBoxOn(Printer& p, const QString& text, float x, float y, float width, float height,
                      int16_t alignment, bool inset) {
  p.SetScaleMode(vbTwips);
  const bool known = alignment >= 0 && alignment <= 2;
  int L = 0, T = 0, W = 0, H = 0;
  if (known) {
    double left = x, w = width;
    // The inset moves only the left edge for left alignment and only narrows the box for right
    // alignment; a centred box stays as given.
    if (inset && alignment == 0) left = x + 0.2;
    if (inset && alignment == 2) w = width - 0.2;
    // Example: a width of 2 cm is 1134 twips, converted to pixels from twips because the scale
    // mode was just set to twips.
    W = PxX(p, w * kTwipsPerCm);
    L = PxX(p, left * kTwipsPerCm);
    T = PxY(p, y * kTwipsPerCm);
    H = PxY(p, height * kTwipsPerCm);
  }
  QRect measure = Ltrb(L, T, L + W, T + H);
  p.DrawText(text, measure, kMeasure);
  const int th = measure.height();
  // One line in a box about twice its height comes out centred; taller texts start at the top.
  int top = T;
  // Example: a 60-pixel box holding a 40-pixel text (under 50) starts 20 pixels down; a 200-pixel
  // box holding a 150-pixel text starts at the top.
  if ((H < 100 && th < 50) || (H >= 100 && th < 100)) top = T + static_cast<int>(text::RoundHalfEven(th / 2.0));
  p.Print(QStringLiteral(" "));
  if (known) {
    QRect draw = Ltrb(L, top, L + W, T + H);
    p.DrawText(text, draw, DrawFlags(alignment));
  }
}

void PrintTextInBox(const QString& text, float x, float y, float width, float height, int16_t alignment) {
  PrintTextInBoxOn(CurrentPrinter(), text, x, y, width, height, alignment, true);
}

void PrintTextInBoxPlain(const QString& text, float x, float y, float width, float height, int16_t alignment) {
  PrintTextInBoxOn(CurrentPrinter(), text, x, y, width, height, alignment, false);
}

void PrintSealMarkOn(Printer& p, const QString& text) {
  p.SetScaleMode(vbTwips);
  // The starting position and font size are kept so that the position can be moved past the circle
  // and the size restored at the end.
  const double x0 = p.CurrentX(), y0 = p.CurrentY(), f0 = p.FontSize();
  p.SetFontSize(f0 - 1);
  p.SetCurrentX(x0);
  p.SetCurrentY(y0);
  p.SetDrawWidth(2);
  const double wG = p.TextWidth(QStringLiteral("가")), hG = p.TextHeight(QStringLiteral("가"));
  const double f1 = p.FontSize();
  // The centre is the middle of one "가" cell at the starting position, and the radius is 11.5
  // twips per point of the reduced font.
  p.Circle(p.CurrentX() + wG / 2, p.CurrentY() + hG / 2, f1 * 11.5);
  p.SetCurrentY(y0 + 0.1 * p.TextHeight(QStringLiteral("1")));
  // A single character moves left by 0.4 of a digit's width; two characters move left by 0.8 and
  // are drawn half a point smaller as well.
  if (text.size() == 1) {
    p.SetCurrentX(p.CurrentX() - 0.4 * p.TextWidth(QStringLiteral("1")));
  } else {
    p.SetCurrentX(p.CurrentX() - 0.8 * p.TextWidth(QStringLiteral("1")));
    p.SetFontSize(p.FontSize() - 0.5);
  }
  // The text is drawn 1.5 points smaller and the 1.5 added back after it; the final
  // SetFontSize(f0) brings back the starting size either way.
  p.SetFontSize(p.FontSize() - 1.5);
  p.Print(text);
  p.SetFontSize(p.FontSize() + 1.5);
  // The new position is 1.2 "가" widths plus 13 twips right of the start, on the starting line,
  // measured at the reduced font size still in force.
  p.SetCurrentX(x0 + 1.2 * p.TextWidth(QStringLiteral("가")) + 13);
  p.SetCurrentY(y0);
  p.SetScaleMode(vbMillimeters);
  p.SetFontSize(f0);
}

void PrintSealMark(const QString& text) { PrintSealMarkOn(CurrentPrinter(), text); }

void DrawTextFit(Printer& s, const QString& text, float x, float y, float width, float height, int16_t alignment) {
  s.SetScaleMode(vbMillimeters);
  const bool known = alignment >= 0 && alignment <= 2;
  int L = 0, T = 0, W = 0, H = 0, lineH = 0, textH = 0;
  auto layout = [&] {
    if (known) {
      W = PxX(s, width);
      L = PxX(s, x);
      T = PxY(s, y);
      H = PxY(s, height);
    }
    QRect r = Ltrb(L, T, L + W, T + H);
    // The returned value is taken as the height; measuring "1" gives the height of one line.
    lineH = s.DrawText(QStringLiteral("1"), r, kMeasure);
    r = Ltrb(L, T, L + W, T + H);
    textH = s.DrawText(text, r, kMeasure);
  };
  layout();
  // The size is rounded before any reduction, and it is this rounded size that is restored at the
  // end.
  const double fs = text::RoundHalfEven(s.FontSize());
  // Example: one line is 20 px, the box 35 px and the text 60 px; since 35 < 40 and 20 < 60, the
  // font drops by 2 and both are measured again.
  if (H < 2 * lineH && lineH < textH) {
    // Less than two lines of room for a text of more than one: one size smaller, once.
    s.SetFontSize(fs - 2);
    layout();
  }
  // A text shorter than the box is centred: a 100 px box with a 40 px text starts 30 px down. A
  // taller text starts at the top of the box.
  const int top = H > textH ? T + static_cast<int>(text::RoundHalfEven((H - textH) / 2.0)) : T;
  if (known) {
    QRect draw = Ltrb(L, top, L + W, T + H);
    s.DrawText(text, draw, DrawFlags(alignment));
  }
  s.SetFontSize(fs);
}
