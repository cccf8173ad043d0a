#pragma once
// A company catalog on one engine as the program makes it, the clock at 2024-03-15 10:00 and a recording
// printer as the current one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPoint>
#include <QTableView>
#include <QTest>
#include <memory>

#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabases.h"

namespace consignment_test {

using testing_support::TestEngine;

class ConsignmentDb : public testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (GetParam() == TestEngine::PostgreSQL && !testing_support::PostgresAvailable())
      GTEST_SKIP() << "no PostgreSQL server";
    dbs = std::make_unique<testing_support::TestDatabases>(GetParam());
    gCompanyDb = db::Connection::Open(dbs->Create("company"));
    CreateCatalog(*gCompanyDb, "company");
    SetDay(QDate(2024, 3, 15));
    printer = print::Printer::Recording();
    print::SetCurrentPrinterForTest(printer.get());
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    print::SetCurrentPrinterForTest(nullptr);
    sys::SetClock({});
    gCompanyDb.reset();
    dbs.reset();
  }
  static void SetDay(const QDate& day) {
    sys::SetClock([day] { return QDateTime(day, QTime(10, 0)); });
  }
  db::Value At(const QString& sql, const QVariantList& p = {}) { return gCompanyDb->Scalar(sql, p); }
  int Count(const QString& sql, const QVariantList& p = {}) { return static_cast<int>(At(sql, p).num()); }
  // The texts the recorder drew, with their places in millimetres.
  QList<print::Call> Texts() const {
    QList<print::Call> out;
    for (const print::Call& c : printer->Calls())
      if (c.kind == print::Call::Text && !c.text.isEmpty()) out << c;
    return out;
  }

  // The cell whose open editor has the keyboard once the events are through; (0, 0) when none has.
  static QPoint EditingCell(grid::Spread& g) {
    // The grid commits and opens again in steps queued one after the other.
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor || !g.view()->viewport()->isAncestorOf(editor) || !g.EditMode()) return {};
    return {g.ActiveCol(), g.ActiveRow()};
  }
  // A key as the keyboard sends it, to the widget that has the focus.
  static void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

  std::unique_ptr<testing_support::TestDatabases> dbs;
  std::unique_ptr<print::Printer> printer;
  testing_support::ScriptedDialogs dialogs;
};

}  // namespace consignment_test
