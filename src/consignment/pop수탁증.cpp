#include "consignment/pop수탁증.h"

#include <QVBoxLayout>

#include "controls/rButton.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"

namespace {
// What each cell of the form holds, shown beside it (column 2 for cells of column 3, 5 for 6).
const struct {
  int col, row;
  const char* caption;
} kCaptions[] = {
    {5, 1, "발행일"},        {2, 3, "① 위탁자 성명"},   {5, 3, "② 사업자등록번호"}, {2, 4, "③ 영업장 주소"},
    {2, 5, "④ 수탁자 성명"}, {5, 5, "⑤ 사업자등록번호"}, {2, 6, "⑥ 영업장 주소"},     {2, 7, "⑦ 운임"},
    {5, 7, "⑧ 부가가치세"},  {2, 8, "⑨ 출발지"},        {5, 8, "⑩ 도착지"},         {2, 9, "⑪ 화주 성명"},
    {5, 9, "⑫ 사업자등록번호"}, {2, 10, "⑬ 화주 주소"},  {2, 11, "⑭ 종류"},          {5, 11, "⑮ 도착 일시"},
    {2, 12, "16 무게"},      {5, 12, "17 수령인"},       {2, 13, "18 부피"},         {5, 13, "19 선불"},
    {5, 14, "19 후불"},
};
}  // namespace

pop수탁증::pop수탁증() : ui::Form("pop수탁증", QStringLiteral("화물운송위ㆍ수탁증")) {
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  auto* body = new QVBoxLayout(this);
  tsp = new grid::Spread(this);
  tsp->setObjectName("tsp");
  tsp->setAccessibleName("tsp");
  body->addWidget(tsp, 1);
  auto* close = new rButton(this);
  close->InitProperties();
  close->SetCaption("닫기");
  close->setObjectName("버튼배열(1)");
  close->setAccessibleName("버튼배열(1)");
  버튼배열[1] = close;
  body->addWidget(close);
  connect(close, &rButton::Click, this, [this] { 버튼배열_Click(1); });
  // The two payment marks exclude each other.
  connect(tsp, &grid::Spread::Change, this, [this](int col, int row) {
    if (col != 6 || (row != 13 && row != 14) || tsp->GetText(col, row).isEmpty()) return;
    tsp->SetText(6, row == 13 ? 14 : 13, "");
  });
  resize(ui::Px(12000), ui::Px(6000));
}

void pop수탁증::Form_Load() {
  tsp->SetMaxCols(6);
  tsp->SetMaxRows(14);
  for (int c : {2, 5}) tsp->SetColWidth(c, 1800);
  for (int c : {3, 6}) tsp->SetColWidth(c, 3000);
  for (int c : {1, 4}) tsp->SetColWidth(c, 300);
  for (const auto& cap : kCaptions) {
    tsp->SetText(cap.col, cap.row, QString::fromUtf8(cap.caption));
    tsp->Cell(cap.col, cap.row).Lock(true);
  }
  tsp->SetText(6, 1, text::DateText(sys::Today()));
}

void pop수탁증::버튼배열_Click(int index) {
  if (index == 1) Unload();
}
