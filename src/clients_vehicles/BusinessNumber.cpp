/*
 * Checks a typed business or resident registration number by counting its dashes and the lengths
 * of the dash-separated parts, and dashes a bare run of digits through the program's text
 * formatting; each refusal message names the part that was wrong.
 */
#include "clients_vehicles/BusinessNumber.h"

#include <QStringList>

#include "platform/ui/MyText.h"

namespace {

BusinessNumberCheck Refuse(const char* message) { return {false, QString(), QString::fromUtf8(message)}; }

}  // namespace

BusinessNumberCheck CheckBusinessNumber(const QString& shown) {
  const QString trimmed = shown.trimmed();
  const QStringList parts = shown.split('-');
  const int dashes = static_cast<int>(parts.size()) - 1;
  // Longer than 12 characters after trimming is read as the resident form, e.g. 123456-1234567 has
  // one dash and parts of 6 and 7, so it passes as typed.
  if (trimmed.size() > 12) {
    if (dashes == 1) {
      if (parts[0].size() != 6) return Refuse("주민등록번호 앞부분이 잘못입력되었습니다.");
      if (parts[1].size() != 7) return Refuse("주민등록번호 뒷부분이 잘못입력되었습니다.");
      return {true, shown, {}};
    }
    if (dashes == 0) {
      if (ui::AllDigits(shown, 13)) return {true, ui::FormatTyped(ui::kTextCorporateNumber, shown), {}};
      return Refuse("주민등록번호 입력형식이 잘못되었습니다.");
    }
    return {true, shown, {}};
  }
  if (trimmed.isEmpty()) return {true, shown, {}};
  if (dashes == 2) {
    if (parts[0].size() != 3) return Refuse("사업자번호 앞부분이 잘못입력되었습니다.");
    if (parts[1].size() != 2) return Refuse("사업자번호 중간부분이 잘못입력되었습니다.");
    if (parts[2].size() != 5) return Refuse("사업자번호 뒷부분이 잘못입력되었습니다.");
    return {true, shown, {}};
  }
  if (dashes == 0) {
    if (ui::AllDigits(shown, 10)) return {true, ui::FormatTyped(ui::kTextBusinessNumber, shown), {}};
    return Refuse("사업자번호 입력형식이 잘못되었습니다.");
  }
  // A single dash fits neither the 3-2-5 business form nor a bare digit run, so it is refused
  // outright.
  if (dashes == 1) return Refuse("사업자번호 입력형식이 잘못되었습니다.");
  return {true, shown, {}};
}
