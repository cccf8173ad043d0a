#include "platform/print/Printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"

namespace print {

namespace {

QPageSize::PageSizeId PageIdOf(int code) {
  switch (code) {
    case vbPRPSLetter: return QPageSize::Letter;
    case vbPRPSA3: return QPageSize::A3;
    case vbPRPSA5: return QPageSize::A5;
    case vbPRPSB4: return QPageSize::B4;
    case vbPRPSB5: return QPageSize::B5;
    default: return QPageSize::A4;
  }
}

QColor ColorOf(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case vbDash: return Qt::DashLine;
    case vbDot: return Qt::DotLine;
    case vbDashDot: return Qt::DashDotLine;
    case vbDashDotDot: return Qt::DashDotDotLine;
    case vbInvisible: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

int QtAlignOf(unsigned format) {
  int a = 0;
  if (format & DT_RIGHT) a |= Qt::AlignRight;
  else if (format & DT_CENTER) a |= Qt::AlignHCenter;
  else a |= Qt::AlignLeft;
  // Vertical placement applies to a single line only, as with the Windows call.
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) a |= Qt::AlignVCenter;
  else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) a |= Qt::AlignBottom;
  else a |= Qt::AlignTop;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) a |= Qt::TextWordWrap;
  return a;
}

std::optional<QStringList> gPrinterList;
std::unique_ptr<Printer> gCurrent;
Printer* gCurrentOverride = nullptr;
// The file the user last chose for a printout: the next save dialog proposes its folder.
QString gLastPrintFile;

// ---- files of the PDF writer ------------------------------------------------------------------

// What the save dialog proposes: the folder of the last printout (the program folder at first) and a name
// that no file there has yet, numbered after the last one ("명세서.pdf", "명세서 (2).pdf", ...).
QString FreshPrintFile() {
  const QFileInfo last(gLastPrintFile);
  const QDir folder(gLastPrintFile.isEmpty() ? sys::ProgramFolder() : last.absolutePath());
  static const QRegularExpression numbered(QStringLiteral("^(.*) \\(\\d+\\)$"));
  QString base = gLastPrintFile.isEmpty() ? QStringLiteral("인쇄") : last.completeBaseName();
  if (const auto m = numbered.match(base); m.hasMatch()) base = m.captured(1);
  QString file = folder.filePath(base + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(file); ++n) file = folder.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
  return file;
}

// The longest file name the file systems take, in bytes.
constexpr qsizetype kMaxFileNameBytes = 255;

// The name of the file a job writes while it runs: "." + (part of) the target's name + "." + eight hex
// digits + ".part".
const QRegularExpression& PartFileName() {
  static const QRegularExpression name(QStringLiteral("^\\..+\\.[0-9a-f]{8}\\.part$"));
  return name;
}

// A job that was killed on its way leaves its file behind, and nothing else ever removes it. One that has
// not been written to for a day is no running job's (a job writes as it draws), so it goes at the next
// job in its folder; a younger one may be another job's, still writing.
constexpr qint64 kLeftoverSeconds = 24 * 60 * 60;

// Whether a file of that name is the writer's own: it begins with the PDF header, or is empty where the job
// was killed before its first bytes reached the disk. A user's file of the same name shape holds anything
// else, and stays.
bool IsWritersFile(const QFileInfo& f) {
  if (f.size() == 0) return true;
  QFile file(f.filePath());
  return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

void RemoveLeftoverPartFiles(const QDir& folder) {
  const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kLeftoverSeconds);
  const QFileInfoList files = folder.entryInfoList({QStringLiteral(".*.part")},
                                                   QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive);
  for (const QFileInfo& f : files)
    if (PartFileName().match(f.fileName()).hasMatch() && f.lastModified().toUTC() < before && IsWritersFile(f))
      QFile::remove(f.filePath());
}

