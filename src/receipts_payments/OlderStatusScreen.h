#pragma once
// What the older list screens share (the two status screens and the older client ledger): the period,
// the buttons 조회/인쇄/엑셀로 and close, the list with its totals row under it, the layout that stretches
// one column, printing and the CSV export.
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
  struct Layout {
    QString name, caption;
    QStringList headers;
    QList<double> widths;
    int stretchedColumn = 1;
    int firstNumberColumn = 2;  // this column and those after it are amounts
    QString periodCaption = QStringLiteral("기간");
    QString closeCaption = QStringLiteral("종료");
  };
  explicit OlderStatusScreen(const Layout& layout);
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  virtual void Search() = 0;
  virtual void Print();
  virtual void Export();
  // Gives a data row its height.
  virtual void SizeRow(int row);
  // Writes a whole-won amount into a number cell; 0 leaves it empty when `blankZero`.
  void SetAmount(int col, int row, qint64 v, bool blankZero = true);
  // Sums the list into the totals row, with no total under the balance.
  void Totals();
  QString Start() const { return fndEday[0]->date().toString("yyyy-MM-dd"); }
  QString End() const { return fndEday[1]->date().toString("yyyy-MM-dd"); }

 private:
  int stretched_;
};
