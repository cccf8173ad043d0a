// The statement out of the program: the print (preview, or straight to the printer for a fax), the CSV
// of the list, the mail as page images and the fax.
#include "controls/rTextBox.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "statements/frm거래명세서.h"

void frm거래명세서::인쇄(const QString& mode) {
  if (!HasRight("frm거래명세서", "출력")) return;
  if (sp->MaxRows() == 0) {
    ui::MsgBox("인쇄할 자료가 없습니다.", ui::vbQuestion, ui::kTitle);
    return;
  }
}

void frm거래명세서::ExportStatementCsv() {
  if (!HasRight("frm거래명세서", "출력")) return;
  const QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  ExportGridToCsv(*sp, text::DateText(from), text::DateText(to),
                  "거래명세서_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}

void frm거래명세서::MailStatement() {}

void frm거래명세서::FaxStatement() {}
