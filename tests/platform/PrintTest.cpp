// The printer surface: units and the current position, what each call records, text measuring and
// wrapping, the page images and the PDF writer, the current printer, and the Korean font names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

#include "platform/print/Printer.h"
#include "support/PdfSheet.h"
#include "support/ScriptedDialogs.h"

using namespace print;

namespace {

int DarkPixels(const QImage& img, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(img.pixel(x, y)) < 128) ++n;
  return n;
}

QByteArray Bytes(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a folder holds, hidden files included.
QStringList FilesIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  names.sort();
  return names;
}

// Names as one readable line.
std::string Listed(const QStringList& names) { return names.join(QStringLiteral(" | ")).toStdString(); }

}  // namespace

TEST(Printer, UnitsConvertAndThePositionStaysPutWhenTheUnitChanges) {
  auto p = Printer::Recording(600);
  p->SetScaleMode(vbMillimeters);
  p->SetCurrentX(10);
  p->SetCurrentY(25.4);
  p->SetScaleMode(vbTwips);
  EXPECT_NEAR(p->CurrentX(), 566.929, 1e-3);
  EXPECT_NEAR(p->CurrentY(), 1440, 1e-9);
  p->SetScaleMode(vbCentimeters);
  EXPECT_NEAR(p->CurrentX(), 1.0, 1e-9);
  p->SetScaleMode(vbPixels);
  EXPECT_NEAR(p->CurrentY(), 600, 1e-9);  // one inch at 600 dpi
  EXPECT_NEAR(p->ScaleX(567, vbTwips, vbPixels), 567 * 600 / 1440.0, 1e-9);
  EXPECT_NEAR(p->ScaleY(1, vbInches, vbPoints), 72, 1e-9);
  // A4 portrait, the printable area of a recording surface is the whole sheet.
  p->SetScaleMode(vbMillimeters);
  EXPECT_NEAR(p->ScaleWidth(), 210, 0.01);
  EXPECT_NEAR(p->ScaleHeight(), 297, 0.01);
  p->SetOrientation(vbPRORLandscape);
  EXPECT_NEAR(p->ScaleWidth(), 297, 0.01);
}

TEST(Printer, RecordsLinesCirclesTextAndPagesInTwipsWithTheirFontAndPen) {
  auto p = Printer::Recording(600);
  p->SetScaleMode(vbMillimeters);
  p->SetDrawWidth(4);
  p->Line(5, 15, 93, 15);
  EXPECT_NEAR(p->CurrentX(), 93, 1e-9);  // a line leaves the position at its end
  p->LineBox(1, 2, 3, 4, true);
  p->Circle(50, 60, 2);
  EXPECT_NEAR(p->CurrentX(), 50, 1e-9);  // a circle leaves it at the centre
  EXPECT_NEAR(p->CurrentY(), 60, 1e-9);
  p->SetFontName(QStringLiteral("돋움체"));
  p->SetFontSize(12);
  p->SetFontBold(true);
  p->SetCurrentX(7);
  p->SetCurrentY(8);
  const double h = p->TextHeight(QStringLiteral("가"));
  const double w = p->TextWidth(QStringLiteral("합계"));
  EXPECT_GT(h, 0);
  EXPECT_GT(w, 0);
  p->PrintInline(QStringLiteral("합계"));
  EXPECT_NEAR(p->CurrentX(), 7 + w, 1e-9);  // without a line end the position moves right
  EXPECT_NEAR(p->CurrentY(), 8, 1e-9);
  p->Print(QStringLiteral("가"));
  EXPECT_NEAR(p->CurrentX(), 0, 1e-9);  // with it, to the left edge of the next line
  EXPECT_NEAR(p->CurrentY(), 8 + h, 1e-9);
  p->NewPage();
  EXPECT_EQ(p->Page(), 2);
  p->Print(QStringLiteral("둘째"));
  p->EndDoc();

  const auto& c = p->Calls();
  ASSERT_EQ(c.size(), 8);
  EXPECT_EQ(c[0].kind, Call::Line);
  EXPECT_NEAR(c[0].xMm(), 5, 1e-9);
  EXPECT_NEAR(c[0].yMm(), 15, 1e-9);
  EXPECT_NEAR(c[0].x2Mm(), 93, 1e-9);
  EXPECT_EQ(c[0].drawWidth, 4);
  EXPECT_EQ(c[1].kind, Call::Box);
  EXPECT_TRUE(c[1].filled);
  EXPECT_EQ(c[2].kind, Call::Circle);
  EXPECT_NEAR(c[2].x2Mm(), 2, 1e-9);
  EXPECT_EQ(c[3].kind, Call::Text);
  EXPECT_EQ(c[3].text, QStringLiteral("합계"));
  EXPECT_NEAR(c[3].xMm(), 7, 1e-9);
  EXPECT_EQ(c[3].fontName, QStringLiteral("돋움체"));
  EXPECT_EQ(c[3].fontSize, 12);
  EXPECT_TRUE(c[3].fontBold);
  EXPECT_NEAR(c[4].xMm(), 7 + w, 1e-9);
  EXPECT_EQ(c[5].kind, Call::NewPage);
  EXPECT_EQ(c[6].page, 2);
  EXPECT_EQ(c[7].kind, Call::EndDoc);
  EXPECT_EQ(p->Page(), 1);
}

