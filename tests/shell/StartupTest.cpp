// Start-up: the default settings file, the workstation values and the update check against a fake server.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QFont>

#include "FakeHttpServer.h"
#include "UpdateSigner.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/print/Printer.h"
#include "shell/Application.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "shell/Startup.h"
#include "shell/Workstation.h"
#include "support/ScriptedDialogs.h"

using testing_support::ScriptedDialogs;

namespace {

// Decodes the file from CP949 so Korean section and key names compare as text; the open result is
// not checked.
QString ReadAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return text::FromCp949(f.readAll());
}

}  // namespace

// The first call on a fresh path must write three sections with five keys in this order; the
// second call, made after a value was changed, must leave every byte as it was, so the file is
// only written when it is absent.
TEST(Settings, FirstStartWritesExactlyTheFiveDefaultKeysAndLeavesAnExistingFileAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Setting.ini");
  EnsureSettingsFile(path);
  // Splitting on \r?\n lets the check hold for CRLF and LF endings, and SkipEmptyParts drops the
  // empty piece after the last line break.
  QStringList lines = ReadAll(path).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
  EXPECT_EQ(lines, (QStringList{"[로그인]", "아이디=", "정보저장=아니오", "[옵션]", "표높이설정=18", "[출력폼]",
                                "운송현황출력폼=", "명세서출력폼="}));
  // The value is changed first so that a second call which rewrote the defaults would be caught by
  // the loss of "kim".
  WriteIni("로그인", "아이디", "kim", path);
  QString before = ReadAll(path);
  EnsureSettingsFile(path);
  EXPECT_EQ(ReadAll(path), before);
}

// The 16 bytes are printed in the order they are stored, as uppercase hex grouped 4-2-2-2-6 bytes,
// with no reordering inside the first three groups: 00 11 22 33 | 44 55 | 66 77 | 88 99 | AA..FF.
TEST(Workstation, GuidTextTakesTheBytesInMemoryOrder) {
  QByteArray bytes = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  EXPECT_EQ(GuidBytesText(bytes), "00112233-4455-6677-8899-AABBCCDDEEFF");
  QString g = NewGuidText();
  EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(g).hasMatch()) << g.toStdString();
  EXPECT_NE(NewGuidText(), g);
}

// Empty registry values force the create path: FixWorkTableNames stores "TMP" plus 32 hex digits
// (35 characters), sets gWorkTableName to it and gWorkTableName2 to it plus "2", and a second call
// keeps the stored value; FixWorkstationId does the same for the 36-character id.
TEST(Workstation, TempDbAndLicenceAreCreatedOnceAndKept) {
  const QString tempDb = "HKCU\\Software\\VEROTAN\\TempDB";
  const QString licence = "HKCU\\Software\\VEROTAN\\Licence";
  // Cleared first so that values left by an earlier run do not skip the create path.
  RegistryWrite(tempDb, "");
  RegistryWrite(licence, "");
  FixWorkTableNames();
  QString made = RegistryRead(tempDb);
  EXPECT_TRUE(QRegularExpression("^TMP[0-9A-F]{32}$").match(made).hasMatch()) << made.toStdString();
  EXPECT_EQ(gWorkTableName.str(), made);
  EXPECT_EQ(gWorkTableName2.str(), made + "2");
  FixWorkTableNames();
  EXPECT_EQ(RegistryRead(tempDb), made);

  FixWorkstationId();
  QString id = RegistryRead(licence);
  // 36 characters is the hyphenated GUID form of the previous test.
  EXPECT_EQ(id.size(), 36);
  EXPECT_EQ(gWorkstationId.str(), id);
  FixWorkstationId();
  EXPECT_EQ(RegistryRead(licence), id);

  // An existing value of another length is used as it stands, cut or padded to 35.
  RegistryWrite(tempDb, "TMPSHORT");
  // "TMPSHORT" has 8 characters, so the names get 27 trailing spaces to reach 35 while the
  // registry keeps the 8 characters unchanged.
  FixWorkTableNames();
  EXPECT_EQ(RegistryRead(tempDb), "TMPSHORT");
  EXPECT_EQ(gWorkTableName.str(), QString("TMPSHORT").leftJustified(35, ' '));
  EXPECT_EQ(gWorkTableName2.str(), QString("TMPSHORT").leftJustified(35, ' ') + "2");
  // Cleared again so the next run starts on the create path.
  RegistryWrite(tempDb, "");
  RegistryWrite(licence, "");
}

