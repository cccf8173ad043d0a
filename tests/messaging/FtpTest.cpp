// The FTP client against a real FTP server on 127.0.0.1: block uploads with their progress events, a cancel
// inside an event, uploads cut on the way that leave the server's file as it was, the error texts, and the
// folder, file and download operations.
#include <gtest/gtest.h>
#include <zlib.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "platform/net/Ftp.h"
#include "platform/net/FtpContentCheck.h"
#include "support/FtpServer.h"
#include "support/Ports.h"

using testing_support::FtpServer;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QByteArray Pattern(qint64 size) {
  QByteArray b(int(size), '\0');
  for (int i = 0; i < b.size(); ++i) b[i] = char((i * 7 + i / 251) & 0xFF);
  return b;
}

QStringList Names(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  names.sort();
  return names;
}

// Two uploads of 300,000 bytes onto one name on a store-only account, ours and theirs, which differs from ours
// in its first and last 16 bytes. Ours has written more than 16 bytes when theirs starts and not yet its last
// ones, so the name ends up holding theirs' head and ours' rest: a file of the right size that is neither,
// chosen so that its CRC has a leading zero.
struct MixedPair {
  static constexpr int kEnds = 16;
  MixedPair() {
    for (int n = 0;; ++n) {
      mixed = QByteArray("theirs ").append(QByteArray::number(n).rightJustified(kEnds - 7, '0')) + ours.mid(kEnds);
      if (crc32_z(0, reinterpret_cast<const Bytef*>(mixed.constData()), size_t(mixed.size())) < 0x10000000) break;
    }
    theirs = mixed.chopped(kEnds) + QByteArray(kEnds, 't');
  }
  QByteArray ours = Pattern(300000), mixed, theirs;
};

// What a straight upload that the server's digest of the name shows to be mixed is told.
std::string ToldMixed(const char* algorithm) {
  return QStringLiteral("FTPUploadFile error code: 25 Message: 서버에 있는 파일의 내용이 올린 파일과 다릅니다(%1). 서버의 "
                        "파일은 이제 온전하지 않으며, 다음 업로드에서 파일 전체를 다시 보냅니다.")
      .arg(algorithm)
      .toStdString();
}

