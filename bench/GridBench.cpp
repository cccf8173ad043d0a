// Filling a list grid the way the screens do, beside a QTableView over a vector of texts; and sorting.
#include <QDir>
#include <QFile>

#include "GridFill.h"

namespace {

// A shown grid filled by `fill`, painted once.
template <class Fill>
void TimeFill(benchmark::State& state, Fill fill) {
  // The row set is fetched before the loop, outside the timing; its size is the benchmark's
  // argument.
  db::Recordset& rs = bench::ListRows(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // The peak baseline is taken before the grid is made, so MiB includes the grid itself.
    std::optional<bench::OwnPeak> peak(std::in_place);
    auto sp = std::make_unique<grid::Spread>();
    sp->resize(1024, 768);
    // Showing the grid and processing events happen while paused, so window setup is not timed.
    sp->show();
    QApplication::processEvents();
    state.ResumeTiming();
    fill(*sp, rs);
    // A synchronous repaint, so the first paint of the filled grid counts in the time.
    sp->repaint();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    // Reading the last row's text keeps the fill from being treated as unused.
    benchmark::DoNotOptimize(sp->GetText(1, sp->MaxRows()));
    sp.reset();
    state.ResumeTiming();
  }
}

// The two fills differ only in the function passed; setup and measurement are shared.
void BM_FillSpread(benchmark::State& state) { TimeFill(state, bench::FillLikeScreens); }
void BM_FillSpreadOnTop(benchmark::State& state) { TimeFill(state, bench::FillOnTop); }

void BM_FillTableView(benchmark::State& state) {
  db::Recordset& rs = bench::ListRows(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<bench::OwnPeak> peak(std::in_place);
    auto view = std::make_unique<QTableView>();
    auto model = std::make_unique<bench::VectorModel>();
    view->setModel(model.get());
    bench::ShapeLikeGrid(*view);
    view->resize(1024, 768);
    view->show();
    QApplication::processEvents();
    state.ResumeTiming();
    // Filling the model, sizing the columns, processing events and painting are all timed,
    // matching the grid side.
    model->Fill(rs);
    bench::SizeColumnsLikeGrid(*view);
    QApplication::processEvents();
    view->repaint();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    // The view goes before the model it was given.
    view.reset();
    model.reset();
    state.ResumeTiming();
  }
}

void BM_SortSpread(benchmark::State& state) {
  grid::Spread sp;
  sp.SetMaxCols(20);
  sp.SetMaxRows(10000);
  for (auto _ : state) {
    state.PauseTiming();
    // Column 1 is refilled while paused, so every sort starts from the same order; 10007 is prime,
    // so the 10,000 values are distinct, for example r = 1 gives 7919 and r = 2 gives 5831.
    for (int r = 1; r <= 10000; ++r) sp.SetText(1, r, QString::number((r * 7919) % 10007));
    state.ResumeTiming();
    sp.SortRows({{1, true}});
  }
}

}  // namespace

// With the default of 100,000 rows the arguments are 10000 and 100000.
BENCHMARK(BM_FillSpread)->Arg(bench::Rows() / 10)->Arg(bench::Rows())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FillSpreadOnTop)->Arg(bench::Rows() / 10)->Arg(bench::Rows())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FillTableView)->Arg(bench::Rows() / 10)->Arg(bench::Rows())->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SortSpread)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // These strings must match the argument suffixes, for example "BM_FillSpread/100000", or a pair
  // finds no figure and counts as failed.
  const std::string big = std::to_string(bench::Rows()), small = std::to_string(bench::Rows() / 10);
  // The last pair sets the on-top fill against itself on a tenth of the rows; a ratio of 10.00x
  // means the time grows in proportion to the rows.
  return bench::RunAndReport(
      argc, argv,
      {{"filling a `Spread` sized once, " + small + " rows", "BM_FillSpread/" + small, "BM_FillTableView/" + small,
        "`QTableView` over a vector model", false, true},
       {"filling a `Spread` sized once", "BM_FillSpread/" + big, "BM_FillTableView/" + big,
        "`QTableView` over a vector model", false, true},
       {"filling a `Spread` row by row, each on top, " + small + " rows", "BM_FillSpreadOnTop/" + small,
        "BM_FillTableView/" + small, "`QTableView` over a vector model", false, true},
       {"filling a `Spread` row by row, each on top", "BM_FillSpreadOnTop/" + big, "BM_FillTableView/" + big,
        "`QTableView` over a vector model", false, true},
       {"row by row on top, 10x the rows", "BM_FillSpreadOnTop/" + big, "BM_FillSpreadOnTop/" + small,
        "the same fill on a tenth of the rows", false, true}});
}
