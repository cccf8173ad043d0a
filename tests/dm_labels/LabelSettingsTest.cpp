// dm.ini: what a first opening writes, the two gates of the reading, and a full round trip.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "dm_labels/LabelSettings.h"
#include "dm_labels/popDM.h"
#include "dm_labels/popDMLabel.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "support/ScriptedDialogs.h"

namespace {

using testing_support::ScriptedDialogs;

// Each test runs with VEROTAN_HOME pointed at its own empty temporary directory, so dm.ini starts
// absent and path names the file the dialog reads and writes there.
class LabelSettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    // The variable is set before any dialog is built, so every opening in the test reaches the
    // temporary dm.ini.
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    path = home.filePath("dm.ini");
  }
  void TearDown() override {
    // Forms are unloaded and queued events run before the home variable goes away, so nothing
    // deferred still runs with the variable set.
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    qunsetenv("VEROTAN_HOME");
  }
  // The dialog loaded as an opening loads it (not shown: it is modal).
  popDM* Open() {
    auto* d = new popDM(nullptr);
    d->Load();
    return d;
  }
  void Close(popDM* d) {
    // Button 1 closes the dialog; the events run at once so the close has finished before the test
    // reads the file.
    d->cmdArr_Click(1);
    QCoreApplication::processEvents();
  }
  QString Read(const QString& section, const QString& key) { return sys::ReadIniValue(path, section, key); }
  void Write(const QString& section, const QString& key, const QString& value) {
    sys::WriteIniValue(path, section, key, value);
  }
  // key=value lines of the file, in its order.
  QStringList Lines() {
    // The file is read as raw bytes, decoded from CP949 and split on CRLF, and section headers are
    // dropped, so one list keeps the key order across all sections.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList out;
    for (const QString& line : text::FromCp949(f.readAll()).split("\r\n", Qt::SkipEmptyParts))
      if (!line.startsWith('[')) out << line;
    return out;
  }

  QTemporaryDir home;
  QString path;
  ScriptedDialogs dialogs;
};

TEST_F(LabelSettingsFile, FirstOpeningWritesThe76FirstValuesInCp949) {
  ASSERT_FALSE(QFile::exists(path));
  popDM* d = Open();
  EXPECT_EQ(d->용지선택->currentText(), "A4");
  EXPECT_EQ(d->용지방향->currentText(), "세로방향");
  QStringList shown;
  for (QLineEdit* e : {d->용지길이, d->용지너비, d->상단여백, d->하단여백, d->좌측여백, d->우측여백, d->가로라벨,
                       d->세로라벨, d->반복인쇄, d->인쇄시작위치})
    shown << e->text();
  EXPECT_EQ(shown, (QStringList{"297", "210", "16", "15", "5", "5", "2", "7", "1", "1"}));
  Close(d);

  const QStringList lines = Lines();
  // 76 lines are 16 option keys plus 12 keys for each of the five label sections: 16 + 5 × 12.
  ASSERT_EQ(lines.size(), 76);
  EXPECT_EQ(lines.mid(0, 16),
            (QStringList{"용지선택=A4", "용지방향=세로방향", "용지길이=297", "용지너비=210", "상단여백=16",
                         "하단여백=15", "좌측여백=5", "우측여백=5", "가로라벨=2", "세로라벨=7", "존칭=귀하",
                         "주소인쇄=1", "회사명인쇄=1", "수취인인쇄=1", "존칭인쇄=1", "우편번호인쇄=1"}));
  EXPECT_EQ(lines.mid(16, 12),
            (QStringList{"Top=135", "Left=195", "Width=5175", "Height=495", "FontName=굴림체", "FontSize=9.75",
                         "FontBold=True", "FontItalic=False", "FontCharset=129", "FontStrikethrough=False",
                         "FontUnderline=False", "FontAlign=1"}));
  // Sections in their order, the recipient in 궁서체 right-aligned.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The raw bytes are compared with the CP949 encoding of the header, which checks the file's
  // encoding as well as its first section.
  EXPECT_TRUE(bytes.startsWith(text::ToCp949("[옵션]")));
  qsizetype at = 0;
  // Each header is searched from where the last one was found, so a section out of order makes
  // indexOf land at or before `at` and fails EXPECT_GT.
  for (const char* s : {"[라벨주소]", "[라벨회사]", "[라벨수취인]", "[라벨우편번호]", "[라벨존칭]"}) {
    const qsizetype next = bytes.indexOf(text::ToCp949(QString::fromUtf8(s)), at);
    EXPECT_GT(next, at) << s;
    at = next;
  }
  EXPECT_EQ(Read("라벨수취인", "FontName"), "궁서체");
  EXPECT_EQ(Read("라벨수취인", "FontSize"), "11.25");
  EXPECT_EQ(Read("라벨회사", "FontAlign"), "4");
  EXPECT_EQ(Read("라벨존칭", "Left"), "4335");
}

