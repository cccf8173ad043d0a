/*
 * Pure functions behind the main window: screen and taskbar geometry, the choice of background,
 * setting parsing, title texts and the number texts of the upload progress window. Nothing holds
 * state; UploadProgress takes the previous speed from its caller and returns the new one in the
 * figures for the next event.
 */
#include "shell/MainWindowLayout.h"

#include <QStringList>
#include <cmath>

QRect TaskbarRect(const QRect& screen, const QRect& available) {
  const int sw = screen.width(), sh = screen.height();
  // Available edges are made relative to the screen, and the first side found short of it is
  // taken, in the order left, top, bottom, right. A 1920x1080 screen whose available area ends at
  // 1040 gives the bar (0,1040)-(1919,1079).
  const int al = available.left() - screen.left(), at = available.top() - screen.top();
  const int ar = al + available.width(), ab = at + available.height();
  if (al > 0) return QRect(QPoint(0, 0), QPoint(al - 1, sh - 1));
  if (at > 0) return QRect(QPoint(0, 0), QPoint(sw - 1, at - 1));
  if (ab < sh) return QRect(QPoint(0, ab), QPoint(sw - 1, sh - 1));
  if (ar < sw) return QRect(QPoint(ar, 0), QPoint(sw - 1, sh - 1));
  return QRect(0, 0, 0, 0);
}

TwipsRect PlaceBesideTaskbar(const QRect& taskbar, int screenW, int screenH, int tpp) {
  // Edges as the shell reports them: right and bottom lie just outside the bar.
  const int l = taskbar.x(), t = taskbar.y();
  const int r = taskbar.x() + taskbar.width(), b = taskbar.y() + taskbar.height();
  const int barH = (b - t) * tpp, barW = (r - l) * tpp;
  // With the bar at the screen's corner, comparing bottom with right compares its height with its
  // width, which tells a left bar from a top one. A bar starting lower than it starts right lies
  // along the bottom: 40 pixels at 15 twips a pixel take 600 twips off the height.
  if (t == l && b > r) return {barW, 0, screenW - barW, screenH};
  if (t == l && b < r) return {0, barH, screenW, screenH - barH};
  if (t > l) return {0, 0, screenW, screenH - barH};
  return {0, 0, screenW - barW, screenH};
}

int BackgroundPictureFor(int w, int h) {
  if (h <= 0) return 103;
  const float ratio = float(w) / float(h);
  // 1920x1080 gives 1.78 and so 102; 1280x1024 gives 1.25 and so 103.
  return ratio <= 1.5f ? 103 : 102;
}

bool ParseBackgroundMode(const QString& setting) {
  const QString s = setting.trimmed();
  if (s.compare("True", Qt::CaseInsensitive) == 0) return true;
  if (s.compare("False", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double n = s.toDouble(&ok);
  if (ok) return n != 0;
  return true;
}

QPoint CentredOffset(const QSize& client, const QSize& picture) {
  return {client.width() > picture.width() ? client.width() / 2 - picture.width() / 2 : 0,
          client.height() > picture.height() ? client.height() / 2 - picture.height() / 2 : 0};
}

int GridRowHeightFromSetting(const QString& setting) {
  bool ok = false;
  const double v = setting.trimmed().toDouble(&ok);
  // The bound keeps the int conversion in range; 18.5 rounds to 18, 19.5 to 20, and 0.4 to 0 and
  // so 18.
  if (!ok || !std::isfinite(v) || std::fabs(v) > 1e6) return 18;
  const int n = int(std::nearbyint(v));  // the default rounding mode rounds halves to even
  return n == 0 ? 18 : n;
}

QString MainWindowTitle(const QString& userName) {
  return QStringLiteral("베로탄 도르벤  [사용자 : ") + userName + "]";
}

QString VersionPaneText(const QString& version) {
  QStringList parts = version.trimmed().split('.');
  while (parts.size() < 3) parts << "0";
  QStringList nums;
  for (int i = 0; i < 3; ++i) nums << QString::number(parts[i].toInt());
  return QStringLiteral(" 베로탄 도르벤 프로그램 버전 ") + nums.join('.');
}

namespace {

QString Grouped(qint64 n, QChar sep) {
  QString digits = QString::number(std::llabs(n));
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    // A separator goes before position i when size minus i is a multiple of three: 1234567 gives
    // 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return (n < 0 ? "-" : "") + out;
}

}  // namespace

QString FormatGrouped(double value) {
  const qint64 n = qint64(std::llround(value));
  return n == 0 ? QString() : Grouped(n, ',');
}

QString FormatSpeed(double value) {
  // At least one decimal, up to three; one digit is required in the second decimal place.
  QString s = QString::number(value, 'f', 3);
  // Only one trailing zero is chopped, and a leading 0 is dropped: 0.5 gives .50, 1.2 gives 1.20,
  // and 12.345 stays as it is.
  if (s.endsWith('0')) s.chop(1);
  if (s.startsWith("0.")) s.remove(0, 1);
  else if (s.startsWith("-0.")) s.remove(1, 1);
  return s;
}

QString FormatBlankGrouped(double value) {
  const qint64 n = qint64(std::llround(value));
  return n == 0 ? QString() : Grouped(n, ' ');
}

ProgressFigures UploadProgress(qint64 current, qint64 total, qint64 elapsedMs, double previousSpeed) {
  ProgressFigures f;
  f.speedKbps = previousSpeed;
  if (elapsedMs > 0) {
    // Whole bytes per millisecond, times 1000/1024, give kilobytes per second rounded to two
    // places: 512000 bytes in 1000 ms give 512 and then 500.00.
    const double perMs = std::floor(double(current) / double(elapsedMs));
    f.speedKbps = std::round(perMs / 1024.0 * 1000.0 * 100.0) / 100.0;
  }
  const qint64 left = total - current;
  f.total = FormatGrouped(double(total)) + " Bytes";
  f.done = FormatGrouped(double(current)) + " Bytes";
  f.left = FormatGrouped(double(left)) + " Bytes";
  f.speed = FormatSpeed(f.speedKbps) + " Kbps";
  // Seconds are rounded to whole numbers, and a 0 shows as an empty number before the unit.
  f.time = FormatBlankGrouped(double(elapsedMs) / 1000.0) + " 초";
  f.timeLeft = f.speedKbps > 0 ? FormatBlankGrouped(double(left) / 1024.0 / f.speedKbps) + " 초" : QString(" 초");
  return f;
}
