#include "consignment/pop수탁증.h"

#include <QVBoxLayout>

#include "controls/rButton.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "printing/modPrint.h"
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
  for (int index : {0, 1}) {
    auto* b = new rButton(this);
    b->InitProperties();
    b->SetCaption(index == 0 ? "인쇄" : "닫기");
    const QString name = QString("버튼배열(%1)").arg(index);
    b->setObjectName(name);
    b->setAccessibleName(name);
    버튼배열[index] = b;
    body->addWidget(b);
    connect(b, &rButton::Click, this, [this, index] { 버튼배열_Click(index); });
  }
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
  if (index == 1) {
    Unload();
    return;
  }
  if (index != 0) return;
  print::Printer& printer = print::CurrentPrinter();
  printer.SetOrientation(print::vbPRORLandscape);
  DrawReceipt(printer);
  printer.EndDoc();
}

void pop수탁증::DrawReceipt(print::Printer& s) const {
  constexpr float kTop = 32, kRow = 11, kWidth = 134, kLabel = 30, kValue = 37;
  const QDate issued = text::ParseDate(tsp->GetText(6, 1));
  for (float left : {10.0f, 153.0f}) {
    s.SetScaleMode(print::vbMillimeters);
    s.SetFontName("굴림");
    s.SetFontSize(8);
    DrawTextFit(s, "[별지 제29호서식]", left, 8, kWidth, 5, 0);
    s.SetFontSize(15);
    s.SetFontBold(true);
    DrawTextFit(s, "화물운송위ㆍ수탁증", left, 15, kWidth, 10, 1);
    s.SetFontBold(false);
    s.SetFontSize(9);
    for (int row = 3; row <= 14; ++row) {
      const float y = kTop + (row - 3) * kRow;
      s.SetScaleMode(print::vbMillimeters);
      s.LineBox(left, y, left + kWidth, y + kRow);
      for (int half = 0; half < 2; ++half) {
        const int labelCol = half == 0 ? 2 : 5;
        const float x = left + half * (kLabel + kValue);
        DrawTextFit(s, tsp->GetText(labelCol, row), x, y, kLabel, kRow, 0);
        const QString value = tsp->GetText(labelCol + 1, row);
        // The payment marks print as a tick.
        DrawTextFit(s, row >= 13 && labelCol == 5 ? (value == "1" ? "V" : "") : value, x + kLabel, y, kValue, kRow, 0);
      }
    }
    const QString date = issued.isValid() ? issued.toString("yyyy년 MM월 dd일") : QString();
    DrawTextFit(s, "위와 같이 화물운송을 위ㆍ수탁합니다.   " + date, left, kTop + 12 * kRow + 4, kWidth, 8, 1);
  }
}