TEST_F(LabelSettingsFile, ARoundTripGivesBackEveryValue) {
  dm::LabelSettings s;
  // Values that are not numbers ("x" as the right margin) and fractions (4.5) are included to show
  // they are kept as text, unchanged.
  s.options = {"Custom", "가로방향", "300", "200", "10", "11", "4.5", "x", "3", "8", "님", {true, false, true, false, true}};
  s.layout[dm::Recipient] = {100, 1234.5, 2000, 400, {"바탕체", 10.5, false, true, 129, true, true}, dm::AlignCentre};
  s.layout[dm::Honorific].align = dm::AlignRight;
  ASSERT_TRUE(dm::WriteLabelSettings(path, s));
  const dm::StoredSettings back = dm::ReadLabelSettings(path);
  // Both parts must come back: a missing layout or missing options would leave these optionals
  // empty.
  ASSERT_TRUE(back.layout && back.options);
  EXPECT_EQ(*back.options, s.options);
  EXPECT_EQ(*back.layout, s.layout);
  // The fractional Top is written as 1234.5, not rounded.
  EXPECT_EQ(Read("라벨수취인", "Top"), "1234.5");

  // Through the dialog: the controls take the file, and the opening writes the same values back.
  popDM* d = Open();
  EXPECT_EQ(d->용지선택->currentText(), "Custom");
  EXPECT_EQ(d->용지길이->text(), "300");
  EXPECT_EQ(d->우측여백->text(), "x");
  EXPECT_FALSE(d->Designer()->checks[dm::Company]->isChecked());
  EXPECT_TRUE(d->Designer()->panels[dm::Company]->isHidden());
  EXPECT_EQ(d->Designer()->panels[dm::Recipient]->Alignment(), dm::AlignCentre);
  EXPECT_EQ(d->Designer()->panels[dm::Recipient]->Font().size, 10.5);
  EXPECT_EQ(d->Designer()->존칭->text(), "님");
  Close(d);
  // The dialog writes when it opens; reading the file again after it closes must give exactly what
  // was written before it opened.
  const dm::StoredSettings again = dm::ReadLabelSettings(path);
  EXPECT_EQ(*again.options, s.options);
  EXPECT_EQ(*again.layout, s.layout);
}

// Each part of the file has its own gate: a layout without 라벨주소 FontSize, or with that FontSize at
// 0, is dropped whole, and options without a paper name are dropped whole.
TEST_F(LabelSettingsFile, TheGatesTurnOffTheStoredLayoutOrOptions) {
  // Options only: they come back, the built-in layout is written beside them.
  Write("옵션", "용지선택", "A5");
  Write("옵션", "용지길이", "999");
  Write("옵션", "가로라벨", "3");
  Write("옵션", "주소인쇄", "0");
  Write("라벨회사", "Top", "10");  // no 라벨주소 FontSize: the whole layout is ignored
  Write("라벨회사", "FontSize", "20");
  popDM* d = Open();
  EXPECT_EQ(d->용지길이->text(), "210");  // the paper table wins
  EXPECT_EQ(d->용지너비->text(), "148");
  EXPECT_EQ(d->가로라벨->text(), "3");
  EXPECT_FALSE(d->Designer()->checks[dm::Address]->isChecked());
  // The stored 라벨회사 values are ignored, so the designer shows the built-in layout.
  EXPECT_EQ(d->Designer()->CurrentLayout(), dm::DesignLayout());
  Close(d);
  EXPECT_EQ(Read("옵션", "용지길이"), "210");
  EXPECT_EQ(Read("옵션", "주소인쇄"), "0");
  // 705 is the built-in Top, not the 10 written above: the opening writes the whole built-in
  // layout over the file.
  EXPECT_EQ(Read("라벨회사", "Top"), "705");
  EXPECT_EQ(Read("라벨주소", "FontSize"), "9.75");

  // A layout with 라벨주소 FontSize 0 is ignored whole; no paper named: the default options.
  dm::LabelSettings s;
  s.layout[dm::Company].top = 50;
  ASSERT_TRUE(dm::WriteLabelSettings(path, s));
  Write("라벨주소", "FontSize", "0");
  // An empty paper name drops the options, so the 30 written for 상단여백 gives way to the default 16.
  Write("옵션", "용지선택", "");
  Write("옵션", "상단여백", "30");
  d = Open();
  EXPECT_EQ(d->Designer()->panels[dm::Company]->Top(), 705);
  EXPECT_EQ(d->상단여백->text(), "16");
  EXPECT_EQ(d->용지선택->currentText(), "A4");
  Close(d);
  EXPECT_EQ(Read("라벨회사", "Top"), "705");
  EXPECT_EQ(Read("옵션", "상단여백"), "16");
}

}  // namespace
