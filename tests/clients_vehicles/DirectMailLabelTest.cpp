// The client list's label action: the label print dialog opened for the selected clients, and the labels
// printed from the list's own columns, found by their items, on the recording surface.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "ClientFixture.h"
#include "controls/SkinButton.h"
#include "dm_labels/popDM.h"
#include "platform/print/Printer.h"
#include "printing/pop출력범위설정.h"
#include "support/GridMouse.h"
#include "support/ModalWindows.h"

using testing_support::ClientFixture;
using testing_support::TestEngine;
using testing_support::WhenShown;

namespace {

class DirectMailLabels : public ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    if (IsSkipped()) return;
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    installed = {QStringLiteral("라벨프린터"), print::kPdfPrinterName};
    print::SetInstalledPrintersForTest(&installed);
    printer = print::Printer::Recording(1440);  // one device pixel a twip
    printer->SetDeviceName(installed[0]);
    printer->SetUnprintableEdgesMm(3, 4, 3, 4);
    print::SetCurrentPrinterForTest(printer.get());
    gPrintCancelled = 0;
    for (const char* name : {"가나상사", "다라물류", "마바운송"}) {
      const QString n = QString::fromUtf8(name);
      gCompanyDb->Execute(
          "insert into 거래처정보 (거래처명, 거래처구분, 전화번호, 휴대폰번호, 담당자명, 이메일주소) values (?, 0, ?, ?, ?, ?)",
          {n, "02-" + n, "010-" + n, "담당 " + n, n + "@mail"});
    }
  }
  void TearDown() override {
    print::SetCurrentPrinterForTest(nullptr);
    print::SetInstalledPrintersForTest(nullptr);
    qunsetenv("VEROTAN_HOME");
    ClientFixture::TearDown();
  }
  // The boxed texts of the run, in order.
  QList<print::Call> Boxes() const {
    QList<print::Call> out;
    for (const print::Call& c : printer->Calls())
      if (c.kind == print::Call::BoxText) out << c;
    return out;
  }
  // Clicks the first row, then the others with `more` held (Ctrl picks a row, Shift takes the range in).
  void SelectRows(frm거래처등록* s, std::initializer_list<int> rows, Qt::KeyboardModifier more = Qt::ControlModifier) {
    bool first = true;
    for (int row : rows) {
      QPoint local;
      QWidget* w = testing_support::UnderCell(*s->sp, 1, row, &local);
      ASSERT_TRUE(w);
      QTest::mouseClick(w, Qt::LeftButton, first ? Qt::NoModifier : more, local);
      first = false;
    }
  }
  // Prints the labels of the selection at once with the dialog's settings; the companies printed.
  QStringList PrintedCompanies(frm거래처등록* s) {
    WhenShown<popDM>([&](popDM* d) {
      WhenShown<pop출력범위설정>([](pop출력범위설정* range) { QTest::mouseClick(range->cmdOK, Qt::LeftButton); });
      QTest::mouseClick(d->cmdArr[0], Qt::LeftButton);
      QTest::mouseClick(d->cmdArr[1], Qt::LeftButton);
    });
    s->OpenDirectMailLabels();
    QStringList companies;
    for (const print::Call& b : Boxes())
      if (QStringList{"가나상사", "다라물류", "마바운송"}.contains(b.text)) companies << b.text;
    return companies;
  }

  QTemporaryDir home;
  QStringList installed;
  std::unique_ptr<print::Printer> printer;
};

TEST_P(DirectMailLabels, NothingSelectedOpensNothing) {
  auto* s = OpenScreen();
  s->OpenDirectMailLabels();
  EXPECT_EQ(dialogs.LastText(), "선택하신 내용이 없습니다.");
  EXPECT_EQ(dialogs.shown.last().style, ui::vbQuestion);
  EXPECT_FALSE(ui::Forms::FindLoaded<popDM>());
  EXPECT_FALSE(QFile::exists(home.filePath("dm.ini")));
}

