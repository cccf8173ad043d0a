// The statement out of the program: the print (preview, or straight to the printer for a fax), the CSV
// of the list, the mail as page images and the fax.
#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include "controls/rTextBox.h"
#include "messaging/Fax.h"
#include "messaging/Mail.h"
#include "messaging/frmFaxReady.h"
#include "platform/image/cImage.h"
#include "platform/image/cJpeg.h"
#include "platform/image/modFileCommon.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "platform/print/Printer.h"
#include "statements/StatementPrint.h"
#include "statements/frm거래명세서.h"
#include "statements/pop명세서미리보기.h"

// Fax mode goes straight to the current printer with printMode set, so PrintStatement prints every
// page without asking for a range and no preview is shown. Any other mode draws into the preview's
// surface and then shows it. Both paths stop first on a missing right, an empty list or totals too
// wide for their boxes.
void frm거래명세서::인쇄(const QString& mode) {
  if (!HasRight("frm거래명세서", "출력")) return;
  if (sp->MaxRows() == 0) {
    ui::MsgBox("인쇄할 자료가 없습니다.", ui::vbQuestion, ui::kTitle);
    return;
  }
  if (!TotalsFit()) return;
  // The preview is made ready for a fax too: the engine's page count goes to it.
  auto* preview = ui::Forms::Get<pop명세서미리보기>();
  preview->Load();
  preview->pbOrient = 1;
  preview->SizePicture(0.4);
  preview->txtPage->setText("1");
  // PrintStatement reads this text back as its font scale, so a 9-point body line is set at 3.6
  // points on the preview page.
  preview->txtScale->setText("0.4");
  statements::gStatementTotalAmount = StatementTotalAmount;
  statements::gStatementTotalWeight = QString::number(StatementTotalWeight);
  statements::gStatementScreen = this;
  statements::StatementRun run;
  run.screen = this;
  run.grid = sp;
  run.totalAmount = StatementTotalAmount;
  run.totalWeightText = statements::gStatementTotalWeight;
  if (mode == "fax") {
    run.target = &print::CurrentPrinter();
    run.printMode = mode;
    statements::PrintStatement(run);
    return;
  }
  run.target = &preview->Surface();
  run.onPrinter = false;
  statements::PrintStatement(run);
  preview->Show(true);
}

// Returns true when the totals block fits. Otherwise it shows the refusal, which names the sums,
// and returns false. A checked optpart[1] selects the VAT-excluded block.
bool frm거래명세서::TotalsFit() {
  const QString refusal = statements::StatementTotalsRefusal(StatementTotalAmount, optpart[1]->isChecked());
  if (!refusal.isEmpty()) ui::MsgBox(refusal, ui::vbExclamation, ui::kTitle);
  return refusal.isEmpty();
}

// The file name is the kind's name followed by both ends of the date range in yyyyMMdd form,
// joined by a tilde.
void frm거래명세서::ExportStatementCsv() {
  if (!HasRight("frm거래명세서", "출력")) return;
  const QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  ExportGridToCsv(*sp, text::DateText(from), text::DateText(to),
                  "거래명세서_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}

namespace {

// Every file of the folder goes; a file that will not go is left.
void EmptyFolder(const QString& folder) {
  // Only files are listed, so subfolders stay where they are.
  const QDir dir(folder);
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) image::ForceDeleteFile(dir.filePath(name));
}

}  // namespace

// Needs rows, a client name and fitting totals. The page images are written before the address
// dialog, so a cancelled send also leaves them on disk until the folder is emptied below.
void frm거래명세서::MailStatement() {
  if (!HasRight("frm거래명세서", "출력")) return;
  if (sp->MaxRows() == 0) {
    ui::MsgBox("자료가 없습니다.", ui::vbQuestion);
    return;
  }
  const QString client = compname->TextVal();
  if (client.isEmpty()) {
    ui::MsgBox("거래처가 입력되지 않았습니다.\r\n이메일을 전송하시려면 거래처를 입력하셔야 합니다.", ui::vbQuestion);
    compname->MyText1->setFocus();
    return;
  }
  if (!TotalsFit()) return;
  const QString from = text::DateText(fndEday[0]->Value()), to = text::DateText(fndEday[1]->Value());
  messaging::ProposeMailValues(client, from, to);
  WriteStatementPageImages();
  const bool send = ConfirmMailAddr::Confirm();
  if (send)
    messaging::MailAttachments(StatementPageFiles, StatementPageFolder, gMailTo, gMailFrom, gMailFromName, from, to);
  // The pages wait for no other try: each mail draws them anew.
  EmptyFolder(StatementPageFolder);
}

// Draws each page alone into one picture surface, takes the surface's first page as an image and
// saves it as a JPEG named print_<n>.jpg. The picture is cleared after each save so that page n+1
// does not draw over page n. The names, without the folder, are joined with ';', e.g.
// print_1.jpg;print_2.jpg for two pages.
void frm거래명세서::WriteStatementPageImages() {
  StatementPageFiles.clear();
  const int pages = statements::StatementPageCount(sp->MaxRows());
  statements::gStatementTotalAmount = StatementTotalAmount;
  statements::gStatementTotalWeight = QString::number(StatementTotalWeight);
  statements::gStatementScreen = this;
  StatementPageFolder = messaging::PrivateTempFolder();
  // Leftovers from an earlier run are removed before the new pages are written.
  EmptyFolder(StatementPageFolder);
  // The pages are drawn at the size of the main window's hidden page picture, a sheet in its units.
  frmMain* main = frmMain::Instance();
  // Without the main window's picture, the size falls back to 11820 by 15780 twips converted to
  // pixels.
  const QSize size = main && main->pb ? main->pb->size() : QSize(ui::Px(11820), ui::Px(15780));
  auto picture = print::Printer::ForPicture(size, statements::kSheetWidth, statements::kSheetHeight);
  image::cJpeg jpeg;
  QStringList files;
  for (int n = 1; n <= pages; ++n) {
    statements::StatementRun run;
    run.target = picture.get();
    run.onPrinter = false;
    run.pageToDraw = n;
    run.screen = this;
    run.grid = sp;
    run.totalAmount = statements::gStatementTotalAmount;
    run.totalWeightText = statements::gStatementTotalWeight;
    run.surfaceMode = statements::SurfaceMode::PageImage;
    statements::PrintStatement(run);
    QImage page = picture->Pages().isEmpty() ? QImage() : picture->Pages().first();
    // A page the engine left empty still becomes a white JPEG, so the file count equals the page
    // count.
    if (page.isNull()) {
      page = QImage(size, QImage::Format_RGB32);
      page.fill(Qt::white);
    }
    image::cImage pageImage;
    pageImage.CopyStdPicture(page);
    jpeg.SetQuality(70);
    jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    jpeg.SampleHDC(pageImage.hdc(), pageImage.Width(), pageImage.Height(), 0, 0);
    ui::DoEvents();
    const QString name = "print_" + QString::number(n) + ".jpg";
    jpeg.SaveFile(QDir(StatementPageFolder).filePath(name));
    files << name;
    picture->ClearPicture();
  }
  StatementPageFiles = files.join(';');
}

// Proposes fax values for the client, then opens the fax dialog, which calls back into 인쇄 with its
// mode; "fax" prints directly.
void frm거래명세서::FaxStatement() {
  if (sp->MaxRows() == 0) {
    ui::MsgBox("팩스로 보낼 내용이 없습니다.", ui::vbQuestion);
    return;
  }
  messaging::ProposeFaxValues(compname->TextVal(), "거래명세서");
  frmFaxReady::Open([this](const QString& mode) { 인쇄(mode); });
}