// Parts are compared as numbers, so 1.10.0 is above 1.9.5; a missing part counts like a zero part,
// since "1.2" does not beat "1.2.0"; "1.x.0" does not beat "1.0.0", while "1.2.x" still wins on
// its second part; an empty server version never wins.
TEST(UpdateCheck, VersionsCompareNumericallyPartByPart) {
  struct Case {
    const char* server;
    const char* running;
    bool newer;
  } cases[] = {
      {"1.2.3", "1.2.2", true},  {"1.2.3", "1.2.3", false}, {"1.2.3", "1.3.0", false}, {"1.2.3", "2.0.0", false},
      {"1.9.5", "1.10.0", false}, {"1.10.0", "1.9.5", true}, {"2.0", "1.9.9", true},    {"1.2", "1.2.0", false},
      {"1.x.0", "1.0.0", false},  {"", "1.0.0", false},      {"1.2.x", "1.1.0", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsServerNewer(c.server, c.running), c.newer) << c.server << " vs " << c.running;
}

// The reply is split on '$' and each value is taken after the first '=' of its part, so "arg=x=y"
// yields "x=y" and the extra "$more" part is ignored; a misnamed version part, a missing arg part
// or an empty reply makes ok false.
TEST(UpdateCheck, ReplyTakesTheTextAfterEachPartsFirstEquals) {
  VersionReply r = ParseVersionReply("version=1.2.3$file=up.exe$arg=x=y$more");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.version, "1.2.3");
  EXPECT_EQ(r.fileName, "up.exe");
  EXPECT_EQ(r.argument, "x=y");
  EXPECT_FALSE(ParseVersionReply("ver=1.2.3$file=up.exe$arg=x").ok);
  EXPECT_FALSE(ParseVersionReply("version=1.2.3$file=up.exe").ok);
  EXPECT_FALSE(ParseVersionReply("").ok);
}

// Fixture that makes a temporary folder the program folder, writes the fake server's address and
// the signer's base64 public key into its settings file, and records start requests instead of
// running a program.
class UpdateCheckServer : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    gSettingsPath = home.filePath("Setting.ini");
    WriteIni("서버", "업데이트서버", server.BaseUrl(), gSettingsPath);
    WriteIni("서버", "업데이트서명키", signer.PublicKeyText(), gSettingsPath);
    // These globals are filled by CheckForUpdate, so they are cleared for each test to see only
    // what its own check stored.
    gServerVersion.clear();
    gUpdaterFileName.clear();
    gUpdaterArgument.clear();
    options.runningVersion = "1.2.2";
    // No pause, so the tests do not wait.
    options.pauseMs = 0;
    // Records each start request and reports success, so nothing is run.
    options.start = [this](const QString& program, const QStringList& args) {
      started << program;
      startedArgs = args;
      return true;
    };
  }
  // Unset so later tests do not read this fixture's folder or settings file.
  void TearDown() override {
    qunsetenv("VEROTAN_HOME");
    gSettingsPath.clear();
  }
  // The version page, the updater, its checksum file and the checksum file's signature (a null array
  // leaves that file out).
  void Publish(const QByteArray& updater, const QByteArray& checksum, const QByteArray& signature) {
    // The version page always announces 1.2.3, which is newer than the fixture's running version
    // 1.2.2.
    server.Set("/autoup/ZUK/ver.asp", "version=1.2.3$file=up.exe$arg=x");
    server.Set("/autoup/ZUK/up.exe", updater);
    if (!checksum.isNull()) server.Set("/autoup/ZUK/up.exe.sha256", checksum);
    if (!signature.isNull()) server.Set("/autoup/ZUK/up.exe.sha256.sig", signature);
  }
  // Signs with the fixture's key, whose public half is the one in the settings file, so the
  // signature verifies.
  void Publish(const QByteArray& updater, const QByteArray& checksum) {
    Publish(updater, checksum, signer.Sign(checksum));
  }
  // Home folder that also receives the downloaded updater and its .download file.
  QTemporaryDir home;
  FakeHttpServer server;
  UpdateSigner signer;
  UpdateOptions options;
  QStringList started;
  QStringList startedArgs;
  // Records every message box the check shows.
  ScriptedDialogs dialogs;
};

