// A user's own column layout on a fresh embedded default: the list screens open with the company's default
// layout, and the layout editor, opened from the screen's button and clicked item by item, keeps exactly
// the items clicked, in their order, and the list shows them when it closes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "ShippedProgram.h"
#include "controls/rButton.h"
#include "dispatch/frm배차일보.h"
#include "order_intake/frm화물오더.h"
#include "printing/pop양식변경.h"
#include "printing/pop양식변경ZUK.h"
#include "support/ModalWindows.h"

namespace app_test {
namespace {

using ListLayouts = ShippedProgram;

QStringList Headers(const grid::Spread* sp, int from = 1) {
  QStringList h;
  for (int c = from; c <= sp->MaxCols(); ++c) h << sp->GetText(c, 0);
  return h;
}

// Clicks the editor's item buttons of the captions in order, then "작업 종료"; the grid's headers as they
// stood just before the editor closed.
template <class Editor>
void PickInEditor(const QStringList& captions, QStringList* shownWhileOpen, const grid::Spread* sp, int fixed) {
  testing_support::WhenShown<Editor>([=](Editor* e) {
    for (const QString& caption : captions) {
      int index = -1;
      for (int i = 0; i < e->제목.size(); ++i)
        if (e->제목[i]->Caption() == caption) index = i;
      ASSERT_GE(index, 0) << caption.toStdString();
      QTest::mouseClick(e->제목[index]->isButton1(), Qt::LeftButton);
    }
    *shownWhileOpen = Headers(sp, fixed + 1);
    QTest::mouseClick(e->버튼배열[1], Qt::LeftButton);
  });
}

QString StoredOrder(const char* table) {
  return gCompanyDb
      ->Scalar(QString("select 순서배열 from %1 where 사용자 = ? and 구분 = '배차일보' and 제목 = '배차일보'").arg(table),
               {gLoginId})
      .text();
}

TEST_F(ListLayouts, TheDispatchReportKeepsTheItemsClickedInTheirOrder) {
  dialogs.shown.clear();  // the sign-in's own
  main->CommandBars_Execute(1001);
  QApplication::processEvents();
  auto* f = ui::Forms::FindLoaded<frm배차일보>();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->sp->MaxCols(), 14) << "the company's default layout";

  const QStringList picked = {"날짜", "매출업체", "매입차량", "상차지", "하차지", "품목", "매출금액", "매입금액"};
  QStringList whileOpen;
  PickInEditor<pop양식변경>(picked, &whileOpen, f->sp, 0);
  QTest::mouseClick(f->버튼[8]->isButton1(), Qt::LeftButton);

  EXPECT_EQ(whileOpen, picked);
  EXPECT_EQ(StoredOrder("출력폼"), "1,2,4,5,6,12,15,16,");
  EXPECT_EQ(Headers(f->sp), picked);
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
}

TEST_F(ListLayouts, TheIntakeLogKeepsTheItemsClickedBehindItsFixedColumns) {
  main->CommandBars_Execute(1004);
  QApplication::processEvents();
  auto* f = ui::Forms::FindLoaded<frm화물오더>();
  ASSERT_NE(f, nullptr);
  constexpr int fixed = pop양식변경ZUK::kFixedColumns;
  ASSERT_GT(f->sp->MaxCols(), fixed + 5) << "the company's default layout";

  const QStringList picked = {"날짜", "상차지", "하차지", "거래처명", "운송료"};
  QStringList whileOpen;
  PickInEditor<pop양식변경ZUK>(picked, &whileOpen, f->sp, fixed);
  QTest::mouseClick(f->버튼[5]->isButton1(), Qt::LeftButton);

  EXPECT_EQ(whileOpen, picked);
  EXPECT_EQ(StoredOrder("화주출력폼"), "1,5,7,2,15,");
  EXPECT_EQ(Headers(f->sp), QStringList({"S", "오더상태", "배차상태"}) + picked);
}

}  // namespace
}  // namespace app_test
