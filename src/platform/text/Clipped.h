#pragma once
// Cutting a value that a message quotes to a length a message box can show.
#include <QString>
#include <algorithm>

namespace text {

// A value as a message quotes it: at most `limit` characters, cut with "…" (never inside a character
// made of two UTF-16 units).
inline QString Clipped(const QString& value, qsizetype limit = 200) {
  if (value.size() <= limit) return value;
  qsizetype keep = std::max<qsizetype>(0, limit - 1);
  if (keep > 0 && value[keep - 1].isHighSurrogate()) --keep;
  return value.left(keep) + QChar(0x2026);
}

}  // namespace text