class FtpClient : public testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<FtpServer>(root.path(), "ftpuser", "secret");
    if (!server->up) GTEST_SKIP() << "no FTP server (python3-pyftpdlib)";
  }
  bool Connect(net::cFTP& ftp, const QString& password = "secret") {
    return ftp.OpenConnection("127.0.0.1", QString::number(server->port), "ftpuser", password);
  }
  // Logs in to `server` for binary transfers, as the program's uploaders do.
  bool Binary(net::cFTP& ftp, const FtpServer& server, const QString& user = "ftpuser") {
    if (!ftp.OpenConnection("127.0.0.1", QString::number(server.port), user, "secret")) return false;
    ftp.SetTransferBinary();
    return true;
  }
  QString Local(const QString& name, const QByteArray& bytes) {
    const QString path = local.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  }
  void Put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(root.filePath(path)).absolutePath());
    QFile f(root.filePath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray Remote(const QString& path) {
    QFile f(root.filePath(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // In place of the test's server, one for a store-only account that offers XSHA256 and tells the digests
  // numbered `late` only after `seconds`, with a folder s; `ftp` and `other` logged in to it.
  void LateChecks(const QString& user, const QList<int>& late, int seconds, net::cFTP& ftp, net::cFTP& other) {
    FtpServer::Behaviour behaviour;
    behaviour.permissions = "elrdw";
    behaviour.digest = "XSHA256";
    behaviour.lateDigests = late;
    behaviour.lateDigestSeconds = seconds;
    server = std::make_unique<FtpServer>(root.path(), user, "secret", behaviour);
    ASSERT_TRUE(server->up);
    ASSERT_TRUE(QDir().mkpath(root.filePath("s")));
    ASSERT_TRUE(Binary(ftp, *server, user));
    ASSERT_TRUE(Binary(other, *server, user));
  }
  // Sends the pair's ours onto /s/same.bin with `ftp` while `other` sends theirs onto it; whether `ftp` told
  // its upload done. Theirs is told done: it was whole when its server told it.
  bool SendMixed(net::cFTP& ftp, net::cFTP& other, const MixedPair& pair) {
    bool theirsArrived = false;
    ftp.FileTransferProgress = [&](qint64, qint64) {
      if (std::exchange(theirsArrived, true)) return;
      const QDeadlineTimer patience(testing_support::kPatienceMs);
      while (QFileInfo(root.filePath("s/same.bin")).size() < MixedPair::kEnds && !patience.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      QString theirFile = Local("theirs.bin", pair.theirs), name = "/s/same.bin";
      EXPECT_TRUE(other.FTPUploadFile(theirFile, name)) << "whole when told: " << other.GetLastErrorMessage().toStdString();
    };
    QString from = Local("ours.bin", pair.ours), to = "/s/same.bin";
    const bool done = ftp.FTPUploadFile(from, to);
    ftp.FileTransferProgress = nullptr;
    EXPECT_TRUE(Remote("s/same.bin") == pair.mixed) << "the two uploads mixed";
    return done;
  }
  QTemporaryDir root, local;
  std::unique_ptr<FtpServer> server;
};

using Events = QList<QPair<qint64, qint64>>;

TEST_F(FtpClient, AnUploadTellsItsProgressAfterEveryBlock) {
  const struct {
    qint64 size;
    Events events;
  } cases[] = {
      {0, {{0, 0}}},
      {100, {{100, 100}}},
      {81920, {{40960, 81920}, {81920, 81920}, {81920, 81920}}},
      {100000, {{40960, 100000}, {81920, 100000}, {100000, 100000}}},
  };
  for (const auto& c : cases) {
    net::cFTP ftp;
    ASSERT_TRUE(Connect(ftp)) << ftp.GetLastErrorMessage().toStdString();
    ftp.SetTransferBinary();
    Events events;
    ftp.FileTransferProgress = [&](qint64 cur, qint64 total) { events << qMakePair(cur, total); };
    ftp.TransferState = [] { return 0; };
    const QByteArray bytes = Pattern(c.size);
    QString from = "  " + Local("up.bin", bytes) + " ", to = QString(" /f%1.bin ").arg(c.size);
    EXPECT_TRUE(ftp.FTPUploadFile(from, to)) << c.size;
    EXPECT_EQ(to, QString("/f%1.bin").arg(c.size)) << "the names come back trimmed";
    EXPECT_EQ(events, c.events) << c.size;
    EXPECT_EQ(Remote(QString("f%1.bin").arg(c.size)), bytes) << c.size;
  }
}

TEST_F(FtpClient, ACancelInsideAnEventStopsAfterTheNextBlock) {
  int state = 0;
  Events events;
  net::cFTP ftp;
  ASSERT_TRUE(Connect(ftp));
  ftp.SetTransferBinary();
  ftp.TransferState = [&] { return state; };
  ftp.FileTransferProgress = [&](qint64 cur, qint64 total) {
    events << qMakePair(cur, total);
    state = 2;  // what the progress window's cancel does inside the event
  };
  QString from = Local("big.bin", Pattern(5 * 40960)), to = "/big.bin";
  EXPECT_FALSE(ftp.FTPUploadFile(from, to));
  EXPECT_EQ(events, (Events{{40960, 204800}})) << "no event after the stop";
  EXPECT_EQ(state, 2);
  EXPECT_EQ(ftp.GetLastErrorMessage(), QStringLiteral("FTPUploadFile error code: 42 Message: 전송이 취소되었습니다."));
  EXPECT_FALSE(QFile::exists(root.filePath("big.bin"))) << "a cancelled upload leaves nothing on the server";

  // Cancelled once the server has every byte but before the last event: not kept either.
  events.clear();
  state = 0;
  from = Local("two.bin", Pattern(2 * 40960));
  to = "/two.bin";
  ftp.FileTransferProgress = [&](qint64 cur, qint64 total) {
    events << qMakePair(cur, total);
    if (cur == 2 * 40960) state = 2;
  };
  EXPECT_FALSE(ftp.FTPUploadFile(from, to));
  EXPECT_EQ(events, (Events{{40960, 81920}, {81920, 81920}}));
  EXPECT_FALSE(QFile::exists(root.filePath("two.bin")));
  ftp.FileTransferProgress = [&](qint64 cur, qint64 total) {
    events << qMakePair(cur, total);
    state = 2;
  };

  // Cancelled inside the last event the upload is complete all the same.
  events.clear();
  state = 0;
  from = Local("small.bin", Pattern(100));
  to = "/small.bin";
  EXPECT_TRUE(ftp.FTPUploadFile(from, to));
  EXPECT_EQ(events, (Events{{100, 100}}));
  EXPECT_EQ(state, 2);
  EXPECT_EQ(Remote("small.bin"), Pattern(100));

  // A state that is not 0 from the start writes one block and stops without an event.
  events.clear();
  from = Local("big.bin", Pattern(3 * 40960));
  to = "/again.bin";
  EXPECT_FALSE(ftp.FTPUploadFile(from, to));
  EXPECT_TRUE(events.isEmpty());
  EXPECT_FALSE(QFile::exists(root.filePath("again.bin")));
}

// The file a folder holds stays byte for byte whichever way an upload over it ends early: the server closing
// the session, the server going away (its part then waits for the next upload into the folder), the user
// cancelling. An upload that arrives whole replaces the file whole.
TEST_F(FtpClient, AnUploadCutOnTheWayLeavesTheServersFileAsItWas) {
  const QByteArray old = Pattern(123477), fresh = QByteArray(1000000, 'n');
  const QString from = Local("new.bin", fresh);
  enum Cut { SessionClosed, ServerKilled, Cancelled };
  for (const Cut cut : {SessionClosed, ServerKilled, Cancelled}) {
    SCOPED_TRACE(int(cut));
    Put("box/old.bin", old);
    FtpServer::Behaviour slow;
    slow.readBytesPerSecond = 200000;
    if (cut == SessionClosed) slow.closeSessionAfter = 3 * net::cFTP::kBlockSize;
    FtpServer throttled(root.path(), "ftpuser", "secret", slow);
    ASSERT_TRUE(throttled.up);
    net::cFTP ftp;
    ASSERT_TRUE(ftp.OpenConnection("127.0.0.1", QString::number(throttled.port), "ftpuser", "secret"));
    ftp.SetTransferBinary();
    int state = 0, events = 0;
    ftp.TransferState = [&] { return state; };
    ftp.FileTransferProgress = [&](qint64, qint64) {
      if (++events != 3) return;
      if (cut == Cancelled) state = 2;
      if (cut == ServerKilled) throttled.Kill();
    };
    QString f = from, to = "/box/old.bin";
    EXPECT_FALSE(ftp.FTPUploadFile(f, to));
    EXPECT_FALSE(ftp.GetLastErrorMessage().isEmpty());
    EXPECT_EQ(Remote("box/old.bin"), old);
    const QStringList left = Names(root.filePath("box"));
    if (cut != ServerKilled) {
      EXPECT_EQ(left, QStringList{"old.bin"});
      continue;
    }
    // Nobody could remove the part: at most it stands beside the file, and the next upload into the folder
    // clears it.
    ASSERT_EQ(left.size(), 2) << left.join(' ').toStdString();
    EXPECT_TRUE(left[1].startsWith("verotan-upload-")) << left[1].toStdString();
    EXPECT_LT(QFileInfo(root.filePath("box/" + left[1])).size(), fresh.size());
    net::cFTP next;
    ASSERT_TRUE(Connect(next));
    next.SetTransferBinary();
    QString small = Local("small.bin", "small"), name = "/box/other.bin";
    ASSERT_TRUE(next.FTPUploadFile(small, name)) << next.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Names(root.filePath("box")), (QStringList{"old.bin", "other.bin"}));
    QFile::remove(root.filePath("box/other.bin"));
  }
}

// Whether the server renames onto a taken name or refuses to, a whole upload takes the file's place and
// nothing else stays in the folder.
TEST_F(FtpClient, AWholeUploadReplacesTheFile) {
  for (const bool refuses : {false, true}) {
    SCOPED_TRACE(refuses);
    FtpServer::Behaviour behaviour;
    behaviour.refuseRenameOntoFile = refuses;
    FtpServer server(root.path(), "ftpuser", "secret", behaviour);
    ASSERT_TRUE(server.up);
    Put("box/seal.gif", Pattern(5000));
    net::cFTP ftp;
    ASSERT_TRUE(ftp.OpenConnection("127.0.0.1", QString::number(server.port), "ftpuser", "secret"));
    ftp.SetTransferBinary();
    ASSERT_TRUE(ftp.SetFTPDirectory("box"));
    for (const qint64 size : {qint64(90000), qint64(100)}) {
      QString from = Local("seal.gif", Pattern(size).mid(1) + 'x'), to = "seal.gif";
      ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
      EXPECT_EQ(Remote("box/seal.gif"), Pattern(size).mid(1) + 'x') << size;
      EXPECT_EQ(Names(root.filePath("box")), QStringList{"seal.gif"}) << size;
    }
    // A name the folder does not hold yet.
    QString from = Local("first.gif", "first"), to = "first.gif";
    ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Remote("box/first.gif"), "first");
    QDir(root.filePath("box")).removeRecursively();
  }
}

// Two workstations of one login upload into one folder (the mail folder, the root of the e-tax account):
// while one upload is on its way, another connection makes its own upload into that folder, and both arrive.
TEST_F(FtpClient, TwoConnectionsUploadIntoOneFolderAtOnce) {
  FtpServer::Behaviour slow;
  slow.readBytesPerSecond = 400000;
  FtpServer throttled(root.path(), "ftpuser", "secret", slow);
  ASSERT_TRUE(throttled.up);
  Put("box/kept.bin", "kept");
  const QByteArray first = Pattern(1000000), second = QByteArray(150000, 's');
  net::cFTP a, b;
  ASSERT_TRUE(Binary(a, throttled));
  ASSERT_TRUE(Binary(b, throttled));
  bool bDone = false, bArrived = false;
  a.FileTransferProgress = [&](qint64 sent, qint64) {
    if (bDone || sent < 3 * net::cFTP::kBlockSize) return;
    bDone = true;
    QString from = Local("b.bin", second), to = "/box/b.bin";
    bArrived = b.FTPUploadFile(from, to);
    EXPECT_TRUE(bArrived) << b.GetLastErrorMessage().toStdString();
  };
  QString from = Local("a.bin", first), to = "/box/a.bin";
  EXPECT_TRUE(a.FTPUploadFile(from, to)) << a.GetLastErrorMessage().toStdString();
  ASSERT_TRUE(bDone) << "the second upload ran while the first was on its way";
  EXPECT_EQ(Remote("box/a.bin"), first);
  EXPECT_EQ(Remote("box/b.bin"), second);
  EXPECT_EQ(Names(root.filePath("box")), (QStringList{"a.bin", "b.bin", "kept.bin"}));
}

// What a cut upload of another program left is removed only when the server last wrote it a day ago or
// earlier: a part written an hour ago may be an upload still on its way (a clock of the server's own,
// whatever the workstation's says).
TEST_F(FtpClient, OnlyPartsADayOldAreLeftovers) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const struct {
    const char* name;
    QDateTime written;
    bool stays;
  } parts[] = {
      {"verotan-upload-1a2b.part", now.addDays(-2), false},
      {"verotan-upload-3c4d.part", now.addSecs(-25 * 3600), false},
      {"verotan-upload-5e6f.part", now.addSecs(-3600), true},
      {"verotan-upload-7a8b.part", now.addSecs(-60), true},
  };
  QStringList expected{"seal.gif"};
  for (const auto& p : parts) {
    Put(QString("box/") + p.name, "half");
    QFile f(root.filePath(QString("box/") + p.name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(p.written, QFileDevice::FileModificationTime));
    if (p.stays) expected << p.name;
  }
  expected.sort();
  net::cFTP ftp;
  ASSERT_TRUE(Binary(ftp, *server));
  QString from = Local("seal.gif", "seal"), to = "/box/seal.gif";
  ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
  EXPECT_EQ(Names(root.filePath("box")), expected);
}

// On a server that refuses a rename onto a taken name the old file steps aside for a moment. A server that
// ends just then: the upload is told as the lost connection, and the next connection into the folder puts
// the old file back under its name, or, when a whole file stands under that name again, removes the old one.
TEST_F(FtpClient, AServerGoneBetweenTheRenamesKeepsTheOldFile) {
  for (const bool nameTakenAgain : {false, true}) {
    SCOPED_TRACE(nameTakenAgain);
    const QByteArray old = Pattern(5000);
    Put("box/seal.gif", old);
    {
      FtpServer::Behaviour dying;
      dying.refuseRenameOntoFile = true;
      dying.exitAfterRenames = 1;
      FtpServer server(root.path(), "ftpuser", "secret", dying);
      ASSERT_TRUE(server.up);
      net::cFTP ftp;
      ASSERT_TRUE(Binary(ftp, server));
      QString from = Local("seal.gif", "new seal"), to = "/box/seal.gif";
      EXPECT_FALSE(ftp.FTPUploadFile(from, to));
      EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("FTPUploadFile error code: "))
          << "the lost connection, not the refusal before it: " << ftp.GetLastErrorMessage().toStdString();
      ASSERT_TRUE(server.process.waitForFinished(FtpServer::kStartSeconds * 1000)) << "the server ended on the rename";
      EXPECT_FALSE(QFile::exists(root.filePath("box/seal.gif"))) << "the old file had stepped aside";
    }
    if (nameTakenAgain) Put("box/seal.gif", "another workstation's");
    FtpServer::Behaviour refusing;
    refusing.refuseRenameOntoFile = true;
    FtpServer again(root.path(), "ftpuser", "secret", refusing);
    ASSERT_TRUE(again.up);
    net::cFTP next;
    ASSERT_TRUE(Binary(next, again));
    QString from = Local("other.gif", "other"), to = "/box/other.gif";
    ASSERT_TRUE(next.FTPUploadFile(from, to)) << next.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Remote("box/seal.gif"), nameTakenAgain ? QByteArray("another workstation's") : old);
    EXPECT_EQ(Names(root.filePath("box")), (QStringList{"other.gif", "seal.gif"}));
    QDir(root.filePath("box")).removeRecursively();
  }
}