// The file a job writes while it runs, beside its target, so that the target appears only when whole. Its
// name borrows the target's, cut short where a long target's would pass the file systems' limit; the random
// part keeps it apart from any other job's.
QString PartFileFor(const QString& target) {
  const QFileInfo t(target);
  const qsizetype room = kMaxFileNameBytes - 15;  // ".", ".", eight hex digits and ".part" around it
  QString borrowed = t.fileName();
  while (QFile::encodeName(borrowed).size() > room) {
    borrowed.chop(1);
    if (!borrowed.isEmpty() && borrowed.back().isHighSurrogate()) borrowed.chop(1);  // never half a character
  }
  QString part;
  do {
    part = t.dir().filePath(QStringLiteral(".%1.%2.part")
                                .arg(borrowed)
                                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
  } while (QFileInfo::exists(part));
  return part;
}

// True when the PDF writer finished the file: it ends with its end-of-file mark, and the cross-reference
// table stands where the trailer says (a write that failed on the way would have left a short file or
// shifted what followed it).
bool IsWholePdf(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const qint64 size = f.size();
  if (size < 64 || !f.seek(std::max<qint64>(0, size - 1024))) return false;
  const QByteArray tail = f.readAll().trimmed();
  if (!tail.endsWith("%%EOF")) return false;
  const qsizetype at = tail.lastIndexOf("startxref");
  if (at < 0) return false;
  bool ok = false;
  const qint64 xref = tail.mid(at + 9, tail.size() - at - 9 - 5).trimmed().toLongLong(&ok);
  if (!ok || xref <= 0 || xref >= size || !f.seek(xref)) return false;
  return f.read(4) == "xref";
}

// Puts the finished file in place of its target in one step (replacing a file the user agreed to replace).
bool MoveIntoPlace(const QString& from, const QString& to) {
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                          ec);
  return !ec;
}

// ---- text without its blank glyphs --------------------------------------------------------------

// True when a text may bring the blank glyph onto the page: blanks, control and format characters, and the
// Hangul fillers. Any other text draws through the painter's own text call, as it would without the mend.
bool MayDrawBlank(const QString& text) {
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u <= 0x20 || ch.isSpace() || !ch.isPrint() || u == 0x115F || u == 0x1160 || u == 0x3164 || u == 0xFFA0)
      return true;
  }
  return false;
}

// Draws glyph runs without the blank glyph of their font. The Korean fonts map the control characters
// to their blank glyph too, and the PDF writer names each glyph after the first character that maps to it,
// so a drawn blank would read back from the file as U+0001. A blank draws nothing anyway: readers find
// the gap between two words by its width.
void DrawRunsWithoutBlanks(QPainter& p, const QPointF& origin, const QList<QGlyphRun>& runs) {
  for (QGlyphRun run : runs) {
    const QList<quint32> blank = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
    const QList<quint32> glyphs = run.glyphIndexes();
    if (!blank.isEmpty() && glyphs.contains(blank.first())) {
      const QList<QPointF> at = run.positions();
      QList<quint32> kept;
      QList<QPointF> keptAt;
      for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == blank.first()) continue;
        kept << glyphs[i];
        keptAt << at[i];
      }
      if (kept.isEmpty()) continue;
      run.setGlyphIndexes(kept);
      run.setPositions(keptAt);
    }
    p.drawGlyphRun(origin, run);
  }
}

// A line of text with its baseline at `baseline`, laid out as the painter's own text call lays it out.
void DrawLineWithoutBlanks(QPainter& p, const QPointF& baseline, const QString& text) {
  QTextLayout layout(text, p.font());
  layout.setCacheEnabled(true);  // the runs come from this shaping, not another one
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  DrawRunsWithoutBlanks(p, baseline - QPointF(0, line.ascent()), line.glyphRuns());
}

