/*
 * Checks small shell helpers and shared globals against literal expectations: fixed-width names,
 * month stepping, Enter-to-Tab key handling, INI and registry reads of absent values, and the info
 * box. Tests that could show a box hold a ScriptedDialogs for their whole run and assert on what
 * it recorded.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "support/ScriptedDialogs.h"

namespace {

TEST(SharedState, WorkTableNamesKeepTheirWidths) {
  // Both names are 35 characters. "TMP1234" is padded with 28 spaces, the second name adds 2 after
  // the padding, and a 40-character name is cut to 35.
  SetWorkTableNames("TMP1234");
  EXPECT_EQ(gWorkTableName.str().size(), 35);
  EXPECT_EQ(gWorkTableName2.str(), QString("TMP1234") + QString(28, ' ') + "2");
  SetWorkTableNames(QString(40, 'x'));
  EXPECT_EQ(gWorkTableName.str(), QString(35, 'x'));
  EXPECT_EQ(gWorkTableName2.str(), QString(35, 'x') + "2");
  // The workstation ID keeps its first 36 characters and cuts the suffix.
  gWorkstationId = "12345678-1234-1234-1234-123456789012-extra";
  EXPECT_EQ(gWorkstationId.str(), "12345678-1234-1234-1234-123456789012");
}

TEST(Helpers, FillMonthListSteppingCalendarMonths) {
  // Stepping adds months to the start date itself and stops once past last. From Jan 31, one month
  // on is Feb 28 and two is Mar 31, which is after Mar 15, so March is left out. A last before
  // first still yields first's month.
  struct Case { QDate first, last; QStringList months; } cases[] = {
      {QDate(2023, 1, 15), QDate(2023, 3, 20), {"2023-01", "2023-02", "2023-03"}},
      {QDate(2023, 1, 31), QDate(2023, 3, 15), {"2023-01", "2023-02"}},
      {QDate(2023, 5, 1), QDate(2023, 1, 1), {"2023-05"}},
  };
  QComboBox combo;
  for (const auto& c : cases) {
    FillMonthList(&combo, c.first, c.last);
    QStringList got;
    for (int i = 0; i < combo.count(); ++i) got << combo.itemText(i);
    EXPECT_EQ(got, c.months) << c.first.toString().toStdString();
  }
  // June 2022 to June 2024 inclusive is 25 months.
  EXPECT_EQ(MonthList(QDate(2022, 6, 14), QDate(2024, 6, 14)).size(), 25);
}

TEST(Helpers, EnterMovesToTheNextInputAndIsSwallowed) {
  QWidget w;
  auto* layout = new QVBoxLayout(&w);
  auto* a = new QLineEdit;
  auto* b = new QLineEdit;
  layout->addWidget(a);
  layout->addWidget(b);
  w.show();
  QApplication::setActiveWindow(&w);
  a->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), a);
  // 65 passes through unchanged. 13 moves focus to the next input and is set to 0, so the key is
  // swallowed.
  short key = 65;
  EnterToTab(key);
  EXPECT_EQ(key, 65);
  EXPECT_EQ(QApplication::focusWidget(), a);
  key = 13;
  EnterToTab(key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

TEST(Helpers, IniEmptyValueReadsLikeAMissingKey) {
  QTemporaryDir dir;
  QString path = dir.filePath("Setting.ini");
  // An empty value and an absent key both read as empty.
  WriteIni("옵션", "표높이설정", "", path);
  EXPECT_EQ(ReadIni("옵션", "표높이설정", path), "");
  EXPECT_EQ(ReadIni("옵션", "없는키", path), "");
}

TEST(Helpers, RegistryReadOfAMissingValueIsEmptyAndSilent) {
  testing_support::ScriptedDialogs dialogs;
  // A missing registry value reads as empty without showing any box, and a written value reads
  // back.
  EXPECT_EQ(RegistryRead("HKCU\\Software\\VEROTAN\\없는값"), "");
  RegistryWrite("HKCU\\Software\\VEROTAN\\TempDB", "TMPABC");
  EXPECT_EQ(RegistryRead("HKCU\\Software\\VEROTAN\\TempDB"), "TMPABC");
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(Helpers, ShowInfoUsesTheInformationIconAndTitle) {
  testing_support::ScriptedDialogs dialogs;
  ShowInfo(QStringLiteral("저장되었습니다."));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].style, ui::vbInformation);
  EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("베로탄 도르벤"));
}

}  // namespace
