#pragma once
// The printer as a drawing surface, with the model of the classic printer object: a coordinate unit,
// a current position, a font, lines, circles, text at the current position, text measuring, pictures,
// pages. One surface draws on a real printer (CUPS) or a PDF file, on page images (fax and mail pages,
// picture boxes), or on nothing at all; a recording surface keeps the list of all its drawing calls,
// which the tests read, and a drawing surface only those of the page it is on, so that a long job
// does not grow with its pages.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QPen>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace print {

// Coordinate units (the classic ScaleMode values).
enum ScaleModes : int {
  vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3, vbCharacters = 4, vbInches = 5,
  vbMillimeters = 6, vbCentimeters = 7,
};
// Line styles (DrawStyle).
enum DrawStyles : int { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4, vbInvisible = 5 };
// Paper and orientation codes of the classic printer object.
enum PaperSizes : int { vbPRPSLetter = 1, vbPRPSA3 = 8, vbPRPSA4 = 9, vbPRPSA5 = 11, vbPRPSB4 = 12, vbPRPSB5 = 13 };
enum Orientations : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };
// Flags of the word-wrapping text call (the values of the Windows call it stands in for).
enum DrawTextFlags : unsigned {
  DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10,
  DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400,
};

constexpr double kTwipsPerMm = 1440.0 / 25.4;
inline double TwipsToMm(double twips) { return twips / kTwipsPerMm; }

// The name under which the program lists its PDF writer beside the installed printers.
inline const QString kPdfPrinterName = QStringLiteral("PDF");

// One recorded drawing call. Positions are in twips from the top-left corner of the printable area,
// whatever unit the caller used; a boxed text keeps its rectangle in device pixels.
struct Call {
  enum Kind { Text, Line, Box, Circle, Picture, BoxText, NewPage, EndDoc };
  Kind kind = Text;
  int page = 1;
  QString text;
  double x = 0, y = 0;    // Text: top-left of the first character cell; Line/Box: start; Circle: centre
  double x2 = 0, y2 = 0;  // Line/Box: end; Picture: width, height; Circle: x2 = radius
  QRect rect;             // BoxText: the rectangle the text was drawn in, device pixels
  unsigned format = 0;    // BoxText: DT_* flags
  QString fontName;
  double fontSize = 0;
  bool fontBold = false;
  bool fontItalic = false, fontUnderline = false, fontStrikethrough = false;
  int drawWidth = 1;
  int drawStyle = vbSolid;
  bool filled = false;  // Box: filled
  double xMm() const { return TwipsToMm(x); }
  double yMm() const { return TwipsToMm(y); }
  double x2Mm() const { return TwipsToMm(x2); }
  double y2Mm() const { return TwipsToMm(y2); }
};

class Printer {
 public:
  enum class Target { Recording, Device, Images };

  // A surface that draws nothing and only records, measuring text as a device of the given resolution
  // would (A4 portrait by default).
  static std::unique_ptr<Printer> Recording(int dpi = 600);
  // The installed printer of that name, or the PDF writer for kPdfPrinterName, which asks for the file of
  // every job when its first page starts (proposing the last folder and a name not yet taken there), unless
  // SetOutputFileName named one. Either way a file that is there already is replaced only after a yes, and
  // the file is written beside its target and put in its place only when whole.
  static std::unique_ptr<Printer> ForDevice(const QString& deviceName);
  // A PDF file.
  static std::unique_ptr<Printer> ForPdf(const QString& fileName);
  // Page images of the given resolution, white, one per page (read them with Pages()).
  static std::unique_ptr<Printer> ForImages(int dpi = 200);
  // A picture box's surface: one white picture of `pixels` on the screen (96 dpi), whose coordinate
  // system runs from (0, 0) at its top-left corner to (scaleWidth, scaleHeight). Drawing calls take, and
  // record, these units in place of twips; fonts keep their point size on the screen, so a form drawn
  // with its font sizes scaled like the picture stays in proportion. Without `draw` it only records.
  static std::unique_ptr<Printer> ForPicture(QSize pixels, double scaleWidth, double scaleHeight, bool draw = true);
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  Target target() const { return target_; }
  QString DeviceName() const { return deviceName_; }
  // Points the surface at another installed printer (or the PDF writer); an open job is ended first.
  // A recording surface only takes the name.
  void SetDeviceName(const QString& name);
  void SetOutputFileName(const QString& fileName);
  // The file named for every job, or else the file of the last job.
  QString OutputFileName() const { return outputFile_.isEmpty() ? jobFile_ : outputFile_; }