// Full success path: the published updater must replace a longer older file byte for byte, no
// .download file may remain, and the updater is started once with the download URL and the
// program's file name.
TEST_F(UpdateCheckServer, NewerVersionWithMatchingChecksumStartsTheUpdater) {
  QByteArray updater("#!/bin/sh\necho updater\n");
  Publish(updater, UpdateSigner::ChecksumFile(updater, "up.exe"));
  // An older, longer updater is replaced by the new one, not overwritten in place.
  QFile old(home.filePath("up.exe"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write(QByteArray(4096, 'x'));
  old.close();

  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::Started);
  EXPECT_EQ(gServerVersion, "1.2.3");
  EXPECT_EQ(gUpdaterFileName, "up.exe");
  EXPECT_EQ(gUpdaterArgument, "x");
  ASSERT_EQ(started.size(), 1);
  EXPECT_EQ(started[0], home.filePath("up.exe"));
  // The first argument is the server base, then /autoup/ZUK/, then the reply's arg value "x".
  EXPECT_EQ(startedArgs, (QStringList{server.BaseUrl() + "/autoup/ZUK/x", "베로탄전국화물.exe"}));
  QFile f(home.filePath("up.exe"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), updater);
  EXPECT_FALSE(QFile::exists(home.filePath("up.exe.download")));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// For running versions equal to or above 1.2.3 the check stops after the version page, so no file
// is written, nothing is started, and the updater is never requested.
TEST_F(UpdateCheckServer, EqualOrOlderVersionsDoNothing) {
  QByteArray updater("u");
  Publish(updater, QCryptographicHash::hash(updater, QCryptographicHash::Sha256).toHex());
  for (const char* running : {"1.2.3", "1.3.0", "2.0.0"}) {
    options.runningVersion = running;
    EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::NothingToDo) << running;
  }
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(QFile::exists(home.filePath("up.exe")));
  // Requests() holds every path asked for, so its content shows the check stopped before the
  // download.
  EXPECT_FALSE(server.Requests().contains("/autoup/ZUK/up.exe"));
}

// Three bad replies: a misnamed version part (gServerVersion stays empty), a part with no "file=",
// and an updater that is not on the server; each ends quietly with no message.
TEST_F(UpdateCheckServer, MalformedOrMissingReplyDoesNothingQuietly) {
  server.Set("/autoup/ZUK/ver.asp", "ver=9.9.9$file=up.exe$arg=x");
  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::NothingToDo);
  EXPECT_TRUE(gServerVersion.isEmpty());
  server.Set("/autoup/ZUK/ver.asp", "version=9.9.9$up.exe");
  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::NothingToDo);
  // The version page names an updater that is not there.
  server.Set("/autoup/ZUK/ver.asp", "version=9.9.9$file=gone.exe$arg=x");
  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::NothingToDo);
  EXPECT_TRUE(started.isEmpty());
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// A file name with ".." would land one folder above home, so the check must refuse it before
// anything is fetched or written.
TEST_F(UpdateCheckServer, UpdaterNameThatLeavesTheProgramFolderIsNotDownloaded) {
  server.Set("/autoup/ZUK/ver.asp", "version=9.9.9$file=../evil.sh$arg=x");
  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::NothingToDo);
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("../evil.sh")));
}