TEST(Printer, TextsInARowMoveThePositionEachByItsOwnWidthInItsOwnFont) {
  auto p = Printer::Recording(600);
  p->SetScaleMode(vbMillimeters);
  p->SetFontName(QStringLiteral("돋움체"));
  // The size changes (and another text is measured) before the position is read.
  p->SetFontSize(9);
  const double small = p->TextWidth(QStringLiteral("1,234 원"));
  p->SetFontSize(20);
  const double large = p->TextWidth(QStringLiteral("합 계"));
  p->SetFontSize(9);
  p->PrintInline(QStringLiteral("1,234 원"));
  p->SetFontSize(20);
  p->PrintInline(QStringLiteral("합 계"));
  EXPECT_NEAR(p->Calls().last().x, p->ScaleX(small, vbMillimeters, vbTwips), 1e-6);
  p->SetFontSize(6);
  EXPECT_GT(p->TextWidth(QStringLiteral("다른 글")), 0);
  EXPECT_NEAR(p->CurrentX(), small + large, 1e-9);
}

TEST(Printer, MeasuresWrappedTextAndDrawsItIntoItsRectangle) {
  auto p = Printer::Recording(600);
  p->SetFontName(QStringLiteral("돋움체"));
  p->SetFontSize(9);
  QRect one(100, 200, 2000, 300);
  const int line = p->DrawText(QStringLiteral("1"), one, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(line, 0);
  EXPECT_EQ(one.top(), 200);
  EXPECT_EQ(one.height(), line);
  // A text too wide for the rectangle wraps onto more lines; measuring draws nothing.
  QRect narrow(100, 200, 300, 100);
  const int wrapped = p->DrawText(QStringLiteral("서울 강남구 테헤란로 123 베로탄빌딩"), narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GE(wrapped, 2 * line);
  EXPECT_TRUE(p->Calls().isEmpty());

  QRect box(100, 200, 300, 100);
  p->DrawText(QStringLiteral("가나"), box, DT_WORDBREAK | DT_RIGHT);
  ASSERT_EQ(p->Calls().size(), 1);
  EXPECT_EQ(p->Calls()[0].kind, Call::BoxText);
  EXPECT_EQ(p->Calls()[0].rect, QRect(100, 200, 300, 100));
  EXPECT_EQ(p->Calls()[0].format, unsigned(DT_WORDBREAK | DT_RIGHT));
}

TEST(Printer, ASingleLineCanBeCentredOrPutAtTheBottomOfItsRectangle) {
  auto p = Printer::ForImages(100);
  p->SetFontName(QStringLiteral("돋움체"));
  p->SetFontSize(10);
  QRect measure(0, 0, 400, 10);
  const int line = p->DrawText(QStringLiteral("가 나 다 라 마 바 사 아 자 차 카 타"), measure, DT_CALCRECT | DT_SINGLELINE);
  QRect one(0, 0, 50, 10);
  EXPECT_EQ(p->DrawText(QStringLiteral("가 나 다 라 마 바 사 아 자 차 카 타"), one, DT_CALCRECT | DT_SINGLELINE | DT_WORDBREAK), line);
  QRect top(20, 20, 300, 120), mid(20, 200, 300, 120), bottom(20, 400, 300, 120);
  p->DrawText(QStringLiteral("가나다"), top, DT_SINGLELINE);
  p->DrawText(QStringLiteral("가나다"), mid, DT_SINGLELINE | DT_VCENTER);
  p->DrawText(QStringLiteral("가나다"), bottom, DT_SINGLELINE | DT_BOTTOM);
  p->EndDoc();
  const QImage& img = p->Pages()[0];
  auto inkRows = [&](const QRect& r) {
    int first = -1, last = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
      if (DarkPixels(img, QRect(r.left(), y, r.width(), 1)) > 0) {
        if (first < 0) first = y - r.top();
        last = y - r.top();
      }
    return std::make_pair(first, last);
  };
  EXPECT_LT(inkRows(top).first, 10);
  EXPECT_NEAR((inkRows(mid).first + inkRows(mid).second) / 2.0, 60, 6);
  EXPECT_GT(inkRows(bottom).second, 110);
}

TEST(Printer, DrawsPagesAsImages) {
  auto p = Printer::ForImages(100);
  p->SetScaleMode(vbMillimeters);
  p->SetDrawWidth(3);
  p->Line(10, 10, 100, 10);
  p->SetFontName(QStringLiteral("돋움체"));
  p->SetFontSize(20);
  p->SetCurrentX(10);
  p->SetCurrentY(30);
  p->Print(QStringLiteral("입금표"));
  p->NewPage();
  p->Circle(50, 50, 10);
  p->EndDoc();
  ASSERT_EQ(p->Pages().size(), 2);
  const QImage& first = p->Pages()[0];
  EXPECT_NEAR(first.width(), 827, 1);  // 210 mm at 100 dpi
  auto mm = [](double x, double y, double w, double h) {
    const double k = 100 / 25.4;
    return QRect(int(x * k), int(y * k), int(w * k), int(h * k));
  };
  EXPECT_GT(DarkPixels(first, mm(12, 9, 80, 2)), 50);   // the rule
  EXPECT_GT(DarkPixels(first, mm(10, 30, 30, 8)), 50);  // the text
  EXPECT_EQ(DarkPixels(p->Pages()[1], mm(10, 30, 30, 8)), 0);
}

// Pages handed to a sink as they finish: each page starts white, whether the sink kept the pages before
// it (they stay as they were drawn) or let them go (the next page may be drawn where it was).
TEST(Printer, PagesHandedOnStartWhiteAndPagesKeptStayAsDrawn) {
  const QRect left(5, 5, 20, 20), right(60, 5, 20, 20);
  for (const bool keep : {true, false}) {
    auto p = Printer::ForImages(100);
    QList<QImage> kept;
    QList<std::pair<int, int>> seen;  // the ink of each page's two boxes, when it came
    p->SetPageSink([&](const QImage& page) {
      seen.append({DarkPixels(page, left), DarkPixels(page, right)});
      if (keep) kept.append(page);
    });
    p->SetScaleMode(vbPixels);
    for (int n = 0; n < 4; ++n) {
      if (n > 0) p->NewPage();
      const QRect box = n % 2 ? right : left;
      p->LineBox(box.left(), box.top(), box.right(), box.bottom(), true);
    }
    p->EndDoc();
    ASSERT_EQ(seen.size(), 4) << keep;
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(seen[n].first > 0, n % 2 == 0) << keep << " page " << n;
      EXPECT_EQ(seen[n].second > 0, n % 2 == 1) << keep << " page " << n;
    }
    if (!keep) continue;
    for (int n = 0; n < 4; ++n) EXPECT_EQ(DarkPixels(kept[n], n % 2 ? left : right), 0) << "kept page " << n;
  }
}

TEST(Printer, APictureTakesItsOwnUnitsAndIsClearedOnDemand) {
  // A picture of 200 x 100 pixels whose units run to 4000 x 2000: one unit is a twentieth of a pixel.
  auto p = Printer::ForPicture(QSize(200, 100), 4000, 2000);
  EXPECT_DOUBLE_EQ(p->ScaleWidth(), 4000);
  EXPECT_DOUBLE_EQ(p->ScaleHeight(), 2000);
  p->SetDrawWidth(2);
  p->Line(2000, 0, 2000, 2000);
  ASSERT_EQ(p->Calls().size(), 1u);
  EXPECT_DOUBLE_EQ(p->Calls()[0].x, 2000) << "calls are recorded in the picture's units";
  ASSERT_EQ(p->Pages().size(), 1);
  EXPECT_EQ(p->Pages()[0].size(), QSize(200, 100));
  EXPECT_GT(DarkPixels(p->Pages()[0], QRect(98, 10, 4, 80)), 100);
  EXPECT_EQ(DarkPixels(p->Pages()[0], QRect(0, 0, 90, 100)), 0);
  // Text is measured in the same units: a 9-point text on the screen is about 12 pixels high.
  p->SetFontSize(9);
  EXPECT_NEAR(p->TextHeight() / 20, 12, 3);
  p->ClearPicture();
  EXPECT_TRUE(p->Calls().isEmpty());
  EXPECT_TRUE(p->Pages().isEmpty());
  p->Line(0, 1000, 4000, 1000);
  ASSERT_EQ(p->Pages().size(), 1);
  EXPECT_EQ(DarkPixels(p->Pages()[0], QRect(98, 10, 4, 30)), 0) << "the old line is gone";
}

TEST(Printer, WritesAPdfWithTheKoreanFontEmbedded) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("page.pdf"));
  auto p = Printer::ForPdf(file);
  EXPECT_EQ(p->DeviceName(), kPdfPrinterName);
  p->SetScaleMode(vbMillimeters);
  p->SetFontName(QStringLiteral("돋움체"));
  p->SetFontSize(12);
  p->SetCurrentX(20);
  p->SetCurrentY(20);
  p->Print(QStringLiteral("위의 금액을 정히 영수함"));
  p->EndDoc();
  EXPECT_FALSE(p->JobFailed());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_TRUE(pdf.contains("NanumGothicCoding")) << "the form's font did not resolve to the Korean font";
}

