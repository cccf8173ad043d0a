/*
 * Starts the script in kServer under python3 as a child process, passing every Behaviour field as
 * a positional argument, and reads the port the script prints as its first line of output. The
 * constructor starts a server again when it ends without telling its port, for up to three starts
 * in all. A missing package leaves `up` false with nothing reported. Kill and the destructor end
 * the child by force. The free functions reach the served files by the byte names the client sent,
 * which Qt's file classes cannot express.
 */
#include "support/FtpServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <filesystem>
#include <fstream>

#include "platform/text/Text.h"

namespace testing_support {

namespace {

// pyftpdlib's server with the behaviours of FtpServer::Behaviour.
const char kServer[] = R"(
import errno, hashlib, os, sys, zlib
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer
import asynchat  # pyftpdlib's own transport, already loaded by it
root, user, password = sys.argv[1], sys.argv[2], sys.argv[3]
limit, cut, refuse = int(sys.argv[4]), int(sys.argv[5]), sys.argv[6] == '1'
exit_after, perm = int(sys.argv[7]), sys.argv[8]
busy, refused = [int(sys.argv[9])], set(c for c in sys.argv[10].split(',') if c)
denied, digest = set(c for c in sys.argv[11].split(',') if c), sys.argv[12]
busy_digests, silent, short_crc = int(sys.argv[13]), sys.argv[14] == '1', sys.argv[15] == '1'
late, late_seconds = set(int(n) for n in sys.argv[16].split(',') if n), int(sys.argv[17])
digests_busy, answers = [0], [0]
renames = [0]
def digest_of(path, algo):
    with open(path, 'rb') as f:
        data = f.read()
    if algo == 'CRC32':
        return '%08x' % (zlib.crc32(data) & 0xffffffff)
    return {'SHA-256': hashlib.sha256, 'SHA-1': hashlib.sha1, 'MD5': hashlib.md5}[algo](data).hexdigest()
x_algos = {'XSHA256': 'SHA-256', 'XSHA1': 'SHA-1', 'XMD5': 'MD5', 'XCRC': 'CRC32'}
class Data(ThrottledDTPHandler):
    read_limit = limit
    def handle_read(self):
        super().handle_read()
        if cut and self.receive and self.tot_bytes_received >= cut and self.cmd_channel:
            self.cmd_channel.close()
    handle_read_event = handle_read
class Files(AbstractedFS):
    def rename(self, src, dst):
        if refuse and os.path.exists(dst):
            raise OSError(errno.EEXIST, os.strerror(errno.EEXIST))
        done = super().rename(src, dst)
        renames[0] += 1
        if exit_after and renames[0] >= exit_after:
            os._exit(0)
        return done
class Handler(FTPHandler):
    unicode_errors = 'surrogateescape'
    proto_cmds = dict(FTPHandler.proto_cmds)
    if digest:
        proto_cmds[digest] = dict(perm='r', auth=True, arg=True, help='Syntax: %s <SP> file-name' % digest)
    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.hash_algo = 'SHA-1'
        if digest == 'HASH':
            self._extra_feats = ['HASH CRC32;MD5;SHA-1*;SHA-256']
        elif digest:
            self._extra_feats = [digest]
    def on_file_received(self, file):
        digests_busy[0] = busy_digests
    def push(self, s):
        asynchat.async_chat.push(self, s.encode('utf8', self.unicode_errors))
    def process_command(self, cmd, *args, **kwargs):
        if cmd in refused:
            self.respond('502 Command not implemented.')
        elif cmd in denied:
            self.respond('550 Permission denied.')
        elif cmd == 'RNFR' and busy[0] > 0:
            busy[0] -= 1
            self.respond('450 File busy.')
        elif digest == 'HASH' and cmd == 'OPTS' and args[0].upper().startswith('HASH '):
            algo = args[0].split(' ', 1)[1].strip().upper()
            if algo in ('CRC32', 'MD5', 'SHA-1', 'SHA-256'):
                self.hash_algo = algo
                self.respond('200 ' + algo)
            else:
                self.respond('501 %s: Unsupported algorithm' % algo)
        elif (cmd in x_algos or cmd == 'HASH') and silent:
            pass  # never answered
        elif (cmd in x_algos or cmd == 'HASH') and digests_busy[0] > 0:
            digests_busy[0] -= 1
            self.respond('450 File busy.')
        elif cmd in x_algos or cmd == 'HASH':
            answers[0] += 1
            if answers[0] in late:
                # Later, on the server's loop: its other sessions go on meanwhile.
                self.call_later(late_seconds, self.answer_digest, cmd, args[0])
            else:
                self.answer_digest(cmd, args[0])
        else:
            super().process_command(cmd, *args, **kwargs)
    def answer_digest(self, cmd, path):
        try:
            self.tell_digest(cmd, path)
        except OSError as e:
            self.respond('550 %s.' % e.strerror)
    def tell_digest(self, cmd, path):
        if cmd == 'HASH':
            size, told = os.path.getsize(path), digest_of(path, self.hash_algo)
            self.respond('213-Computing %s digest' % self.hash_algo)
            self.respond('213 %s 0-%d %s %s' % (self.hash_algo, size, told, self.fs.fs2ftp(path)))
        elif cmd == 'XSHA1':
            self.respond('213 ' + digest_of(path, 'SHA-1'))
        else:
            told = digest_of(path, x_algos[cmd])
            if cmd == 'XCRC' and short_crc:
                told = told.lstrip('0') or '0'
            self.respond('250-Computing %s digest' % x_algos[cmd])
            self.respond('250 ' + told.upper())
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm=perm)
Handler.authorizer, Handler.dtp_handler, Handler.abstracted_fs = authorizer, Data, Files
# The port the system gave, told once the server listens on it: the test talks to no other server.
server = FTPServer(('127.0.0.1', 0), Handler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// Fatal, so that the test stops there even where its set-up goes on to skip when no server is installed.
void Fail(const QString& why) { GTEST_FAIL() << why.toStdString(); }

// Debian's interpreter, which has the package, whatever else stands first on the PATH.
QString Python() { return QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// For example, {2, 5} becomes "2,5" and an empty list becomes "", which the script reads as an
// empty set.
QString Numbers(const QList<int>& numbers) {
  QStringList texts;
  for (int n : numbers) texts << QString::number(n);
  return texts.join(',');
}

}  // namespace

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password)
    : FtpServer(root, user, password, Behaviour{}) {}

FtpServer::FtpServer(const QString& root, const QString& user, const QString& password, const Behaviour& behaviour) {
  // The server listens on a port the system gives it and tells which: a port chosen here could be handed to
  // another test's server as well, and this test would then sign in there. One that ends without telling is
  // started again.
  QString ended;
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The order must match the script's sys.argv indices 1 to 17. The flags go as "1" or "0",
    // which the script compares with '1'.
    process.start(Python(), {"-c", kServer, root, user, password, QString::number(behaviour.readBytesPerSecond),
                             QString::number(behaviour.closeSessionAfter), behaviour.refuseRenameOntoFile ? "1" : "0",
                             QString::number(behaviour.exitAfterRenames), behaviour.permissions,
                             QString::number(behaviour.busyRenames), behaviour.refusedCommands.join(','),
                             behaviour.deniedCommands.join(','), behaviour.digest,
                             QString::number(behaviour.busyDigests), behaviour.silentDigest ? "1" : "0",
                             behaviour.crcWithoutLeadingZeros ? "1" : "0", Numbers(behaviour.lateDigests),
                             QString::number(behaviour.lateDigestSeconds)});
    // Only Ended leads to another start. Up and Missing return with `up` set or left false, and
    // TimedOut fails the test.
    switch (WaitUntilUp(&ended)) {
      case Outcome::Up:
        up = true;
        return;
      case Outcome::Missing:
        return;
      case Outcome::TimedOut:
        Fail(QStringLiteral("The test FTP server (python3 with pyftpdlib on 127.0.0.1) did not tell its port within "
                            "%1 s; the machine may be too busy to start it.")
                 .arg(kStartSeconds));
        return;
      case Outcome::Ended:
        break;
    }
  }
  // This is reached after three starts that each ended; the message carries the error output of
  // the last one.
  Fail("The test FTP server (python3 with pyftpdlib on 127.0.0.1) ended without answering:\n" + ended);
}