// Each row breaks one link of the chain from key to signature to checksum to updater. Rows without
// a usable key show the no-key message and never request the updater; every other row fetches it
// first and then shows the refusal. In every row nothing is left in home and nothing is started.
TEST_F(UpdateCheckServer, AnythingShortOfASignedMatchingChecksumRunsNothingAndSaysSo) {
  const QByteArray updater("#!/bin/sh\necho tampered\n");
  const QByteArray good = UpdateSigner::ChecksumFile(updater, "up.exe");
  const QByteArray wrong = UpdateSigner::ChecksumFile("something else", "up.exe");
  UpdateSigner other;
  const QString refused = "업데이트 파일을 확인할 수 없어 업데이트하지 않았습니다.\r\n관리자에게 문의하세요.";
  const QString noKey = "업데이트 서명키가 설정되어 있지 않아 업데이트하지 않았습니다.\r\n관리자에게 문의하세요.";
  const struct Case {
    const char* what;
    QString key;
    QByteArray checksum, signature;
    QString message;
    bool downloaded;  // the updater itself was fetched before the refusal (not without a key)
  } cases[] = {
      {"no key", "", good, signer.Sign(good), noKey, false},
      {"a key that is no key", "c2hvcnQ=", good, signer.Sign(good), noKey, false},
      {"no signature", signer.PublicKeyText(), good, QByteArray(), refused, true},
      {"signed by another key", signer.PublicKeyText(), good, other.Sign(good), refused, true},
      {"signature of another checksum", signer.PublicKeyText(), good, signer.Sign(wrong), refused, true},
      {"no checksum", signer.PublicKeyText(), QByteArray(), signer.Sign(good), refused, true},
      {"signed checksum of another file", signer.PublicKeyText(), wrong, signer.Sign(wrong), refused, true},
      {"signed text that is no checksum", signer.PublicKeyText(), "not a checksum", signer.Sign("not a checksum"),
       refused, true},
  };
  // A fresh server for each row keeps Requests() limited to that row's fetches, and the settings
  // are rewritten to point at it with the row's key.
  for (const Case& c : cases) {
    FakeHttpServer fresh;
    WriteIni("서버", "업데이트서버", fresh.BaseUrl(), gSettingsPath);
    WriteIni("서버", "업데이트서명키", c.key, gSettingsPath);
    fresh.Set("/autoup/ZUK/ver.asp", "version=1.2.3$file=up.exe$arg=x");
    fresh.Set("/autoup/ZUK/up.exe", updater);
    if (!c.checksum.isNull()) fresh.Set("/autoup/ZUK/up.exe.sha256", c.checksum);
    if (!c.signature.isNull()) fresh.Set("/autoup/ZUK/up.exe.sha256.sig", c.signature);
    // Cleared so that the size check counts only this row's message.
    dialogs.shown.clear();
    EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::Refused) << c.what;
    ASSERT_EQ(dialogs.shown.size(), 1) << c.what;
    EXPECT_EQ(dialogs.shown[0].text, c.message) << c.what;
    EXPECT_EQ(fresh.Requests().contains("/autoup/ZUK/up.exe"), c.downloaded) << c.what;
    // A refused update must leave neither the updater nor its .download file in the program
    // folder.
    EXPECT_FALSE(QFile::exists(home.filePath("up.exe"))) << c.what;
    EXPECT_FALSE(QFile::exists(home.filePath("up.exe.download"))) << c.what;
  }
  EXPECT_TRUE(started.isEmpty());
}