TEST(Printer, WindowsKoreanFontNamesResolveToTheNanumFonts) {
  auto p = Printer::Recording();  // installs the substitutions
  struct Case { const char* name; const char* family; };
  const Case cases[] = {
      {"굴림", "NanumGothic"},      {"돋움", "NanumGothic"},    {"휴먼고딕", "NanumGothic"},
      {"바탕", "NanumMyeongjo"},    {"명조", "NanumMyeongjo"},  {"굴림체", "NanumGothicCoding"},
      {"돋움체", "NanumGothicCoding"}, {"바탕체", "NanumGothicCoding"}, {"명조체", "NanumGothicCoding"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QFontInfo(QFont(QString::fromUtf8(c.name), 10)).family(), QString::fromUtf8(c.family)) << c.name;
  // Fixed pitch where the Windows font is: two syllables are as wide as four digits.
  p->SetFontName(QStringLiteral("돋움체"));
  EXPECT_NEAR(p->TextWidth(QStringLiteral("가나")), p->TextWidth(QStringLiteral("1234")), 1.0);
}

// Every name of the one table (맑은 고딕, 휴먼명조, 궁서체 and 명조체 among them) resolves to its font, and
// the fontconfig file the desktop reads maps exactly the same names the same way.
TEST(Printer, TheFontTableResolvesAndTheFontconfigFileSaysTheSame) {
  auto p = Printer::Recording();
  QMap<QString, QPair<QString, bool>> table;
  for (const FontSubstitute& f : KoreanFontSubstitutes()) {
    const QString name = QString::fromUtf8(f.windows);
    table.insert(name, {QString::fromUtf8(f.installed), f.fixedPitch});
    EXPECT_EQ(QFontInfo(QFont(name, 10)).family(), QString::fromUtf8(f.installed)) << f.windows;
  }
  for (const char* name : {"맑은 고딕", "Malgun Gothic", "휴먼명조", "궁서체", "명조체"})
    EXPECT_TRUE(table.contains(QString::fromUtf8(name))) << name;
  p->SetFontName(QStringLiteral("궁서체"));
  EXPECT_NEAR(p->TextWidth(QStringLiteral("가나")), p->TextWidth(QStringLiteral("1234")), 1.0);

  QFile conf(QStringLiteral(VEROTAN_SOURCE_DIR "/fonts/65-verotan-korean.conf"));
  ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
  QMap<QString, QPair<QString, bool>> file;
  QXmlStreamReader xml(&conf);
  QString name, font, edit;
  bool mono = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"match") {
      name.clear(), font.clear(), mono = false;
    } else if (xml.isStartElement() && (xml.name() == u"test" || xml.name() == u"edit")) {
      edit = xml.name() == u"test" ? QStringLiteral("test") : xml.attributes().value("name").toString();
    } else if (xml.isStartElement() && xml.name() == u"string") {
      (edit == "test" ? name : font) = xml.readElementText();
    } else if (xml.isStartElement() && xml.name() == u"const") {
      mono = edit == "spacing" && xml.readElementText() == "mono";
    } else if (xml.isEndElement() && xml.name() == u"match") {
      file.insert(name, {font, mono});
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(file, table);
}

TEST(Printer, TheCurrentPrinterIsChosenByNameAmongTheInstalledOnes) {
  const QStringList installed = {QStringLiteral("사무실"), kPdfPrinterName};
  SetInstalledPrintersForTest(&installed);
  auto rec = Printer::Recording();
  rec->SetDeviceName(QStringLiteral("사무실"));
  SetCurrentPrinterForTest(rec.get());
  EXPECT_EQ(&CurrentPrinter(), rec.get());
  EXPECT_TRUE(SelectCurrentPrinter(kPdfPrinterName));
  EXPECT_EQ(CurrentPrinter().DeviceName(), kPdfPrinterName);
  EXPECT_FALSE(SelectCurrentPrinter(QStringLiteral("없는프린터")));
  EXPECT_EQ(CurrentPrinter().DeviceName(), kPdfPrinterName);
  EXPECT_EQ(PrinterPort(kPdfPrinterName), QStringLiteral("FILE:"));
  SetCurrentPrinterForTest(nullptr);
  SetInstalledPrintersForTest(nullptr);
  EXPECT_TRUE(InstalledPrinters().contains(kPdfPrinterName));
}

TEST(Printer, ThePdfWriterAsksForItsFileAndSaysWhenTheJobCannotStart) {
  QTemporaryDir dir;
  {
    // The file name comes from the save dialog when none was set; ".pdf" is added.
    testing_support::ScriptedDialogs dialogs;
    dialogs.fileAnswers = {dir.filePath(QStringLiteral("견적"))};
    auto p = Printer::ForDevice(kPdfPrinterName);
    p->Print(QStringLiteral("가"));
    p->EndDoc();
    EXPECT_FALSE(p->JobFailed());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("견적.pdf"))));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("save"));
  }
  {
    // Cancelling the save dialog drops the job without a word; the calls are still recorded.
    testing_support::ScriptedDialogs dialogs;
    dialogs.fileAnswers = {QString()};
    auto p = Printer::ForDevice(kPdfPrinterName);
    p->Print(QStringLiteral("가"));
    EXPECT_TRUE(p->JobFailed());
    EXPECT_EQ(p->Calls().size(), 1);
    p->EndDoc();
    ASSERT_EQ(dialogs.shown.size(), 1);  // the save dialog only
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("save"));
  }
  {
    // A file that cannot be written: the user is told.
    testing_support::ScriptedDialogs dialogs;
    const QString bad = dir.filePath(QStringLiteral("없는폴더/입금표.pdf"));
    auto p = Printer::ForPdf(bad);
    p->Print(QStringLiteral("가"));
    p->EndDoc();
    EXPECT_TRUE(p->JobFailed());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.LastText().startsWith(QStringLiteral("인쇄를 시작할 수 없습니다.")));
    EXPECT_TRUE(dialogs.LastText().endsWith(bad));
  }
}

