#include "shell/Formatting.h"

#include "platform/text/Text.h"
#include "platform/ui/MyText.h"

QString AmountInKoreanWords(const QString& digits) {
  const int n = digits.size();
  if (n == 0 || n > 10) return {};
  for (QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};

  // Ten positions, right-aligned: position 10 holds the ones, position 1 the billions.
  int pos[11] = {};
  for (int i = 0; i < n; ++i) pos[11 - n + i] = digits.at(i).unicode() - '0';
  static const char* const kWords[] = {"", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};

  auto unit = [&](int p) -> QString {
    switch (p) {
      case 1: return pos[2] ? QStringLiteral("십") : QStringLiteral("십억");
      case 2: return QStringLiteral("억");
      case 3: return (pos[4] || pos[5] || pos[6]) ? QStringLiteral("천") : QStringLiteral("천만");
      case 4: return (pos[5] || pos[6]) ? QStringLiteral("백") : QStringLiteral("백만");
      case 5: return pos[6] ? QStringLiteral("십") : QStringLiteral("십만");
      case 6: return QStringLiteral("만");
      case 7: return QStringLiteral("천");
      case 8: return QStringLiteral("백");
      case 9: return QStringLiteral("십");
      default: return QStringLiteral("원");
    }
  };

  QString out;
  for (int p = 11 - n; p <= 10; ++p) {
    if (pos[p] != 0) out += QString::fromUtf8(kWords[pos[p]]) + unit(p);
    else if (p == 10) out += QStringLiteral("원");
  }
  return out;
}

QString FormatNumberText(const QString& number, short decimals) {
  QString result;
  const int dot = number.indexOf(QLatin1Char('.'));
  if (dot < 0) {
    result = text::FormatThousands(text::Val(number));
  } else {
    const QString whole = text::FormatThousands(text::Val(number.left(dot)));
    const QString fraction = number.mid(dot + 1).left(decimals > 0 ? decimals : 3);
    if (decimals > 0 || !fraction.isEmpty()) result = whole + QLatin1Char('.') + fraction;
    else result = whole;
  }
  return result == QLatin1String("0") ? QString() : result;
}

QString MidBytes(const QString& text, short& startByte, short& byteCount) {
  const int first = startByte;
  const int last = startByte + byteCount - 1;
  QString out;
  int used = 0;  // bytes before the character
  for (int i = 0; i < text.size();) {
    const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString ch = text.mid(i, len);
    const int width = text::ByteWidth(ch) > 1 ? 2 : 1;
    if (used + width > last) break;
    if (used + 1 >= first) out += ch;  // a character straddling the start byte is left out
    used += width;
    i += len;
  }
  byteCount = static_cast<short>(out.size());
  return out;
}

// What the typed inputs of these types show for the text: the one formatter both use.
QString FormatPhoneNumber(const QString& text) { return ui::FormatTyped(ui::kTextPhone, text); }
QString FormatPostcode(const QString& text) { return ui::FormatTyped(ui::kTextPostcode, text); }
QString FormatBusinessNumber(const QString& text) { return ui::FormatTyped(ui::kTextBusinessNumber, text); }
