#pragma once
// What the two older status screens share: the period, the buttons 조회/인쇄/엑셀로/종료, the list with
// its totals row under it, the layout that stretches one column, and the CSV export.
#include <QDateEdit>
#include <QFrame>
#include <QPushButton>
#include <array>

#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

class OlderStatusScreen : public ui::Form {
 public:
  void Form_Resize() override;
  void 버튼배열_Click(int index);

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  std::array<QDateEdit*, 2> fndEday{};
  std::array<QPushButton*, 4> 버튼배열{};
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;

  // The page header of the printed list.
  virtual QString PrintHeader() const = 0;

 protected:
  // Columns from firstNumberColumn on are amounts.
  OlderStatusScreen(const QString& name, const QString& caption, const QStringList& headers,
                    const QList<double>& widths, int stretchedColumn, int firstNumberColumn);
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  virtual void Search() = 0;
  // Writes a whole-won amount into a number cell; 0 leaves it empty when `blankZero`.
  void SetAmount(int col, int row, qint64 v, bool blankZero = true);
  // Sums the list into the totals row, with no total under the balance.
  void Totals();
  QString Start() const { return fndEday[0]->date().toString("yyyy-MM-dd"); }
  QString End() const { return fndEday[1]->date().toString("yyyy-MM-dd"); }

 private:
  void ExportStatusGrid();
  int stretched_;
};
