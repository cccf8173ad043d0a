// The printed tax invoice on the recording surface: the blank two-copy form (copy offset, rule widths,
// fonts, circles, the cut line), the values (digit cells for a table of totals, the name and address
// rules, fixed-width fields, registration numbers, the claim word) and the print offsets moving them;
// then the screen's print command and offsets editor, and a PDF of a whole sheet.
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "shell/Helpers.h"
#include "support/GridMouse.h"
#include "support/PdfSheet.h"
#include "support/PrintedTexts.h"
#include "tax_invoices/InvoiceFixture.h"
#include "tax_invoices/TaxInvoicePrint.h"

using namespace tax;
using namespace tax_test;
using print::Call;
using print::Printer;

namespace {

constexpr double kEps = 1e-6;

QList<Call> Of(const Printer& p, Call::Kind kind) {
  QList<Call> out;
  for (const Call& c : p.Calls())
    if (c.kind == kind) out << c;
  return out;
}
// The texts printed with their top-left corner at (x, y), page millimetres.
QStringList TextsAt(const Printer& p, double x, double y) {
  QStringList out;
  for (const Call& c : Of(p, Call::Text))
    if (std::fabs(c.xMm() - x) < kEps && std::fabs(c.yMm() - y) < kEps) out << c.text;
  return out;
}
// The (x, y) of each printed text equal to `text`.
QList<QPointF> WhereIs(const Printer& p, const QString& text) {
  QList<QPointF> out;
  for (const Call& c : Of(p, Call::Text))
    if (c.text == text) out << QPointF(c.xMm(), c.yMm());
  return out;
}

PrintedInvoice Sample() {
  PrintedInvoice inv;
  inv.found = true;
  inv.leftNumber = "1048612345";
  inv.rightNumber = "220-81-00001";
  inv.leftCompname = "한빛물류";
  inv.leftUsername = "김한빛";
  inv.leftAddr = "서울 중구";
  inv.leftUptae = "운수";
  inv.leftJongmok = "화물주선";
  inv.rightCompname = "대성상사";
  inv.rightUsername = "박대성";
  inv.rightAddr = "인천 남동구";
  inv.eday = "240331";
  inv.spart = "청구";
  inv.day[0] = "0310";
  inv.item[0] = "운송료";
  inv.money[0] = 1000;
  inv.vat[0] = 100;
  inv.stotal = 1000;
  inv.svat = 100;
  return inv;
}

std::unique_ptr<Printer> Values(const PrintedInvoice& inv, const PrintOffsets& off = {}) {
  auto p = Printer::Recording();
  PrintTaxInvoice(*p, inv, off);
  return p;
}

TEST(TaxInvoiceForm, TwoCopiesOfRulesLabelsAndSealsWithTheCutLineBetween) {
  auto p = Printer::Recording();
  p->SetScaleMode(print::vbMillimeters);
  PrintTaxInvoiceForm(*p, 1.0f, 4);
  const QList<Call> lines = Of(*p, Call::Line);
  int thick[2] = {0, 0}, thin[2] = {0, 0};
  QList<Call> dashed;
  for (const Call& l : lines) {
    if (l.drawStyle == print::vbDash) {
      dashed << l;
      continue;
    }
    const int copy = l.yMm() < 150 ? 0 : 1;
    EXPECT_TRUE(l.drawWidth == 8 || l.drawWidth == 4) << l.drawWidth;
    (l.drawWidth == 8 ? thick : thin)[copy]++;
    EXPECT_LE(std::max(l.yMm(), l.y2Mm()), 278.5 + kEps);  // nothing below the lower frame
  }
  EXPECT_EQ(thick[0], 22);
  EXPECT_EQ(thick[1], 22);
  EXPECT_EQ(thin[0], 69);
  EXPECT_EQ(thin[1], 69);
  ASSERT_EQ(dashed.size(), 1);
  EXPECT_EQ(dashed[0].drawWidth, 1);
  EXPECT_NEAR(dashed[0].xMm(), 20, kEps);
  EXPECT_NEAR(dashed[0].yMm(), 150, kEps);
  EXPECT_NEAR(dashed[0].x2Mm(), 190, kEps);

  // Copy 2 is copy 1 moved down 140 mm, but for its caption.
  QList<Call> texts = Of(*p, Call::Text);
  QStringList upper, lower;
  for (const Call& t : texts) {
    const QString at = QString("%1@%2,%3").arg(t.text).arg(t.xMm(), 0, 'f', 2).arg(t.yMm() - (t.yMm() < 150 ? 0 : 140), 0, 'f', 2);
    (t.yMm() < 150 ? upper : lower) << at;
  }
  EXPECT_EQ(upper.size(), lower.size());
  upper.removeAll("(공급받는자보관용)@84.00,26.00");
  lower.removeAll("(공급자 보관용)@84.00,26.00");
  EXPECT_EQ(upper, lower);
  EXPECT_EQ(WhereIs(*p, "세금계산서"), (QList<QPointF>{{45, 24}, {45, 164}}));
  const Call title = texts[0];
  EXPECT_EQ(title.fontName, "명조체");
  EXPECT_EQ(title.fontSize, 20);
  EXPECT_TRUE(title.fontBold);
  EXPECT_EQ(WhereIs(*p, "공란수"), (QList<QPointF>{{50.5, 73}, {50.5, 213}}));

  // The seals: 1.7 mm circles; a size factor of 2 doubles fonts and circles, and moves nothing.
  const QList<Call> circles = Of(*p, Call::Circle);
  ASSERT_EQ(circles.size(), 4);
  EXPECT_NEAR(print::TwipsToMm(circles[0].x2), 1.7, 1e-3);
  EXPECT_NEAR(circles[0].xMm(), 102.5, kEps);
  auto big = Printer::Recording();
  big->SetScaleMode(print::vbMillimeters);
  PrintTaxInvoiceForm(*big, 2.0f, 3);
  EXPECT_NEAR(print::TwipsToMm(Of(*big, Call::Circle)[0].x2), 3.4, 1e-3);
  EXPECT_EQ(Of(*big, Call::Text)[0].fontSize, 40);
  EXPECT_EQ(WhereIs(*big, "세금계산서"), WhereIs(*p, "세금계산서"));
  EXPECT_EQ(Of(*big, Call::Line)[0].drawWidth, 6);
  // The surface is left as the values expect it.
  EXPECT_EQ(p->FontName(), "돋움체");
  EXPECT_EQ(p->FontSize(), 9);
  EXPECT_EQ(p->DrawWidth(), 4);
}

TEST(TaxInvoiceValues, DigitCellsForATableOfTotals) {
  const struct {
    qint64 supply, tax;
  } cases[] = {{9, 1}, {15, 1}, {50, 5}, {1000000, 100000}, {-1000, -100}, {12345678901, -123456789}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.supply);
    PrintedInvoice inv = Sample();
    inv.stotal = inv.money[0] = c.supply;
    inv.svat = inv.vat[0] = c.tax;
    auto p = Values(inv);
    for (double y0 : {20.0, 160.0}) {
      const QString s = QString::number(c.supply), t = QString::number(c.tax);
      const int blanks = 11 - int(s.size());
      EXPECT_EQ(TextsAt(*p, 30 + 21, y0 + 59), QStringList{" " + QString::number(blanks)});
      // Supply cell k (1..11) spans dx 27 + 5(k-1); each character 1.5 mm right of its cell's rule.
      for (int j = 0; j < s.size(); ++j) {
        const int k = blanks + 1 + j;
        EXPECT_EQ(TextsAt(*p, 30 + 27 + 5 * (k - 1) + 1.5, y0 + 59), QStringList{s.mid(j, 1)}) << "supply cell " << k;
      }
      // Tax cell k (1..9) spans dx 83 + 5k; a tenth character takes the cell before them.
      const int taxBlanks = 9 - int(t.size());
      for (int j = 0; j < t.size(); ++j) {
        const int k = taxBlanks + 1 + j;
        EXPECT_EQ(TextsAt(*p, 30 + 83 + 5 * k + 1.5, y0 + 59), QStringList{t.mid(j, 1)}) << "tax cell " << k;
      }
    }
  }
  // A supply wider than its cells is refused before anything prints.
  PrintedInvoice wide = Sample();
  wide.stotal = -12345678901;
  EXPECT_FALSE(PrintRefusal(wide).isEmpty());
  EXPECT_TRUE(PrintRefusal(Sample()).isEmpty());
}