TEST(Printer, EveryPdfJobAsksForItsFileAndNoFileIsReplacedWithoutAYes) {
  QTemporaryDir dir;
  testing_support::ScriptedDialogs dialogs;
  auto p = Printer::ForDevice(kPdfPrinterName);
  auto job = [&](const QString& text) {
    p->Print(text);
    p->EndDoc();
  };
  const QString first = dir.filePath(QStringLiteral("명세서.pdf"));
  dialogs.fileAnswers = {first};
  job(QStringLiteral("첫째"));
  ASSERT_FALSE(p->JobFailed());
  const QByteArray kept = Bytes(first);
  ASSERT_TRUE(kept.startsWith("%PDF"));

  // The next job asks again, in the folder of the last one, with a name not taken there yet.
  dialogs.fileAnswers = {dir.filePath(QStringLiteral("둘째"))};
  job(QStringLiteral("둘째"));
  ASSERT_EQ(dialogs.shown.size(), 2);
  EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("save"));
  EXPECT_EQ(dialogs.shown[1].proposed, dir.filePath(QStringLiteral("명세서 (2).pdf")));
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("둘째.pdf"))));
  EXPECT_EQ(Bytes(first), kept);

  // A name typed without its ending that meets a file: replaced only after a yes.
  dialogs.fileAnswers = {dir.filePath(QStringLiteral("명세서"))};
  dialogs.msgAnswers = {ui::vbNo};
  job(QStringLiteral("셋째"));
  EXPECT_TRUE(p->JobFailed());
  ASSERT_EQ(dialogs.shown.size(), 4);
  EXPECT_EQ(dialogs.shown[3].kind, QStringLiteral("msgbox"));
  EXPECT_TRUE(dialogs.LastText().startsWith(first)) << dialogs.LastText().toStdString();
  EXPECT_TRUE(dialogs.LastText().contains(QStringLiteral("바꾸시겠습니까?")));
  EXPECT_EQ(Bytes(first), kept);
  dialogs.fileAnswers = {dir.filePath(QStringLiteral("명세서"))};
  dialogs.msgAnswers = {ui::vbYes};
  job(QStringLiteral("넷째"));
  EXPECT_FALSE(p->JobFailed());
  const QByteArray replaced = Bytes(first);
  EXPECT_TRUE(replaced.startsWith("%PDF"));
  EXPECT_NE(replaced, kept);

  // A file named for every job is replaced only after a yes as well.
  auto fixed = Printer::ForPdf(first);
  dialogs.msgAnswers = {ui::vbNo};
  fixed->Print(QStringLiteral("다섯째"));
  fixed->EndDoc();
  EXPECT_TRUE(fixed->JobFailed());
  EXPECT_EQ(Bytes(first), replaced);
  // Nothing else is left in the folder.
  EXPECT_EQ(FilesIn(dir.path()), (QStringList{QStringLiteral("둘째.pdf"), QStringLiteral("명세서.pdf")}));
}

