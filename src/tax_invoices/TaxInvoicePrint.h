#pragma once
// The printed tax invoice: one A4 portrait sheet in millimetres carrying the blank form twice (the
// buyer's copy above, the supplier's copy below, 140 mm apart, a dashed cut line between), and the
// values of one saved invoice written onto both copies at fixed places, moved by the print offsets of
// Setting.ini [계산서여백].
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "platform/db/Db.h"

namespace print {
class Printer;
}

namespace tax {

// Origins of the two copies on the page (mm).
constexpr double kCopyX = 30, kCopy1Y = 20, kCopyStep = 140;

// The blank form on both copies: rules (thick ones 2 x penWidth pixels wide, thin ones penWidth), the
// labels, the seal circles and the cut line. sizeFactor scales every font size and the circles' radius,
// never a position. Leaves the surface at 돋움체, 9 x sizeFactor, not bold, solid, penWidth wide.
void PrintTaxInvoiceForm(print::Printer& surface, float sizeFactor, int16_t penWidth);

// The keys of [계산서여백], in the order of the editor's boxes.
extern const std::array<const char*, 15> kOffsetKeys;

// Millimetres each printed value moves: the named items to the right (a negative value to the left),
// the two copies' values downwards. The offsets of 수량 and 단가 name columns the form does not print.
struct PrintOffsets {
  double supplierNumber = 0, buyerNumber = 0, supplierRepresentative = 0, buyerRepresentative = 0, date = 0, supplyTotal = 0,
         taxTotal = 0, item = 0, quantity = 0, unitPrice = 0, lineSupply = 0, lineTax = 0, total = 0,
         upperCopy = 0, lowerCopy = 0;
};
// The offsets as the settings file holds them (a missing key is 0).
PrintOffsets ReadPrintOffsets(const QString& settingsPath);

// What the sheet shows of one saved invoice.
struct PrintedInvoice {
  bool found = false;
  QString leftNumber, rightNumber;
  QString leftCompname, leftUsername, leftAddr, leftUptae, leftJongmok;
  QString rightCompname, rightUsername, rightAddr, rightUptae, rightJongmok;
  QString eday, spart, 비고;
  std::array<QString, 4> day, item;
  std::array<qint64, 4> money{}, vat{};
  qint64 stotal = 0, svat = 0;
};
// The row of `id` (a NULL amount reads as 0, a NULL text as empty).
PrintedInvoice ReadPrintedInvoice(db::Connection& c, qint64 id);
// Why the invoice cannot go on the form (an amount wider than its cells), or empty.
QString PrintRefusal(const PrintedInvoice& inv);

// A registration number as printed: ten digits (with or without dashes) grouped 3-2-5, anything else
// as stored.
QString PrintedBusinessNumber(const QString& stored);
// A value right-aligned in a field of `width` characters: "#,##0" with thousands separators, blanks in
// front; a wider value is kept whole.
QString FixedAmount(qint64 value, int width);

// Writes the invoice's values onto both copies of the blank form and ends the document. An invoice
// whose supply and tax are both 0 leaves the sheet blank (the document is ended at once).
void PrintTaxInvoice(print::Printer& surface, const PrintedInvoice& inv, const PrintOffsets& offsets);

}  // namespace tax
