#pragma once
// Turns a picture by any angle into a target of its own size, pixel by pixel, clockwise for a positive
// angle as seen on screen, optionally with bilinear smoothing. Target pixels that come from outside the
// picture stay black.
#include <QImage>

namespace image {

// `target` keeps its size (the caller sizes it) and takes the turned picture; a null target is made the
// source's size. Pictures stay below 32768 pixels a side.
void RotatePicture(const QImage& source, QImage& target, double angle, bool smooth);

}  // namespace image
