// Start-up to the sign-in window (a later start, and the first start on an empty program folder),
// beside an empty one-window Qt program. Each run is a new process, timed from its start until its
// window first paints: its wall time, and its processor time (what the process itself spent, user and
// system, which a busy machine does not stretch).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchCommon.h"

extern char** environ;

namespace {

QString gBinDir;
QString gLaterHome;
QString gBigSettingsHome;  // a later start whose Setting.ini holds 16 MB of other sections
QString gPeakFile;

// Runs a program to its first paint; the seconds it took, or a negative number when it failed; the
// processor time it spent in `cpuMs`.
double Run(const QString& program, const QString& home, double* cpuMs = nullptr) {
  QByteArray prog = (gBinDir + "/" + program).toLocal8Bit();
  std::vector<QByteArray> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "VEROTAN_HOME=", 13) != 0 && std::strncmp(*e, "BENCH_PEAK_FILE=", 16) != 0) env.emplace_back(*e);
  if (!home.isEmpty()) env.push_back("VEROTAN_HOME=" + home.toLocal8Bit());
  env.push_back("BENCH_PEAK_FILE=" + gPeakFile.toLocal8Bit());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {prog.data(), nullptr};
  QElapsedTimer t;
  t.start();
  pid_t pid = 0;
  if (posix_spawn(&pid, prog.constData(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double s = t.nsecsElapsed() / 1e9;
  if (cpuMs)
    *cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

double PeakMiB() {
  QFile f(gPeakFile);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toDouble() / 1024.0;
}

void Time(benchmark::State& state, const QString& program, bool firstStart, const QString& later = gLaterHome) {
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir fresh;
    const QString home = program == "EmptyQt" ? QString() : firstStart ? fresh.path() : later;
    state.ResumeTiming();
    double cpuMs = 0;
    const double s = Run(program, home, &cpuMs);
    state.PauseTiming();
    if (s < 0) state.SkipWithError("the program did not reach its window");
    state.SetIterationTime(s);
    state.counters["MiB"] = PeakMiB();
    state.counters["processor_ms"] = cpuMs;
    state.ResumeTiming();
  }
}

void BM_SignInLater(benchmark::State& state) { Time(state, "SignInProbe", false); }
void BM_SignInFirst(benchmark::State& state) { Time(state, "SignInProbe", true); }
void BM_EmptyQt(benchmark::State& state) { Time(state, "EmptyQt", false); }
void BM_SignInBigSettings(benchmark::State& state) { Time(state, "SignInProbe", false, gBigSettingsHome); }

BENCHMARK(BM_SignInLater)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_SignInFirst)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_EmptyQt)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_SignInBigSettings)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Sixteen megabytes of sections the start-up does not read, after the settings it does.
bool AddBigSections(const QString& home) {
  QFile f(QDir(home).filePath("Setting.ini"));
  if (!f.open(QIODevice::Append)) return false;
  QByteArray block;
  for (int s = 0; block.size() < (16 << 20); ++s) {
    block += "[memo" + QByteArray::number(s) + "]\r\n";
    for (int k = 0; k < 40; ++k) block += "note" + QByteArray::number(k) + "=" + QByteArray(40, 'x') + "\r\n";
  }
  return f.write(block) == block.size();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  gBinDir = QCoreApplication::applicationDirPath();
  QTemporaryDir later, big, peak;
  gLaterHome = later.path();
  gBigSettingsHome = big.path();
  gPeakFile = peak.filePath("peak");
  // The first start of each later-start folder.
  if (Run("SignInProbe", gLaterHome) < 0 || Run("SignInProbe", gBigSettingsHome) < 0 || !AddBigSections(gBigSettingsHome)) {
    std::fprintf(stderr, "StartupBench: the sign-in window did not come up\n");
    return 1;
  }
  return bench::RunAndReport(argc, argv,
                             {{"start-up to the sign-in window (later start)", "BM_SignInLater", "BM_EmptyQt",
                               "an empty one-window Qt program"},
                              {"start-up to the sign-in window (later start), processor time", "BM_SignInLater",
                               "BM_EmptyQt", "an empty one-window Qt program", false, false, "processor_ms"},
                              {"first start", "BM_SignInFirst", "BM_SignInLater", "a later start"},
                              {"first start, processor time", "BM_SignInFirst", "BM_SignInLater", "a later start", false,
                               false, "processor_ms"},
                              {"later start with a 16 MB Setting.ini, processor time", "BM_SignInBigSettings",
                               "BM_SignInLater", "a later start", false, false, "processor_ms"}});
}