// An account that may store but neither rename nor delete (as some outside services give), or store and
// delete but not rename: uploads arrive, the first by a second transfer straight onto the name, later ones
// of any connection to that server straight away; what could not be removed is left empty.
TEST_F(FtpClient, AnAccountThatMayOnlyStoreStillTakesUploads) {
  for (const QString rights : {"elrw", "elrdw"}) {
    SCOPED_TRACE(rights.toStdString());
    FtpServer::Behaviour behaviour;
    behaviour.permissions = rights;
    const QString user = "only-" + rights;  // each account a server of its own to the client
    FtpServer server(root.path(), user, "secret", behaviour);
    ASSERT_TRUE(server.up);
    Put("box/seal.gif", Pattern(5000));
    const auto parts = [&] {
      QStringList found;
      for (const QString& name : Names(root.filePath("box")))
        if (name != "seal.gif" && name != "first.gif") found << name;
      return found;
    };
    for (int connection = 0; connection < 2; ++connection) {
      net::cFTP ftp;
      ASSERT_TRUE(Binary(ftp, server, user));
      Events events;
      ftp.FileTransferProgress = [&](qint64 cur, qint64 total) { events << qMakePair(cur, total); };
      const QByteArray seal = Pattern(90000 + connection);
      QString from = Local("seal.gif", seal), to = "/box/seal.gif";
      ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
      EXPECT_EQ(Remote("box/seal.gif"), seal);
      EXPECT_EQ(events.last(), qMakePair(qint64(seal.size()), qint64(seal.size())));
      from = Local("first.gif", "first " + QByteArray::number(connection));
      to = "/box/first.gif";
      ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
      EXPECT_EQ(Remote("box/first.gif"), "first " + QByteArray::number(connection));
      const QStringList left = parts();
      if (rights.contains('d')) {
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
      } else {
        ASSERT_EQ(left.size(), 1) << "one try of a rename, then straight onto the name: " << left.join(' ').toStdString();
        EXPECT_EQ(QFileInfo(root.filePath("box/" + left[0])).size(), 0) << "its bytes are gone";
      }
    }
    QDir(root.filePath("box")).removeRecursively();
  }
}

