/*
 * Exercises the settings-file, registry, program-folder and clock helpers against temporary files
 * and the environment. The INI tests write bytes directly or through WriteIniValue. They then
 * compare what ReadIniValue returns with the raw bytes that FileBytes returns. Together they pin
 * down case-insensitive lookup, trimming and unquoting, in-place replacement, keeping each file's
 * encoding, and rereading a file that changed on disk. The program-folder and clock tests set an
 * override, check it, then clear it and check that the default is back.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"

namespace {

// Raw bytes let the tests check encoding and layout on disk, not only what ReadIniValue decodes.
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
  // The stored line must be the code page 949 bytes of key=value, and no UTF-8 copy of the value
  // may appear.
  EXPECT_TRUE(bytes.contains(text::ToCp949(QStringLiteral("아이디=홍길동"))));
  EXPECT_FALSE(bytes.contains(QStringLiteral("홍길동").toUtf8()));
  EXPECT_EQ(sys::ReadIniValue(path, QStringLiteral("로그인"), QStringLiteral("아이디")), QStringLiteral("홍길동"));
}

TEST(Ini, ReadsLikeTheProfileFunctions) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.ini");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // CRLF lines with a comment, a padded key and value, a quoted value and an empty value. Key1
  // appears in two sections, so the section decides which value is read.
  f.write("; comment\r\n[Opt]\r\n  Key1 =  spaced value  \r\nQuoted=\"in quotes\"\r\nEmpty=\r\n[Other]\r\nKey1=other\r\n");
  f.close();
  EXPECT_EQ(sys::ReadIniValue(path, "opt", "KEY1"), "spaced value");  // case-insensitive, trimmed
  EXPECT_EQ(sys::ReadIniValue(path, "Opt", "Quoted"), "in quotes");
  EXPECT_EQ(sys::ReadIniValue(path, "Opt", "Empty"), "");
  EXPECT_EQ(sys::ReadIniValue(path, "Opt", "Missing"), "");
  EXPECT_EQ(sys::ReadIniValue(path, "Other", "Key1"), "other");
  // A file that does not exist reads as an empty string, just like a missing key.
  EXPECT_EQ(sys::ReadIniValue(dir.filePath("none.ini"), "Opt", "Key1"), "");
}

TEST(Ini, WriteReplacesInPlaceAndAddsToTheRightSection) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.ini");
  sys::WriteIniValue(path, "A", "x", "1");
  sys::WriteIniValue(path, "B", "y", "2");
  sys::WriteIniValue(path, "A", "z", "3");
  sys::WriteIniValue(path, "a", "X", "4");
  // Writing X to section a replaced x inside A in place, using the new spelling. z was added at
  // the end of A, before [B], not at the end of the file.
  EXPECT_EQ(FileBytes(path), QByteArray("[A]\r\nX=4\r\nz=3\r\n[B]\r\ny=2\r\n"));
  EXPECT_EQ(sys::ReadIniValue(path, "A", "x"), "4");
}

TEST(Ini, EveryValueReadsBackAsItWasWritten) {
  QTemporaryDir dir;
  QString path = dir.filePath("a.ini");
  // Values a plain reader would trim, unquote or split, plus long strings and the null QString.
  const QString values[] = {
      QStringLiteral(" spaced "), QStringLiteral("\"quoted\""), QStringLiteral("'single'"), QStringLiteral("\""),
      QStringLiteral("a=b;c"), QString(600, QChar(0xAC00)), QString(1100, QChar('a')), QStringLiteral("\t탭\t"),
      QStringLiteral("\"half"), QString(),
  };
  // Every write targets the same key, so each read checks only the latest value.
  for (const QString& v : values) {
    ASSERT_TRUE(sys::WriteIniValue(path, "S", "k", v)) << v.toStdString();
    EXPECT_EQ(sys::ReadIniValue(path, "S", "k"), v) << v.toStdString();
  }
  // A line break cannot be kept: the caller is told and the stored value stays.
  EXPECT_FALSE(sys::WriteIniValue(path, "S", "k", "two\r\nlines"));
  // The last value stored by the loop is the null QString, which reads back as empty.
  EXPECT_EQ(sys::ReadIniValue(path, "S", "k"), "");
  EXPECT_FALSE(FileBytes(path).contains("lines"));
}

// One settings file in its three encodings: they read alike, and each stays in its encoding when written.
TEST(Ini, Utf8FilesReadLikeTheirCp949TwinAndStayUtf8) {
  const QString content = QStringLiteral("[서버]\r\n중앙DB=postgresql://db/verotan\r\n[로그인]\r\n아이디=홍길동\r\n");
  // UTF-8 byte order mark.
  const QByteArray bom("\xEF\xBB\xBF");
  struct Variant { const char* name; QByteArray bytes; } variants[] = {
      {"cp949", text::ToCp949(content)}, {"utf8", content.toUtf8()}, {"utf8-bom", bom + content.toUtf8()}};
  QTemporaryDir dir;
  for (const auto& v : variants) {
    const QString path = dir.filePath(QString("%1.ini").arg(v.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(v.bytes);
    f.close();
    EXPECT_EQ(sys::ReadIniValue(path, "서버", "중앙DB"), "postgresql://db/verotan") << v.name;
    EXPECT_EQ(sys::ReadIniValue(path, "로그인", "아이디"), "홍길동") << v.name;
    ASSERT_TRUE(sys::WriteIniValue(path, "로그인", "아이디", "김철수"));
    const QString after = QStringLiteral("[서버]\r\n중앙DB=postgresql://db/verotan\r\n[로그인]\r\n아이디=김철수\r\n");
    // Each variant must be rewritten in its own encoding, and the BOM variant must keep its mark.
    const QByteArray expected = QByteArray(v.name) == "cp949" ? text::ToCp949(after)
                                : QByteArray(v.name) == "utf8" ? after.toUtf8()
                                                               : bom + after.toUtf8();
    EXPECT_EQ(FileBytes(path), expected) << v.name;
  }
}

TEST(Ini, Cp949FileTakingACharacterItLacksBecomesUtf8WithAMark) {
  QTemporaryDir dir;
  const QString path = dir.filePath("a.ini");
  ASSERT_TRUE(sys::WriteIniValue(path, "로그인", "메모", "한글"));
  EXPECT_EQ(FileBytes(path), text::ToCp949(QStringLiteral("[로그인]\r\n메모=한글\r\n")));
  const QString rare = QStringLiteral("\U0002070Eship");  // a CJK character outside code page 949
  ASSERT_TRUE(sys::WriteIniValue(path, "로그인", "아이디", rare));
  // The new value has no code page 949 form, so the whole file is rewritten as UTF-8 behind a byte
  // order mark, earlier lines included.
  EXPECT_EQ(FileBytes(path), QByteArray("\xEF\xBB\xBF") + QStringLiteral("[로그인]\r\n메모=한글\r\n아이디=").toUtf8() +
                                 rare.toUtf8() + "\r\n");
  EXPECT_EQ(sys::ReadIniValue(path, "로그인", "아이디"), rare);
  EXPECT_EQ(sys::ReadIniValue(path, "로그인", "메모"), "한글");
}

// A settings file of megabytes: many sections and keys and one value of a megabyte read right wherever they
// stand, a section that comes twice gives each key its first value, and the file changed on disk (by
// another program, to the same size at once, or by a write here) is read as it is now.
TEST(Ini, AFileOfMegabytesReadsEveryValueAsItStands) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Setting.ini");
  // 2^20 copies of h inside a prefix and suffix, which pushes the file past two megabytes.
  const QString huge = "postgresql://" + QString(1 << 20, QChar('h')) + "/verotan";
  QByteArray bytes = text::ToCp949(QStringLiteral("[서버]\r\n중앙DB=") + huge + "\r\n");
  // There are 2000 sections of 50 keys each. Key k in section s holds v followed by s*100+k, so
  // key25 in S1000 holds v100025.
  for (int s = 0; s < 2000; ++s) {
    bytes += "[S" + QByteArray::number(s) + "]\r\n";
    for (int k = 0; k < 50; ++k) bytes += "key" + QByteArray::number(k) + "=v" + QByteArray::number(s * 100 + k) + "\r\n";
  }
  // The server section comes a second time; reads must still return the first value. VACSDB checks
  // trimming outside the quotes.
  bytes += text::ToCp949(QStringLiteral("[서버]\r\n중앙DB=second\r\nVACSDB=  \"공백 값\"  \r\n[로그인]\r\n아이디=홍길동\r\n"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // 2 << 20 is two mebibytes.
  ASSERT_GT(bytes.size(), 2 << 20);
  // Lookups with mixed-case names, in the first and last sections, plus key50 and S2000, which do
  // not exist and must read empty.
  const struct {
    QString section, key, value;
  } cases[] = {
      {"서버", "중앙db", huge},           {"S0", "KEY0", "v0"},           {"s1000", "key25", "v100025"},
      {"S1999", "key49", "v199949"},     {"서버", "VACSDB", "공백 값"}, {"로그인", "아이디", "홍길동"},
      {"S1999", "key50", ""},            {"S2000", "key0", ""},
  };
  // A second round over the unchanged file must give the same answers.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      EXPECT_EQ(sys::ReadIniValue(path, c.section, c.key), c.value) << c.section.toStdString() << "/" << c.key.toStdString();

  // The replacement has the same length, so the file keeps its exact size, yet the new digit must
  // be read.
  bytes.replace("key25=v100025", "key25=v100026");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  EXPECT_EQ(sys::ReadIniValue(path, "S1000", "key25"), "v100026");
  // A write through WriteIniValue must also be seen, and it must leave the megabyte value intact.
  ASSERT_TRUE(sys::WriteIniValue(path, "S1000", "key25", "v9"));
  EXPECT_EQ(sys::ReadIniValue(path, "S1000", "key25"), "v9");
  EXPECT_EQ(sys::ReadIniValue(path, "서버", "중앙DB"), huge);
}

TEST(Registry, WriteReadAndMissingValue) {
  // One string names the hive, the key and the value name.
  EXPECT_TRUE(sys::SetRegistryValue("HKCU\\Software\\VEROTAN\\TestValue", "abc"));
  EXPECT_EQ(sys::RegistryValue("HKCU\\Software\\VEROTAN\\TestValue"), "abc");
  // A value that does not exist reads as empty.
  EXPECT_EQ(sys::RegistryValue("HKCU\\Software\\VEROTAN\\NoSuchValue"), "");
}

TEST(ProgramFolder, HomeVariableOverrides) {
  QTemporaryDir dir;
  // The home variable takes precedence over any other way of finding the program folder.
  qputenv("VEROTAN_HOME", dir.path().toUtf8());
  EXPECT_EQ(sys::ProgramFolder(), QDir(dir.path()).absolutePath());
  EXPECT_EQ(sys::ProgramPath("Setting.ini"), QDir(dir.path()).absoluteFilePath("Setting.ini"));
  qunsetenv("VEROTAN_HOME");
  // Once the variable is unset, the folder no longer comes from it.
  EXPECT_NE(sys::ProgramFolder(), QDir(dir.path()).absolutePath());
}

TEST(Clock, TestsSetIt) {
  QDateTime fixed(QDate(2023, 1, 15), QTime(9, 30));
  // SetClock replaces the time source that Today reads, and an empty function restores the
  // default.
  sys::SetClock([fixed] { return fixed; });
  EXPECT_EQ(sys::Today(), QDate(2023, 1, 15));
  sys::SetClock({});
  // This holds only while the real date differs from the fixed one.
  EXPECT_NE(sys::Today(), QDate(2023, 1, 15));
}

}  // namespace