FtpServer::Outcome FtpServer::WaitUntilUp(QString* said) {
  // One deadline covers both the interpreter's start and the wait for the port, so the whole wait
  // stays within kStartSeconds.
  const QDeadlineTimer deadline(kStartSeconds * 1000);
  if (!process.waitForStarted(int(deadline.remainingTime()))) {
    // No interpreter at all is a machine without the package.
    return process.error() == QProcess::FailedToStart ? Outcome::Missing : Outcome::TimedOut;
  }
  while (!deadline.hasExpired()) {
    // The script prints the port alone on its first line once it listens. A line that is not a
    // positive number is skipped and the wait goes on.
    if (process.canReadLine()) {
      bool told = false;
      port = process.readLine().trimmed().toInt(&told);
      if (told && port > 0) return Outcome::Up;
    }
    // Also the pause between two looks: a server that ended is seen only by waiting for it.
    if (!process.waitForReadyRead(50) && process.state() == QProcess::NotRunning) {
      *said = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
      // An interpreter that runs but lacks the module counts as missing, the same as a machine
      // without python3, so the tests skip instead of failing.
      return said->contains("No module named 'pyftpdlib'") ? Outcome::Missing : Outcome::Ended;
    }
  }
  return Outcome::TimedOut;
}

void FtpServer::Kill() {
  process.kill();
  // waitForFinished also returns false for a process that never ran or has already ended; the
  // NotRunning check keeps that case from being reported. ADD_FAILURE does not stop the test, so
  // the caller goes on.
  if (!process.waitForFinished(kStartSeconds * 1000) && process.state() != QProcess::NotRunning)
    ADD_FAILURE() << "The test FTP server on 127.0.0.1:" << port << " did not end within " << kStartSeconds << " s.";
}

