// Filling a list grid the way the screens do: size first, then SetText cell by cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>

#include "platform/grid/Spread.h"

namespace {

void BM_FillGrid(benchmark::State& state) {
  const int rows = int(state.range(0));
  const int cols = 20;
  const bool redrawOff = state.range(1) != 0;
  QStringList texts;
  for (int i = 0; i < 1000; ++i) texts << QStringLiteral("상차지 %1").arg(i * 1234);
  for (auto _ : state) {
    grid::Spread sp;
    sp.resize(1024, 768);
    sp.show();
    if (redrawOff) sp.SetReDraw(false);
    sp.SetMaxCols(cols);
    sp.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
      for (int c = 1; c <= cols; ++c) sp.SetText(c, r, texts[(r * cols + c) % texts.size()]);
    if (redrawOff) sp.SetReDraw(true);
    benchmark::DoNotOptimize(sp.GetText(cols, rows));
  }
  state.SetItemsProcessed(state.iterations() * rows * cols);
}
BENCHMARK(BM_FillGrid)->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

void BM_SortGrid(benchmark::State& state) {
  grid::Spread sp;
  sp.SetMaxCols(20);
  sp.SetMaxRows(10000);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= 10000; ++r) sp.SetText(1, r, QString::number((r * 7919) % 10007));
    state.ResumeTiming();
    sp.SortRows({{1, true}});
  }
}
BENCHMARK(BM_SortGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
