// Changing listed records: the record editor opened from the row header refreshes its row and the
// totals; a double-clicked cell is written back into the column its caption shows, and only there.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "dispatch/pop배차일보.h"
#include "platform/text/Text.h"
#include "transport/RecordEdits.h"
#include "transport/TransportScreenFixture.h"

using namespace transport_test;

namespace {

class RecordEdits : public TransportScreen {
 protected:
  // Double-clicks the cell, types the text and leaves the cell, as the user does.
  void EditCell(int col, int row, const QString& typed) {
    emit f->sp->DblClick(col, row);
    if (!f->sp->EditMode()) return;
    f->sp->SetText(col, row, typed);
    emit f->sp->Change(col, row);
    bool cancel = false;
    emit f->sp->LeaveCell(col, row, col == 1 ? 2 : 1, row, cancel);
  }
  // The all view in a layout that shows amounts and texts the grid may write.
  void OpenEditLayout() {
    Layout("kim", "운송현황", "편집", "1,2,5,13,15,23,4,", "1000,1000,1000,1000,1000,1000,1000,");
    OpenEditView();
  }
  void OpenEditView() {
    Open("전체운송내역조회");
    f->show();
    f->cboReport->setCurrentText("편집");
    Search();
  }
};

TEST_P(RecordEdits, CellEditsWriteOnlyTheColumnsTheGridMayChange) {
  OpenEditLayout();
  ASSERT_EQ(Keys().first(), "20240301-0001");
  struct Case {
    int col;
    const char* typed;
    const char* column;  // "" when nothing may be written
    const char* stored;
    const char* shown;   // the cell after the edit
  } cases[] = {
      {3, "O'Brien 창고", "상차지", "O'Brien 창고", "O'Brien 창고"},
      {4, " 서울01가0001 ", "비고", "서울01가0001", " 서울01가0001 "},  // "차량번호" shows 비고
      {5, "85,500", "매출금액", "85500", "85,500"},
      {5, "없음", "매출금액", "0", "없음"},
      {2, "딴회사", "", "", "대한물산"},          // a party stays
      {6, "999", "", "", ""},                  // 입금액 belongs to the settlement
      {7, "경기11다2222", "", "", "서울12가3456"},  // "매입차량": the vehicle stays
  };
  for (const Case& c : cases) {
    const QString column = QString::fromUtf8(c.column);
    EditCell(c.col, 1, QString::fromUtf8(c.typed));
    EXPECT_EQ(f->sp->OperationMode(), grid::OperationMode::ExtendedSelect) << c.typed;
    EXPECT_EQ(f->sp->GetText(c.col, 1), QString::fromUtf8(c.shown)) << c.typed;
    if (!column.isEmpty()) {
      EXPECT_EQ(At(QString("select %1 from 배차일보 where 일련번호 = '20240301-0001'").arg(column)).text(),
                QString::fromUtf8(c.stored))
          << c.typed;
    }
  }
  EXPECT_EQ(At("select 매출처 from 배차일보 where 일련번호 = '20240301-0001'").text(), "대한물산");
  EXPECT_TRUE(At("select 입금액 from 배차일보 where 일련번호 = '20240301-0001'").isNull());
  EXPECT_EQ(At("select 차량번호 from 배차일보 where 일련번호 = '20240301-0001'").text(), "서울12가3456");
  EXPECT_FALSE(transport::UpdateDispatchItem(*gCompanyDb, "20240301-0001", "출금일", "2024-01-01"));
  EXPECT_FALSE(transport::UpdateDispatchItem(*gCompanyDb, "20240301-0001", "날짜", "2024-01-01"));

  // The cell being edited is light green; left, it takes its own colour back.
  const QColor before = f->sp->Format(3, 2).backColor;
  emit f->sp->DblClick(3, 2);
  EXPECT_EQ(f->sp->Format(3, 2).backColor, QColor(224, 255, 224));
  bool cancel = false;
  emit f->sp->LeaveCell(3, 2, 4, 2, cancel);
  EXPECT_EQ(f->sp->Format(3, 2).backColor, before);
  EXPECT_EQ(At("select 상차지 from 배차일보 where 일련번호 = '20240305-0001'").text(), "인천");  // unchanged, not written

  // Without the view's save right the typed text goes back and nothing is written.
  gCompanyDb->Execute("update 메뉴권한설정 set 저장 = 0 where 메뉴아이디 = 'frm기간별운송현황'");
  EditCell(3, 2, "목포");
  EXPECT_EQ(f->sp->GetText(3, 2), "인천");
  EXPECT_EQ(At("select 상차지 from 배차일보 where 일련번호 = '20240305-0001'").text(), "인천");
}

// An amount beyond what the column holds, typed and left with Down as a user does, is refused with a
// message and nothing is stored; the client's lists keep working. The largest amount goes in.
TEST_P(RecordEdits, AnAmountBeyondTheBoundIsRefusedAndNothingStored) {
  OpenEditLayout();
  ASSERT_EQ(Keys().first(), "20240301-0001");
  ASSERT_EQ(f->sp->GetText(5, 0).trimmed(), "매출금액");
  auto typeAndLeave = [&](const QString& typed) {
    QWidget* viewport = f->sp->view()->viewport();
    const QPoint at = viewport->mapFrom(f->sp, f->sp->CellRect(5, 1).center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QApplication::processEvents();
    auto* editor = viewport->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Down);
    QApplication::processEvents();
  };
  typeAndLeave("99999999999999999999");
  EXPECT_EQ(dialogs.LastText(), text::AmountTooLargeMessage());
  EXPECT_EQ(At("select 매출금액 from 배차일보 where 일련번호 = '20240301-0001'").toInt64(), 100000);
  EXPECT_EQ(f->sp->GetText(5, 1), "100,000");
  Open("거래처운송내역", "대한물산");
  EXPECT_EQ(f->spb->GetText(4, 1), "170,000");

  OpenEditView();
  const int shown = dialogs.shown.size();
  typeAndLeave("999999999999999");
  EXPECT_EQ(dialogs.shown.size(), shown);
  EXPECT_EQ(At("select 매출금액 from 배차일보 where 일련번호 = '20240301-0001'").toInt64(), text::kAmountLimit);
}

TEST_P(RecordEdits, TheRowHeaderOpensTheEditorAndItsRowIsReadAgain) {
  Open("거래처운송내역", "대한물산");
  f->show();
  ASSERT_EQ(f->spb->GetText(4, 1), "170,000");
  // A click on a data cell opens nothing.
  emit f->sp->Click(2, 1);
  EXPECT_EQ(ui::Forms::FindLoaded<pop배차일보>(), nullptr);
  // Closed with its close button: the row stays as it was.
  QString shown;
  WhileModal([&] {
    auto* p = ui::Forms::FindLoaded<pop배차일보>();
    shown = p->매출처->Text();
    p->매출금액->SetText("1");
    QTest::keyClick(p->매출처->MyText1, Qt::Key_F9);
  });
  emit f->sp->Click(0, 1);
  EXPECT_EQ(shown, "대한물산");
  EXPECT_EQ(f->sp->GetText(4, 1), "100,000");
  // Saved: the row shows the new amount, and the side it now stands on.
  WhileModal([] {
    auto* p = ui::Forms::FindLoaded<pop배차일보>();
    p->매출금액->SetText("120000");
    p->보관료->SetText("0");
    p->버튼배열_Click(1);
  });
  emit f->sp->Click(0, 1);
  EXPECT_EQ(f->sp->GetText(4, 1), "120,000");
  EXPECT_EQ(f->sp->GetText(7, 1), "");  // an amount of 0 shows empty
  EXPECT_EQ(f->spb->GetText(4, 1), "190,000");
  EXPECT_EQ(f->sp1->GetText(3, 2), "190,000");  // the period's sales beside the list
  // Deleted in the editor: the row stays until the next search, the totals are read again.
  dialogs.msgAnswers = {ui::vbYes};
  WhileModal([] { ui::Forms::FindLoaded<pop배차일보>()->버튼배열_Click(2); });
  emit f->sp->Click(0, 3);
  EXPECT_EQ(f->sp->MaxRows(), 3);
  EXPECT_EQ(f->sp1->GetText(3, 2), "120,000");
}

TEST_P(RecordEdits, TheTotalsRowFollowsTheListsScrolling) {
  Layout("kim", "운송현황", "넓게", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,", "3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,3000,");
  Open("전체운송내역조회");
  f->show();
  f->cboReport->setCurrentText("넓게");
  f->sp->SetLeftCol(9);
  QCoreApplication::processEvents();
  EXPECT_EQ(f->spb->LeftCol(), f->sp->LeftCol());
  EXPECT_GT(f->spb->LeftCol(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, RecordEdits, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