// On an account that may store and delete but not rename every upload goes straight onto its name. It is told
// done only when the server tells that name with the bytes sent, by SIZE or, where the server does not answer
// SIZE (502, or 550 as where SIZE is denied), by MLST or its listing: a 550 is "no such file" only when the
// listing agrees. A failed one leaves the name alone, since it may hold another workstation's whole upload by
// now, and its text says what it left.
TEST_F(FtpClient, AStraightUploadIsDoneOnlyWhenTheServerTellsItsWholeFile) {
  enum Meanwhile { Nothing, NameRemoved, LargerUploadArrived, Cut, Cancelled };
  const QString left = QStringLiteral(" 서버의 파일은 이제 온전하지 않으며, 다음 업로드에서 파일 전체를 다시 보냅니다.");
  const QString gone = QStringLiteral("FTPUploadFile error code: 78 Message: 올린 파일이 서버에 없습니다.");
  const QString larger = QStringLiteral(
      "FTPUploadFile error code: 25 Message: 서버에 있는 파일은 3000000 바이트로, 올린 1000000 바이트와 다릅니다.") + left;
  const QString cancelled = QStringLiteral("FTPUploadFile error code: 42 Message: 전송이 취소되었습니다.") + left;
  const struct {
    Meanwhile meanwhile;
    QStringList refused;  // what the server does not answer (502)
    QStringList denied;   // what it answers "550 Permission denied."
    QString said;         // empty: the upload is done; otherwise the whole text, or its start ending in ": "
    qint64 stands;        // the bytes under the name afterwards: -1 none, 0 some but not all of ours
  } cases[] = {
      {Nothing, {}, {}, "", 1000000},
      {Nothing, {"SIZE"}, {}, "", 1000000},
      {Nothing, {"SIZE", "MLST"}, {}, "", 1000000},
      {Nothing, {}, {"SIZE"}, "", 1000000},
      {Nothing, {}, {"SIZE", "MLST"}, "", 1000000},
      {NameRemoved, {}, {}, gone, -1},
      {NameRemoved, {"SIZE"}, {}, gone, -1},
      {NameRemoved, {"SIZE", "MLST"}, {}, gone, -1},
      {NameRemoved, {}, {"SIZE", "MLST"}, gone, -1},
      {LargerUploadArrived, {}, {}, larger, 3000000},
      {LargerUploadArrived, {"SIZE", "MLST"}, {}, larger, 3000000},
      {LargerUploadArrived, {}, {"SIZE"}, larger, 3000000},
      {Cut, {}, {}, "FTPUploadFile error code: ", 0},
      {Cancelled, {}, {}, cancelled, 0},
  };
  const QByteArray ours = Pattern(1000000), theirs = QByteArray(3000000, 't');
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.meanwhile) << " refused " << c.refused.join(',').toStdString() << " denied "
                                    << c.denied.join(',').toStdString());
    FtpServer::Behaviour behaviour;
    behaviour.permissions = "elrdw";
    behaviour.refusedCommands = c.refused;
    behaviour.deniedCommands = c.denied;
    if (c.meanwhile == Cut) behaviour.closeSessionAfter = 5 * net::cFTP::kBlockSize;
    FtpServer storeOnly(root.path(), "ftpuser", "secret", behaviour);
    ASSERT_TRUE(storeOnly.up);
    Put("s/same.bin", Pattern(500000));  // a whole file of before
    net::cFTP ftp, other;
    ASSERT_TRUE(Binary(ftp, storeOnly));
    ASSERT_TRUE(Binary(other, storeOnly));
    QString from = Local("learn.bin", "learn"), to = "/s/learn.bin";
    ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << "the first upload learns that the login may not rename: "
                                             << ftp.GetLastErrorMessage().toStdString();
    int events = 0, state = 0;
    ftp.TransferState = [&] { return state; };
    ftp.FileTransferProgress = [&](qint64, qint64) {
      ++events;
      if (c.meanwhile == Cancelled && events == 5) state = 2;  // the progress window's cancel at the fifth block
      if (events != 1) return;
      if (c.meanwhile == NameRemoved) {
        EXPECT_TRUE(other.DeleteFTPFile("/s/same.bin")) << other.GetLastErrorMessage().toStdString();
      } else if (c.meanwhile == LargerUploadArrived) {
        QString theirFile = Local("theirs.bin", theirs), name = "/s/same.bin";
        EXPECT_TRUE(other.FTPUploadFile(theirFile, name)) << other.GetLastErrorMessage().toStdString();
      }
    };
    from = Local("ours.bin", ours);
    to = "/s/same.bin";
    EXPECT_EQ(ftp.FTPUploadFile(from, to), c.said.isEmpty());
    const QString said = ftp.GetLastErrorMessage();
    if (c.said.endsWith(": ")) {
      EXPECT_TRUE(said.startsWith(c.said) && said.endsWith(left)) << said.toStdString();
    } else {
      EXPECT_EQ(said.toStdString(), c.said.toStdString());
    }
    const QFileInfo stands(root.filePath("s/same.bin"));
    if (c.stands < 0) {
      EXPECT_FALSE(stands.exists());
    } else if (c.stands == 0) {
      ASSERT_TRUE(stands.exists()) << "what the cut upload wrote stays";
      EXPECT_LT(stands.size(), ours.size());
    } else {
      EXPECT_EQ(stands.size(), c.stands);
    }
    if (c.said.isEmpty()) {
      EXPECT_EQ(Remote("s/same.bin"), ours);
    }
    EXPECT_EQ(Names(root.filePath("s")), (stands.exists() ? QStringList{"learn.bin", "same.bin"} : QStringList{"learn.bin"}));
    QDir(root.filePath("s")).removeRecursively();
  }
}

