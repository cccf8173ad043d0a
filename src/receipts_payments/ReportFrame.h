#pragma once
// The frame the period report screens share (the receipts and payments inquiry, their status, the daily
// finance totals and the transaction ledger): a strip of inputs (the period, the month list, the screen's
// options, the party name box with its list), the buttons 조회/인쇄/엑셀로/닫기, a list grid over the screen
// and a one-row totals grid under it, the month pick and the period kinds, printing and the CSV export.
// The older status screens take the page header, the export name and the column stretch from here too.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>

#include "platform/ui/Form.h"

class OptionArray;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class rButton;
class rTextBox;
namespace grid {
class Spread;
}
namespace ui {
class DTPicker;
}

namespace report {

// The page header of a printed list: the title, a rule of `ruleLength` equals signs, the period in
// brackets, and on the last line the left text (when given) and the print date.
QString PageHeader(const QString& title, const QString& from, const QString& to, int ruleLength = 36,
                   const QString& leftText = {});
// The default name of a CSV export: the title word, "_", first as yyyymmdd, "~", last as yyyymmdd.
QString ExportName(const QString& word, const QDate& first, const QDate& last);
// The first and the last day of a 'yyyy-mm' month; invalid dates for any other text.
std::pair<QDate, QDate> MonthBounds(const QString& month);
// Makes columns from..to of a list amount cells: whole numbers with "," separators, right-aligned.
void AmountColumns(grid::Spread& g, int from, int to);
// Gives column `col` the width the grid has spare beyond its shown columns (less `margin` twips); a
// negative spare narrows it, never below minTwips.
void StretchColumn(grid::Spread& sp, int col, int margin = 420, int minTwips = 15);

// Opens a new transport view for a party over a period, in the view its registration gives: a client is
// "거래처운송내역" (a forwarder, 거래처구분 1, "주선사운송내역"), else a vehicle is "등록차량운송내역" (another
// vehicle, 차량구분 1, "기타차량운송내역"); a name registered nowhere is told "등록되지 않은 거래처입니다.".
void OpenPartyTransportView(const QString& party, const QDate& from, const QDate& to);

// The name lists' statements (selecting vName, bound values in params): client names that begin with the
// text; or those and the vehicle numbers that contain it, in one list by name.
QString ClientNames(const QString& text, QVariantList& params);
QString ClientAndVehicleNames(const QString& text, QVariantList& params);

// The period kinds of the 조회구분 options of three of the screens.
enum class PeriodKind { Day = 0, Month = 1, Year = 2 };

}  // namespace report

class PeriodReportScreen : public ui::Form {
 public:
  void Form_Resize() override;
  void 버튼배열_Click(int index);

  // What the load gives the month list and selects in it, the current month.
  void PickReportMonth();
  // The display format and default period of a period kind, then the screen's search.
  void ApplyPeriodKind(int kind);
  report::PeriodKind Kind() const;

  // The name box's list: its statement, the keys while it is shown, the mouse on it.
  void ShowPartyNameList();
  void HandlePartyNameKeys(int& keyCode);

  void PrintReport();
  void ExportReport();

  QFrame* backPanel = nullptr;
  QFrame* SSPanel2 = nullptr;
  std::array<ui::DTPicker*, 2> fndEday{};
  QComboBox* 배차월 = nullptr;
  OptionArray* 조회구분 = nullptr;
  rTextBox* 업체명 = nullptr;  // named compname on the transaction ledger
  QLabel* 업체명Label = nullptr;
  QListWidget* lstCode = nullptr;
  std::array<rButton*, 4> 버튼배열{};
  grid::Spread* sp = nullptr;
  grid::Spread* spb = nullptr;

  // The period as the pickers hold it, 'yyyy-mm-dd'.
  QString From() const;
  QString To() const;

 protected:
  struct Frame {
    QString name, caption;
    QString rightsKey;  // asked with "출력" before printing and exporting
    QString title;      // the print title and the export's title word
    QString exportWord = {};  // when it differs from the title (empty: the title)
    QStringList kinds = {"일별", "월별", "연도별"};  // the 조회구분 options
    bool periodKinds = true;  // the options are period kinds (ApplyPeriodKind) rather than the screen's own
    QString nameBox = QStringLiteral("업체명");
    QString nameCaption = QStringLiteral("거래처명");
    int stripHeight = 690;  // the top strip; the inputs of a second row start at 600
    // Layout: the strip, list and totals are the panel's width less `margin`; the list is the panel's
    // height less `listLess`; the spare width goes to `stretchColumn` (0: to none).
    int margin = 285;
    int listLess = 1395;
    int stretchColumn = 0;
    bool layoutRows = true;  // the layout gives the rows their height and stretches a column
  };
  explicit PeriodReportScreen(const Frame& frame);

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

  // The screen's own search, run by button 0 and by the options.
  virtual void Search() = 0;
  // The statement of the name list for the trimmed text (bound values in params), selecting vName.
  virtual QString NameListSql(const QString& text, QVariantList& params) const = 0;
  // A choice of an option that is not a period kind.
  virtual void KindChosen(int index) { Search(); }
  // The list grid that prints, exports and totals (the ledger shows one of two).
  virtual grid::Spread& ShownList() const { return *sp; }
  // The screen's changes to the print sheet before its header is set.
  virtual void AdjustPrintSheet(grid::Spread& sheet) {}
  virtual QString PreviewOption() const { return {}; }
  // The name box's text changed (the frame shows the name list).
  virtual void PartyNameChanged() { ShowPartyNameList(); }
  // After the name box's Enter step took a name.
  virtual void NameTaken() {}
  // A double-click on a row of sp (row 0 is the header row).
  virtual void ListDoubleClicked(int col, int row) {}
  // What the layout does beyond the frame's steps.
  virtual void LayoutMore(int panelWidth, int panelHeight) {}

  // Writes a whole-won amount into a number cell; 0 leaves it empty unless keepZero.
  void SetAmount(grid::Spread& g, int col, int row, qint64 v, bool keepZero = false);
  // Adds one row at the end of a list and returns it.
  int AddRow(grid::Spread& g);
  // The list's row heights and its header height after a load or a relayout.
  void SizeRows(grid::Spread& g, int headerHeight);
  // The screen's name as the rights and the message boxes know it.
  const Frame& FrameSettings() const { return frame_; }
  // Names a control of the strip and places it at (x, y) twips.
  void InStrip(QWidget* w, const QString& name, int x, int y, int width, int height = 420);
  QLabel* StripLabel(const QString& name, const QString& caption, int x, int y, int width);

 private:
  Frame frame_;
};