// The key is also taken as hex text, and the signature as base64 text with a trailing newline,
// besides the raw 64 bytes.
TEST_F(UpdateCheckServer, KeyInHexAndSignatureInBase64AreTakenToo) {
  const QByteArray updater("#!/bin/sh\necho updater\n");
  const QByteArray sum = UpdateSigner::ChecksumFile(updater, "up.exe");
  Publish(updater, sum, signer.Sign(sum).toBase64() + "\n");
  WriteIni("서버", "업데이트서명키", signer.PublicKeyHex(), gSettingsPath);
  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::Started);
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The release step of the README: a key pair and a detached signature made with the openssl command.
TEST_F(UpdateCheckServer, SignatureMadeByTheOpensslCommandOfTheReadmeIsAccepted) {
  // All three files live in the temporary home; the checksum and signature files are removed once
  // published.
  const QString keyFile = home.filePath("update-signing.pem");
  const QString sumFile = home.filePath("up.exe.sha256");
  const QString sigFile = home.filePath("up.exe.sha256.sig");
  const QByteArray updater("#!/bin/sh\necho updater\n");
  const QByteArray sum = UpdateSigner::ChecksumFile(updater, "up.exe");
  QFile f(sumFile);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(sum);
  f.close();
  // Returns an empty array on a timeout or a non-zero exit; on success it appends a space, so a
  // command that prints nothing still passes the isEmpty checks.
  auto run = [](const QStringList& args) {
    QProcess p;
    p.start("openssl", args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QByteArray();
    return p.readAllStandardOutput() + QByteArray(" ");
  };
  ASSERT_FALSE(run({"genpkey", "-algorithm", "ed25519", "-out", keyFile}).isEmpty());
  // -rawin makes pkeyutl sign the file bytes themselves, as Ed25519 requires, rather than a
  // digest.
  ASSERT_FALSE(run({"pkeyutl", "-sign", "-rawin", "-inkey", keyFile, "-in", sumFile, "-out", sigFile}).isEmpty());
  QProcess pub;
  // The last 32 bytes of the DER public key are the raw Ed25519 key; base64 turns them into the
  // form the settings file holds.
  pub.start("sh", {"-c", "openssl pkey -in '" + keyFile + "' -pubout -outform DER | tail -c 32 | base64"});
  ASSERT_TRUE(pub.waitForFinished(30000));
  // trimmed() drops the newline that base64 prints.
  const QString key = QString::fromLatin1(pub.readAllStandardOutput()).trimmed();
  QFile sig(sigFile);
  ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
  Publish(updater, sum, sig.readAll());
  QFile::remove(sumFile);
  QFile::remove(sigFile);
  WriteIni("서버", "업데이트서명키", key, gSettingsPath);
  // On failure the last dialog text is printed to show why the update was refused.
  EXPECT_EQ(CheckForUpdate(options), UpdateOutcome::Started) << dialogs.LastText().toStdString();
}

// A window whose title only begins with the given text is closed, while a window with an unrelated
// title stays visible.
TEST(StartupWindows, OnlyOurOwnWindowsWithTheUpdaterTitleAreClosed) {
  QWidget updater, other;
  updater.setWindowTitle("온라인 업데이트 1.2.3");
  other.setWindowTitle("베로탄 로그인");
  updater.show();
  other.show();
  QString title = "온라인 업데이트";
  CloseWindowsByTitle(title);
  EXPECT_FALSE(updater.isVisible());
  EXPECT_TRUE(other.isVisible());
}

// The Windows Korean font names must be substituted with Nanum families, and the Korean
// translations of Qt must load.
TEST(StartupLook, WindowsFontNamesMapToNanumAndQtSpeaksKorean) {
  print::InstallFontSubstitutions();
  // Qt keeps family names in lower case.
  EXPECT_EQ(QFont::substitute("굴림"), "nanumgothic");
  EXPECT_EQ(QFont::substitute("바탕"), "nanummyeongjo");
  EXPECT_EQ(QFont::substitute("굴림체"), "nanumgothiccoding");
  ASSERT_TRUE(LoadKoreanTranslations(*QCoreApplication::instance()));
  // This is the text Qt gives its standard Yes button, so a pass shows that Qt's own dialogs are
  // translated.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "예(&Y)");
}