// A server that refuses SIZE with 550 (as vsftpd's cmds_denied does), or SIZE and MLST: every whole upload is
// told done and stands whole under its name, plain, spaced or Korean, whether the login renames a part onto
// the name or sends straight onto it; the listing tells a missing file.
TEST_F(FtpClient, AServerRefusingSizeWith550StillTakesEveryUpload) {
  const QStringList names = {"plain.bin", "with space.bin", QStringLiteral("도장 이미지.gif")};
  const QStringList denied[] = {{"SIZE"}, {"SIZE", "MLST"}};
  for (const QString rights : {"elradfmwMT", "elrdw"}) {
    for (const QStringList& refused : denied) {
      SCOPED_TRACE(testing::Message() << rights.toStdString() << " denied " << refused.join(',').toStdString());
      FtpServer::Behaviour behaviour;
      behaviour.permissions = rights;
      behaviour.deniedCommands = refused;
      const QString user = "u-" + rights + "-" + QString::number(refused.size());  // a login of its own to the client
      FtpServer server(root.path(), user, "secret", behaviour);
      ASSERT_TRUE(server.up);
      net::cFTP ftp;
      ASSERT_TRUE(Binary(ftp, server, user));
      qint64 size = 90000;
      for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        testing_support::PutAsSent(root.path(), "box/" + name, "the file of before");
        const QByteArray bytes = Pattern(++size);
        QString from = Local("up.bin", bytes), to = "/box/" + name;
        ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(testing_support::StoredAsSent(root.path(), "box/" + name), bytes);
        EXPECT_EQ(ftp.GetFTPFileSize(to), bytes.size());
      }
      EXPECT_EQ(testing_support::NamesAsSent(root.path(), "box"), names);
      EXPECT_EQ(ftp.GetFTPFileSize("/box/missing.bin"), -1);
      testing_support::RemoveAsSent(root.path(), "box");
    }
  }
}

// On a store-only account whose server offers a content check, a straight upload is told done only when the
// server's digest of the name is the one of the bytes sent. Another connection's upload of the same size onto
// the name while ours is on its way leaves a file of that size that is neither, which the size cannot show:
// ours says so, also where the server tells a CRC without its leading zeros, and where it refuses the check
// for a moment after each file (asked again, not left to the size). A check the server refuses for good
// leaves the judgement to the size.
TEST_F(FtpClient, AStraightUploadIsToldDoneOnlyWithTheServersDigestOfItsBytes) {
  const struct {
    const char* digest;
    QStringList denied;
    int busy;       // asks refused for the moment after each file
    bool shortCrc;  // XCRC without leading zeros
    const char* algorithm;  // what the mixed file is told by; null where the server answers no check
  } servers[] = {
      {"HASH", {}, 0, false, "SHA-256"},  {"XSHA256", {}, 0, false, "SHA-256"}, {"XSHA1", {}, 0, false, "SHA-1"},
      {"XMD5", {}, 0, false, "MD5"},      {"XCRC", {}, 0, false, "CRC32"},      {"XCRC", {}, 0, true, "CRC32"},
      {"XSHA256", {}, 2, false, "SHA-256"}, {"XSHA256", {"XSHA256"}, 0, false, nullptr},
  };
  const MixedPair pair;
  for (const auto& c : servers) {
    SCOPED_TRACE(testing::Message() << c.digest << (c.denied.isEmpty() ? "" : " refused") << " busy " << c.busy
                                    << (c.shortCrc ? " short" : ""));
    FtpServer::Behaviour behaviour;
    behaviour.permissions = "elrdw";
    behaviour.digest = c.digest;
    behaviour.deniedCommands = c.denied;
    behaviour.busyDigests = c.busy;
    behaviour.crcWithoutLeadingZeros = c.shortCrc;
    const QString user = QString("d-%1-%2-%3-%4").arg(c.digest).arg(c.denied.size()).arg(c.busy).arg(c.shortCrc);
    FtpServer server(root.path(), user, "secret", behaviour);
    ASSERT_TRUE(server.up);
    Put("s/same.bin", Pattern(500000));
    net::cFTP ftp, other;
    ASSERT_TRUE(Binary(ftp, server, user)) << ftp.GetLastErrorMessage().toStdString();
    ASSERT_TRUE(Binary(other, server, user)) << other.GetLastErrorMessage().toStdString();
    QString from = Local("learn.bin", "learn"), to = "/s/learn.bin";
    ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
    from = Local("ours.bin", pair.ours);
    to = "/s/same.bin";
    ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Remote("s/same.bin"), pair.ours);
    if (c.algorithm) {
      EXPECT_FALSE(SendMixed(ftp, other, pair));
      EXPECT_EQ(ftp.GetLastErrorMessage().toStdString(), ToldMixed(c.algorithm));
    }
    QDir(root.filePath("s")).removeRecursively();
  }
}

