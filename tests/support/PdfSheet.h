#pragma once
// A printed sheet that went to a PDF file, checked as a user would open it; with VEROTAN_LOOK_DIR=<folder>
// set the file is kept there under a name of its own, for a look by eye. Its text is read back with
// poppler's pdftotext, as a search or a copy in a PDF reader finds it. Header only: the tests that use it
// link the printing surface.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/print/Printer.h"

namespace testing_support {

// Returns the folder of VEROTAN_LOOK_DIR (empty when it is not set), after keeping the file there.
inline QString ExpectPdfSheet(const print::Printer& pdf, const QString& file, const QString& lookName) {
  EXPECT_FALSE(pdf.JobFailed());
  QFile f(file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  const QByteArray bytes = f.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_GT(bytes.size(), 5000);
  const QString look = qEnvironmentVariable("VEROTAN_LOOK_DIR");
  if (!look.isEmpty()) {
    QFile::remove(look + "/" + lookName);
    QFile::copy(file, look + "/" + lookName);
  }
  return look;
}

// pdftotext comes with poppler-utils (scripts/install-deps).
inline bool HavePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The text of a PDF in the order it was drawn; a null string when it cannot be read.
inline QString PdfText(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                        QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// One word of a PDF's text layer with the box its glyphs cover on the page, in points from the top left.
struct PdfWord {
  QString text;
  int page = 0;
  QRectF box;
};

// The words of a PDF with their boxes, as pdftotext -bbox reads them; empty when it cannot be read.
inline std::vector<PdfWord> PdfWords(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                        QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  static const QRegularExpression tag(QStringLiteral(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  std::vector<PdfWord> words;
  int page = 0;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    words.push_back({m.captured(5), page,
                     QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
  }
  return words;
}

// Every drawn text is found in the PDF's text, word for word with blanks between the words (a run of
// blanks or a line end counting as one blank), and the PDF's text holds no control character.
inline void ExpectPdfReadsBack(const QString& file, const QStringList& drawn) {
  if (!HavePdfToText()) GTEST_SKIP() << "no pdftotext (poppler-utils)";
  ASSERT_FALSE(drawn.isEmpty()) << "nothing was drawn to compare with";
  const QString read = PdfText(file);
  ASSERT_FALSE(read.isNull()) << "pdftotext could not read " << file.toStdString();
  for (const QChar c : read)
    if (c.unicode() < 0x20 && c != u'\n' && c != u'\f') {
      ADD_FAILURE() << "control character U+" << QString::number(c.unicode(), 16).rightJustified(4, u'0').toStdString()
                    << " in the text of " << file.toStdString();
      break;
    }
  const QString flat = read.simplified();
  int missing = 0;
  for (const QString& t : drawn) {
    const QString want = t.simplified();
    if (want.isEmpty() || flat.contains(want)) continue;
    if (++missing <= 10) ADD_FAILURE() << "not read back: \"" << want.toStdString() << "\"";
  }
  EXPECT_EQ(missing, 0) << "of " << drawn.size() << " texts; the PDF reads:\n" << read.left(2000).toStdString();
}

}  // namespace testing_support