TEST(TaxInvoiceValues, NamesAddressesFieldsAndNumbers) {
  PrintedInvoice inv = Sample();
  inv.leftCompname = "한빛물류주식회";                   // 7 characters: one line
  inv.rightCompname = "대성상사주식회사";                // 8: two lines of 7 and 1
  inv.leftAddr = " 서울특별시 중구 세종대로 110번지 ";  // 19 after trimming: one line
  inv.rightAddr = "인천광역시 남동구 논현동 1234번지";  // 20 characters: 18 and 2
  auto p = Values(inv);
  EXPECT_EQ(TextsAt(*p, 52, 45.5), QStringList{"한빛물류주식회"});
  EXPECT_EQ(TextsAt(*p, 128, 43.5), QStringList{"대성상사주식회"});
  EXPECT_EQ(TextsAt(*p, 128, 47.5), QStringList{"사"});
  EXPECT_EQ(TextsAt(*p, 52, 53.5), QStringList{"서울특별시 중구 세종대로 110번지"});
  EXPECT_EQ(TextsAt(*p, 128, 51.5), QStringList{"인천광역시 남동구 논현동 1234"});
  EXPECT_EQ(TextsAt(*p, 128, 55.5), QStringList{"번지"});
  inv.rightCompname = "가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나";  // 30: the last 7 go
  p = Values(inv);
  EXPECT_EQ(TextsAt(*p, 128, 43.5), QStringList{"가나다라마바사"});
  EXPECT_EQ(TextsAt(*p, 128, 47.5), QStringList{"아자차카타파하가나다라마바사아자"});

  // Line 1 and the total in their fixed-width fields; the date as month and day; the claim word.
  EXPECT_EQ(TextsAt(*p, 30.5, 93), QStringList{"03"});
  EXPECT_EQ(TextsAt(*p, 35.8, 93), QStringList{"10"});
  EXPECT_EQ(TextsAt(*p, 122, 93), QStringList{"         1,000"});
  EXPECT_EQ(TextsAt(*p, 148, 93), QStringList{"        100"});
  EXPECT_EQ(TextsAt(*p, 28.5, 126), QStringList{"        ₩1,100"});
  EXPECT_EQ(TextsAt(*p, 164.5, 124), QStringList{"청구"});
  EXPECT_EQ(TextsAt(*p, 31.5, 79), QStringList{"24"});

  EXPECT_EQ(PrintedBusinessNumber("1048612345"), "104-86-12345");
  EXPECT_EQ(PrintedBusinessNumber("104-86-12345"), "104-86-12345");
  EXPECT_EQ(PrintedBusinessNumber("0148612345"), "014-86-12345");  // a leading zero stays
  EXPECT_EQ(PrintedBusinessNumber("123456789"), "123456789");      // nine digits: no digit twice
  EXPECT_EQ(PrintedBusinessNumber(""), "");
  EXPECT_EQ(FixedAmount(-195225786, 11), "-195,225,786");  // wider than its field: whole
}

