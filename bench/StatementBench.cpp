// The transaction statement of a busy month (191 pages) printed to a PDF file as the statement screen
// prints it, beside the same drawing replayed straight with a QPainter on a QPdfWriter: the statement is
// recorded once on the recording surface, and its lines, texts (at their places, in their fonts) and boxed
// texts are drawn again without the program in between.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "BenchCommon.h"
#include "PrintedDialogs.h"
#include "app/ProgramScreens.h"
#include "dispatch/DispatchStore.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/Provision.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "statements/StatementPrint.h"
#include "statements/frm거래명세서.h"
#include "controls/rTextBox.h"

namespace {

// 27 rows on the first page and 35 on each later one: 191 pages.
constexpr int kRows = 27 + 189 * 35 + 20;
constexpr int kPages = 191;

QString gDir;
frm거래명세서* gScreen = nullptr;
frmMain* gMain = nullptr;
std::unique_ptr<print::Printer> gRecorded;  // the statement as the recording surface kept it

// A member company on the embedded engine with its first user signed in, and the month's trips of one
// client saved as the daily report saves them.
void MakeCompany(const QTemporaryDir& dir) {
  gCentralDb = db::Connection::Open("sqlite:" + dir.filePath("central.db"));
  CreateCatalog(*gCentralDb, "central");
  gCompanyDb = db::Connection::Open("sqlite:" + dir.filePath("company.db"));
  MemberCompany m;
  m.companyId = "c1";
  m.companyName = "한빛물류";
  m.dbAddress = "sqlite:" + dir.path();
  m.dbName = "company";
  m.accountId = "boss";
  m.clientName = "한빛상사";
  RegisterMemberCompany(*gCentralDb, *gCompanyDb, m);
  gLoginId = "boss";
  gCompanyId = "c1";
  gCompanyDb->Execute(
      "update 거래처정보 set 사업자번호 = '123-45-67890', 사업자명 = '(주)한빛상사', 대표자명 = '김한빛', "
      "사업장주소1 = '서울 중구', 사업장주소2 = '세종대로 1', 업태 = '도소매', 종목 = '잡화' where 거래처명 = '한빛상사'");
  gCompanyDb->Execute("update 주선사정보 set 사업자번호 = '220-81-62517', 사업자명 = '한빛물류(주)', 대표자명 = '박사장', "
                      "주소1 = '부산 중구', 업태 = '운수', 종목 = '화물주선' where 기본사용자 = 1");
  gCompanyDb->Execute("insert into 출력폼 (사용자, 구분, 제목, 순서배열, 길이배열) values (?, '거래명세서', ?, ?, ?)",
                      {"boss", "명세", "1,5,15,", "1200,2200,1400,"});
  db::Transaction t(*gCompanyDb);
  for (int i = 0; i < kRows; ++i) {
    dispatch::SaveInput in;
    in.record.날짜 = QString("2024-03-%1").arg(1 + i % 14, 2, 10, QLatin1Char('0'));
    in.record.매출처 = "한빛상사";
    in.record.매입처 = "한빛상사";
    in.record.상차지 = i % 2 ? "부산항 신선대부두" : "인천 남항";
    in.record.매출금액 = QString::number(50000 + (i % 1000) * 1000);
    in.record.매입금액 = QString::number(40000 + (i % 500) * 1000);
    in.record.수수료 = QString::number((i % 50) * 500);
    in.record.중량 = QString::number(1 + i % 25);
    dispatch::SaveDispatchRecord(*gCompanyDb, in,
                                 {"0f0e0d0c0b0a09080706050403020100", "boss", "사장", "2024-03-15 09:00:00"});
  }
  t.Commit();
}

// The statement screen through its menu command, listing the month of the client.
bool OpenStatement() {
  auto* main = gMain = new frmMain();
  main->endProgram = [] {};
  main->Load();
  main->resize(1400, 900);
  main->show();
  QCoreApplication::processEvents();
  main->CommandBars_Execute(1201);
  QCoreApplication::processEvents();
  gScreen = ui::Forms::FindLoaded<frm거래명세서>();
  if (!gScreen) return false;
  gScreen->cboReport->setCurrentIndex(gScreen->cboReport->findText("명세"));
  gScreen->fndEday[0]->SetValue(QDate(2024, 3, 1));
  gScreen->fndEday[1]->SetValue(QDate(2024, 3, 31));
  gScreen->compname->SetText("한빛상사");
  gScreen->QueryStatementRows();
  return statements::StatementPageCount(gScreen->sp->MaxRows()) == kPages;
}

void BM_StatementPrint(benchmark::State& state) {
  // Each repetition prints whole to a file of its own: a file that is there would first ask to be replaced.
  static int run = 0;
  const QString file = gDir + QStringLiteral("/statement-%1.pdf").arg(++run);
  bench::TimePeak(state, [&] {
    auto pdf = print::Printer::ForPdf(file);
    print::SetCurrentPrinterForTest(pdf.get());
    gScreen->인쇄("fax");
    print::SetCurrentPrinterForTest(nullptr);
    return pdf->JobFailed() ? 0 : kPages;
  });
  if (!QFile::exists(file)) state.SkipWithError("the statement was not written");
  QFile::remove(file);
}

int AlignOf(unsigned format) {
  int a = format & print::DT_RIGHT ? Qt::AlignRight : format & print::DT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
  if ((format & print::DT_SINGLELINE) && (format & print::DT_VCENTER)) a |= Qt::AlignVCenter;
  else if ((format & print::DT_SINGLELINE) && (format & print::DT_BOTTOM)) a |= Qt::AlignBottom;
  else a |= Qt::AlignTop;
  if ((format & print::DT_WORDBREAK) && !(format & print::DT_SINGLELINE)) a |= Qt::TextWordWrap;
  if (format & print::DT_NOCLIP) a |= Qt::TextDontClip;
  return a;
}

// The floor: the recorded calls drawn again, the font and pen set only when they change.
void BM_PdfWriter(benchmark::State& state) {
  const QList<print::Call>& calls = gRecorded->Calls();
  const int dpi = gRecorded->Dpi();
  bench::TimePeak(state, [&] {
    int pages = 1;
    {
      QPdfWriter w(gDir + "/plain.pdf");
      w.setResolution(dpi);
      w.setPageSize(QPageSize(QPageSize::A4));
      w.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter p(&w);
      p.setRenderHint(QPainter::Antialiasing, true);
      auto px = [dpi](double twips) { return twips * dpi / 1440.0; };
      QString face;
      double size = 0;
      bool bold = false;
      double ascent = 0;
      QPen line(Qt::black);
      line.setCapStyle(Qt::SquareCap);
      for (const print::Call& c : calls) {
        switch (c.kind) {
          case print::Call::Text:
          case print::Call::BoxText: {
            if (c.fontName != face || c.fontSize != size || c.fontBold != bold) {
              face = c.fontName;
              size = c.fontSize;
              bold = c.fontBold;
              QFont f(face);
              f.setPointSizeF(size);
              f.setBold(bold);
              f.setStyleStrategy(QFont::PreferOutline);
              p.setFont(f);
              ascent = QFontMetricsF(f, &w).ascent();
            }
            p.setPen(Qt::black);
            if (c.kind == print::Call::Text) p.drawText(QPointF(px(c.x), px(c.y) + ascent), c.text);
            else if (!c.text.isEmpty()) p.drawText(QRectF(c.rect), AlignOf(c.format), c.text);
            break;
          }
          case print::Call::Line:
          case print::Call::Box:
            if (line.widthF() != c.drawWidth) line.setWidthF(c.drawWidth);
            p.setPen(line);
            if (c.kind == print::Call::Line) p.drawLine(QPointF(px(c.x), px(c.y)), QPointF(px(c.x2), px(c.y2)));
            else p.drawRect(QRectF(QPointF(px(c.x), px(c.y)), QPointF(px(c.x2), px(c.y2))).normalized());
            break;
          case print::Call::NewPage:
            w.newPage();
            ++pages;
            break;
          default: break;
        }
      }
    }
    return pages;
  });
}

BENCHMARK(BM_StatementPrint)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PdfWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  print::InstallFontSubstitutions();
  bench::PrintedDialogs dialogs;
  ui::SetDialogService(&dialogs);
  QTemporaryDir dir;
  gDir = dir.path();
  qputenv("VEROTAN_HOME", gDir.toUtf8());
  gSettingsPath = dir.filePath("Setting.ini");
  sys::SetClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
  RegisterProgramScreens();
  MakeCompany(dir);
  int r = 1;
  if (!OpenStatement()) {
    std::fprintf(stderr, "the statement screen did not list %d pages of rows\n", kPages);
  } else {
    gRecorded = print::Printer::Recording(print::Printer::ForPdf(gDir + "/measure.pdf")->Dpi());
    print::SetCurrentPrinterForTest(gRecorded.get());
    gScreen->인쇄("fax");
    print::SetCurrentPrinterForTest(nullptr);
    r = bench::RunAndReport(argc, argv,
                            {{"statement (거래명세서) printing to PDF, 191 pages", "BM_StatementPrint", "BM_PdfWriter",
                              "`QPdfWriter`+`QPainter` replaying the recorded drawing", true, true}});
  }
  gRecorded.reset();
  ui::Forms::UnloadAll();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete gMain;
  ui::SetDialogService(nullptr);
  gCentralDb.reset();
  gCompanyDb.reset();
  return r;
}
