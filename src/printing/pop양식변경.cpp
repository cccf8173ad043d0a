/*
 * Sets up the layout editor of the dispatch list screens. It hands LayoutEditor the 30 item
 * captions, the kinds it may edit (the daily report, the transport kinds and the statement) and
 * its rules, then lays the item buttons out in three framed panels of two button columns each.
 */
#include "printing/pop양식변경.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

namespace {
const QStringList kItems = {"날짜",     "매출업체", "매입업체", "매입차량", "상차지",     "하차지",   "인수증",
                            "차량톤수", "차종",     "중량",     "길이",     "품목",       "차량번호", "차량전화",
                            "매출금액", "매입금액", "선,착불액", "수수료",  "입력자",     "보관료",   "입금일",
                            "출금일",   "입금액",   "출금액",   "거래선",   "은행/예금주", "비고",    "계좌번호",
                            "상차일자", "하차일자"};
}  // namespace

// Header comparison starts at column 1, removal can take the grid down to no column (kept 0), the
// two fixed titles are protected, and the window is 5760 by 9450 twips.
pop양식변경::pop양식변경(QWidget* parent)
    : LayoutEditor("pop양식변경",
                   {layouts::LayoutTable::출력폼, kItems,
                    QStringList{"배차일보"} + layouts::kTransportKinds + QStringList{"거래명세서"},
                    1, 0, true, 5760, 9450},
                   parent) {}

void pop양식변경::BuildItemPanels(QVBoxLayout* body) {
  // Item numbers of each panel's left and right column.
  const QList<QPair<QList<int>, QList<int>>> panels = {
      {{1, 2, 3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14}},
      {{15, 17, 19}, {16, 18, 20}},
      {{21, 23, 25, 27, 29}, {22, 24, 26, 28, 30}},
  };
  // Row r reads left[r] and right[r], so each pair of lists must be the same length. Item numbers
  // count from 1 and button and label indices from 0; item 15, for one, is button 14, 매출금액.
  for (const auto& [left, right] : panels) {
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    for (int r = 0; r < left.size(); ++r) {
      grid->addWidget(MakeItemButton(left[r] - 1), r, 0);
      grid->addWidget(제목Label[left[r] - 1], r, 1);
      grid->addWidget(MakeItemButton(right[r] - 1), r, 2);
      grid->addWidget(제목Label[right[r] - 1], r, 3);
    }
    body->addWidget(panel);
  }
}
