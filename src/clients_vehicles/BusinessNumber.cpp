#include "clients_vehicles/BusinessNumber.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool AllDigits(const QString& s) {
  static const QRegularExpression re("^[0-9]+$");
  return re.match(s).hasMatch();
}

BusinessNumberCheck Refuse(const char* message) { return {false, QString(), QString::fromUtf8(message)}; }

}  // namespace

BusinessNumberCheck CheckBusinessNumber(const QString& shown) {
  const QString trimmed = shown.trimmed();
  const QStringList parts = shown.split('-');
  const int dashes = static_cast<int>(parts.size()) - 1;
  if (trimmed.size() > 12) {
    if (dashes == 1) {
      if (parts[0].size() != 6) return Refuse("주민등록번호 앞부분이 잘못입력되었습니다.");
      if (parts[1].size() != 7) return Refuse("주민등록번호 뒷부분이 잘못입력되었습니다.");
      return {true, shown, {}};
    }
    if (dashes == 0) {
      if (AllDigits(shown) && shown.size() == 13) return {true, shown.left(6) + '-' + shown.mid(6), {}};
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
    if (AllDigits(shown) && shown.size() == 10)
      return {true, shown.left(3) + '-' + shown.mid(3, 2) + '-' + shown.mid(5), {}};
    return Refuse("사업자번호 입력형식이 잘못되었습니다.");
  }
  if (dashes == 1) return Refuse("사업자번호 입력형식이 잘못되었습니다.");
  return {true, shown, {}};
}
