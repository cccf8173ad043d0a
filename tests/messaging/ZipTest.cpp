// The zip classes on libzip: a round trip of names and bytes, the list's duplicate and missing names, refused
// entries that would leave their folder, the options that change what is extracted, and the callbacks'
// rules (printed text, the overwrite question, the password box).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "messaging/Zip.h"
#include "support/LoadedMachine.h"
#include "support/ScriptedDialogs.h"

using messaging::CGUnzipFiles;
using messaging::CGZipFiles;
using messaging::ZipError;

namespace {

class Zip : public testing::Test {
 protected:
  // Parent folders are made first so that nested relative paths such as "docs/big.bin" can be
  // written. The absolute path is returned so that a test can pass it to AddFile or read it back.
  QString Write(const QString& relative, const QByteArray& bytes) {
    const QString path = src.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  QByteArray Read(const QString& path) {
    QFile f(path);
    // An unreadable file yields "<missing>" rather than empty bytes, so a missing file never
    // matches an expected empty file such as empty.dat.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // An archive with the given entry names and texts, written by Python's zipfile (names as they are).
  QString PythonZip(const QStringList& names) {
    const QString path = src.filePath("made.zip");
    QStringList code{"import sys, zipfile", "z = zipfile.ZipFile(sys.argv[1], 'w')"};
    // Each name is put inside single quotes without escaping, so a name must not contain a quote.
    // Each entry's text is "text of " plus the name, which the tests read back.
    for (const QString& n : names) code << QString("z.writestr('%1', 'text of %1')").arg(n);
    code << "z.close()";
    QProcess py;
    // Prefers /usr/bin/python3 and falls back to python3 on the PATH. The archive path reaches the
    // script as sys.argv[1].
    py.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3", {"-c", code.join('\n'), path});
    // This is only EXPECT, so the test goes on after a failure. A test that needs the archive
    // checks that it exists itself.
    EXPECT_TRUE(py.waitForFinished(testing_support::kPatienceMs) && py.exitCode() == 0)
        << "python3 did not write the archive: " << py.readAllStandardError().toStdString();
    return path;
  }
  // Returns the ZipError's number, or 0 when f throws nothing, so an expected error code can be
  // checked in one comparison. When asked, it also stores the error's source. Other exception
  // types pass through.
  long Raised(const std::function<void()>& f, QString* source = nullptr) {
    try {
      f();
    } catch (const ZipError& e) {
      if (source) *source = e.source();
      return e.number();
    }
    return 0;
  }
  QTemporaryDir src, out;
  testing_support::ScriptedDialogs dialogs;
};

TEST_F(Zip, NamesAndBytesComeBackAsTheyWent) {
  CGZipFiles zip;
  EXPECT_EQ(zip.ZipFileCount(), 0);
  EXPECT_EQ(zip.RootDirectory(), "\\");
  EXPECT_FALSE(zip.RecurseFolders() || zip.Encrypted() || zip.IncludeSystemFiles() || zip.UpdatingZip());
  QByteArray big(300000, '\0');
  for (int i = 0; i < big.size(); ++i) big[i] = char(i * 31 % 251);
  Write("docs/가나 다.txt", "한글 내용\r\n");
  Write("docs/big.bin", big);
  const QString absolute = Write("other/empty.dat", "");
  zip.SetRootDirectory(src.path());
  // The three calls use three name forms: forward slashes, backslashes and an absolute path. All
  // three are accepted against the root set just before.
  zip.AddFile("docs/가나 다.txt");
  zip.AddFile("docs\\big.bin");
  zip.AddFile(absolute);
  EXPECT_EQ(zip.ZipFileCount(), 3);
  zip.SetZipFileName(out.filePath("a.zip"));
  EXPECT_EQ(zip.MakeZipFile(), messaging::kZipOk) << zip.GetLastMessage().toStdString();
  // Entries are stored under their base names, so big.bin is added without docs/ and all three
  // files land directly in x.
  EXPECT_TRUE(zip.GetLastMessage().contains("  adding: big.bin"));
  EXPECT_EQ(zip.ZipFileCount(), 3) << "the list stays";

  CGUnzipFiles unzip;
  EXPECT_EQ(unzip.MessageLevel(), 2);
  EXPECT_TRUE(unzip.HonorDirectories() && unzip.OverWriteFiles() && unzip.CaseSensitive());
  // The arguments are kept as ZipFileName and ExtractDir, and the later Unzip() calls with no
  // arguments use them again.
  EXPECT_EQ(unzip.Unzip(out.filePath("a.zip"), out.filePath("x")), messaging::kUnzipOk) << unzip.GetLastMessage().toStdString();
  EXPECT_EQ(unzip.ZipFileName(), out.filePath("a.zip"));
  EXPECT_EQ(unzip.ExtractDir(), out.filePath("x"));
  EXPECT_EQ(unzip.GetLastMessage(), "") << "message level 2 prints nothing of the entries";
  // The list is sorted by name, so the Hangul name comes after the ASCII names.
  EXPECT_EQ(QDir(out.filePath("x")).entryList(QDir::Files, QDir::Name), (QStringList{"big.bin", "empty.dat", "가나 다.txt"}));
  EXPECT_EQ(Read(out.filePath("x/가나 다.txt")), "한글 내용\r\n");
  EXPECT_EQ(Read(out.filePath("x/big.bin")), big);

  // The list and the archive checked, then listed; a second run with empty texts uses the properties.
  unzip.SetTestZip(true);
  EXPECT_EQ(unzip.Unzip(), messaging::kUnzipOk);
  unzip.SetTestZip(false);
  unzip.SetExtractList(1);
  EXPECT_EQ(unzip.Unzip(), messaging::kUnzipOk);
  EXPECT_TRUE(unzip.GetLastMessage().contains("big.bin\r\n"));

  // A file newer than its entry replaces it only when asked to update; an older one never.
  zip.SetUpdatingZip(true);
  EXPECT_EQ(zip.MakeZipFile(), messaging::kZipOk);
  EXPECT_FALSE(zip.GetLastMessage().contains("big.bin")) << "unchanged files are left";
}

TEST_F(Zip, TheListTakesEachNameOnceAndEveryNameMustBeThere) {
  CGZipFiles zip;
  QString source;
  // AddFile throws instead of returning a code.
  EXPECT_EQ(Raised([&] { zip.AddFile("querty"); }, &source), -2147219503L) << "the placeholder counts";
  EXPECT_EQ(source, "CGZip::AddFile");
  zip.AddFile(Write("a.txt", "a"));
  // The same file in upper case is refused as a duplicate, so names are compared without regard to
  // case, and the count stays at 1.
  EXPECT_EQ(Raised([&] { zip.AddFile(src.filePath("A.TXT")); }), -2147219503L);
  EXPECT_EQ(zip.ZipFileCount(), 1);
  EXPECT_EQ(Raised([&] { zip.RemoveFile("nothing.txt"); }, &source), -2147219502L);
  EXPECT_EQ(source, "CGZip::RemoveFile");

  // Two files that would take one name, and a missing one: nothing is written.
  zip.SetZipFileName(out.filePath("b.zip"));
  // Both sub/a.txt and a.txt would be stored as a.txt, so MakeZipFile returns kZipParams.
  zip.AddFile(Write("sub/a.txt", "other a"));
  EXPECT_EQ(zip.MakeZipFile(), messaging::kZipParams);
  EXPECT_FALSE(QFile::exists(out.filePath("b.zip")));
  zip.RemoveFile(src.filePath("sub/a.txt"));
  // AddFile accepts a file that does not exist. The failure only comes at MakeZipFile, which
  // returns kZipOpen and names the file.
  zip.AddFile(src.filePath("missing.txt"));
  EXPECT_EQ(zip.MakeZipFile(), messaging::kZipOpen);
  EXPECT_TRUE(zip.GetLastMessage().contains("missing.txt"));
  EXPECT_FALSE(QFile::exists(out.filePath("b.zip")));
  // Removal also matches without regard to case.
  zip.RemoveFile(src.filePath("MISSING.txt"));
  EXPECT_EQ(zip.MakeZipFile(), messaging::kZipOk);

  CGZipFiles empty;
  empty.SetZipFileName(out.filePath("c.zip"));
  EXPECT_EQ(empty.MakeZipFile(), messaging::kZipNothingToDo);
  for (int i = 0; i < 101; ++i) empty.AddFile(QString("f%1").arg(i));
  // It throws although none of the f names exist, so the number of names is checked before any
  // file is opened.
  EXPECT_EQ(Raised([&] { empty.MakeZipFile(); }, &source), 9);
  EXPECT_EQ(source, "CGZipFiles::MakeZipFile");
}

TEST_F(Zip, EntriesThatWouldLeaveTheFolderAreRefused) {
  // Of the five names, only ok/fine.txt stays inside the target. The others climb out, are
  // absolute, or carry a drive.
  const QString archive = PythonZip({"../evil.txt", "/abs.txt", "ok/../../up.txt", "ok/fine.txt", "C:/win.txt"});
  ASSERT_TRUE(QFile::exists(archive));
  CGUnzipFiles unzip;
  // Refused entries give a warning, not an error, and the entries that fit are still written.
  EXPECT_EQ(unzip.Unzip(archive, out.filePath("in")), messaging::kUnzipWarning);
  EXPECT_EQ(Read(out.filePath("in/ok/fine.txt")), "text of ok/fine.txt");
  EXPECT_FALSE(QFile::exists(out.filePath("evil.txt")));
  EXPECT_FALSE(QFile::exists(out.filePath("up.txt")));
  EXPECT_FALSE(QFile::exists("/abs.txt"));
  EXPECT_EQ(QDir(out.filePath("in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ok"});
  EXPECT_TRUE(unzip.GetLastMessage().contains("skipping: ../evil.txt")) << unzip.GetLastMessage().toStdString();

  // Folders left out: every entry in the target itself.
  unzip.SetHonorDirectories(false);
  // With folders ignored, only fine.txt is written. The refused entries stay refused even though
  // their base names alone would fit.
  EXPECT_EQ(unzip.Unzip(archive, out.filePath("flat")), messaging::kUnzipWarning);
  EXPECT_EQ(QDir(out.filePath("flat")).entryList(QDir::Files), QStringList{"fine.txt"});
}

TEST_F(Zip, OptionsThatDecideWhatIsWritten) {
  const QString archive = PythonZip({"a.txt", "b c.txt"});
  QDir().mkpath(out.filePath("t"));
  QFile old(out.filePath("t/a.txt"));
  old.open(QIODevice::WriteOnly);
  old.write("old");
  old.close();
  CGUnzipFiles unzip;
  unzip.SetOverWriteFiles(false);
  // With overwriting off, an existing file is kept silently and the run still returns kUnzipOk.
  EXPECT_EQ(unzip.Unzip(archive, out.filePath("t")), messaging::kUnzipOk);
  EXPECT_EQ(Read(out.filePath("t/a.txt")), "old") << "not overwritten, not asked";
  EXPECT_TRUE(dialogs.shown.isEmpty());
  unzip.SetPromptOverwrite(true);
  unzip.SetSpaceToUnderScore(true);
  // Scripted answers are used one per box, in order.
  dialogs.msgAnswers = {ui::vbNo};
  unzip.Unzip();
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "Overwrite a.txt?");
  EXPECT_EQ(dialogs.shown[0].title, "VBUnZip32 - File Already Exists!");
  EXPECT_EQ(Read(out.filePath("t/a.txt")), "old");
  // The option changes only the written file's name, not its contents.
  EXPECT_EQ(Read(out.filePath("t/b_c.txt")), "text of b c.txt");
  dialogs.msgAnswers = {ui::vbYes};
  unzip.Unzip();
  EXPECT_EQ(Read(out.filePath("t/a.txt")), "text of a.txt");
  dialogs.msgAnswers = {ui::vbYes, ui::vbNo, ui::vbCancel};
  // The overwrite callback can be called directly. Yes, No and Cancel map to kReplaceYes,
  // kReplaceNo and kReplaceNone.
  EXPECT_EQ(messaging::UnzipReplace("x"), messaging::kReplaceYes);
  EXPECT_EQ(messaging::UnzipReplace("x"), messaging::kReplaceNo);
  EXPECT_EQ(messaging::UnzipReplace("x"), messaging::kReplaceNone);

  // The entries' bytes to the message instead of files; a message level out of range; a damaged archive.
  CGUnzipFiles print;
  print.SetWriteToStdOut(true);
  EXPECT_EQ(print.Unzip(archive, out.filePath("none")), messaging::kUnzipOk);
  EXPECT_TRUE(print.GetLastMessage().contains("text of a.txt"));
  EXPECT_FALSE(QDir(out.filePath("none")).exists());
  // The setter accepts the out-of-range level. The error, number 6, is thrown only when Unzip
  // runs.
  print.SetMessageLevel(70000);
  QString source;
  EXPECT_EQ(Raised([&] { print.Unzip(); }, &source), 6);
  EXPECT_EQ(source, "CGUnZipFiles::Unzip");
  QFile damaged(archive);
  damaged.open(QIODevice::ReadWrite);
  damaged.seek(40);  // inside the first entry's data
  damaged.write("XXXX");
  damaged.close();
  CGUnzipFiles test;
  test.SetTestZip(true);
  // The overwritten bytes make test mode's check fail with kUnzipError.
  EXPECT_EQ(test.Unzip(archive, out.filePath("t")), messaging::kUnzipError);
  EXPECT_EQ(test.Unzip(out.filePath("nothing.zip"), out.filePath("t")), messaging::kUnzipNoZip);
}

TEST_F(Zip, PrintedTextAndThePasswordBox) {
  // The message text is shared across runs and calls, so it is cleared first to see only these
  // prints.
  messaging::ZipMessage().clear();
  messaging::UnzipPrint("\n");
  messaging::UnzipPrint("\nrest is dropped");
  messaging::UnzipPrint(QByteArray("abc\0def", 7));
  // Each newline becomes CRLF, and text after a newline or a zero byte is dropped. So the three
  // prints give "\r\n", "\r\n" and "abc".
  EXPECT_EQ(messaging::ZipMessage(), "\r\n\r\nabc");

  // Declined once, declined for the rest of the run without a box; the next run asks again.
  const QString archive = PythonZip({"a.txt"});
  CGUnzipFiles unzip;
  // Each Unzip run resets the password state, so the box is asked for again after a refusal.
  unzip.Unzip(archive, out.filePath("p"));
  QByteArray buffer;
  dialogs.inputAnswers = {""};
  // An empty answer counts as declining and returns 1. The second call returns 1 with no new box.
  EXPECT_EQ(messaging::UnzipPassword(buffer, 80), 1);
  EXPECT_EQ(messaging::UnzipPassword(buffer, 80), 1);
  EXPECT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "Please Enter The Password!");
  unzip.Unzip(archive, out.filePath("p"));
  dialogs.inputAnswers = {"ab가cd", "abcdefgh"};
  EXPECT_EQ(messaging::UnzipPassword(buffer, 80), 0);
  EXPECT_EQ(QByteArray(buffer.constData()), "ab") << "a two-byte character ends it";
  // The buffer is sized to the length passed in, here 80.
  EXPECT_EQ(buffer.size(), 80);
  EXPECT_EQ(messaging::UnzipPassword(buffer, 5), 0);
  // With size 5, "abcdefgh" keeps four bytes, and the zero byte takes the fifth.
  EXPECT_EQ(QByteArray(buffer.constData()), "abcd") << "cut so that the buffer ends with a zero byte";
}

}  // namespace
