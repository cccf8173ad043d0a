// The print command of the paper tax-invoice screen and its print offsets editor.
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SharedState.h"
#include "tax_invoices/PaperForm.h"
#include "tax_invoices/TaxInvoicePrint.h"
#include "tax_invoices/frm세금계산서.h"

using namespace tax;

namespace {
using ui::Say;
// The offset editor and its save both use this section, one key per kOffsetKeys entry, matched
// index for index with 여백.
const QString kOffsetSection = QStringLiteral("계산서여백");
}  // namespace

void frm세금계산서::PrintSelectedTaxInvoice() {
  const QString selected = txtSel->text().trimmed();
  if (selected.isEmpty()) {
    Say(QStringLiteral("인쇄할 계산서를 선택하세요."));
    return;
  }
  const qint64 id = qint64(text::Val(selected));
  PrintedInvoice invoice;
  // A failed read ends the print here without a message of its own.
  if (!RunWithErrorRule([&] { invoice = ReadPrintedInvoice(*gCompanyDb, id); })) return;
  if (!invoice.found) {
    Say(QStringLiteral("저장되지 않은 계산서입니다."));
    return;
  }
  // The form must pass the same check as a save, though the values printed come from the stored
  // invoice read above.
  ReadInvoiceGrid();
  if (const QString message = ValidateInvoice(); !message.isEmpty()) {
    Say(message);
    tsp->setFocus();
    return;
  }
  if (ui::MsgBox(QStringLiteral("세금계산서를 인쇄합니다.\r\n계속 하시겠습니까?"), ui::vbQuestion | ui::vbYesNo) !=
      ui::vbYes)
    return;
  // An amount the form has no cells for is refused whole rather than printed cut.
  if (const QString refusal = PrintRefusal(invoice); !refusal.isEmpty()) {
    Say(refusal);
    return;
  }
  // The printer is taken only after every check and the confirmation, so a refused print sets up
  // no page.
  print::Printer& p = printer();
  p.SetPaperSize(print::vbPRPSA4);
  p.SetOrientation(print::vbPRORPortrait);
  p.SetScaleMode(print::vbMillimeters);
  PrintTaxInvoiceForm(p, 1.0f, 4);
  // The values end the document: one sheet.
  PrintTaxInvoice(p, invoice, ReadPrintOffsets(gSettingsPath));
}

void frm세금계산서::OpenPrintOffsetEditor() {
  if (ui::MsgBox(QStringLiteral("여백설정을 하시겠습니까?"), ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  txtSel->clear();
  // "NOLOAD" leaves both parties empty; the date cells are cleared next, so the form shows nothing
  // while offsets are edited.
  ClearInvoiceGrid(QStringLiteral("NOLOAD"));
  for (form::Cell c : {form::kYear, form::kMonth, form::kDay}) tsp->SetText(c.col, c.row, QString());
  sp->ClearSelection();
  // Until SavePrintOffsets re-enables them, only the offset boxes and button 9 can be used.
  tsp->setEnabled(false);
  for (int i = 0; i <= 8; ++i) 버튼배열[i]->SetEnabled(false);
  sp->setEnabled(false);
  Picture3->show();
  Picture3->raise();
  for (int i = 0; i <= 12; ++i) {
    여백[i]->show();
    여백[i]->raise();
  }
  버튼배열[9]->show();
  버튼배열[9]->raise();
  여백[0]->setFocus();
  for (size_t i = 0; i < kOffsetKeys.size(); ++i)
    여백[i]->SetText(ReadIni(kOffsetSection, QString::fromUtf8(kOffsetKeys[i]), gSettingsPath));
}

void frm세금계산서::SavePrintOffsets() {
  bool written = true;
  // The call comes before && so every key is still written after a failed one; written ends false
  // if any write failed.
  for (size_t i = 0; i < kOffsetKeys.size(); ++i)
    written = WriteIni(kOffsetSection, QString::fromUtf8(kOffsetKeys[i]), 여백[i]->TextVal(), gSettingsPath) && written;
  Picture3->hide();
  for (int i = 0; i <= 12; ++i) 여백[i]->hide();
  버튼배열[9]->hide();
  tsp->setEnabled(true);
  for (int i = 0; i <= 8; ++i) 버튼배열[i]->SetEnabled(true);
  sp->setEnabled(true);
  ClearInvoiceGrid(QString());
  // The editor closes even when a write failed; the message comes after.
  if (!written) Say(QStringLiteral("여백설정을 저장하지 못했습니다."));
}