// Text in a rectangle with Qt's alignment, wrapping and clipping flags, laid out line by line as the
// painter's own boxed text call does (whole pixels between lines, each line aligned on its own, clipped
// only when the text does not fit), so that the page looks the same either way.
void DrawBoxWithoutBlanks(QPainter& p, const QRectF& r, int flags, const QString& text) {
  QString t = text;
  for (QChar& ch : t) {
    if (ch == u'\r' || ch == u'\t') ch = u' ';
    else if (ch == u'\n') ch = QChar::LineSeparator;
  }
  const bool wrap = flags & Qt::TextWordWrap, dontClip = flags & Qt::TextDontClip;
  const bool right = flags & Qt::AlignRight, centre = flags & Qt::AlignHCenter;
  QTextLayout layout(t, p.font());
  layout.setCacheEnabled(true);
  QTextOption option;
  option.setAlignment(Qt::AlignLeft);
  if (!wrap) option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  const qreal leading = QFontMetricsF(p.font()).leading();
  const qreal lineWidth = wrap ? std::max<qreal>(0, r.width()) : 0x01000000;
  qreal height = -leading, width = 0;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(lineWidth);
    height = std::ceil(height + leading);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
    width = std::max(width, line.naturalTextWidth());
    if (!dontClip && height >= r.height()) break;
  }
  layout.endLayout();
  const qreal yoff = (flags & Qt::AlignBottom)    ? r.height() - height
                     : (flags & Qt::AlignVCenter) ? (r.height() - height) / 2
                                                  : 0;
  const qreal xoff = right ? r.width() - width : centre ? (r.width() - width) / 2 : 0;
  const bool clip = !dontClip && !r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height));
  if (clip) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    const qreal advance = line.horizontalAdvance();
    const qreal x = right ? r.width() - advance : centre ? (r.width() - advance) / 2 : 0;
    DrawRunsWithoutBlanks(p, QPointF(r.x() + x, r.y() + yoff), line.glyphRuns());
  }
  if (clip) p.restore();
}

}  // namespace

const QList<FontSubstitute>& KoreanFontSubstitutes() {
  static const char* const gothic = "NanumGothic";
  static const char* const serif = "NanumMyeongjo";
  // The fixed-pitch Korean font there is.
  static const char* const mono = "NanumGothicCoding";
  static const QList<FontSubstitute> table = {
      {"굴림", gothic, false},      {"돋움", gothic, false},       {"휴먼고딕", gothic, false},
      {"맑은 고딕", gothic, false}, {"Gulim", gothic, false},      {"Dotum", gothic, false},
      {"Malgun Gothic", gothic, false},
      {"바탕", serif, false},       {"명조", serif, false},        {"휴먼명조", serif, false},
      {"Batang", serif, false},
      {"굴림체", mono, true},       {"돋움체", mono, true},        {"바탕체", mono, true},
      {"명조체", mono, true},       {"궁서체", mono, true},        {"GulimChe", mono, true},
      {"DotumChe", mono, true},     {"BatangChe", mono, true},
  };
  return table;
}

void InstallFontSubstitutions() {
  static bool done = false;
  if (done) return;
  done = true;
  const QString gothic = QStringLiteral("NanumGothic");
  for (const FontSubstitute& f : KoreanFontSubstitutes())
    QFont::insertSubstitutions(QString::fromUtf8(f.windows), {QString::fromUtf8(f.installed), gothic});
}

// ---- making surfaces -------------------------------------------------------------------------

// A surface of our own (no printer device behind it) at a resolution.
std::unique_ptr<Printer> Printer::Surface(Target target, int dpi, const QString& name) {
  InstallFontSubstitutions();
  std::unique_ptr<Printer> p(new Printer());
  p->target_ = target;
  p->dpi_ = dpi;
  p->deviceName_ = name;
  return p;
}

std::unique_ptr<Printer> Printer::Recording(int dpi) {
  return Surface(Target::Recording, dpi > 0 ? dpi : 600, QStringLiteral("Recording"));
}

std::unique_ptr<Printer> Printer::ForDevice(const QString& deviceName) {
  InstallFontSubstitutions();
  std::unique_ptr<Printer> p(new Printer());
  p->target_ = Target::Device;
  p->SetDeviceName(deviceName);
  return p;
}

std::unique_ptr<Printer> Printer::ForPdf(const QString& fileName) {
  auto p = ForDevice(kPdfPrinterName);
  p->SetOutputFileName(fileName);
  return p;
}

std::unique_ptr<Printer> Printer::ForImages(int dpi) {
  return Surface(Target::Images, dpi > 0 ? dpi : 200, QStringLiteral("Image"));
}