TEST(Printer, APdfReadsBackWithItsBlanks) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("blanks.pdf"));
  auto p = Printer::ForPdf(file);
  QStringList drawn;
  double y = 15;
  for (const char* font : {"굴림", "굴림체", "돋움체", "바탕체", "휴먼고딕"}) {
    p->SetScaleMode(vbMillimeters);
    p->SetFontName(QString::fromUtf8(font));
    p->SetFontSize(10);
    p->SetCurrentX(15);
    p->SetCurrentY(y);
    const QString line = QString::fromUtf8(font) + QStringLiteral(" 인천 남동구 논현로 12 (1층)  합 계 금 액  :  1,234,567 원");
    p->Print(line);
    drawn << line;
    // Boxed text, wrapped in a narrow box, centred and right-aligned.
    p->SetScaleMode(vbPixels);
    const int top = int(p->ScaleY(y + 6, vbMillimeters, vbPixels));
    const int left = int(p->ScaleX(15, vbMillimeters, vbPixels));
    const QString boxed = QStringLiteral("서울특별시 중구 세종대로 110 한빛빌딩 3층 운송 주선");
    for (unsigned flags : {0u + DT_WORDBREAK, 0u + (DT_WORDBREAK | DT_CENTER), 0u + (DT_WORDBREAK | DT_RIGHT)}) {
      QRect box(left + int((flags & 3) * p->ScaleX(60, vbMillimeters, vbPixels)), top,
                int(p->ScaleX(45, vbMillimeters, vbPixels)), int(p->ScaleY(20, vbMillimeters, vbPixels)));
      p->DrawText(boxed, box, flags);
    }
    drawn << boxed;
    y += 30;
  }
  p->EndDoc();
  ASSERT_FALSE(p->JobFailed());
  testing_support::ExpectPdfReadsBack(file, drawn);
}

