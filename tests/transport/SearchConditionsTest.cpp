// The condition search: the conditions its criteria make, their saved form, and their effect on the
// list of the window that opened it.
#include <QCheckBox>

#include "transport/SearchConditions.h"
#include "transport/TransportScreenFixture.h"

using namespace transport_test;

namespace {

QStringList Values(std::initializer_list<std::pair<int, const char*>> filled) {
  QStringList v;
  for (int i = 0; i < transport::kCriteriaCount; ++i) v << QString();
  for (const auto& [i, text] : filled) v[i] = QString::fromUtf8(text);
  return v;
}

TEST(SearchConditions, CriteriaMakeBoundConditionsInTableOrder) {
  struct Case {
    QStringList values;
    const char* sql;
    QVariantList params;
  } cases[] = {
      {Values({}), "", {}},
      // "*" and "?" are the wildcards; what else is typed is text, blanks around it removed.
      {Values({{10, "?철"}, {3, " 부산* "}}), " and 상차지 like ? ESCAPE '\\' and 품목 like ? ESCAPE '\\'", {"부산%", "_철"}},
      {Values({{0, "50%_할인"}}), " and 매출처 like ? ESCAPE '\\'", {"50\\%\\_할인"}},
      {Values({{0, "   "}}), " and 매출처 like ? ESCAPE '\\'", {""}},
      {Values({{4, "O'Brien"}}), " and 하차지 like ? ESCAPE '\\'", {"O'Brien"}},
      // Amounts compare as numbers; 0 makes none; 출금액 makes its own.
      {Values({{13, "85500"}, {14, "0"}, {22, "30000"}}), " and 매출금액 = ? and 출금액 = ?", {qint64(85500), qint64(30000)}},
      {Values({{19, "2024-03-10"}, {5, ""}}), " and 입금일 = ?", {"2024-03-10"}},
  };
  for (const Case& c : cases) {
    const transport::SearchConditions s = transport::BuildConditions(c.values);
    EXPECT_EQ(s.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(s.params, c.params) << c.sql;
  }
}

TEST(SearchConditions, SavedFormKeepsEveryTextAsTyped) {
  QStringList parts = Values({{0, " 대한^물산 "}, {3, "c:\\창고^"}, {19, "2024-03-10"}, {28, "^"}});
  const QString saved = transport::SaveCriteria(parts);
  parts[0] = parts[0].trimmed();
  EXPECT_EQ(transport::LoadCriteria(saved), parts);
  EXPECT_EQ(transport::SaveCriteria(Values({})), QString(28, '^'));
  EXPECT_EQ(transport::LoadCriteria(QString(28, '^')), Values({}));
  EXPECT_EQ(transport::LoadCriteria(QString(27, '^')), std::nullopt);
  EXPECT_EQ(transport::LoadCriteria(""), std::nullopt);
}

class ConditionSearch : public TransportScreen {
 protected:
  void TearDown() override {
    gSavedSearchCriteria.clear();
    TransportScreen::TearDown();
  }
  // Opens the popup from button 12 and runs the steps in it.
  template <class Steps>
  void Condition(Steps steps) {
    WhileModal([steps] {
      auto* p = ui::Forms::FindLoaded<pop조건검색>();
      ASSERT_NE(p, nullptr);
      steps(p);
    });
    f->버튼배열_Click(12);
  }
};

TEST_P(ConditionSearch, ConditionsNarrowOnlyTheirOwnWindowAndComeBackAtTheNextOpening) {
  gCompanyDb->Execute("update 배차일보 set 메모 = 'a^b' where 일련번호 = '20240301-0001'");
  Open("전체운송내역조회");
  f->show();
  Search();
  ASSERT_EQ(Keys().size(), 3);
  bool firstOpening = false;
  Condition([&](pop조건검색* p) {
    firstOpening = p->Values() == Values({}) && p->DateInput(19)->ShownDate() == sys::Today();
    p->TextInput(3)->SetText("부*");
    p->TextInput(13)->SetText("100000");
    p->DateInput(19)->SetValue(QDate(2024, 3, 10));
    p->TextInput(23)->SetText("a^b");
    if (!qEnvironmentVariableIsEmpty("TRANSPORT_SHOT")) p->grab().save(qEnvironmentVariable("TRANSPORT_SHOT"));
    p->버튼배열_Click(0);
  });
  EXPECT_TRUE(firstOpening);
  EXPECT_EQ(Keys(), QStringList{"20240301-0001"});  // 100,000 matched as a number
  // Another window lists without them.
  auto* first = f;
  Open("전체운송내역조회");
  f->show();
  Search();
  EXPECT_EQ(Keys().size(), 3);
  f->Unload();
  f = first;
  // The next opening shows what was filled in, "^" included; "닫기" leaves the list as it was.
  QStringList shown;
  Condition([&](pop조건검색* p) {
    shown = p->Values();
    p->버튼배열_Click(3);
  });
  EXPECT_TRUE(gPopupCancelled);
  EXPECT_EQ(shown, Values({{3, "부*"}, {13, "100000"}, {19, "2024-03-10"}, {23, "a^b"}}));
  EXPECT_EQ(Keys(), QStringList{"20240301-0001"});
  // An apostrophe is text like any other; the search button lists without conditions again.
  Condition([](pop조건검색* p) {
    for (int i : {3, 13, 23}) p->TextInput(i)->SetText("");
    p->DateInput(19)->SetNoDate();
    p->TextInput(4)->SetText("O'Brien");
    p->버튼배열_Click(0);
  });
  EXPECT_TRUE(Keys().isEmpty());
  EXPECT_TRUE(dialogs.shown.isEmpty());
  Search();
  EXPECT_EQ(Keys().size(), 3);
  // Nothing filled in: no condition, and the list is not read again.
  f->sp->SetMaxRows(0);
  Condition([](pop조건검색* p) {
    p->TextInput(4)->SetText("");
    p->버튼배열_Click(0);
  });
  EXPECT_EQ(f->sp->MaxRows(), 0);
  EXPECT_EQ(gSavedSearchCriteria, QString(28, '^'));
}

TEST_P(ConditionSearch, PurchaseAmountsAndDatesSearchTheirColumns) {
  gCompanyDb->Execute("update 배차일보 set 출금액 = 30000 where 일련번호 = '20240305-0001'");
  Open("전체운송내역조회");
  f->show();
  Condition([](pop조건검색* p) {
    p->TextInput(22)->SetText("30,000");
    p->DateInput(20)->SetValue(QDate(2024, 3, 12));
    p->버튼배열_Click(0);
  });
  EXPECT_EQ(Keys(), QStringList{"20240305-0001"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ConditionSearch, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
