// The program as a process of its own: every way of ending it returns 0 without a crash, and a start-up
// that cannot open its catalogs says which and why, in bounded time, and returns non-zero.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>

#include "platform/db/Db.h"
#include "shell/Helpers.h"
#include "support/LoadedMachine.h"

namespace {

using testing_support::kPatienceMs;

struct ProbeRun {
  int exitCode = -1;
  QProcess::ExitStatus status = QProcess::CrashExit;
  QString out;
  qint64 ms = 0;
};

class ProgramProcess : public ::testing::Test {
 protected:
  QString ini() const { return home.filePath("Setting.ini"); }
  // Starts the program with the driver `way`; Finish waits for its end. What it writes to its error
  // channel goes to the test's own, unless the test reads it (`readErrors`).
  void Start(QProcess& p, const QString& way, const QHash<QString, QString>& extraEnv = {}, bool readErrors = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = extraEnv.cbegin(); it != extraEnv.cend(); ++it) env.insert(it.key(), it.value());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VEROTAN_HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("VEROTAN_PROBE", way);
    // The demo account's first password, and the password of every later sign-in.
    env.insert("VEROTAN_PROBE_INPUT", "demo1234");
    env.insert("VEROTAN_PROBE_PASSWORD", "demo1234");
    if (env.value("QTWEBENGINE_CHROMIUM_FLAGS").isEmpty()) env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(readErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    clock_.start();
    p.start(QStringLiteral(VEROTAN_PROBE_PATH), {});
    EXPECT_TRUE(p.waitForStarted(kPatienceMs));
  }
  // A run signs in and starts the browser engine: a busy machine may take a while over it.
  ProbeRun Finish(QProcess& p, const QString& way, const QString& seen = {}, int timeoutMs = 2 * kPatienceMs) {
    if (!p.waitForFinished(timeoutMs)) {
      p.kill();
      p.waitForFinished(5000);
      ADD_FAILURE() << "the program did not end: " << way.toStdString();
    }
    ProbeRun r;
    r.ms = clock_.elapsed();
    r.exitCode = p.exitCode();
    r.status = p.exitStatus();
    r.out = seen + QString::fromUtf8(p.readAllStandardOutput());
    return r;
  }
  ProbeRun Run(const QString& way, int timeoutMs = 2 * kPatienceMs, const QHash<QString, QString>& extraEnv = {}) {
    QProcess p;
    Start(p, way, extraEnv);
    return Finish(p, way, {}, timeoutMs);
  }
  QElapsedTimer clock_;
  QTemporaryDir home;
};

TEST_F(ProgramProcess, EveryWayOfEndingTheProgramReturnsZero) {
  for (const char* way : {"escape", "exit-command", "close-main"}) {
    ProbeRun r = Run(QString::fromLatin1(way));
    EXPECT_EQ(r.status, QProcess::NormalExit) << way << "\n" << r.out.toStdString();
    EXPECT_EQ(r.exitCode, 0) << way << "\n" << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("PROBE:")) << way << "\n" << r.out.toStdString();
    if (QString(way) == "exit-command") {
      EXPECT_TRUE(r.out.contains("MSGBOX: 프로그램을 종료하시겠습니까?")) << r.out.toStdString();
    }
  }
}

// The session asking the program to end (a shutdown's SIGTERM, a logout's SIGHUP) closes it as its exit
// command does, without the question, its connections closed, with status 0.
TEST_F(ProgramProcess, SessionEndSignalsCloseTheProgramAsItsExitCommandDoes) {
  for (int sig : {SIGTERM, SIGHUP}) {
    QProcess p;
    Start(p, "signed-in");
    QString seen;
    while (!seen.contains("READY") && p.waitForReadyRead(2 * kPatienceMs))
      seen += QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_TRUE(seen.contains("READY")) << seen.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), sig);
    const ProbeRun r = Finish(p, "signed-in", seen);
    EXPECT_EQ(r.status, QProcess::NormalExit) << sig << "\n" << r.out.toStdString();
    EXPECT_EQ(r.exitCode, 0) << sig << "\n" << r.out.toStdString();
    EXPECT_FALSE(r.out.contains("MSGBOX: 프로그램을 종료하시겠습니까?")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("CONNECTIONS OPEN: 0")) << r.out.toStdString();
  }
}

// The start through the sign-in to the first window, whose map brings up the browser engine, leaves the
// terminal to the program's own words: the engine's notes on its start (its settings, the missing
// graphics acceleration) come only when VEROTAN_DEBUG asks for them, and its end leaves no complaint.
TEST_F(ProgramProcess, TheBrowserEngineSaysNothingUnlessAskedTo) {
  // What the engine says at every start, and what it says only on a machine without graphics acceleration.
  const QStringList always = {"qt.webenginecontext", "GL Type:", "Init Parameters:"};
  const QStringList sometimes = {"WebEngineContext used before", "No suitable graphics backend found"};
  for (const QString debug : {"", "1"}) {
    SCOPED_TRACE("VEROTAN_DEBUG=" + debug.toStdString());
    QProcess p;
    Start(p, "signed-in", {{"VEROTAN_DEBUG", debug}, {"VEROTAN_PROBE_WARNING", "a warning of the program's own"}}, true);
    QString seen;
    while (!seen.contains("READY") && p.waitForReadyRead(2 * kPatienceMs))
      seen += QString::fromUtf8(p.readAllStandardOutput());
    ASSERT_TRUE(seen.contains("READY")) << seen.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_TRUE(seen.contains("WEB VIEWS: ") && !seen.contains("WEB VIEWS: 0")) << seen.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    const ProbeRun r = Finish(p, "signed-in", seen);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    const QString said = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(said.contains("a warning of the program's own")) << said.toStdString();
    for (const QString& note : always)
      EXPECT_EQ(said.contains(note), !debug.isEmpty()) << note.toStdString() << "\n" << said.toStdString();
    if (debug.isEmpty()) {
      for (const QString& note : sometimes)
        EXPECT_FALSE(said.contains(note)) << note.toStdString() << "\n" << said.toStdString();
      // Its errors would be let through: a start that goes well has none.
      EXPECT_FALSE(said.contains(":ERROR:")) << said.toStdString();
    }
    EXPECT_FALSE(said.contains("Release of profile requested")) << said.toStdString();
  }
}

