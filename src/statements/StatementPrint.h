#pragma once
// The transaction statement on paper and on pictures: one engine that draws the whole statement on the
// printer (all pages or a chosen range), or one page of it on a picture (the preview's page, a page
// image), with the page frames, the two parties, the totals block, the rows and the column sums.
// Everything is drawn in units of 567 a centimetre on a sheet of 21 x 29.5 cm.
#include <QString>
#include <array>

class frm거래명세서;
namespace grid {
class Spread;
}
namespace print {
class Printer;
}

namespace statements {

// What a party box shows of a business.
struct PartyInfo {
  QString BusinessNumber, BusinessName, Representative, Address, BusinessType, BusinessItem;
};

// The engine's state between runs: what the print action handed over (reused by the preview for its
// redraws), the parties of the last run, whether the last run reached a row of the page it was asked
// for, and the running column sums (by grid column).
inline frm거래명세서* gStatementScreen = nullptr;
inline qint64 gStatementTotalAmount = 0;
inline QString gStatementTotalWeight;
inline bool gStatementPageDrawn = false;
inline PartyInfo gStatementRecipient, gStatementSupplier;
inline std::array<double, 57> StatementColumnSums{};

// The sheet in the engine's units: 21 x 29.5 cm at 567 a centimetre.
constexpr double kSheetWidth = 11907, kSheetHeight = 16726.5;

// Page 1 holds 27 rows, every later page 35.
constexpr int kFirstPageRows = 27;
constexpr int kLaterPageRows = 35;
int StatementPageOfRow(int row);
int StatementPageCount(int rows);

// How a picture page is drawn: a preview page (the preview window's scale, its page count written back,
// the sums on the last page only) or a page image (full scale, the sums on every image).
enum class SurfaceMode { Preview = 0, PageImage = -1 };

struct StatementRun {
  print::Printer* target = nullptr;
  bool onPrinter = true;  // false: a picture of one page
  int pageToDraw = 1;     // a picture's page
  frm거래명세서* screen = nullptr;
  grid::Spread* grid = nullptr;
  qint64 totalAmount = 0;
  QString totalWeightText;
  QString printMode;  // printer: empty asks for the page range first, anything else prints every page
  int noSums = 0;     // 1 leaves the column-sums row out
  SurfaceMode surfaceMode = SurfaceMode::Preview;
};

// Draws the statement of the run's screen and grid on its target.
void PrintStatement(const StatementRun& run);

// The recipient from 거래처정보 by the client's name, the supplier from 주선사정보 by the business name
// (the first such row); a party without a row stays blank.
void LoadStatementParties(const QString& client, const QString& supplier);

// The totals block's figures: the VAT of the amount by the system's rule (a tenth, half up), and an
// amount in Korean words, a negative one after "마이너스".
qint64 StatementVat(qint64 amount);
QString StatementAmountWords(qint64 amount);
// Why the totals block cannot show the amount whole (a figure or the words would run past their room),
// naming the amounts; empty when it can.
QString StatementTotalsRefusal(qint64 amount, bool vatExcluded);

}  // namespace statements