// Names as long as the file systems take: the file written while the job runs borrows as much of the name as
// fits beside its random part.
TEST(Printer, APdfGoesToALegitimateLongName) {
  QString hangul;
  for (int i = 0; i < 80; ++i) hangul += QChar(0xAC00 + i * 37);
  const QString names[] = {hangul + QStringLiteral(".pdf"), QString(251, u'a') + QStringLiteral(".pdf")};
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_LE(QFile::encodeName(name).size(), 255);
    QTemporaryDir dir;
    testing_support::ScriptedDialogs dialogs;
    const QString file = dir.filePath(name);
    auto p = Printer::ForPdf(file);
    p->Print(QStringLiteral("긴 이름의 명세서"));
    const QStringList running = FilesIn(dir.path());
    ASSERT_EQ(running.size(), 1);
    EXPECT_LE(QFile::encodeName(running[0]).size(), 255);
    EXPECT_TRUE(running[0].startsWith(QLatin1Char('.') + name.left(40))) << running[0].toStdString();
    EXPECT_TRUE(running[0].contains(QRegularExpression(QStringLiteral("\\.[0-9a-f]{8}\\.part$"))));
    p->EndDoc();
    EXPECT_FALSE(p->JobFailed());
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
    EXPECT_EQ(FilesIn(dir.path()), QStringList{name});
    EXPECT_TRUE(Bytes(file).startsWith("%PDF"));
  }
}