// The engine's errors still reach the terminal: its debugging server, asked for a port that another
// program holds, says that it cannot start.
TEST_F(ProgramProcess, TheBrowserEnginesErrorsReachTheTerminal) {
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost));
  QProcess p;
  Start(p, "signed-in",
        {{"QTWEBENGINE_CHROMIUM_FLAGS", QString("--no-sandbox --remote-debugging-port=%1").arg(holder.serverPort())}}, true);
  QString seen;
  while (!seen.contains("READY") && p.waitForReadyRead(2 * kPatienceMs)) seen += QString::fromUtf8(p.readAllStandardOutput());
  ASSERT_TRUE(seen.contains("READY")) << seen.toStdString() << p.readAllStandardError().toStdString();
  ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  const ProbeRun r = Finish(p, "signed-in", seen);
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  const QString said = QString::fromUtf8(p.readAllStandardError());
  EXPECT_TRUE(said.contains(QRegularExpression(":ERROR:[^\\]]*\\] Cannot start http server for devtools"))) << said.toStdString();
}

// "설정된 메뉴가 없습니다" ends the program, and whoever started it learns that from its status.
TEST_F(ProgramProcess, NoMenuExitReturnsOne) {
  ASSERT_EQ(Run("escape").exitCode, 0);  // the first start makes the demo company
  {
    auto company = db::Connection::Open("sqlite:" + home.filePath("data/DEMO.db"));
    ASSERT_GT(company->Execute("delete from 메뉴권한설정 where 아이디 = 'demo'"), 0);
  }
  const ProbeRun r = Run("exit-command");
  EXPECT_EQ(r.status, QProcess::NormalExit);
  EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("MSGBOX: 설정된 메뉴가 없습니다. / 관리자에게 문의하세요. /  / 프로그램을 종료합니다."))
      << r.out.toStdString();
}

// The program speaks Korean whatever the system's locale.
TEST_F(ProgramProcess, SpeaksKoreanUnderTheCLocale) {
  ProbeRun r = Run("locale", 2 * kPatienceMs, {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("LOCALE: 1월 월 | ")) << r.out.toStdString();
  for (const char* button : {"확인", "취소", "예", "아니요"})
    EXPECT_TRUE(r.out.section(" | ", 1).contains(QString::fromUtf8(button))) << button << "\n" << r.out.toStdString();
}

TEST_F(ProgramProcess, MistypedCatalogPathIsNamedCreatesNothingAndEndsNonZero) {
  const QString wrong = home.filePath("dta/VEROTAN.db");
  WriteIni("서버", "중앙DB", "sqlite:" + wrong, ini());
  ProbeRun r = Run("none");
  EXPECT_EQ(r.status, QProcess::NormalExit);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains("MSGBOX: 데이터베이스에 접속할 수 없습니다. / 접속상태를 확인해보세요."));
  EXPECT_TRUE(r.out.contains("중앙 카탈로그(VEROTAN) " + wrong)) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("데이터베이스 파일이 없습니다.")) << r.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(home.filePath("dta")));
  EXPECT_FALSE(QFileInfo::exists(home.filePath("data/VEROTAN.db")));
}

// A server that takes the connection and never answers: the configured seconds bound the wait, and
// the message says that it did not answer.
TEST_F(ProgramProcess, ServerThatNeverAnswersEndsTheStartWithinItsTimeOut) {
  // The program's own start as the machine runs it now: the same start on a port that refuses at once,
  // before and after the one that waits (the longer of the two counts).
  const auto refusedStart = [&] {
    WriteIni("서버", "중앙DB", "postgresql://verotan@127.0.0.1:1/verotan", ini());
    const ProbeRun refused = Run("none");
    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
    return refused.ms;
  };
  qint64 sameStartMs = refusedStart();
  QTcpServer silent;  // the kernel accepts the connections; nothing ever reads or answers them
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  WriteIni("서버", "중앙DB", QString("postgresql://verotan@127.0.0.1:%1/verotan").arg(silent.serverPort()), ini());
  WriteIni("서버", "DB접속제한시간", "1", ini());
  ProbeRun r = Run("none");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.out.contains("중앙 카탈로그(VEROTAN) postgresql://verotan@127.0.0.1")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("1초 안에 응답이 없습니다.")) << r.out.toStdString();
  sameStartMs = std::max(sameStartMs, refusedStart());
  // Three attempts beyond that start, well short of three at the default five seconds: two seconds each,
  // the least the driver waits for a connection.
  EXPECT_TRUE(testing_support::EndedInTime(r.ms, 3 * 2000, sameStartMs));
}

}  // namespace