TEST(TaxInvoiceValues, LinesWithoutAmountsAndAnInvoiceOfNothing) {
  PrintedInvoice inv = Sample();
  inv.day[2] = "";
  inv.item[2] = "보관료";
  inv.money[2] = 500;
  inv.vat[2] = 50;
  inv.item[1] = "빈 줄";  // no amount: nothing of line 2 prints
  auto p = Values(inv);
  EXPECT_TRUE(WhereIs(*p, "빈 줄").isEmpty());
  EXPECT_EQ(TextsAt(*p, 41.5, 108), QStringList{"보관료"});  // line 3 keeps its own row
  EXPECT_EQ(TextsAt(*p, 30.5, 108), QStringList{"-"});      // an empty date prints a dash
  EXPECT_EQ(TextsAt(*p, 35.8, 108), QStringList{"-"});
  EXPECT_EQ(Of(*p, Call::EndDoc).size(), 1);

  inv.stotal = inv.svat = 0;
  p = Values(inv);
  EXPECT_TRUE(Of(*p, Call::Text).isEmpty());
  EXPECT_EQ(Of(*p, Call::EndDoc).size(), 1);
}

TEST(TaxInvoiceValues, OffsetsMoveTheValuesTheyName) {
  PrintOffsets off;
  off.supplierNumber = 2;
  off.buyerRepresentative = -1.5;
  off.date = 1;
  off.supplyTotal = 0.5;
  off.lineSupply = -3;
  off.total = 4;
  off.upperCopy = 2;
  off.lowerCopy = -1;
  auto p = Values(Sample(), off);
  EXPECT_EQ(WhereIs(*p, "104-86-12345"), (QList<QPointF>{{54, 38.5}, {54, 175.5}}));
  EXPECT_EQ(WhereIs(*p, "박대성"), (QList<QPointF>{{162.5, 47.5}, {162.5, 184.5}}));
  EXPECT_EQ(WhereIs(*p, "24"), (QList<QPointF>{{32.5, 81}, {32.5, 218}}));
  EXPECT_EQ(TextsAt(*p, 30 + 28.5 + 5 * 7 + 0.5, 81), QStringList{"1"});
  EXPECT_EQ(TextsAt(*p, 119, 95), QStringList{"         1,000"});
  EXPECT_EQ(TextsAt(*p, 32.5, 128), QStringList{"        ₩1,100"});
  EXPECT_EQ(WhereIs(*p, "대성상사"), (QList<QPointF>{{128, 47.5}, {128, 184.5}}));  // only the copy moves it
}

