#include "consignment/mainj.h"

#include <QDate>
#include <QLocale>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "platform/ui/Form.h"

namespace {

using print::Printer;

// The current position is set before each Print, so every text lands at an absolute spot rather
// than after the previous one.
void TextAt(Printer& p, const QString& text, double x, double y) {
  p.SetCurrentX(x);
  p.SetCurrentY(y);
  p.Print(text);
}

// "##,###,##0"; a text that is no number stays as it is.
QString Amount(const QString& text) {
  // Commas are stripped first, so an amount already shown as "1,234,000" parses as 1234000 and is
  // formatted again rather than kept as raw text.
  QString digits = text.trimmed();
  digits.remove(',');
  bool ok = false;
  // The C locale always reads '.' as the decimal point, whatever the system's settings.
  const double v = QLocale::c().toDouble(digits, &ok);
  return ok ? text::FormatThousands(v) : text;
}

QString Weekday(const QString& day) {
  const QDate d = text::ParseDate(day);
  // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Wednesday gives 3 and picks index 2, "수"; a
  // date that does not parse gives an empty weekday.
  return d.isValid() ? QString(QStringLiteral("월화수목금토일").at(d.dayOfWeek() - 1)) : QString();
}

}  // namespace

mainj::mainj(QWidget* parent) : QWidget(parent) {
  setObjectName("mainj1");
  setAccessibleName("mainj1");
  resize(ui::Px(375), ui::Px(375));
  hide();
}

bool mainj::line_cont(int line_num, const QStringList& scont) {
  if (line_num < 0) return false;
  line_text_[line_num] = scont;
  line_count_ = line_num;
  return true;
}

void mainj::menu_print(const QString& Eday, float xpos, float ypos, int wdLine) {
  menu_print(print::CurrentPrinter(), Eday, xpos, ypos, wdLine);
}

void mainj::menu_print(Printer& p, const QString& Eday, float xpos, float ypos, int wdLine) {
  const QString week = Weekday(Eday);
  p.SetScaleMode(print::vbMillimeters);
  p.SetDrawStyle(print::vbSolid);
  p.SetDrawWidth(wdLine);
  p.SetOrientation(print::vbPRORLandscape);
  for (int ct = 1; ct <= line_count_; ++ct) {
    // Row on the page: ct 21 gives row 21, ct 22 gives row 1, which starts a new page with its own
    // form.
    const int lineNum = (ct - 1) % kLinesPerPage + 1;
    if (lineNum == 1) {
      if (ct > 1) p.NewPage();
      Print_Jusun_Form(p, xpos, ypos, Eday, week);
    }
    // A number never stored yields an empty list, which Print_Jusun_Cont skips.
    Print_Jusun_Cont(p, xpos, ypos, ct, lineNum, line_text_.value(ct));
  }
  p.EndDoc();
}