std::unique_ptr<Printer> Printer::ForPicture(QSize pixels, double scaleWidth, double scaleHeight, bool draw) {
  auto p = Surface(draw ? Target::Images : Target::Recording, 96, QStringLiteral("Picture"));
  p->picture_ = QSize(std::max(1, pixels.width()), std::max(1, pixels.height()));
  // The picture's own units are the twips of the drawing calls; one of them covers zoom_ screen twips.
  p->zoom_ = scaleWidth > 0 ? p->picture_.width() * 15.0 / scaleWidth : 1.0;
  p->pictureScale_ = QSizeF(scaleWidth, scaleHeight);
  return p;
}

Printer::~Printer() {
  if (painter_ && painter_->isActive()) painter_->end();
  if (!partFile_.isEmpty()) QFile::remove(partFile_);  // a job never ended is no document
}

void Printer::SetDeviceName(const QString& name) {
  if (jobOpen_) EndDoc();
  deviceName_ = name;
  if (target_ != Target::Device) return;
  if (name == kPdfPrinterName) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  } else {
    printer_ = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  }
  printer_->setResolution(600);
  dpi_ = printer_->resolution();
  printer_->setFullPage(false);
}

void Printer::SetOutputFileName(const QString& fileName) { outputFile_ = fileName; }

void Printer::SetPaperSize(int code) { paperSize_ = code; }
void Printer::SetOrientation(int code) { orientation_ = code == vbPRORLandscape ? vbPRORLandscape : vbPRORPortrait; }

QSizeF Printer::PaperMm() const {
  QSizeF s = QPageSize(PageIdOf(paperSize_)).size(QPageSize::Millimeter);
  return orientation_ == vbPRORLandscape ? s.transposed() : s;
}

double Printer::Width() const { return PaperMm().width() * kTwipsPerMm; }
double Printer::Height() const { return PaperMm().height() * kTwipsPerMm; }

double Printer::ScaleWidth() const {
  if (picture_.isValid()) return pictureScale_.width() / UnitTwips(scaleMode_);
  const double mm = PrintableAreaMm().width();
  return mm * kTwipsPerMm / UnitTwips(scaleMode_);
}

double Printer::ScaleHeight() const {
  if (picture_.isValid()) return pictureScale_.height() / UnitTwips(scaleMode_);
  const double mm = PrintableAreaMm().height();
  return mm * kTwipsPerMm / UnitTwips(scaleMode_);
}

QRectF Printer::PrintableAreaMm() const {
  if (printer_) return printer_->pageLayout().paintRect(QPageLayout::Millimeter);
  const QSizeF mm = PaperMm();
  return QRectF(QPointF(unprintableMm_.left(), unprintableMm_.top()),
                QPointF(mm.width() - unprintableMm_.right(), mm.height() - unprintableMm_.bottom()));
}

void Printer::SetUnprintableEdgesMm(double left, double top, double right, double bottom) {
  unprintableMm_ = QMarginsF(left, top, right, bottom);
}

// ---- units and position ----------------------------------------------------------------------

double Printer::UnitTwips(int mode) const {
  switch (mode) {
    case vbPoints: return 20.0;
    case vbPixels: return FromDev(1);
    case vbCharacters: return 120.0;  // the classic character cell: 120 twips wide
    case vbInches: return 1440.0;
    case vbMillimeters: return kTwipsPerMm;
    case vbCentimeters: return kTwipsPerMm * 10.0;
    default: return 1.0;
  }
}

void Printer::SetScaleMode(int mode) { scaleMode_ = mode; }

double Printer::ScaleX(double v, int from, int to) const { return v * UnitTwips(from) / UnitTwips(to); }
double Printer::ScaleY(double v, int from, int to) const { return v * UnitTwips(from) / UnitTwips(to); }

double Printer::CurrentX() const { return X() / UnitTwips(scaleMode_); }
double Printer::CurrentY() const { return curY_ / UnitTwips(scaleMode_); }
void Printer::SetCurrentX(double x) { SetX(ToTwipsX(x)); }
void Printer::SetCurrentY(double y) { curY_ = ToTwipsY(y); }

