#pragma once
// The main window's arithmetic, kept apart from the widgets: placement beside the taskbar, the choice
// of background, the grid row height setting, the title, and the figures of the upload progress window.
#include <QRect>
#include <QString>

// A rectangle in twips.
struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipsRect&) const = default;
};

// The taskbar's rectangle (pixels, relative to the screen's top-left corner) from the screen's whole
// and available geometry: the strip the available area leaves out; all zero when it leaves none.
QRect TaskbarRect(const QRect& screen, const QRect& available);

// Height, width, top and left of the main window for a taskbar rectangle in pixels, by the first
// matching case: bar on the left, along the top, along the bottom, anything else (bar on the right).
TwipsRect PlaceBesideTaskbar(const QRect& taskbar, int screenWidthTwips, int screenHeightTwips,
                             int twipsPerPixel = 15);

// Which built-in background suits a screen of that many pixels: 102 wider than 1.5 : 1, else 103.
int BackgroundPictureFor(int screenWidthPx, int screenHeightPx);
// The "MDIBGMode" setting as a boolean: "True"/"False" in any case, a number (0 false), else true.
bool ParseBackgroundMode(const QString& setting);
// Offsets of an unstretched picture block centred in the client area where the area is the larger.
QPoint CentredOffset(const QSize& client, const QSize& picture);

// [옵션] 표높이설정 as a row height: rounded half to even; 18 when it is 0, empty or not a number.
int GridRowHeightFromSetting(const QString& setting);

QString MainWindowTitle(const QString& userName);
// " 베로탄 도르벤 프로그램 버전 " followed by major.minor.revision without leading zeros.
QString VersionPaneText(const QString& version);

// One progress event of an upload, as the progress window shows it.
struct ProgressFigures {
  double speedKbps = 0;  // kilobytes per second, two decimals
  QString total, done, left, speed, time, timeLeft;
};
// elapsedMs <= 0 keeps the previous speed; a speed of 0 shows no time left instead of dividing by it.
ProgressFigures UploadProgress(qint64 currentBytes, qint64 totalBytes, qint64 elapsedMs, double previousSpeed);
// The number pattern texts the progress window uses.
QString FormatGrouped(double value);          // "##,###"
QString FormatSpeed(double value);            // "##.#0#"
QString FormatBlankGrouped(double value);     // "### ###"
