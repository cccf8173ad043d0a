#pragma once
// The floor of the list benchmarks: a list's statement as the embedded engine saw it (its values written
// in), run again through libsqlite3 or libpq with every shown cell made a QString, behind a QTableView
// of the grid's size.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QSqlDriver>
#include <QTableView>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "BenchCommon.h"
#include "platform/grid/Spread.h"

namespace bench {

// The statement that returned the most rows while it was on, with its values written in; and every
// statement that ran, each once, in the order they first ran.
class StatementCapture {
 public:
  explicit StatementCapture(db::Connection& c) : h_(Handle(c)) {
    if (h_) sqlite3_trace_v2(h_, SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &StatementCapture::Trace, this);
  }
  ~StatementCapture() {
    if (h_) sqlite3_trace_v2(h_, 0, nullptr, nullptr);
  }
  QByteArray sql;
  long rows = -1;
  std::vector<QByteArray> all;

 private:
  static sqlite3* Handle(db::Connection& c) {
    const QVariant h = c.raw().driver()->handle();
    return qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data()) : nullptr;
  }
  static int Trace(unsigned type, void* self, void* p, void*) {
    auto* me = static_cast<StatementCapture*>(self);
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (type == SQLITE_TRACE_ROW) {
      ++me->counting_[st];
    } else if (type == SQLITE_TRACE_PROFILE) {
      const long n = me->counting_[st];
      me->counting_.erase(st);
      char* x = sqlite3_expanded_sql(st);
      const QByteArray text = x ? QByteArray(x) : QByteArray();
      sqlite3_free(x);
      if (n > me->rows) {
        me->rows = n;
        me->sql = text;
      }
      if (std::find(me->all.begin(), me->all.end(), text) == me->all.end()) me->all.push_back(text);
    }
    return 0;
  }
  sqlite3* h_;
  std::map<sqlite3_stmt*, long> counting_;
};

// The cells read, row after row, in runs that stay where they are as more come.
using Cells = std::deque<QString>;

class CellsModel : public QAbstractTableModel {
 public:
  int cols = 0;
  Cells cells;
  int rowCount(const QModelIndex& p = {}) const override { return p.isValid() || !cols ? 0 : int(cells.size() / size_t(cols)); }
  int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : cols; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (role == Qt::DisplayRole) return cells[size_t(i.row()) * size_t(cols) + size_t(i.column())];
    return {};
  }
  void Reset(Cells&& c, int n) {
    beginResetModel();
    cells = std::move(c);
    cols = n;
    endResetModel();
  }
};

// The first `shown` values of every row of the statement, each as a QString.
inline Cells SqliteCells(const QString& file, const QByteArray& sql, int shown) {
  Cells cells;
  sqlite3* h = nullptr;
  sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr);
  const int n = std::min(shown, sqlite3_column_count(st));
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < n; ++i)
      cells.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i)));
  sqlite3_finalize(st);
  sqlite3_close(h);
  return cells;
}

// The same on libpq, in single-row mode as Qt's driver reads.
inline Cells PostgresCells(PGconn* conn, const QByteArray& sql, int shown) {
  Cells cells;
  PQsendQuery(conn, sql.constData());
  PQsetSingleRowMode(conn);
  while (PGresult* res = PQgetResult(conn)) {
    if (PQresultStatus(res) == PGRES_SINGLE_TUPLE) {
      const int n = std::min(shown, PQnfields(res));
      for (int i = 0; i < n; ++i) cells.push_back(QString::fromUtf8(PQgetvalue(res, 0, i), PQgetlength(res, 0, i)));
    } else if (PQresultStatus(res) == PGRES_FATAL_ERROR) {
      std::fprintf(stderr, "floor: %s\n", PQresultErrorMessage(res));
    }
    PQclear(res);
  }
  return cells;
}

inline int ShownColumns(const grid::Spread& sp) {
  int n = 0;
  for (int c = 1; c <= sp.MaxCols(); ++c) n += !sp.ColHidden(c) && sp.ColWidth(c) > 0;
  return n;
}

// The floor's refresh, timed: a plain table view of the screen's grid size shows the cells `read` returns
// and is painted; the time and the own peak of memory are the reading, the model and the paint. With
// `opening` (the floor of a screen's open) the view is made and shown with the cells already read, and
// that is timed as well.
inline void TimeFloor(benchmark::State& state, QSize viewSize, int shown, const std::function<Cells()>& read,
                      bool opening = false) {
  for (auto _ : state) {
    state.PauseTiming();
    auto model = std::make_unique<CellsModel>();
    std::unique_ptr<QTableView> view;
    auto show = [&] {
      view = std::make_unique<QTableView>();
      view->setModel(model.get());
      view->resize(viewSize);
      view->show();
      QApplication::processEvents();
    };
    if (!opening) show();
    std::optional<OwnPeak> peak(std::in_place);
    state.ResumeTiming();
    model->Reset(read(), shown);
    if (opening) show();
    else QApplication::processEvents();
    view->repaint();
    state.PauseTiming();
    state.counters["MiB"] = peak->MiB();
    state.counters["rows"] = model->rowCount();
    if (model->rowCount() == 0) state.SkipWithError("the floor read no rows");
    view.reset();
    model.reset();
    state.ResumeTiming();
  }
}

}  // namespace bench