// A content check the server refuses for the moment at every ask: the upload, whole by its size, is not told
// done, since nothing tells its content.
TEST_F(FtpClient, AContentCheckThatStaysRefusedForTheMomentLeavesTheUploadNotDone) {
  FtpServer::Behaviour behaviour;
  behaviour.permissions = "elrdw";
  behaviour.digest = "XSHA256";
  behaviour.busyDigests = 1000;
  FtpServer server(root.path(), "scanned", "secret", behaviour);
  ASSERT_TRUE(server.up);
  net::cFTP ftp;
  ASSERT_TRUE(Binary(ftp, server, "scanned"));
  QString from = Local("ours.bin", Pattern(300000)), to = "/ours.bin";
  EXPECT_FALSE(ftp.FTPUploadFile(from, to));
  EXPECT_EQ(ftp.GetLastErrorMessage().toStdString(),
            QStringLiteral("FTPUploadFile error code: 21 Message: 서버가 파일의 내용을 확인해 주지 않아 올린 파일이 "
                           "온전한지 알 수 없습니다(SHA-256): 450 File busy.")
                .toStdString());
}

// A server that offers a content check and never answers it holds an upload up for a short wait at most, not
// the reply time-out, and the upload is judged by the size as on a server without a check. For the rest of
// the run no upload to that server asks it again, on any connection.
TEST_F(FtpClient, AContentCheckLeftUnansweredHoldsUpOneUploadBriefly) {
  FtpServer::Behaviour behaviour;
  behaviour.permissions = "elrdw";
  behaviour.digest = "XSHA256";
  behaviour.silentDigest = true;
  FtpServer server(root.path(), "silent", "secret", behaviour);
  ASSERT_TRUE(server.up);
  const qint64 wait = net::ContentCheck::WaitSeconds(300000) * 1000;
  // The server named as no other test names its own, so that what is learnt of it stays with it where all
  // the tests run in one process and a later server gets its port.
  net::cFTP first, later;
  for (net::cFTP* ftp : {&first, &later}) {
    ASSERT_TRUE(ftp->OpenConnection("localhost", QString::number(server.port), "silent", "secret"))
        << ftp->GetLastErrorMessage().toStdString();
    ftp->SetTransferBinary();
  }
  const auto upload = [&](net::cFTP& ftp, const QString& name, qint64 size) {
    QElapsedTimer took;
    took.start();
    QString from = Local("up.bin", Pattern(size)), to = "/" + name;
    EXPECT_TRUE(ftp.FTPUploadFile(from, to)) << name.toStdString() << ": " << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Remote(name), Pattern(size)) << name.toStdString();
    return took.elapsed();
  };
  EXPECT_LT(upload(first, "a.bin", 300000), 2 * wait) << "the first upload waits for the check once";
  EXPECT_LT(upload(first, "b.bin", 300001), wait) << "asked no more on this connection";
  EXPECT_LT(upload(later, "c.bin", 300002), wait) << "nor on another";
}

// A server that takes long to digest a large file (a slow disk) still checks uploads: the wait grows with the
// file, so an answer that comes after the wait for a small file counts for a large one, and the server is not
// taken for one without a check. Two uploads that later mix onto one name are not told done.
TEST_F(FtpClient, ALateContentCheckOfALargeFileCounts) {
  const int late = net::ContentCheck::WaitSeconds(300000) + 1;
  const qint64 large = 30000000;
  ASSERT_GE(net::ContentCheck::WaitSeconds(large), late + 4) << "the wait for the large file leaves room for the answer";
  net::cFTP ftp, other;
  ASSERT_NO_FATAL_FAILURE(LateChecks("slowdisk", {1}, late, ftp, other));
  QString from = Local("large.bin", Pattern(large)), to = "/s/large.bin";
  ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
  const MixedPair pair;
  EXPECT_FALSE(SendMixed(ftp, other, pair));
  EXPECT_EQ(ftp.GetLastErrorMessage().toStdString(), ToldMixed("SHA-256"));
}

// A server that has answered a content check is not one without: a check it answers too late leaves only that
// upload to its size, after a wait that ends in time (the answer comes after twice the wait, so that a longer
// wait would show), and the next uploads are checked again.
TEST_F(FtpClient, AContentCheckAnsweredTooLateLeavesOnlyThatUploadToItsSize) {
  const qint64 wait = net::ContentCheck::WaitSeconds(300000);
  net::cFTP ftp, other;
  ASSERT_NO_FATAL_FAILURE(LateChecks("answered", {3}, int(2 * wait) + 1, ftp, other));
  QString from = Local("learn.bin", "learn"), to = "/s/learn.bin";
  ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
  const MixedPair pair;
  from = Local("ours.bin", pair.ours);
  to = "/s/same.bin";
  const auto upload = [&] {
    EXPECT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(Remote("s/same.bin"), pair.ours);
  };
  const qint64 answered = testing_support::MsOf(upload);
  EXPECT_TRUE(testing_support::EndedInTime(testing_support::MsOf(upload), wait * 1000, answered));
  EXPECT_FALSE(SendMixed(ftp, other, pair));
  EXPECT_EQ(ftp.GetLastErrorMessage().toStdString(), ToldMixed("SHA-256"));
}

