/*
 * Sets up the layout editor of the order intake log on 화주출력폼. It hands LayoutEditor the 25 intake
 * captions, the six kinds it may edit and its rules, and places each item button with its label in
 * a single framed column.
 */
#include "printing/pop양식변경ZUK.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {
const QStringList kItems = {"날짜",     "거래처명",   "매입업체",   "매입차량", "상차지",         "상차일시",
                            "하차지",   "하차일시",   "차량톤수",   "차종",     "중량/길이",      "품목",
                            "차량번호", "차량연락처", "운송료",     "매출금액", "매입금액",       "선,착불금",
                            "수수료",   "비고(화물정보)", "차량대수", "입력자", "입력자전화",     "처리자",
                            "처리자전화"};
}  // namespace

// With kFixedColumns at 3, comparison starts at column 4 and removal stops with three columns
// left; titles are not protected here, and the window is 5775 by 10995 twips.
pop양식변경ZUK::pop양식변경ZUK(QWidget* parent)
    : LayoutEditor("pop양식변경ZUK",
                   {layouts::LayoutTable::화주출력폼, kItems,
                    QStringList{"배차일보", "운송현황", "거래처운송내역", "차량운송내역", "주선사운송내역", "거래명세서"},
                    // The fixed columns are never compared, and "한칸 지우기" leaves them standing.
                    kFixedColumns + 1, kFixedColumns, false, 5775, 10995},
                   parent) {}

void pop양식변경ZUK::BuildItemPanels(QVBoxLayout* body) {
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(panel);
  grid->setVerticalSpacing(1);
  // Row i holds the button and label of item i + 1, so the column follows kItems order.
  for (int i = 0; i < kItems.size(); ++i) {
    grid->addWidget(MakeItemButton(i), i, 0);
    grid->addWidget(제목Label[i], i, 1);
  }
  body->addWidget(panel);
}