  // Page setup; takes effect on the next page.
  int PaperSize() const { return paperSize_; }
  void SetPaperSize(int code);
  int Orientation() const { return orientation_; }
  void SetOrientation(int code);
  // Device resolution in dots per inch.
  int Dpi() const { return dpi_; }
  // The whole page and its printable area, in twips.
  double Width() const;
  double Height() const;
  // The printable area in the current unit.
  double ScaleWidth() const;
  double ScaleHeight() const;
  // The printable area on the paper in millimetres: its left and top are the device's physical offsets
  // from the paper edges. A surface without a device prints on the whole paper unless a test gave it
  // the unprintable edges of a device.
  QRectF PrintableAreaMm() const;
  void SetUnprintableEdgesMm(double left, double top, double right, double bottom);

  int ScaleMode() const { return scaleMode_; }
  // Changing the unit keeps the current position where it is on the page.
  void SetScaleMode(int mode);
  // Converts a length between units (vbPixels are device pixels); no rounding.
  double ScaleX(double v, int from, int to) const;
  double ScaleY(double v, int from, int to) const;

  double CurrentX() const;
  double CurrentY() const;
  void SetCurrentX(double x);
  void SetCurrentY(double y);

  QString FontName() const { return fontName_; }
  void SetFontName(const QString& name) { fontName_ = name; }
  double FontSize() const { return fontSize_; }
  void SetFontSize(double points);
  bool FontBold() const { return fontBold_; }
  void SetFontBold(bool bold) { fontBold_ = bold; }
  bool FontItalic() const { return fontItalic_; }
  void SetFontItalic(bool italic) { fontItalic_ = italic; }
  bool FontUnderline() const { return fontUnderline_; }
  void SetFontUnderline(bool on) { fontUnderline_ = on; }
  bool FontStrikethrough() const { return fontStrikethrough_; }
  void SetFontStrikethrough(bool on) { fontStrikethrough_ = on; }

  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
  int DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(int style) { drawStyle_ = style; }
  unsigned ForeColor() const { return foreColor_; }
  void SetForeColor(unsigned rgb) { foreColor_ = rgb; }