// Two workstations send one name at once on a store-only account whose server offers a content check, each a
// block a tenth of a second: the second, smaller one starts once the server holds 400 kB of the first and
// ends while the first is on its way. The name ends up holding neither file, and neither upload is told done.
TEST_F(FtpClient, UploadsRacingOntoOneNameAreNotToldDoneWithMixedBytes) {
  FtpServer::Behaviour behaviour;
  behaviour.permissions = "elrdw";
  behaviour.digest = "XSHA256";
  FtpServer server(root.path(), "racer", "secret", behaviour);
  ASSERT_TRUE(server.up);
  net::cFTP first, second;
  ASSERT_TRUE(Binary(first, server, "racer"));
  ASSERT_TRUE(Binary(second, server, "racer"));
  ASSERT_TRUE(QDir().mkpath(root.filePath("s")));
  QString from = Local("learn.bin", "learn"), to = "/s/learn.bin";
  ASSERT_TRUE(first.FTPUploadFile(from, to)) << first.GetLastErrorMessage().toStdString();
  const QByteArray firstBytes = Pattern(1500000), secondBytes = QByteArray(300000, 's');
  QString firstFrom = Local("first.bin", firstBytes), secondFrom = Local("second.bin", secondBytes);
  const auto paced = [](qint64, qint64) { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
  first.FileTransferProgress = paced;
  second.FileTransferProgress = paced;
  // What a client has handed over may still wait in the sockets: the server's own file tells how far it is.
  bool secondStarted = false, secondDone = true;
  QString secondSaid;
  std::thread racer([&] {
    const QDeadlineTimer patience(testing_support::kPatienceMs);
    while (QFileInfo(root.filePath("s/same.bin")).size() < 400000 && !patience.hasExpired())
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (patience.hasExpired()) return;
    secondStarted = true;
    QString name = "/s/same.bin";
    secondDone = second.FTPUploadFile(secondFrom, name);
    secondSaid = second.GetLastErrorMessage();
  });
  QString name = "/s/same.bin";
  const bool firstDone = first.FTPUploadFile(firstFrom, name);
  racer.join();
  ASSERT_TRUE(secondStarted) << "the server never held 400 kB of the first upload: " << first.GetLastErrorMessage().toStdString();
  const QByteArray stands = Remote("s/same.bin");
  EXPECT_TRUE(stands != firstBytes && stands != secondBytes) << "the two uploads mixed: " << stands.size();
  EXPECT_FALSE(firstDone);
  EXPECT_TRUE(first.GetLastErrorMessage().contains(QStringLiteral("서버에 있는 파일의 내용이 올린 파일과 다릅니다(SHA-256).")))
      << first.GetLastErrorMessage().toStdString();
  EXPECT_FALSE(secondDone) << secondSaid.toStdString();
}

// A server whose scanner still holds a new file refuses to rename it for a moment ("450 File busy."): the
// rename is tried again a few times, and where the refusal does not pass the upload fails in the server's
// words with the old file as it was. Either way the login still sends through a part: a later upload
// cancelled on its way leaves the file as it stands.
TEST_F(FtpClient, ARefusalOfTheRenameThatMayPassIsTriedAgain) {
  const struct {
    int busy;  // renames refused before one is let through
    bool done;
  } cases[] = {{1, true}, {1000, false}};
  const QByteArray old = Pattern(500000), fresh = QByteArray(90000, 'f');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.busy);
    FtpServer::Behaviour scanned;
    scanned.busyRenames = c.busy;
    FtpServer server(root.path(), "ftpuser", "secret", scanned);
    ASSERT_TRUE(server.up);
    Put("box/seal.gif", old);
    net::cFTP ftp;
    ASSERT_TRUE(Binary(ftp, server));
    QString from = Local("seal.gif", fresh), to = "/box/seal.gif";
    EXPECT_EQ(ftp.FTPUploadFile(from, to), c.done);
    EXPECT_EQ(ftp.GetLastErrorMessage().toStdString(), c.done ? "" : "450 File busy.");
    const QByteArray stands = c.done ? fresh : old;
    EXPECT_EQ(Remote("box/seal.gif"), stands);
    EXPECT_EQ(Names(root.filePath("box")), QStringList{"seal.gif"});

    int state = 0;
    ftp.TransferState = [&] { return state; };
    ftp.FileTransferProgress = [&](qint64, qint64) { state = 2; };
    from = Local("next.gif", Pattern(300000));
    EXPECT_FALSE(ftp.FTPUploadFile(from, to));
    EXPECT_EQ(Remote("box/seal.gif"), stands);
    EXPECT_EQ(Names(root.filePath("box")), QStringList{"seal.gif"});
    QDir(root.filePath("box")).removeRecursively();
  }
}

// Files of users whose names only look like what an upload leaves (a part, an old file stepped aside) are
// neither removed nor renamed, however old; the program's own are.
TEST_F(FtpClient, OnlyTheProgramsOwnNamesAreTakenForWhatAnUploadLeft) {
  const QStringList users = {"verotan-upload-report.part", "verotan-upload-0123ABCD.part",
                             "verotan-upload-0123456789abcdef0.part", "verotan-aside-meeting-notes-v2-report.txt",
                             "verotan-aside-0123456789ABCDEF-seal.gif"};
  const QString ownAside = "verotan-aside-0123456789abcdef-old.gif", ownPart = "verotan-upload-00c0ffee.part";
  for (const QString& name : users + QStringList{"seal.gif", ownAside, ownPart}) {
    Put("box/" + name, "a user's " + name.toUtf8());
    QFile f(root.filePath("box/" + name));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-30), QFileDevice::FileModificationTime));
  }
  net::cFTP ftp;
  ASSERT_TRUE(Binary(ftp, *server));
  QString from = Local("new.gif", "new"), to = "/box/new.gif";
  ASSERT_TRUE(ftp.FTPUploadFile(from, to)) << ftp.GetLastErrorMessage().toStdString();
  QStringList expected = users + QStringList{"seal.gif", "old.gif", "new.gif"};
  expected.sort();
  EXPECT_EQ(Names(root.filePath("box")), expected);
  for (const QString& name : users) EXPECT_EQ(Remote("box/" + name), "a user's " + name.toUtf8());
  EXPECT_EQ(Remote("box/old.gif"), "a user's " + ownAside.toUtf8()) << "the program's own old file takes its name again";
}

