#pragma once
// The direct-mail label settings kept in dm.ini: the paper options of the label print dialog and, for each
// of the five label fields, its place and size in twips on one label, its font, its alignment and whether
// it is printed.
#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "platform/sys/Sys.h"

namespace dm {

// The five fields in their fixed order.
enum Field : int { Address = 0, Company = 1, Recipient = 2, Postcode = 3, Honorific = 4 };
constexpr int kFieldCount = 5;
// Alignment codes of the field panels: left, centre and right, each vertically centred.
enum FieldAlign : int { AlignLeft = 1, AlignCentre = 7, AlignRight = 4 };

struct FieldFont {
  QString name;
  double size = 9;
  bool bold = false;
  bool italic = false;
  int charset = 129;
  bool strikethrough = false;
  bool underline = false;
  bool operator==(const FieldFont&) const = default;
};

struct FieldLayout {
  double left = 0, top = 0, width = 0, height = 0;  // twips from the label's top-left corner
  FieldFont font;
  int align = AlignLeft;
  bool operator==(const FieldLayout&) const = default;
};
using Layout = std::array<FieldLayout, kFieldCount>;

struct FieldInfo {
  QString panel;        // the designer's panel
  QString handles;      // its handle array
  QString check;        // its print check box
  QString checkCaption;
  QString section;      // its dm.ini section
  QString printKey;     // its key in 옵션
  QString caption;      // the panel's design caption
  FieldLayout design;
};
const FieldInfo& Info(int field);
// The built-in layout of the designer.
Layout DesignLayout();

struct LabelOptions {
  QString paper = QStringLiteral("A4");
  QString orientation = QStringLiteral("세로방향");
  QString length = QStringLiteral("297"), width = QStringLiteral("210");
  QString top = QStringLiteral("16"), bottom = QStringLiteral("15"), left = QStringLiteral("5"),
          right = QStringLiteral("5");
  QString across = QStringLiteral("2"), down = QStringLiteral("7");
  QString honorific = QStringLiteral("귀하");
  std::array<bool, kFieldCount> print{true, true, true, true, true};  // by field
  bool operator==(const LabelOptions&) const = default;
};

struct LabelSettings {
  LabelOptions options;
  Layout layout = DesignLayout();
};

inline const QString kOptions = QStringLiteral("옵션");

// The 76 values of a full write, in the file's order.
QList<sys::IniValue> SettingsValues(const LabelSettings& s);
bool WriteLabelSettings(const QString& path, const LabelSettings& s);

// What a file holds past its two gates: the layout only when 라벨주소 has a font size, the options only
// when a paper is named. Missing or unreadable parts keep the built-in values.
struct StoredSettings {
  std::optional<Layout> layout;
  std::optional<LabelOptions> options;
};
StoredSettings ReadLabelSettings(const QString& path);

// The seven font keys of one field section, and its alignment key, as single writes.
QList<sys::IniValue> FontValues(int field, const FieldFont& font);
sys::IniValue AlignValue(int field, int align);
sys::IniValue PrintValue(int field, bool printed);

// A twips or points value as the file keeps it: the shortest decimal text of a single-precision number.
QString SingleText(double v);

}  // namespace dm