  // A straight line in the current unit; the current position moves to its end.
  void Line(double x1, double y1, double x2, double y2);
  // The box form: a rectangle with the two corners, outlined or filled.
  void LineBox(double x1, double y1, double x2, double y2, bool filled = false);
  // A circle around (x, y) with a radius measured on the horizontal axis; the current position moves
  // to the centre.
  void Circle(double x, double y, double radius);
  // Text at the current position, then a line end: the position goes to the left edge of the next line.
  void Print(const QString& text = {});
  // Text at the current position without a line end: the position moves right by the text's width.
  void PrintInline(const QString& text);
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QStringLiteral("X")) const;
  // A picture into the rectangle at (x, y); a width or height of 0 takes the picture's own size at
  // the device's resolution.
  void PaintPicture(const QImage& picture, double x, double y, double width = 0, double height = 0);

  // Word-wrapped text in a rectangle of device pixels, with the DT_* flags. With DT_CALCRECT nothing is
  // drawn and the rectangle's bottom becomes the height the wrapped text needs. Returns that height.
  int DrawText(const QString& text, QRect& rect, unsigned format);

  void NewPage();
  // Ends the job: the printer prints, the PDF file is closed and put in place, or, when it could not be
  // written whole, removed with a message (JobFailed then says so). Drawing afterwards starts a new job.
  void EndDoc();
  // Throws the job away without printing what was drawn (page images are kept).
  void KillDoc();
  // A picture surface starts its picture again, white and empty; other surfaces only forget their calls.
  void ClearPicture();
  // A picture surface's size on the screen in pixels (empty for other surfaces).
  QSize PictureSize() const { return picture_; }
  int Page() const { return page_; }

  // What was drawn since the surface was made (or the last ClearCalls); on a drawing surface, what was
  // drawn on the current page.
  const QList<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Page images of an image surface.
  const QList<QImage>& Pages() const { return images_; }
  // An image surface hands each finished page to `sink` (at the next page or the end of the job) and keeps
  // none of them: a long document needs no more than a page or two in memory.
  void SetPageSink(std::function<void(const QImage&)> sink);
  // True when the device could not start the job (no such printer, no file name, unwritable file) or, after
  // EndDoc, could not write its file whole.
  bool JobFailed() const { return jobFailed_; }

 private:
  Printer() = default;
  static std::unique_ptr<Printer> Surface(Target target, int dpi, const QString& name);
  const QFont& CurrentFont() const;
  // The horizontal position in twips, with the move past the last text printed; and a new one.
  double X() const;
  void SetX(double twips);
  const QFontMetricsF& Metrics() const;  // of CurrentFont on the measuring device
  double UnitTwips(int mode) const;  // twips per unit
  double ToTwipsX(double v) const { return v * UnitTwips(scaleMode_); }
  double ToTwipsY(double v) const { return v * UnitTwips(scaleMode_); }
  // Device pixels of a length in twips (a picture's own units), and back.
  double DevX(double twips) const { return twips * dpi_ / 1440.0 * zoom_; }
  double FromDev(double pixels) const { return pixels * 1440.0 / dpi_ / zoom_; }
  QPaintDevice* MetricDevice() const;
  QPainter* Painter();  // the painter of the open job, starting it when needed; null when nothing draws
  void StartJob();
  // The PDF writer's file of a job: chosen (or confirmed) before the job starts, written beside it while
  // the job runs, moved into place at its end.
  bool OpenJobFile();
  void FinishJobFile();
  void DropPartFile();
  void ApplyPen(QPainter& p);
  void UseFont(QPainter& p);
  void Record(Call c);
  QSizeF PaperMm() const;
  void HandOverPage();

  Target target_ = Target::Recording;
  QString deviceName_;
  QString outputFile_;  // the file every job writes; empty: each job asks
  QString jobFile_;     // the file of the current (or last) job
  QString partFile_;    // what the running job writes, beside jobFile_
  int dpi_ = 600;
  QSize picture_;      // a picture surface's size in pixels
  double zoom_ = 1.0;  // a picture surface: screen twips of one of its units
  QSizeF pictureScale_;  // a picture surface: its width and height in its own units
  int paperSize_ = vbPRPSA4;
  int orientation_ = vbPRORPortrait;
  int scaleMode_ = vbTwips;
  mutable double curX_ = 0;  // twips; read it through X()
  double curY_ = 0;          // twips
  QString fontName_ = QStringLiteral("굴림체");
  double fontSize_ = 9;
  bool fontBold_ = false;
  bool fontItalic_ = false;
  bool fontUnderline_ = false;
  bool fontStrikethrough_ = false;
  QMarginsF unprintableMm_;
  int drawWidth_ = 1;
  int drawStyle_ = vbSolid;
  unsigned foreColor_ = 0;
  int page_ = 1;
  bool jobOpen_ = false;
  bool jobFailed_ = false;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  QList<QImage> images_;
  std::function<void(const QImage&)> pageSink_;
  QImage spare_;  // the last page handed over, when the sink kept none of it
  mutable QImage metric_;
  // The font, its metrics and the pen of the settings last used: made again only when those change.
  struct FontKey {
    QString name;
    double size = 0;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    int dpi = 0;
    bool operator==(const FontKey&) const = default;
  };
  static QFont FontOf(const FontKey& key);
  mutable FontKey fontKey_;
  mutable std::optional<QFont> font_;
  mutable std::optional<QFontMetricsF> metrics_;
  // The last text measured, in its font, and its width in device pixels.
  struct Measured {
    QString text;
    FontKey font;
    double pixels = 0;
  };
  mutable Measured measured_;
  // The last text printed, whose move past it is still to be added to the position.
  mutable std::optional<Measured> advance_;
  // The font last set on the painter of the job.
  std::optional<FontKey> painterFont_;
  QPen pen_;
  QList<Call> calls_;
};

// The printers this machine knows (through CUPS), then the PDF writer.
QStringList InstalledPrinters();
// Tests fix the list (nullptr goes back to the real one).
void SetInstalledPrintersForTest(const QStringList* names);
// The port text shown for a printer: "FILE:" for the PDF writer, else where CUPS says it stands.
QString PrinterPort(const QString& name);

// The program's current printer: everything printed goes here. It starts on the system's default
// printer, or on the PDF writer when there is none.
Printer& CurrentPrinter();
// Makes the first installed printer of that name the current printer; false (and no change) when no
// installed printer has the name.
bool SelectCurrentPrinter(const QString& name);
// Tests put a surface of their own in place of the current printer (nullptr gives the real one back).
void SetCurrentPrinterForTest(Printer* printer);
// Everything printed goes to `printer` (the fax's page images) until the surface this returns, the one in
// place before, is put back the same way.
Printer* ReplaceCurrentPrinter(Printer* printer);

// A Windows font name the forms and screens use, and the installed Korean font that stands in for it;
// fixed-pitch where the Windows font is (the -체 forms), as NanumGothicCoding is.
struct FontSubstitute {
  const char* windows;
  const char* installed;
  bool fixedPitch;
};
// The one table of them; fonts/65-verotan-korean.conf says the same to the rest of the desktop.
const QList<FontSubstitute>& KoreanFontSubstitutes();
// Maps the names of that table to their fonts for the whole program (NanumGothic behind each, should
// its own font be missing); runs once: the application object and every surface call it.
void InstallFontSubstitutions();

}  // namespace print
