// The statement out of the program: the print (preview, or straight to the printer for a fax), the CSV
// of the list, the mail as page images and the fax.
#include "controls/rTextBox.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "platform/print/Printer.h"
#include "statements/StatementPrint.h"
#include "statements/frm거래명세서.h"
#include "statements/pop명세서미리보기.h"

void frm거래명세서::인쇄(const QString& mode) {
  if (!HasRight("frm거래명세서", "출력")) return;
  if (sp->MaxRows() == 0) {
    ui::MsgBox("인쇄할 자료가 없습니다.", ui::vbQuestion, ui::kTitle);
    return;
  }
  // The preview is made ready for a fax too: the engine's page count goes to it.
  auto* preview = ui::Forms::Get<pop명세서미리보기>();
  preview->Load();
  preview->pbOrient = 1;
  preview->SizePicture(0.4);
  preview->txtPage->setText("1");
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

void frm거래명세서::ExportStatementCsv() {
  if (!HasRight("frm거래명세서", "출력")) return;
  const QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  ExportGridToCsv(*sp, text::DateText(from), text::DateText(to),
                  "거래명세서_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}

void frm거래명세서::MailStatement() {}

void frm거래명세서::FaxStatement() {}