// A job killed on its way leaves its file beside its target. The next job into that folder removes such a
// file once nothing has written to it for a day, and leaves a younger one (another job may be writing it),
// every file that only looks like one (by its name or by what it holds), and the files of other folders.
TEST(PrinterDeathTest, TheNextJobClearsOldFilesOfKilledJobsInItsFolderAndNothingElse) {
  // The killed job runs in a copy of this process, which writes into this test's folders.
  GTEST_FLAG_SET(death_test_style, "fast");
  QTemporaryDir dir, elsewhere;
  auto killedJob = [](const QString& file, int pages = 1) {
    const QString folder = QFileInfo(file).absolutePath();
    const QStringList before = FilesIn(folder);
    EXPECT_EXIT(
        {
          auto p = Printer::ForPdf(file);
          for (int page = 1; page < pages; ++page) {
            p->Print(QStringLiteral("끝나지 않은 명세서"));
            p->NewPage();
          }
          p->Print(QStringLiteral("끝나지 않은 명세서"));
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    QStringList left = FilesIn(folder);
    for (const QString& b : before) left.removeOne(b);
    EXPECT_EQ(left.size(), 1);
    return left.isEmpty() ? QString() : left.first();
  };
  auto age = [](const QString& file, std::chrono::hours hours) {
    std::filesystem::last_write_time(std::filesystem::path(file.toStdU16String()),
                                     std::filesystem::file_time_type::clock::now() - hours);
  };
  const QString old = killedJob(dir.filePath(QStringLiteral("명세서.pdf")));
  // A long job had written pages before it was killed, a short one nothing yet: both are the writer's.
  const QString oldLong = killedJob(dir.filePath(QStringLiteral("긴 명세서.pdf")), 60);
  const QString fresh = killedJob(dir.filePath(QStringLiteral("입금표.pdf")));
  const QString young = killedJob(dir.filePath(QStringLiteral("세금계산서.pdf")));
  const QString otherFolders = killedJob(elsewhere.filePath(QStringLiteral("명세서.pdf")));
  ASSERT_TRUE(old.startsWith(QStringLiteral(".명세서.pdf.")) && old.endsWith(QStringLiteral(".part"))) << old.toStdString();
  age(dir.filePath(old), std::chrono::hours(49));
  ASSERT_GT(QFileInfo(dir.filePath(oldLong)).size(), 0);
  age(dir.filePath(oldLong), std::chrono::hours(49));
  age(dir.filePath(young), std::chrono::hours(23));
  age(elsewhere.filePath(otherFolders), std::chrono::hours(49));
  const QStringList lookAlikes = {QStringLiteral(".명세서.pdf.part"), QStringLiteral(".명세서.pdf.0123ABCD.part"),
                                  QStringLiteral(".명세서.pdf.0123abc.part"), QStringLiteral("명세서.pdf.0123abcd.part"),
                                  QStringLiteral(".명세서.pdf.0123abcd.part.txt"), QStringLiteral(".0123abcd.part")};
  for (const QString& name : lookAlikes) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
    f.close();
    age(f.fileName(), std::chrono::hours(49));
  }
  // A folder of the pattern's name is no file of a job either.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral(".보관.pdf.0123abcd.part")));
  age(dir.filePath(QStringLiteral(".보관.pdf.0123abcd.part")), std::chrono::hours(49));
  // Nor a user's file of the very name shape that holds no PDF, however old.
  const QString users = QStringLiteral(".mydata.deadbeef.part");
  {
    QFile f(dir.filePath(users));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("hello");
    f.close();
    age(f.fileName(), std::chrono::hours(30 * 24));
  }

  testing_support::ScriptedDialogs dialogs;
  auto job = [&](const QString& file) {
    auto p = Printer::ForPdf(file);
    p->Print(QStringLiteral("다음 명세서"));
    p->EndDoc();
    EXPECT_FALSE(p->JobFailed());
  };
  job(dir.filePath(QStringLiteral("새 명세서.pdf")));
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.LastText().toStdString();
  QStringList expected = lookAlikes + QStringList{users, fresh, young, QStringLiteral("새 명세서.pdf")};
  expected.sort();
  EXPECT_EQ(Listed(FilesIn(dir.path())), Listed(expected));
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral(".보관.pdf.0123abcd.part"))).isDir());
  EXPECT_EQ(Listed(FilesIn(elsewhere.path())), Listed({otherFolders}));
  // Its own folder's next job clears the other one.
  job(elsewhere.filePath(QStringLiteral("다른 곳.pdf")));
  EXPECT_EQ(Listed(FilesIn(elsewhere.path())), "다른 곳.pdf");
}