// This runs even when the server never came up; Kill then finds the process not running and
// reports nothing.
FtpServer::~FtpServer() { Kill(); }

namespace {
// The root goes through encodeName and the path through code page 949, joined by '/'.
// std::filesystem takes those bytes as they are, so root "/tmp/r" and path "a/b.txt" give
// "/tmp/r/a/b.txt", since ASCII is the same in both.
std::filesystem::path AsSent(const QString& root, const QString& path) {
  return (QFile::encodeName(root) + '/' + text::ToCp949(path)).toStdString();
}
}  // namespace

QByteArray StoredAsSent(const QString& root, const QString& path) {
  // The file is opened in binary and read whole. A file that cannot be opened gives "<missing>"
  // rather than an empty array, so an empty stored file can still be told apart.
  std::ifstream f(AsSent(root, path), std::ios::binary);
  if (!f) return "<missing>";
  return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(f), {}));
}

void PutAsSent(const QString& root, const QString& path, const QByteArray& bytes) {
  // Parent folders are made first, so a path into a folder the server does not have yet can be
  // written.
  std::filesystem::create_directories(AsSent(root, path).parent_path());
  std::ofstream(AsSent(root, path), std::ios::binary).write(bytes.constData(), bytes.size());
}

QStringList NamesAsSent(const QString& root, const QString& folder) {
  QStringList names;
  // Each entry's byte name is decoded back from code page 949 so the test can compare it with the
  // name it used; directory_iterator throws when the folder is absent.
  for (const auto& entry : std::filesystem::directory_iterator(AsSent(root, folder)))
    names << text::FromCp949(QByteArray::fromStdString(entry.path().filename().native()));
  names.sort();
  return names;
}

void RemoveAsSent(const QString& root, const QString& path) {
  std::error_code ignored;
  // The error_code overload reports failure instead of throwing, so removing a path that does not
  // exist does nothing.
  std::filesystem::remove_all(AsSent(root, path), ignored);
}

}  // namespace testing_support