TEST(TaxInvoiceValues, OffsetsReadFromTheSettingsFile) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("Setting.ini");
  EXPECT_EQ(ReadPrintOffsets(ini).supplierNumber, 0);
  ASSERT_TRUE(WriteIni("계산서여백", "공급자등록번호", "3", ini));
  ASSERT_TRUE(WriteIni("계산서여백", "하단위쪽", "-2.5", ini));
  const PrintOffsets o = ReadPrintOffsets(ini);
  EXPECT_EQ(o.supplierNumber, 3);
  EXPECT_EQ(o.lowerCopy, -2.5);
  EXPECT_EQ(o.upperCopy, 0);
}

// ---- the screen's print command and offsets editor ----

class InvoicePrinting : public InvoiceScreen {
 protected:
  void SetUp() override {
    InvoiceScreen::SetUp();
    if (IsSkipped()) return;
    recorder = Printer::Recording();
    w->printer = [this]() -> Printer& { return *recorder; };
  }
  qint64 SaveSample() {
    FillSalesInvoice();
    Press(1);
    return gCompanyDb->Scalar("select max(ID) from 세금계산서").toInt64();
  }
  std::unique_ptr<Printer> recorder;
};

TEST_P(InvoicePrinting, PrintsTheStoredInvoiceAfterItsChecks) {
  Press(7);
  EXPECT_EQ(dialogs->Texts(), QStringList{"인쇄할 계산서를 선택하세요."});
  const qint64 id = SaveSample();
  ASSERT_TRUE(testing_support::ClickCell(*w->sp, 1, ListRowOf(id)));

  // Answered no: nothing printed.
  dialogs->shown.clear();
  dialogs->msgAnswers = {ui::vbNo};
  Press(7);
  EXPECT_EQ(dialogs->Texts(), QStringList{"세금계산서를 인쇄합니다.\r\n계속 하시겠습니까?"});
  EXPECT_TRUE(recorder->Calls().isEmpty());

  // Unsaved edits pass the checks but print the stored values; a NULL amount prints as 0.
  gCompanyDb->Execute("update 세금계산서 set vat2 = NULL, hmoney3 = NULL where ID = ?", {id});
  Put({kLineItemCol, LineRow(1)}, "바뀐 품목");
  dialogs->msgAnswers = {ui::vbYes};
  Press(7);
  EXPECT_GT(Of(*recorder, Call::Line).size(), 100);
  EXPECT_EQ(WhereIs(*recorder, "운송료").size(), 2);
  EXPECT_TRUE(WhereIs(*recorder, "바뀐 품목").isEmpty());
  EXPECT_EQ(WhereIs(*recorder, "220-81-00001").size(), 2);
  EXPECT_EQ(recorder->PaperSize(), print::vbPRPSA4);
  EXPECT_EQ(Of(*recorder, Call::EndDoc).size(), 1);

  // The form fails its checks: the message, the focus on the form, nothing printed.
  recorder->ClearCalls();
  dialogs->shown.clear();
  Put(kSupplier.name, "");
  Press(7);
  EXPECT_EQ(dialogs->Texts(), QStringList{"공급자 상호가 없습니다."});
  EXPECT_TRUE(recorder->Calls().isEmpty());

  // Deleted meanwhile by another workstation.
  gCompanyDb->Execute("delete from 세금계산서");
  dialogs->shown.clear();
  Press(7);
  EXPECT_EQ(dialogs->Texts(), QStringList{"저장되지 않은 계산서입니다."});
  EXPECT_TRUE(recorder->Calls().isEmpty());
}