TEST_P(DirectMailLabels, SelectedClientsArePrintedFromTheirItemsFromTheStartSlot) {
  auto* s = OpenScreen();
  s->sp->MoveCol(7, 1);  // the e-mail column first: the labels follow the items, not the places
  ASSERT_EQ(s->sp->MaxRows(), 3);
  SelectRows(s, {1, 3});
  ASSERT_EQ(s->sp->SelectionBlocks().size(), 2u);

  QStringList sample;
  WhenShown<popDM>([&](popDM* d) {
    for (int f = 0; f < dm::kFieldCount; ++f) sample << d->Designer()->panels[f]->text();
    d->인쇄시작위치->setText("2");
    WhenShown<pop출력범위설정>([](pop출력범위설정* range) {
      EXPECT_FALSE(range->SomePage->isEnabled());
      EXPECT_FALSE(range->FromP->isEnabled());
      QTest::mouseClick(range->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(d->cmdArr[0], Qt::LeftButton);
    QTest::mouseClick(d->cmdArr[1], Qt::LeftButton);
  });
  s->OpenDirectMailLabels();
  EXPECT_EQ(sample, (QStringList{"담당 가나상사 가나상사@mail", "가나상사", "02-가나상사", "010-가나상사", "귀하"}));

  const QList<print::Call> boxes = Boxes();
  QStringList texts;
  for (const auto& b : boxes) texts << b.text;
  EXPECT_EQ(texts, (QStringList{"담당 가나상사 가나상사@mail", "010-가나상사", "가나상사", "02-가나상사", "귀하",
                                "담당 마바운송 마바운송@mail", "010-마바운송", "마바운송", "02-마바운송", "귀하"}));
  // Slot 2 is the top row's right column, slot 3 the second row's left one; the margins are from the
  // paper's edges, the printer's unprintable edges taken off.
  const double lw = (210 - 5 - 5 - 2.5) / 2, lh = (297 - 16 - 15) / 7.0;
  auto twips = [](double mm) { return mm * 1440 / 25.4; };
  EXPECT_NEAR(boxes[0].rect.left(), twips(5 - 3 + lw + 2.5) + 195, 1.5);
  EXPECT_NEAR(boxes[0].rect.bottom() + 1, twips(16 - 4) + 135 + 495, 1.5);
  EXPECT_NEAR(boxes[5].rect.left(), twips(5 - 3) + 195, 1.5);
  EXPECT_NEAR(boxes[5].rect.bottom() + 1, twips(16 - 4 + lh) + 135 + 495, 1.5);
  for (const auto& b : boxes) EXPECT_EQ(b.page, 1);
  EXPECT_EQ(printer->Calls().last().kind, print::Call::EndDoc);
  EXPECT_EQ(printer->Orientation(), print::vbPRORPortrait);
  // The print run wrote the settings as they stood.
  EXPECT_EQ(sys::ReadIniValue(home.filePath("dm.ini"), "옵션", "용지선택"), "A4");
}

TEST_P(DirectMailLabels, EachRowPickedOnItsOwnIsALabelAndARangeIsOne) {
  struct Case {
    Qt::KeyboardModifier more;
    size_t blocks;
    QStringList companies;
  };
  const Case cases[] = {
      {Qt::ControlModifier, 2, {"가나상사", "다라물류"}},
      {Qt::ShiftModifier, 1, {"가나상사"}},  // a block of several rows prints its first row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.more == Qt::ControlModifier ? "Ctrl" : "Shift");
    printer->ClearCalls();
    auto* s = OpenScreen();
    SelectRows(s, {1, 2}, c.more);
    EXPECT_EQ(s->sp->SelectionBlocks().size(), c.blocks);
    EXPECT_EQ(PrintedCompanies(s), c.companies);
  }
}

TEST_P(DirectMailLabels, ACancelledPrinterChoicePrintsAndWritesNothing) {
  auto* s = OpenScreen();
  SelectRows(s, {2});
  WhenShown<popDM>([&](popDM* d) {
    d->상단여백->setText("30");
    WhenShown<pop출력범위설정>([](pop출력범위설정* range) { QTest::mouseClick(range->cmdCancel, Qt::LeftButton); });
    QTest::mouseClick(d->cmdArr[0], Qt::LeftButton);
    QTest::mouseClick(d->cmdArr[1], Qt::LeftButton);
  });
  s->OpenDirectMailLabels();
  EXPECT_TRUE(Boxes().isEmpty());
  EXPECT_EQ(sys::ReadIniValue(home.filePath("dm.ini"), "옵션", "상단여백"), "16");
}

INSTANTIATE_TEST_SUITE_P(Engines, DirectMailLabels, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL),
                         testing_support::EngineName);

}  // namespace
