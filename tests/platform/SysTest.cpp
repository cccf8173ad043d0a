#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"

namespace {

QByteArray FileBytes(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

TEST(Ini, KoreanValueIsStoredAsCp949AndReadBack) {
  QTemporaryDir dir;
  QString path = dir.filePath("Setting.ini");
  ASSERT_TRUE(sys::WriteIniValue(path, QStringLiteral("로그인"), QStringLiteral("아이디"), QStringLiteral("홍길동")));
  QByteArray bytes = FileBytes(path);
  EXPECT_TRUE(bytes.contains(text::ToCp949(QStringLiteral("아이디=홍길동"))));
  EXPECT_FALSE(bytes.contains(QStringLiteral("홍길동").toUtf8()));
  EXPECT_EQ(sys::ReadIniValue(path, QStringLiteral("로그인"), QStringLiteral("아이디")), QStringLiteral("홍길동"));
}

TEST(Ini, ReadsLikeTheProfileFunctions) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.ini");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("; comment\r\n[Opt]\r\n  Key1 =  spaced value  \r\nQuoted=\"in quotes\"\r\nEmpty=\r\n[Other]\r\nKey1=other\r\n");
  f.close();
  EXPECT_EQ(sys::ReadIniValue(path, "opt", "KEY1"), "spaced value");  // case-insensitive, trimmed
  EXPECT_EQ(sys::ReadIniValue(path, "Opt", "Quoted"), "in quotes");
  EXPECT_EQ(sys::ReadIniValue(path, "Opt", "Empty"), "");
  EXPECT_EQ(sys::ReadIniValue(path, "Opt", "Missing"), "");
  EXPECT_EQ(sys::ReadIniValue(path, "Other", "Key1"), "other");
  EXPECT_EQ(sys::ReadIniValue(dir.filePath("none.ini"), "Opt", "Key1"), "");
}

TEST(Ini, WriteReplacesInPlaceAndAddsToTheRightSection) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.ini");
  sys::WriteIniValue(path, "A", "x", "1");
  sys::WriteIniValue(path, "B", "y", "2");
  sys::WriteIniValue(path, "A", "z", "3");
  sys::WriteIniValue(path, "a", "X", "4");
  EXPECT_EQ(FileBytes(path), QByteArray("[A]\r\nX=4\r\nz=3\r\n[B]\r\ny=2\r\n"));
  EXPECT_EQ(sys::ReadIniValue(path, "A", "x"), "4");
}

TEST(Ini, LongValueIsCutTo1023Bytes) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.ini");
  QString longValue(1100, QChar('a'));
  sys::WriteIniValue(path, "S", "k", longValue);
  EXPECT_EQ(sys::ReadIniValue(path, "S", "k"), longValue.left(1023));
  // A double-byte character that would straddle the limit is dropped whole.
  QString hangul = QString(1022, QChar('b')) + QStringLiteral("가나");
  sys::WriteIniValue(path, "S", "h", hangul);
  EXPECT_EQ(sys::ReadIniValue(path, "S", "h"), QString(1022, QChar('b')));
}

TEST(Registry, WriteReadAndMissingValue) {
  EXPECT_TRUE(sys::SetRegistryValue("HKCU\\Software\\VEROTAN\\TestValue", "abc"));
  EXPECT_EQ(sys::RegistryValue("HKCU\\Software\\VEROTAN\\TestValue"), "abc");
  EXPECT_EQ(sys::RegistryValue("HKCU\\Software\\VEROTAN\\NoSuchValue"), "");
}

TEST(ProgramFolder, HomeVariableOverrides) {
  QTemporaryDir dir;
  qputenv("VEROTAN_HOME", dir.path().toUtf8());
  EXPECT_EQ(sys::ProgramFolder(), QDir(dir.path()).absolutePath());
  EXPECT_EQ(sys::ProgramPath("Setting.ini"), QDir(dir.path()).absoluteFilePath("Setting.ini"));
  qunsetenv("VEROTAN_HOME");
  EXPECT_NE(sys::ProgramFolder(), QDir(dir.path()).absolutePath());
}

TEST(Clock, TestsSetIt) {
  QDateTime fixed(QDate(2023, 1, 15), QTime(9, 30));
  sys::SetClock([fixed] { return fixed; });
  EXPECT_EQ(sys::Today(), QDate(2023, 1, 15));
  sys::SetClock({});
  EXPECT_NE(sys::Today(), QDate(2023, 1, 15));
}

}  // namespace
