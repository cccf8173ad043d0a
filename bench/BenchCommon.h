#pragma once
// What the side-by-side benchmarks share: the list table of 100,000 rows, the heap measure, and the
// table line that sets this program's figure beside its floor.
//
// Each program registers its operation and the floor as two benchmarks of one iteration each; they run
// as interleaved repetitions (the order shuffled every round) and the medians are compared.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/db/Db.h"

namespace bench {

// Rows of the data set: BENCH_ROWS, 100,000 unless set.
inline int Rows() {
  const QByteArray v = qgetenv("BENCH_ROWS");
  const int n = v.isEmpty() ? 0 : v.toInt();
  return n > 0 ? n : 100000;
}

// The resident set's high-water mark starts again from what is resident now (Linux).
inline void ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}
// A line of /proc/self/status in MiB (VmRSS, VmHWM).
inline double StatusMiB(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
  std::fclose(f);
  return kb / 1024.0;
}

// The peak of the process from now on: the high-water mark starts again from what is resident once the
// heap has given back what it can.
inline void StartPeak() {
  malloc_trim(0);
  ResetPeak();
}
inline double PeakMiB() { return StatusMiB("VmHWM"); }

// The memory an operation itself takes at its highest: the high-water mark starts again from what is
// resident once the heap has given back what it can, and the rise above that is the operation's.
class OwnPeak {
 public:
  OwnPeak() {
    StartPeak();
    before_ = StatusMiB("VmRSS");
  }
  double MiB() const { return std::max(0.0, PeakMiB() - before_); }

 private:
  double before_ = 0;
};

// One timed run per iteration of a body that returns what it made; MiB is the run's own peak (the
// result is released after).
template <class Body>
void TimeHeld(benchmark::State& state, Body body) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    auto made = body();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    benchmark::DoNotOptimize(made.get());
    made.reset();
    state.ResumeTiming();
  }
}

// One timed run per iteration; MiB is the run's own peak. The body returns the pages it made or 0.
template <class Body>
void TimePeak(benchmark::State& state, Body body) {
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    const int pages = body();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    if (pages > 0) state.counters["pages"] = pages;
    state.ResumeTiming();
  }
}

// What a plain C program keeps of a row set: a slot per value, the texts in blocks that never move.
struct PlainRows {
  struct Slot {
    long long value;  // the integer, or where the text starts
    int length;       // -1 NULL, -2 integer, else the text's length
  };
  std::deque<Slot> values;
  std::vector<std::unique_ptr<char[]>> blocks;
  size_t used = 0;
  static constexpr size_t kBlock = 256 * 1024;
  void Null() { values.push_back({0, -1}); }
  void Integer(long long v) { values.push_back({v, -2}); }
  void Text(const char* t, int len) {
    if (blocks.empty() || used + size_t(len) > kBlock) {
      blocks.emplace_back(new char[std::max(kBlock, size_t(len))]);
      used = 0;
    }
    std::memcpy(blocks.back().get() + used, t, size_t(len));
    values.push_back({static_cast<long long>(used), len});
    used += size_t(len);
  }
};

// The list of twelve columns the screens read: texts, Korean texts, dates and date-times as text,
// integers, amounts, and a memo that is NULL in a quarter of the rows.
inline const char* kListTable = "운송내역";
inline const QStringList& ListColumns() {
  static const QStringList names = {"일련번호", "날짜", "상차지", "하차지", "화물명", "차량번호",
                                    "수량",     "중량", "운송료", "수수료", "등록일시", "비고"};
  return names;
}
// Columns that hold numbers (amounts and counts): right-aligned number cells with separators.
inline bool IsNumberColumn(int index) { return index >= 6 && index <= 9; }
inline const char* kListQuery = "SELECT * FROM 운송내역";

// The list query into a Recordset on the connection described.
inline void TimeRecordset(benchmark::State& state, const QString& description) {
  auto c = db::Connection::Open(description);
  TimeHeld(state, [&] { return std::make_unique<db::Recordset>(c->Query(kListQuery)); });
}

// Creates and fills the list table with n rows, generated inside the database in one statement.
inline void CreateListTable(db::Connection& c, int n) {
  c.Execute("DROP TABLE IF EXISTS 운송내역");
  c.Execute(
      "CREATE TABLE 운송내역 (일련번호 VARCHAR(16), 날짜 VARCHAR(10), 상차지 VARCHAR(50), "
      "하차지 VARCHAR(50), 화물명 VARCHAR(50), 차량번호 VARCHAR(20), 수량 INTEGER, 중량 INTEGER, 운송료 BIGINT, "
      "수수료 BIGINT, 등록일시 VARCHAR(19), 비고 VARCHAR(100))");
  db::Transaction t(c);
  c.Execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO 운송내역 SELECT "
      "'2024' || substr('' || (101 + i % 12), 2, 2) || substr('' || (101 + i % 28), 2, 2) || '-' || "
      "substr('' || (1000000 + i), 2, 6), "
      "'2024-' || substr('' || (101 + i % 12), 2, 2) || '-' || substr('' || (101 + i % 28), 2, 2), "
      "'서울시 강남구 물류센터 ' || (i % 97), '부산광역시 강서구 ' || (i % 89) || '번지', "
      "CASE WHEN i % 3 = 0 THEN '잡화' WHEN i % 3 = 1 THEN 'Steel coil' ELSE '냉동식품 팔레트' END, "
      "'82가' || (1000 + i % 9000), i % 40 + 1, (i % 250) * 100, 50000 + (i % 1000) * 1000, (i % 50) * 500, "
      "'2024-' || substr('' || (101 + i % 12), 2, 2) || '-' || substr('' || (101 + i % 28), 2, 2) || ' 0' || "
      "(i % 10) || ':1' || (i % 6) || ':2' || (i % 10), "
      "CASE WHEN i % 4 = 0 THEN NULL ELSE '메모, \"' || i || '\" 확인' END FROM n",
      {n});
  t.Commit();
}