TEST_P(InvoicePrinting, OffsetsEditorKeepsItsFifteenKeysAndThePrintUsesThem) {
  const qint64 id = SaveSample();
  dialogs->msgAnswers = {ui::vbNo};
  Press(8);
  EXPECT_TRUE(w->Picture3->isHidden());

  dialogs->msgAnswers = {ui::vbYes};
  Press(8);
  EXPECT_FALSE(w->Picture3->isHidden());
  EXPECT_FALSE(w->여백[0]->isHidden());
  EXPECT_FALSE(w->버튼배열[9]->isHidden());
  EXPECT_FALSE(w->tsp->isEnabled());
  EXPECT_FALSE(w->sp->isEnabled());
  EXPECT_FALSE(w->버튼배열[1]->isEnabled());
  EXPECT_EQ(At(kSupplier.name), "");  // the form is empty, the company's side too
  EXPECT_EQ(At(kYear), "");
  for (ui::MyText* box : w->여백) EXPECT_EQ(box->Text(), "");

  // Typing: a 0 alone leaves the box empty.
  w->여백[0]->setFocus();
  QTest::keyClicks(w->여백[0], "3");
  QTest::keyClicks(w->여백[14], "0");
  EXPECT_EQ(w->여백[14]->Text(), "");
  QTest::keyClicks(w->여백[13], "2");
  Press(9);
  EXPECT_TRUE(w->Picture3->isHidden());
  EXPECT_TRUE(w->여백[0]->isHidden());
  EXPECT_TRUE(w->tsp->isEnabled());
  EXPECT_EQ(At(kSupplier.name), "한빛물류(주)");
  // Every key is written, changed or not.
  QFile ini(gSettingsPath);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString content = text::FromCp949(ini.readAll());
  for (const char* key : kOffsetKeys) EXPECT_TRUE(content.contains(QString::fromUtf8(key) + "=")) << key;
  EXPECT_EQ(ReadIni("계산서여백", "공급자등록번호", gSettingsPath), "3");
  EXPECT_EQ(ReadIni("계산서여백", "상단위쪽", gSettingsPath), "2");

  ASSERT_TRUE(testing_support::ClickCell(*w->sp, 1, ListRowOf(id)));
  dialogs->msgAnswers = {ui::vbYes};
  Press(7);
  EXPECT_EQ(WhereIs(*recorder, "104-86-12345"), (QList<QPointF>{{55, 38.5}, {55, 176.5}}));
}

TEST_P(InvoicePrinting, ASheetGoesToAPdfFile) {
  if (GetParam() != TestEngine::SQLite) GTEST_SKIP() << "the sheet is the same on both engines";
  const qint64 id = SaveSample();
  QTemporaryDir dir;
  const QString file = dir.filePath("세금계산서.pdf");
  auto pdf = Printer::ForPdf(file);
  w->printer = [&]() -> Printer& { return *pdf; };
  ASSERT_TRUE(testing_support::ClickCell(*w->sp, 1, ListRowOf(id)));
  dialogs->msgAnswers = {ui::vbYes};
  Press(7);
  // Every text of the sheet reads back from the file.
  auto recording = Printer::Recording();
  w->printer = [&]() -> Printer& { return *recording; };
  dialogs->msgAnswers = {ui::vbYes};
  Press(7);
  testing_support::ExpectPdfReadsBack(file, testing_support::PrintedTexts(*recording));
  // For a look by eye: VEROTAN_LOOK_DIR=<folder> keeps the PDF and a PNG of the sheet there.
  if (const QString look = testing_support::ExpectPdfSheet(*pdf, file, "tax-invoice.pdf"); !look.isEmpty()) {
    auto img = Printer::ForImages(150);
    w->printer = [&]() -> Printer& { return *img; };
    Press(7);
    ASSERT_EQ(img->Pages().size(), 1);
    img->Pages()[0].save(look + "/tax-invoice.png");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, InvoicePrinting, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
