#pragma once
// A printed sheet that went to a PDF file, checked as a user would open it; with VEROTAN_LOOK_DIR=<folder>
// set the file is kept there under a name of its own, for a look by eye. Header only: the tests that use
// it link the printing surface.
#include <gtest/gtest.h>

#include <QFile>
#include <QString>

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

}  // namespace testing_support