// The PostgreSQL server the PostgreSQL benchmarks use (scripts/bench starts one); empty: skipped.
inline QString PostgresUrl() { return qEnvironmentVariable("VEROTAN_TEST_PG"); }

// One line of the table: the medians of this program's operation and of its floor.
struct Pair {
  std::string label;    // what is measured
  std::string project;  // benchmark name of this program's operation
  std::string floor;    // benchmark name of the floor
  std::string floorIs;  // what the floor is
  // Show the "pages" rate instead of the time; the ratio stays the program's time over the floor's, as in
  // every other line (the floor's rate over the program's).
  bool perSecond = false;
  // Wall-clock time by default; the processor time of this process where nothing of the work runs in
  // another process, so that a busy machine does not blur the figures.
  bool cpuTime = false;
  // A counter in milliseconds to compare instead of the time (the processor time of a child process).
  std::string counterMs;
};

class TableReporter : public benchmark::ConsoleReporter {
 public:
  TableReporter() : ConsoleReporter(OO_Tabular) {}
  struct Figure {
    double ms = 0, cpuMs = 0, mib = 0, pages = 0;
    std::map<std::string, double> counters;
  };
  std::map<std::string, Figure> medians;
  std::vector<std::string> failures;  // benchmarks that stopped with an error
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred) failures.push_back(r.benchmark_name() + ": " + r.error_message);
      if (r.aggregate_name != "median") continue;
      Figure f;
      f.ms = r.GetAdjustedRealTime();
      f.cpuMs = r.GetAdjustedCPUTime();
      if (auto it = r.counters.find("MiB"); it != r.counters.end()) f.mib = it->second;
      if (auto it = r.counters.find("pages"); it != r.counters.end()) f.pages = it->second;
      for (const auto& [name, counter] : r.counters) f.counters[name] = counter;
      medians[r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args)] = f;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// Takes the benchmark arguments: five interleaved repetitions with their aggregates unless the arguments
// say otherwise (BENCH_REPS sets the count).
inline void InitBenchmarks(int argc, char** argv) {
  static std::vector<std::string> extra;
  std::vector<char*> args(argv, argv + argc);
  bool userReps = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) userReps = true;
  extra.push_back("--benchmark_color=false");
  if (!userReps) {
    extra.push_back("--benchmark_repetitions=" +
                    std::string(qEnvironmentVariableIsSet("BENCH_REPS") ? qgetenv("BENCH_REPS").constData() : "5"));
    extra.push_back("--benchmark_enable_random_interleaving=true");
    extra.push_back("--benchmark_report_aggregates_only=true");
  }
  for (auto& e : extra) args.push_back(e.data());
  static std::vector<char*> kept;
  kept = args;
  int n = int(kept.size());
  kept.push_back(nullptr);
  benchmark::Initialize(&n, kept.data());
}

// One table line per pair: label | figure | floor | ratio | memory. A pair without both figures is a
// failure: its line says so and the count of such pairs is returned.
inline int PrintPairs(const TableReporter& reporter, const std::vector<Pair>& pairs) {
  int failed = 0;
  for (const std::string& f : reporter.failures) std::fprintf(stderr, "benchmark failed: %s\n", f.c_str());
  for (const Pair& p : pairs) {
    auto ia = reporter.medians.find(p.project), ib = reporter.medians.find(p.floor);
    const bool none = ia == reporter.medians.end() && ib == reporter.medians.end();
    const std::string filter = benchmark::GetBenchmarkFilter();
    if (none && !filter.empty() && filter != "." && filter != "all") continue;  // not chosen
    if (ia == reporter.medians.end() || ib == reporter.medians.end()) {
      std::printf("| %s | **no figure: the benchmark failed** | | | |\n", p.label.c_str());
      ++failed;
      continue;
    }
    const auto& x = ia->second;
    const auto& y = ib->second;
    auto figure = [&p](const TableReporter::Figure& f) {
      if (!p.counterMs.empty()) {
        auto it = f.counters.find(p.counterMs);
        return it == f.counters.end() ? 0.0 : double(it->second);
      }
      return p.cpuTime ? f.cpuMs : f.ms;
    };
    const double a = figure(x), b = figure(y);
    const char* kind = p.cpuTime || !p.counterMs.empty() ? " (processor)" : "";
    if (p.perSecond) {
      const double ra = a > 0 ? x.pages * 1000 / a : 0, rb = b > 0 ? y.pages * 1000 / b : 0;
      std::printf("| %s | %.1f pages/s%s | %.1f pages/s, %s | %.2fx | %.0f vs %.0f MiB |\n", p.label.c_str(), ra,
                  kind, rb, p.floorIs.c_str(), ra > 0 ? rb / ra : 0.0, x.mib, y.mib);
    } else {
      std::printf("| %s | %.0f ms%s | %.0f ms, %s | %.2fx | %.0f vs %.0f MiB |\n", p.label.c_str(), a,
                  kind, b, p.floorIs.c_str(), b > 0 ? a / b : 0.0, x.mib, y.mib);
    }
  }
  std::fflush(stdout);
  return failed;
}

// Runs the benchmarks and prints one table line per pair.
inline int RunAndReport(int argc, char** argv, const std::vector<Pair>& pairs) {
  InitBenchmarks(argc, argv);
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const int failed = PrintPairs(reporter, pairs);
  return failed == 0 && reporter.failures.empty() ? 0 : 1;
}

}  // namespace bench
