#include "messaging/Fax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/image/cImage.h"
#include "platform/image/cJpeg.h"
#include "platform/image/modFileCommon.h"
#include "platform/image/modRotate.h"
#include "platform/sys/Sys.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace messaging {

QString PrivateTempFolder(const QString& sub) {
  const QDir program(sys::ProgramFolder());
  QString folder = program.filePath("temp");
  QStringList levels{folder};
  if (!sub.isEmpty()) levels << (folder = QDir(folder).filePath(sub));
  for (const QString& level : levels) {
    if (!QFileInfo(level).isDir()) QDir().mkpath(level);
    // Pages of statements and faxes wait here: no other user of the machine reads them.
    QFile::setPermissions(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return folder;
}

QString FaxPageFolder() { return PrivateTempFolder("fax"); }

QString FaxPageFile(int n, const QString& extension) {
  return QDir(FaxPageFolder()).filePath(QStringLiteral("MorvikFax_%1.%2").arg(n).arg(extension));
}

int FaxPageCount() {
  int n = 0;
  while (n < kMaxFaxPages && QFileInfo::exists(FaxPageFile(n + 1))) ++n;
  return n;
}

void DeleteFaxPageFiles() {
  const QDir folder(FaxPageFolder());
  for (const QString& name : folder.entryList({"MorvikFax_*.gif", "MorvikFax_*.jpg"}, QDir::Files | QDir::Hidden)) {
    QFile f(folder.filePath(name));
    f.setPermissions(f.permissions() | QFile::WriteOwner);
    f.remove();
  }
}

void ProposeFaxValues(const QString& party, const QString& documentKind) {
  gFaxRecipientName = party.isEmpty() ? QStringLiteral("모두") : party;
  gFaxDocumentKind = documentKind;
  gFaxNumber.clear();
  RunWithErrorRule([&] {
    db::Recordset rs = gCompanyDb->Query("select fax from codecomp where compname = ?", {party});
    if (!rs.IsEOF()) gFaxNumber = rs["fax"].text();
  });
}

FaxPageWriter::FaxPageWriter() : jpeg_(std::make_unique<image::cJpeg>()) {}

FaxPageWriter::~FaxPageWriter() = default;

void FaxPageWriter::Add(const QImage& printed) {
  if (taken_ >= kMaxFaxPages) return;
  const int n = ++taken_;
  if (n == 1) {
    // The orientation is the first page's, for the whole document: a square page stands upright. Only
    // a landscape run needs the first page afterwards, as the background of the pages after it.
    first_ = printed.convertToFormat(QImage::Format_RGB32);
    landscape_ = first_.width() - 1 > first_.height() - 1;
    if (!landscape_) first_ = QImage();
  }
  try {
    jpeg_->SetQuality(100);
    jpeg_->SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    // An upright 32-bit page is read as it stands: its 24-bit copy would hold the same colours.
    const bool asPrinted = !landscape_ && printed.format() == QImage::Format_RGB32;
    image::cImage page;
    if (!asPrinted) page.CopyStdPicture(printed);
    if (landscape_) {
      // The page goes over the first one (its background where it is smaller) and is laid on its side,
      // its top edge becoming the right edge.
      QImage source = first_;
      page.PaintHDC(source, 0, 0);
      QImage turned(first_.height(), first_.width(), QImage::Format_RGB32);
      turned.fill(Qt::black);
      image::RotatePicture(source, turned, 90, true);
      jpeg_->SampleHDC(turned, turned.width(), turned.height(), 0, 0);
    } else if (asPrinted) {
      jpeg_->SampleHDC(printed, printed.width(), printed.height(), 0, 0);
    } else {
      jpeg_->SampleHDC(page.hdc(), page.Width(), page.Height(), 0, 0);
    }
    const QString file = FaxPageFile(n);
    // The encoder never overwrites: a page file left from elsewhere goes first.
    image::ForceDeleteFile(file);
    if (jpeg_->SaveFile(file) == 0) ++written_;
    // The encoder lets the page go once it is written, so that the printer can draw the next on it.
    jpeg_->SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
  } catch (const std::exception&) {
    // A page that cannot be written leaves a gap; the fax window sends the pages before it.
  }
}

}  // namespace messaging
