// The list out of the program: printed with its title block, exported to CSV, mailed to the party as a
// CSV attachment, and faxed.
#include <QDir>
#include <cmath>

#include "messaging/Fax.h"
#include "messaging/Mail.h"
#include "messaging/frmFaxReady.h"
#include "platform/grid/Spread.h"
#include "platform/print/GridPrint.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "printing/GridPrintPreview.h"
#include "shell/Database.h"
#include "shell/GridHelpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "controls/rTextBox.h"
#include "transport/frm운송현황.h"

namespace {

// The trimmed text of a column value.
QString Trimmed(const db::Value& v) { return v.text().trimmed(); }

}  // namespace

// Builds the print title block in the print markup: title, period, then sender, recipient and
// balance. The sender is the default user's business name. The recipient is the party's business
// name, or the party name itself when that is blank. For example, a balance of 1234567.5 is
// rounded to 1234568 and shown with thousands separators.
QString frm운송현황::PrintHeader() {
  const QString from = text::DateText(fndEday[0]->Value()), to = text::DateText(fndEday[1]->Value());
  QString sender, recipient;
  const QString party = compname->Text();
  RunWithErrorRule([&] {
    db::Recordset own = gCompanyDb->Query("select 사용자상호 from 주선사정보 where 기본사용자 = 1");
    if (!own.IsEOF()) sender = Trimmed(own["사용자상호"]);
    // With no party entered, the recipient stays empty and no client lookup is made.
    if (party.isEmpty()) return;
    db::Recordset client = gCompanyDb->Query("select 사업자명 from 거래처정보 where 거래처명 = ?", {party});
    if (!client.IsEOF()) recipient = Trimmed(client["사업자명"]).isEmpty() ? party : Trimmed(client["사업자명"]);
  });
  const QString balance = text::FormatThousands(static_cast<qint64>(std::llround(listBalance)));
  return QStringLiteral("/c/fn\"굴림체\"/fz\"20\"/n/n/n/n/n/c/fb0") + "운 송 현 황" + "/fz\"12\"/n/c" +
         "============================" + "/n/c" + "(" + from + " - " + to + ")" + "/n/n/l" + "【발신: " + sender +
         ", 수신: " + recipient + ", 거래잔액: " + balance + "원】" + " ";
}

void frm운송현황::인쇄(const QString& mode) {
  if (!HasRight(QString::fromUtf8(ViewInfo().rightsKey), "출력")) return;
  if (sp->MaxRows() < 1) {
    ui::MsgBox("인쇄할 자료가 없습니다.", ui::vbQuestion);
    return;
  }
  const QString header = PrintHeader();
  // Any mode other than "fax" goes through the normal list print.
  if (mode != "fax") {
    PrintListGrid(*sp, spb, header, "FALSE");
    return;
  }
  // The fax pages go straight to the current printer: no preview, no page range.
  grid::Spread& sheet = SharedPrintSheet();
  // The shared sheet is refilled from the list, so a fax prints what the list shows now.
  CopyGridToPrintSheet(*sp, sheet, spb);
  sheet.Print().header = header;
  sheet.Print().smartPrint = 1;
  print::PrintSheet(sheet);
}

// The file name carries the period as yyyyMMdd~yyyyMMdd after "운송현황_".
void frm운송현황::ExportListToCsv() {
  if (!HasRight(QString::fromUtf8(ViewInfo().rightsKey), "출력")) return;
  const QDate from = fndEday[0]->Value(), to = fndEday[1]->Value();
  ExportGridToCsv(*sp, text::DateText(from), text::DateText(to),
                  "운송현황_" + from.toString("yyyyMMdd") + "~" + to.toString("yyyyMMdd"));
}

void frm운송현황::MailListAsCsv() {
  if (!HasRight(QString::fromUtf8(ViewInfo().rightsKey), "출력")) return;
  if (sp->MaxRows() < 1) {
    ui::MsgBox("자료가 없습니다.", ui::vbQuestion);
    return;
  }
  const QString party = compname->Text();
  if (party.isEmpty()) {
    ui::MsgBox("거래처가 입력되지 않았습니다.\r\n이메일을 전송하시려면 거래처를 입력하셔야 합니다.", ui::vbQuestion);
    compname->MyText1->setFocus();
    return;
  }
  const QString from = text::DateText(fndEday[0]->Value()), to = text::DateText(fndEday[1]->Value());
  // The proposed mail values are shown for confirmation, and a cancel there ends the send.
  messaging::ProposeMailValues(party, from, to);
  if (!ConfirmMailAddr::Confirm()) return;
  // The address is checked only after the confirmation, since it may have been changed or cleared
  // there.
  if (gMailTo.isEmpty()) {
    ui::MsgBox("받으시는분의 이메일주소가 기입되지 않았습니다.\r\n메일전송을 취소합니다.", ui::vbQuestion);
    return;
  }
  // The attachment is always email.csv in the program folder and is overwritten on each send. It
  // holds the column headers and the cells as formatted, with rows ended by "\r".
  const QString path = QDir(sys::ProgramFolder()).filePath("email.csv");
  sp->ExportToTextFile(path, QString(), ",", "\r", grid::Spread::ExportColHeaders | grid::Spread::ExportFormatted);
  messaging::MailOneAttachment("email.csv", path, gMailTo, gMailFrom, gMailFromName, from, to, party);
}

void frm운송현황::FaxList() {
  if (sp->MaxRows() < 1) {
    ui::MsgBox("팩스로 보낼 내용이 없습니다.", ui::vbQuestion);
    return;
  }
  // The sheet is filled before the fax dialog opens. The dialog calls back 인쇄 with its mode to
  // send the pages.
  CopyGridToPrintSheet(*sp, SharedPrintSheet(), spb);
  messaging::ProposeFaxValues(compname->Text(), "운송현황");
  frmFaxReady::Open([this](const QString& mode) { 인쇄(mode); });
}
