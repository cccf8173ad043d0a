#pragma once
// The fax of a document: its pages as the page files "MorvikFax_<n>.jpg" (n from 1, at most 99, a gap
// ends the fax) in the program's own fax folder, written by the preparation window frmFaxReady from the
// document's printed pages, and submitted by the fax window xroshotMain through the message gate.
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace image {
class cJpeg;
}

namespace messaging {

// "temp" in the program folder, or a folder `sub` in it, made when missing and open to this user only.
QString PrivateTempFolder(const QString& sub = {});
// The folder of the page files: "temp/fax" in the program folder, readable by this user only.
QString FaxPageFolder();
// Page n of the fax, with the extension "jpg" (what is sent) or "gif" (what a printer may leave).
QString FaxPageFile(int n, const QString& extension = QStringLiteral("jpg"));
// The pages of the fax: how many page files follow each other from 1 (at most 99).
int FaxPageCount();
// Deletes every page file of both kinds.
void DeleteFaxPageFiles();
// The most pages one fax takes.
inline constexpr int kMaxFaxPages = 99;

// The fax values of a list's fax: the party (or "모두" for none) and its fax number from codecomp (empty
// without a row), and the document's kind.
void ProposeFaxValues(const QString& party, const QString& documentKind);

// Writes printed pages, as they come, as the page files 1, 2, … (at most 99; later pages are passed over):
// greyscale JPEG at quality 100, every page turned a quarter clockwise when the first page is wider than
// high (each on a canvas of the first page's size).
class FaxPageWriter {
 public:
  FaxPageWriter();
  ~FaxPageWriter();
  void Add(const QImage& page);
  // Pages taken so far (written or not), and pages written.
  int Taken() const { return taken_; }
  int Written() const { return written_; }

 private:
  QImage first_;
  bool landscape_ = false;
  int taken_ = 0, written_ = 0;
  std::unique_ptr<image::cJpeg> jpeg_;
};

}  // namespace messaging