TEST_F(FtpClient, FailuresLeaveTheirTexts) {
  {
    net::cFTP ftp;
    EXPECT_FALSE(Connect(ftp, "wrong"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("530 ")) << "the server's own answer alone: "
                                                              << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPFileSize("/x"), -2);
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("FtpFindFirstFile error code: ")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), "");
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("FtpGetCurrentDirectory error code: "));
    QString from = Local("a.txt", "a"), to = "/a.txt";
    EXPECT_FALSE(ftp.FTPUploadFile(from, to));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("FTPUploadFile error code: 7 Message: ")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.FTPDownloadFile(local.filePath("a.back"), "/a.txt"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("FTPDownloadFile error code: 7 Message: ")) << ftp.GetLastErrorMessage().toStdString();
  }
  {
    net::cFTP ftp;
    const testing_support::PortWithNobody nobody;
    EXPECT_FALSE(ftp.OpenConnection("127.0.0.1", QString::number(nobody.port()), "ftpuser", "secret"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("InternetConnect error code: 7 Message: ")) << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.OpenConnection("127.0.0.1", "70000", "ftpuser", "secret"));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("InternetConnect error code: "));
  }
  net::cFTP ftp;
  EXPECT_EQ(ftp.GetLastErrorMessage(), "");
  ASSERT_TRUE(Connect(ftp));
  EXPECT_EQ(ftp.GetFTPFileSize("/missing.bin"), -1);
  EXPECT_EQ(ftp.GetLastErrorMessage(), "") << "a missing file is no error";
  EXPECT_FALSE(ftp.SetFTPDirectory("/nowhere"));
  EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("550 ")) << ftp.GetLastErrorMessage().toStdString();
  EXPECT_TRUE(ftp.CreateFTPDirectory("made"));
  EXPECT_FALSE(ftp.CreateFTPDirectory("made")) << "it is there already";
  EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("550 ")) << ftp.GetLastErrorMessage().toStdString();
  // Each failed transfer says why: in the client's words, or in the server's own when it refused.
  QFile there(root.filePath("there.bin"));
  ASSERT_TRUE(there.open(QIODevice::WriteOnly));
  there.write("there");
  there.close();
  const auto upload = [&](QString from, QString to) { return ftp.FTPUploadFile(from, to); };
  const struct {
    std::function<bool()> transfer;
    QString said;
  } transfers[] = {
      {[&] { return upload("   ", "/x.bin"); }, QStringLiteral("FTPUploadFile error code: 3 Message: 파일 이름이 없습니다.")},
      {[&] { return upload(local.filePath("not-there.bin"), "/x.bin"); }, "FTPUploadFile error code: 26 Message: "},
      {[&] { return upload(Local("a.txt", "a"), "/nowhere/x.bin"); }, "550 "},
      {[&] { return ftp.FTPDownloadFile(local.filePath("b.bin"), "none.bin"); },
       QStringLiteral("FTPDownloadFile error code: 78 Message: 서버에 그 파일이 없습니다: none.bin")},
      {[&] { return ftp.FTPDownloadFile(local.filePath("no/such/folder/b.bin"), "there.bin"); },
       "FTPDownloadFile error code: 23 Message: "},
  };
  for (const auto& t : transfers) {
    EXPECT_FALSE(t.transfer()) << t.said.toStdString();
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(t.said)) << ftp.GetLastErrorMessage().toStdString();
  }
  EXPECT_FALSE(QFile::exists(root.filePath("x.bin")));
  // A whole upload after them leaves no failure told.
  EXPECT_TRUE(upload(Local("a.txt", "a"), "/a.txt"));
  EXPECT_EQ(ftp.GetLastErrorMessage().toStdString(), "");
}

// The server goes away between the size and the bytes: the download says why, and the local file the
// user had is still there as it was.
TEST_F(FtpClient, AFailedDownloadKeepsTheLocalFile) {
  QFile remote(root.filePath("new.bin"));
  ASSERT_TRUE(remote.open(QIODevice::WriteOnly));
  remote.write(Pattern(90000));
  remote.close();
  const QString kept = Local("kept.bin", "what the user had");
  net::cFTP ftp;
  ASSERT_TRUE(Connect(ftp));
  ftp.SetTransferBinary();
  QTimer::singleShot(0, [&] { server->Kill(); });
  EXPECT_FALSE(ftp.FTPDownloadFile(kept, "new.bin"));
  EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith("FTPDownloadFile error code: ")) << ftp.GetLastErrorMessage().toStdString();
  QFile f(kept);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "what the user had");
  EXPECT_EQ(QDir(local.path()).entryList(QDir::Files), QStringList{"kept.bin"}) << "nothing half-written beside it";
}

TEST_F(FtpClient, FoldersFilesAndDownloads) {
  net::cFTP ftp;
  ftp.SetModeActive();  // every connection is passive all the same
  ASSERT_TRUE(Connect(ftp));
  EXPECT_EQ(ftp.GetFTPDirectory(), "/");
  ftp.SetTransferBinary();
  ASSERT_TRUE(ftp.CreateFTPDirectory("box"));
  ASSERT_TRUE(ftp.SetFTPDirectory("box"));
  EXPECT_EQ(ftp.GetFTPDirectory(), "/box");
  QString from = Local("one.bin", Pattern(90000)), to = "one.bin";
  ASSERT_TRUE(ftp.FTPUploadFile(from, to));
  EXPECT_EQ(Remote("box/one.bin"), Pattern(90000));
  EXPECT_EQ(ftp.GetFTPFileSize("one.bin"), 90000);
  EXPECT_TRUE(ftp.RenameFTPFile("one.bin", "/box/two.bin"));
  EXPECT_EQ(ftp.GetFTPFileSize("/box/two.bin"), 90000);

  // A longer local file is cut to what arrives.
  const QString back = Local("back.bin", Pattern(200000));
  EXPECT_TRUE(ftp.FTPDownloadFile(back, "two.bin"));
  QFile f(back);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), Pattern(90000));
  EXPECT_FALSE(ftp.FTPDownloadFile(back, "none.bin"));
  EXPECT_TRUE(ftp.SimpleFTPPutFile(Local("three.txt", "line\n"), "three.txt"));
  EXPECT_TRUE(ftp.SimpleFTPGetFile(local.filePath("three.back"), "/box/three.txt"));
  QFile three(local.filePath("three.back"));
  ASSERT_TRUE(three.open(QIODevice::ReadOnly));
  EXPECT_EQ(three.readAll(), "line\n");

  EXPECT_TRUE(ftp.DeleteFTPFile("two.bin"));
  EXPECT_TRUE(ftp.DeleteFTPFile("/box/three.txt"));
  EXPECT_FALSE(QFile::exists(root.filePath("box/two.bin")));
  ASSERT_TRUE(ftp.SetFTPDirectory("/"));
  EXPECT_TRUE(ftp.RemoveFTPDirectory("box"));
  EXPECT_FALSE(QDir(root.filePath("box")).exists());
  ftp.CloseConnection();
  EXPECT_FALSE(ftp.CreateFTPDirectory("again"));
  EXPECT_TRUE(Connect(ftp)) << "a closed client connects again";
}

}  // namespace