// A full disk, in a child process whose files may not grow beyond 64 KB.
TEST(PrinterDeathTest, AFileThatCannotBeWrittenWholeIsReportedAndLeavesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr rlim_t kLimit = 64 * 1024;
  QTemporaryDir dir;
  // Pages of noise: far more than the limit, whatever the compression.
  QImage noise(400, 400, QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  for (int yy = 0; yy < noise.height(); ++yy)
    for (int xx = 0; xx < noise.width(); ++xx) noise.setPixel(xx, yy, random->generate() | 0xFF000000u);
  auto draw = [&](Printer& p) {
    p.SetScaleMode(vbMillimeters);
    for (int page = 0; page < 4; ++page) {
      if (page > 0) p.NewPage();
      p.PaintPicture(noise, 20, 20, 150, 150);
      p.SetCurrentY(180);
      p.Print(QStringLiteral("입금표 %1").arg(page + 1));
    }
    p.EndDoc();
  };
  {
    auto whole = Printer::ForPdf(dir.filePath(QStringLiteral("whole.pdf")));
    draw(*whole);
    ASSERT_GT(QFileInfo(dir.filePath(QStringLiteral("whole.pdf"))).size(), qint64(2 * kLimit));
    QFile::remove(dir.filePath(QStringLiteral("whole.pdf")));
  }
  const QString file = dir.filePath(QStringLiteral("입금표.pdf"));
  auto child = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = kLimit;
    setrlimit(RLIMIT_FSIZE, &limit);
    testing_support::ScriptedDialogs dialogs;
    auto pdf = Printer::ForPdf(file);
    draw(*pdf);
    const bool told = dialogs.shown.size() == 1 && dialogs.LastText().endsWith(file);
    const bool left = !FilesIn(dir.path()).isEmpty();
    std::fprintf(stderr, "failed=%d told=%d left=%d\n", int(pdf->JobFailed()), int(told), int(left));
    dir.remove();
    std::_Exit(pdf->JobFailed() && told && !left ? 0 : 1);
  };
  EXPECT_EXIT(child(), testing::ExitedWithCode(0), "failed=1 told=1 left=0");
}