void mainj::Print_Jusun_Form(Printer& p, float posx, float posy, const QString& Eday, const QString& kWeek) const {
  const QStringList parts = Eday.split('-');
  if (parts.size() != 3) return;
  p.SetScaleMode(print::vbMillimeters);
  auto line = [&](double x1, double y1, double x2, double y2) { p.Line(posx + x1, posy + y1, posx + x2, posy + y2); };
  auto text = [&](const QString& t, double x, double y) { TextAt(p, t, posx + x, posy + y); };
  line(9, 25.5, 277, 25.5);
  line(9, 188.5, 277, 188.5);
  line(9, 25.5, 9, 188.5);
  line(277, 25.5, 277, 188.5);
  // 21 rules 7 mm apart, from 41.5 to 181.5; with the frame at 188.5 they leave 21 rows of 7 mm,
  // one per line of kLinesPerPage.
  for (int k = 0; k <= 20; ++k) line(9, 41.5 + 7 * k, 277, 41.5 + 7 * k);
  for (double x : {17.0, 38.0, 54.0, 68.0, 112.0, 135.5, 157.0, 190.0, 207.0, 264.0}) line(x, 25.5, x, 188.5);
  // Short rules at 33.5 split the "운송 구간" and "운임 및 요금" headings into their sub-columns, which the
  // three dividers below then run down to the frame.
  line(68, 33.5, 112, 33.5);
  line(207, 33.5, 264, 33.5);
  for (double x : {89.5, 226.5, 245.5}) line(x, 33.5, x, 188.5);

  p.SetFontName("바탕체");
  p.SetFontSize(16);
  p.SetFontBold(true);
  text("화 물 운 송 주 선 대 장", 111, 12);
  p.SetFontSize(10);
  p.SetFontBold(false);
  const QString four(4, QLatin1Char(' '));
  // The date caption is spaced with blanks, and the year, month, day and weekday are printed into
  // those gaps at the same height further down.
  text(four + "년" + four + "월" + four + "일" + four + "요일", 9, 20.5);
  const struct {
    const char* text;
    double x, y;
  } headings[] = {
      {"NO", 11, 32.5},          {"화주명", 22.5, 32.5},    {"화물의", 41, 29.5},     {"종  류", 41, 34.5},
      {"무게", 58, 29.5},        {"(부피)", 56, 34.5},      {"운 송 구 간", 79, 28.5}, {"출발지", 73, 36},
      {"도착지", 95, 36},        {"운  송", 118, 29.5},     {"회사명", 118, 34.5},    {"운송회사", 139, 29.5},
      {"전화번호", 139, 34.5},   {"차량번호 및 차종", 159, 32.5}, {"운전자", 192.5, 29.5}, {"성  명", 192.5, 34.5},
      {"운임 및 요금", 224.5, 28.5}, {"계약운임", 209, 36}, {"운송운임", 229, 36},    {"주선요금", 247.5, 36},
      {"비 고", 266, 32.5},
  };
  for (const auto& h : headings) text(QString::fromUtf8(h.text), h.x, h.y);
  text(parts[0], 9, 20.5);
  text(parts[1], 23, 20.5);
  text(parts[2], 34, 20.5);
  text(kWeek, 45, 20.5);
}

void mainj::Print_Jusun_Cont(Printer& p, float posx, float posy, int ct, int lineNum, const QStringList& f) const {
  if (f.size() != kFields) return;
  p.SetScaleMode(print::vbMillimeters);
  p.SetFontName("바탕체");
  p.SetFontSize(9);
  p.SetFontBold(false);
  // lineNum 1 prints at 43.5 mm, 2 mm below the rule at 41.5; lineNum 21 prints at 183.5.
  const double y = posy + 43.5 + 7 * (lineNum - 1);
  auto text = [&](const QString& t, double x) {
    if (!t.isEmpty()) TextAt(p, t, posx + x, y);
  };
  const QString digits = QString::number(ct);
  // Printed as a number: the digits one blank (the sign's place) right of the centred start.
  text(" " + digits, 11.4 - p.TextWidth(digits) / 2);
  const struct {
    int field;
    double x;
    int bytes;
  } cut[] = {{0, 17.6, 12}, {1, 38.6, 9}, {2, 54.6, 8}, {3, 68.6, 12}, {4, 90.1, 12}, {5, 112.6, 13}};
  // Each field starts 0.6 mm right of its column rule (17 to 17.6) and is cut by LeftH to the
  // bytes that fit, e.g. field 0 to 12 bytes.
  for (const auto& c : cut) text(LeftH(f[c.field], c.bytes), c.x);
  p.SetFontSize(8);
  // The phone number drops to 8 pt to fit its column; the next line restores 9 pt.
  text(LeftH(f[6], 13), 136.1);
  p.SetFontSize(9);
  text(LeftH(f[7], 19), 157.6);
  text(LeftH(f[8], 9), 190.6);
  const double w10 = p.TextWidth(QString(10, QLatin1Char(' ')));
  const struct {
    int field;
    double right;
  } amounts[] = {{9, 208.4}, {10, 227.6}, {11, 246.2}};
  for (const auto& a : amounts) {
    const QString shown = Amount(f[a.field]);
    // The text's right edge sits at right plus ten blanks' width, so longer amounts start further
    // left; a non-numeric value is right-aligned as it is.
    text(shown, a.right + w10 - p.TextWidth(shown));
  }
  text(LeftH(f[12], 7), 264.6);
}

QString mainj::LeftH(const QString& strString, int lngLength) { return text::LeftBytes(strString, lngLength); }
