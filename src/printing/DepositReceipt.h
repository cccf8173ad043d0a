#pragma once
// The deposit receipt (입금표): a drawn A4 sheet of two receipts, each printed twice side by side (the
// supplier's copy and the recipient's copy), filled with the company's own business details, the
// client, the date and the amounts digit by digit.
#include <QString>
#include <cstdint>

namespace print { class Printer; }

// The blank sheet: crop marks, then the upper-left, lower-left, upper-right and lower-right copies
// (the two lower ones and the bottom crop marks left out when upperHalfOnly). Millimetre positions.
void PrintDepositReceiptForm(print::Printer& surface, float fontScale, int16_t lineWidth, bool upperHalfOnly);

// One receipt into both copies of a half (position 1 the upper half, any other value the lower half).
// An amount longer than its printed columns is refused with a message, and then nothing of the receipt
// is printed: false.
bool FillDepositReceipt(print::Printer& surface, int16_t position, const QString& clientName,
                        const QString& dateText, double supplyAmount, double taxAmount, const QString& note);

// The text an amount is printed with: whole won as plain digits, a minus sign in front when negative.
QString AmountDigits(double amount);