void Printer::SetFontSize(double points) { fontSize_ = points > 0 ? points : 1; }

QFont Printer::FontOf(const FontKey& key) {
  QFont f(key.name);
  f.setPointSizeF(key.size);
  f.setBold(key.bold);
  f.setItalic(key.italic);
  f.setUnderline(key.underline);
  f.setStrikeOut(key.strikethrough);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

const QFont& Printer::CurrentFont() const {
  FontKey key{fontName_, fontSize_, fontBold_, fontItalic_, fontUnderline_, fontStrikethrough_, dpi_};
  if (!font_ || !(key == fontKey_)) {
    font_ = FontOf(key);
    metrics_.reset();
    fontKey_ = std::move(key);
  }
  return *font_;
}

const QFontMetricsF& Printer::Metrics() const {
  const QFont& f = CurrentFont();
  if (!metrics_) metrics_.emplace(f, MetricDevice());
  return *metrics_;
}

QPaintDevice* Printer::MetricDevice() const {
  // All measuring goes through one image of the device's resolution, so that a recording surface and
  // the real device measure alike.
  if (metric_.isNull() || metric_.logicalDpiX() != dpi_) {
    metric_ = QImage(1, 1, QImage::Format_RGB32);
    int dpm = static_cast<int>(std::lround(dpi_ / 0.0254));
    metric_.setDotsPerMeterX(dpm);
    metric_.setDotsPerMeterY(dpm);
  }
  return &metric_;
}

namespace {

double WidestLine(const QFontMetricsF& fm, const QString& text) {
  if (!text.contains(QLatin1Char('\n'))) return fm.horizontalAdvance(text);
  double w = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

}  // namespace

double Printer::TextWidth(const QString& text) const {
  const QFontMetricsF& fm = Metrics();
  // A text is often measured to place it and again by the text call's move past it: shape it once.
  if (text != measured_.text || !(fontKey_ == measured_.font)) measured_ = {text, fontKey_, WidestLine(fm, text)};
  return FromDev(measured_.pixels) / UnitTwips(scaleMode_);
}

double Printer::X() const {
  if (advance_) {
    const Measured a = *std::exchange(advance_, std::nullopt);
    double pixels = 0;
    if (a.text == measured_.text && a.font == measured_.font) pixels = measured_.pixels;
    else if (a.font == fontKey_ && metrics_) pixels = WidestLine(*metrics_, a.text);
    else pixels = WidestLine(QFontMetricsF(FontOf(a.font), MetricDevice()), a.text);
    curX_ += FromDev(pixels);
  }
  return curX_;
}

void Printer::SetX(double twips) {
  advance_.reset();
  curX_ = twips;
}

double Printer::TextHeight(const QString& text) const {
  const QFontMetricsF& fm = Metrics();
  int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
  return FromDev(lines * fm.height()) / UnitTwips(scaleMode_);
}

// ---- jobs --------------------------------------------------------------------------------------

void Printer::StartJob() {
  jobOpen_ = true;
  painterFont_.reset();
  jobFailed_ = false;
  if (target_ == Target::Images) {
    QSizeF mm = PaperMm();
    const QSize size = picture_.isValid() ? picture_
                                          : QSize(static_cast<int>(std::lround(mm.width() / 25.4 * dpi_)),
                                                  static_cast<int>(std::lround(mm.height() / 25.4 * dpi_)));
    // A page the sink let go of is drawn on again rather than a new one asked of the system.
    QImage img = spare_.size() == size ? std::move(spare_) : QImage(size, QImage::Format_RGB32);
    spare_ = QImage();
    int dpm = static_cast<int>(std::lround(dpi_ / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    // The list holds the only reference: the painter draws on it without copying the page first.
    images_.append(std::move(img));
    painter_ = std::make_unique<QPainter>(&images_.last());
  } else if (target_ == Target::Device && printer_) {
    if (deviceName_ == kPdfPrinterName && !OpenJobFile()) {
      jobFailed_ = true;
      return;
    }
    printer_->setPageSize(QPageSize(PageIdOf(paperSize_)));
    printer_->setPageOrientation(orientation_ == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
      // Nothing of the job would come out: say so once, instead of printing into nowhere.
      painter_.reset();
      jobFailed_ = true;
      DropPartFile();
      const QString where = deviceName_ == kPdfPrinterName ? jobFile_ : deviceName_;
      ui::MsgBox(QStringLiteral("인쇄를 시작할 수 없습니다.\r\n\r\n") + where, ui::vbExclamation);
      return;
    }
  }
  if (painter_) painter_->setRenderHint(QPainter::Antialiasing, true);
}

QPainter* Printer::Painter() {
  if (target_ == Target::Recording) return nullptr;
  if (!jobOpen_) StartJob();
  return painter_ && painter_->isActive() ? painter_.get() : nullptr;
}

void Printer::NewPage() {
  Call c;
  c.kind = Call::NewPage;
  if (target_ != Target::Recording) calls_.clear();  // a drawing surface keeps its current page only
  Record(c);
  if (target_ != Target::Recording) {
    if (!jobOpen_) StartJob();  // a page that nothing drew on still counts
    if (target_ == Target::Images) {
      if (painter_) painter_->end();
      painter_.reset();
      jobOpen_ = false;
      HandOverPage();
      StartJob();
    } else if (painter_ && printer_) {
      printer_->newPage();
    }
  }
  ++page_;
  SetX(0);
  curY_ = 0;
}

void Printer::EndDoc() {
  Call c;
  c.kind = Call::EndDoc;
  Record(c);
  if (painter_) {
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }
  if (jobOpen_) HandOverPage();
  if (!partFile_.isEmpty()) FinishJobFile();
  jobOpen_ = false;
  page_ = 1;
  SetX(0);
  curY_ = 0;
}

bool Printer::OpenJobFile() {
  QString file = outputFile_;
  bool asked = false;  // the save dialog asks itself before it hands back a file that is there
  if (file.isEmpty()) {
    const QString chosen =
        ui::Dialogs().SaveFileName(QStringLiteral("PDF로 저장"), FreshPrintFile(), QStringLiteral("PDF 파일 (*.pdf)"));
    if (chosen.isEmpty()) return false;
    file = chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".pdf");
    asked = file == chosen;
    gLastPrintFile = file;
  }
  if (QFileInfo::exists(file) && !asked &&
      ui::MsgBox(file + QStringLiteral("\r\n\r\n이 파일이 이미 있습니다. 바꾸시겠습니까?"),
                 ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) != ui::vbYes)
    return false;
  jobFile_ = file;
  RemoveLeftoverPartFiles(QFileInfo(file).dir());
  partFile_ = PartFileFor(file);
  printer_->setOutputFileName(partFile_);
  return true;
}

void Printer::FinishJobFile() {
  const QString part = std::exchange(partFile_, QString());
  if (IsWholePdf(part) && MoveIntoPlace(part, jobFile_)) return;
  QFile::remove(part);
  jobFailed_ = true;
  ui::MsgBox(QStringLiteral("인쇄한 파일을 끝까지 쓸 수 없어 저장하지 않았습니다.\r\n\r\n") + jobFile_, ui::vbExclamation);
}

void Printer::DropPartFile() {
  if (!partFile_.isEmpty()) QFile::remove(std::exchange(partFile_, QString()));
}

void Printer::SetPageSink(std::function<void(const QImage&)> sink) { pageSink_ = std::move(sink); }

void Printer::HandOverPage() {
  if (!pageSink_ || target_ != Target::Images || picture_.isValid() || images_.isEmpty()) return;
  QImage page = images_.takeLast();
  pageSink_(page);
  if (page.isDetached()) spare_ = std::move(page);
}

void Printer::KillDoc() {
  if (painter_ && printer_ && painter_->isActive()) printer_->abort();
  if (painter_) {
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }
  DropPartFile();
  jobOpen_ = false;
  page_ = 1;
  SetX(0);
  curY_ = 0;
}

void Printer::ClearPicture() {
  calls_.clear();
  if (!picture_.isValid()) return;
  if (painter_) {
    if (painter_->isActive()) painter_->end();
    painter_.reset();
  }
  images_.clear();
  jobOpen_ = false;
  SetX(0);
  curY_ = 0;
}

void Printer::Record(Call c) {
  c.page = page_;
  if (c.fontName.isEmpty()) {
    c.fontName = fontName_;
    c.fontSize = fontSize_;
    c.fontBold = fontBold_;
    c.fontItalic = fontItalic_;
    c.fontUnderline = fontUnderline_;
    c.fontStrikethrough = fontStrikethrough_;
  }
  c.drawWidth = drawWidth_;
  c.drawStyle = drawStyle_;
  calls_.append(std::move(c));
}

void Printer::UseFont(QPainter& p) {
  // Setting a font on the painter makes it look the font up again, even when it is the one it has.
  const QFont& f = CurrentFont();
  if (painterFont_ && *painterFont_ == fontKey_) return;
  p.setFont(f);
  painterFont_ = fontKey_;
}

void Printer::ApplyPen(QPainter& p) {
  const QColor color = ColorOf(foreColor_);
  const Qt::PenStyle style = PenStyleOf(drawStyle_);
  if (pen_.color() != color || pen_.widthF() != drawWidth_ || pen_.style() != style || pen_.capStyle() != Qt::SquareCap) {
    pen_ = QPen(color);
    pen_.setWidthF(drawWidth_);
    pen_.setStyle(style);
    pen_.setCapStyle(Qt::SquareCap);
  }
  if (p.pen() != pen_) p.setPen(pen_);
  if (p.brush().style() != Qt::NoBrush) p.setBrush(Qt::NoBrush);
}

// ---- drawing -----------------------------------------------------------------------------------

void Printer::Line(double x1, double y1, double x2, double y2) {
  Call c;
  c.kind = Call::Line;
  c.x = ToTwipsX(x1);
  c.y = ToTwipsY(y1);
  c.x2 = ToTwipsX(x2);
  c.y2 = ToTwipsY(y2);
  Record(c);
  if (QPainter* p = Painter()) {
    ApplyPen(*p);
    p->drawLine(QPointF(DevX(c.x), DevX(c.y)), QPointF(DevX(c.x2), DevX(c.y2)));
  }
  SetX(c.x2);
  curY_ = c.y2;
}

void Printer::LineBox(double x1, double y1, double x2, double y2, bool filled) {
  Call c;
  c.kind = Call::Box;
  c.x = ToTwipsX(x1);
  c.y = ToTwipsY(y1);
  c.x2 = ToTwipsX(x2);
  c.y2 = ToTwipsY(y2);
  c.filled = filled;
  Record(c);
  if (QPainter* p = Painter()) {
    ApplyPen(*p);
    QRectF r(QPointF(DevX(c.x), DevX(c.y)), QPointF(DevX(c.x2), DevX(c.y2)));
    if (filled) p->fillRect(r.normalized(), ColorOf(foreColor_));
    else p->drawRect(r.normalized());
  }
  SetX(c.x2);
  curY_ = c.y2;
}

void Printer::Circle(double x, double y, double radius) {
  Call c;
  c.kind = Call::Circle;
  c.x = ToTwipsX(x);
  c.y = ToTwipsY(y);
  c.x2 = ToTwipsX(radius);
  Record(c);
  if (QPainter* p = Painter()) {
    ApplyPen(*p);
    double r = DevX(c.x2);
    p->drawEllipse(QPointF(DevX(c.x), DevX(c.y)), r, r);
  }
  SetX(c.x);
  curY_ = c.y;
}

void Printer::PrintInline(const QString& text) {
  if (!text.isEmpty()) {
    Call c;
    c.kind = Call::Text;
    c.text = text;
    c.x = X();
    c.y = curY_;
    Record(c);
    if (QPainter* p = Painter()) {
      UseFont(*p);
      p->setPen(ColorOf(foreColor_));
      const QPointF baseline(DevX(c.x), DevX(curY_) + Metrics().ascent());
      if (target_ == Target::Device && MayDrawBlank(text)) DrawLineWithoutBlanks(*p, baseline, text);
      else p->drawText(baseline, text);
    }
  }
  // The move past the text is measured only when something asks where the position is: a caller that
  // places its next text itself never pays for shaping this one again.
  if (!text.isEmpty()) {
    CurrentFont();
    advance_ = Measured{text, fontKey_, 0};
  }
}

void Printer::Print(const QString& text) {
  double h = TextHeight(text) * UnitTwips(scaleMode_);
  PrintInline(text);
  SetX(0);
  curY_ += h;
}

void Printer::PaintPicture(const QImage& picture, double x, double y, double width, double height) {
  Call c;
  c.kind = Call::Picture;
  c.x = ToTwipsX(x);
  c.y = ToTwipsY(y);
  c.x2 = width > 0 ? ToTwipsX(width) : FromDev(picture.width());
  c.y2 = height > 0 ? ToTwipsY(height) : FromDev(picture.height());
  Record(c);
  if (QPainter* p = Painter())
    p->drawImage(QRectF(DevX(c.x), DevX(c.y), DevX(c.x2), DevX(c.y2)), picture);
}

int Printer::DrawText(const QString& text, QRect& rect, unsigned format) {
  const QFontMetricsF& fm = Metrics();
  int needed = 0;
  if (!text.isEmpty()) {
    double w = std::max(1, rect.width());
    const int align = (QtAlignOf(format) & ~Qt::AlignVertical_Mask) | Qt::AlignTop;
    QRectF b = (format & DT_SINGLELINE) ? QRectF(0, 0, w, fm.height())
                                         : fm.boundingRect(QRectF(0, 0, w, 1e7), align, text);
    needed = static_cast<int>(std::ceil(b.height() - 1e-6));
  }
  if (format & DT_CALCRECT) {
    rect.setBottom(rect.top() + needed - 1);  // QRect's bottom is inclusive: height() == needed
    return needed;
  }
  Call c;
  c.kind = Call::BoxText;
  c.text = text;
  c.rect = rect;
  c.format = format;
  c.x = FromDev(rect.left());
  c.y = FromDev(rect.top());
  Record(c);
  if (QPainter* p = Painter(); p && !text.isEmpty()) {
    UseFont(*p);
    p->setPen(ColorOf(foreColor_));
    // The painter clips to the rectangle only what does not fit in it, from the layout it makes anyway:
    // measuring the text here first would shape it twice, and every clip is a saved state in the output.
    const int noClip = (format & DT_NOCLIP) ? int(Qt::TextDontClip) : 0;
    if (target_ == Target::Device && MayDrawBlank(text))
      DrawBoxWithoutBlanks(*p, QRectF(rect), QtAlignOf(format) | noClip, text);
    else p->drawText(QRectF(rect), QtAlignOf(format) | noClip, text);
  }
  return needed;
}

// ---- the installed printers and the current printer --------------------------------------------

QStringList InstalledPrinters() {
  if (gPrinterList) return *gPrinterList;
  QStringList names = QPrinterInfo::availablePrinterNames();
  names.append(kPdfPrinterName);
  return names;
}

void SetInstalledPrintersForTest(const QStringList* names) {
  if (names) gPrinterList = *names;
  else gPrinterList.reset();
}

QString PrinterPort(const QString& name) {
  if (name == kPdfPrinterName) return QStringLiteral("FILE:");
  QPrinterInfo info = QPrinterInfo::printerInfo(name);
  if (info.isNull()) return {};
  return info.location();
}

Printer& CurrentPrinter() {
  if (gCurrentOverride) return *gCurrentOverride;
  if (!gCurrent) {
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty() || !InstalledPrinters().contains(name)) name = kPdfPrinterName;
    gCurrent = Printer::ForDevice(name);
  }
  return *gCurrent;
}

bool SelectCurrentPrinter(const QString& name) {
  if (!InstalledPrinters().contains(name)) return false;
  Printer& p = CurrentPrinter();
  if (p.DeviceName() != name) p.SetDeviceName(name);
  return true;
}

void SetCurrentPrinterForTest(Printer* printer) { gCurrentOverride = printer; }

Printer* ReplaceCurrentPrinter(Printer* printer) { return std::exchange(gCurrentOverride, printer); }

}  // namespace print
