/*
 * Holds the five label fields' built-in names, dm.ini sections, print keys and design layouts, and
 * converts between LabelSettings and dm.ini values. Writing flattens the settings into one ordered
 * list of section, key and text handed to sys::WriteIniValues. Reading starts from the built-in
 * layout and options and overwrites them key by key, each half only when its gate key is present.
 */
#include "dm_labels/LabelSettings.h"

#include <cmath>

#include "platform/text/Text.h"

namespace dm {

namespace {

FieldLayout Design(double left, double top, double width, double height, const char* font, double size, bool bold,
                   int align) {
  FieldLayout f;
  f.left = left;
  f.top = top;
  f.width = width;
  f.height = height;
  f.font.name = QString::fromUtf8(font);
  f.font.size = size;
  f.font.bold = bold;
  f.align = align;
  return f;
}

// Built once on the first call. Entries follow the Field enum order, so index 0 is Address and 4
// is Honorific; Info() and every per-field loop rely on that.
const std::array<FieldInfo, kFieldCount>& Fields() {
  static const std::array<FieldInfo, kFieldCount> fields{{
      {"addrPanel", "addrResize", "체크주소", "주소", "라벨주소", "주소인쇄", "주소 기입란",
       Design(195, 135, 5175, 495, "굴림체", 9.75, true, AlignLeft)},
      {"CompanyPanel", "CompanyResize", "체크회사명", "회사명", "라벨회사", "회사명인쇄", "회사명(전화번호) 기입란",
       Design(1260, 705, 3615, 375, "굴림체", 9, false, AlignRight)},
      {"recvPanel", "recvResize", "체크수취인", "수취인", "라벨수취인", "수취인인쇄", "받는사람 이름",
       Design(1860, 1140, 2295, 375, "궁서체", 11.25, true, AlignRight)},
      {"postPanel", "postResize", "체크우편번호", "우편번호", "라벨우편번호", "우편번호인쇄", "우편번호",
       Design(195, 1695, 2055, 375, "굴림체", 11.25, true, AlignLeft)},
      {"titlePanel", "titleResize", "체크존칭", "존칭", "라벨존칭", "존칭인쇄", "귀하",
       Design(4335, 1140, 975, 375, "굴림체", 11.25, true, AlignLeft)},
  }};
  return fields;
}

// The print keys stand in 옵션 in this order, the honorific before the postcode.
constexpr int kPrintKeyOrder[kFieldCount] = {Address, Company, Recipient, Honorific, Postcode};

// FlagOf ignores surrounding spaces and case, so " true " reads as set, while an empty or any
// other value reads as not set.
QString Flag(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }
bool FlagOf(const QString& s) { return s.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0; }

}  // namespace

const FieldInfo& Info(int field) { return Fields().at(field); }

Layout DesignLayout() {
  Layout l;
  for (int f = 0; f < kFieldCount; ++f) l[f] = Info(f).design;
  return l;
}

// Narrows to float, then prints with 7 significant digits. 0.1 becomes the float nearest 0.1 and
// prints as "0.1", while 12345678 prints as "1.234568e+07".
QString SingleText(double v) {
  const float single = static_cast<float>(v);
  return QString::number(static_cast<double>(single), 'g', 7);
}

// The size is rounded to four decimals before SingleText, so 9.123456 is written as "9.1235".
QList<sys::IniValue> FontValues(int field, const FieldFont& font) {
  const QString& s = Info(field).section;
  return {
      {s, "FontName", font.name},
      {s, "FontSize", SingleText(std::round(font.size * 10000.0) / 10000.0)},
      {s, "FontBold", Flag(font.bold)},
      {s, "FontItalic", Flag(font.italic)},
      {s, "FontCharset", QString::number(font.charset)},
      {s, "FontStrikethrough", Flag(font.strikethrough)},
      {s, "FontUnderline", Flag(font.underline)},
  };
}

sys::IniValue AlignValue(int field, int align) { return {Info(field).section, "FontAlign", QString::number(align)}; }

sys::IniValue PrintValue(int field, bool printed) {
  return {kOptions, Info(field).printKey, printed ? QStringLiteral("1") : QStringLiteral("0")};
}

// Eleven option values come first, then the five print keys in kPrintKeyOrder, then twelve values
// for each field section (four sizes, seven font keys and the alignment): 11 + 5 + 60 = 76.
QList<sys::IniValue> SettingsValues(const LabelSettings& s) {
  const LabelOptions& o = s.options;
  QList<sys::IniValue> v{
      {kOptions, "용지선택", o.paper},  {kOptions, "용지방향", o.orientation}, {kOptions, "용지길이", o.length},
      {kOptions, "용지너비", o.width},  {kOptions, "상단여백", o.top},         {kOptions, "하단여백", o.bottom},
      {kOptions, "좌측여백", o.left},   {kOptions, "우측여백", o.right},       {kOptions, "가로라벨", o.across},
      {kOptions, "세로라벨", o.down},   {kOptions, "존칭", o.honorific},
  };
  for (int f : kPrintKeyOrder) v.append(PrintValue(f, o.print[f]));
  for (int f = 0; f < kFieldCount; ++f) {
    const FieldLayout& l = s.layout[f];
    const QString& sec = Info(f).section;
    v.append({sec, "Top", SingleText(l.top)});
    v.append({sec, "Left", SingleText(l.left)});
    v.append({sec, "Width", SingleText(l.width)});
    v.append({sec, "Height", SingleText(l.height)});
    v.append(FontValues(f, l.font));
    v.append(AlignValue(f, l.align));
  }
  return v;
}

bool WriteLabelSettings(const QString& path, const LabelSettings& s) {
  return sys::WriteIniValues(path, SettingsValues(s));
}

StoredSettings ReadLabelSettings(const QString& path) {
  auto read = [&path](const QString& section, const char* key) {
    return sys::ReadIniValue(path, section, QString::fromUtf8(key));
  };
  StoredSettings out;
  // The layout gate is a non-zero FontSize in the address section. Once it passes, every field's
  // section is read, even one that is itself missing.
  if (text::Val(read(Info(Address).section, "FontSize")) != 0) {
    Layout layout = DesignLayout();
    for (int f = 0; f < kFieldCount; ++f) {
      const QString& sec = Info(f).section;
      FieldLayout& l = layout[f];
      // Place and size have no fallback: whatever text::Val makes of a missing or non-numeric key
      // is taken as it is.
      l.top = text::Val(read(sec, "Top"));
      l.left = text::Val(read(sec, "Left"));
      l.width = text::Val(read(sec, "Width"));
      l.height = text::Val(read(sec, "Height"));
      // A hand-edited section without a face or a size keeps the built-in one.
      if (const QString name = read(sec, "FontName").trimmed(); !name.isEmpty()) l.font.name = name;
      if (const double size = text::Val(read(sec, "FontSize")); size > 0) l.font.size = size;
      l.font.bold = FlagOf(read(sec, "FontBold"));
      l.font.italic = FlagOf(read(sec, "FontItalic"));
      // Charset and alignment are rounded half to even, so a hand-written 128.5 becomes 128 and
      // 4.5 becomes 4.
      l.font.charset = static_cast<int>(text::RoundHalfEven(text::Val(read(sec, "FontCharset"))));
      l.font.strikethrough = FlagOf(read(sec, "FontStrikethrough"));
      l.font.underline = FlagOf(read(sec, "FontUnderline"));
      l.align = static_cast<int>(text::RoundHalfEven(text::Val(read(sec, "FontAlign"))));
    }
    out.layout = layout;
  }
  // The options gate is a non-empty paper name. The option strings are kept as read, with no check
  // that they are numbers.
  if (!read(kOptions, "용지선택").isEmpty()) {
    LabelOptions o;
    o.top = read(kOptions, "상단여백");
    o.bottom = read(kOptions, "하단여백");
    o.left = read(kOptions, "좌측여백");
    o.right = read(kOptions, "우측여백");
    o.across = read(kOptions, "가로라벨");
    o.down = read(kOptions, "세로라벨");
    o.honorific = read(kOptions, "존칭");
    o.length = read(kOptions, "용지길이");
    o.width = read(kOptions, "용지너비");
    o.paper = read(kOptions, "용지선택");
    o.orientation = read(kOptions, "용지방향");
    // A print key counts as on only when it rounds to exactly 1. "1" and "0.9" print; "0.5" and
    // "1.5" do not, because they round to 0 and 2.
    for (int f = 0; f < kFieldCount; ++f)
      o.print[f] = text::RoundHalfEven(text::Val(sys::ReadIniValue(path, kOptions, Info(f).printKey))) == 1;
    out.options = o;
  }
  return out;
}

}  // namespace dm
