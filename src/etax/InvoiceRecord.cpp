#include "etax/InvoiceRecord.h"

#include <QDateTime>
#include <cmath>

#include "etax/frm전자세금계산서.h"
#include "platform/grid/Spread.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/SharedState.h"

namespace col = etax_col;

namespace etax {

namespace {

// An amount as the service takes it: the cell's number without separators, as plain decimal text.
double Amount(const grid::Spread& sp, int c, int row) { return text::Val(sp.GetText(c, row).remove(',')); }

QString AmountText(double v) {
  return v == std::floor(v) ? QString::number(static_cast<qint64>(v)) : QString::number(v, 'f', 2);
}

}  // namespace

QString MakeManagementKey(IssueKind kind, db::Connection& company) {
  const QDateTime at = sys::Now();
  // The row lock of the update holds every other workstation off until this one has read its number.
  db::Transaction unit(company);
  if (company.Execute("update 전자세금계산서번호 set 마지막번호 = 마지막번호 + 1") != 1)
    throw db::Error(db::kErrCommand, QStringLiteral("전자세금계산서 관리번호를 만들 수 없습니다(전자세금계산서번호)."));
  const qint64 number = company.Scalar("select 마지막번호 from 전자세금계산서번호").toInt64();
  unit.Commit();
  return (kind == IssueKind::Now ? QStringLiteral("VRT") : QStringLiteral("AVS")) + at.toString("yyyyMMddHHmmss") +
         QStringLiteral("%1").arg(number % 1000000, 6, 10, QChar('0'));
}

std::shared_ptr<TaxInvoice> BuildInvoiceFromRow(const grid::Spread& sp, int row, const QString& key,
                                                const IssuerContact& issuer) {
  auto text = [&](int c) { return sp.GetText(c, row).trimmed(); };
  const QString writeDate = text(col::날짜).remove('-');

  auto invoice = std::make_shared<TaxInvoice>();
  invoice->IssueDirection = 1;
  invoice->TaxInvoiceType = 1;
  invoice->TaxType = 1;
  invoice->TaxCalcType = 1;
  invoice->PurposeType = text(col::영수청구) == QStringLiteral("영수") ? 1 : 2;
  invoice->SerialNum = QString();
  invoice->AmountTotal = AmountText(Amount(sp, col::공급가, row));
  invoice->TaxTotal = AmountText(Amount(sp, col::세액, row));
  invoice->TotalAmount = AmountText(Amount(sp, col::합계, row));
  invoice->WriteDate = writeDate;
  invoice->Remark1 = text(col::비고);

  auto& invoicer = invoice->InvoicerParty = std::make_shared<InvoiceParty>();
  invoicer->MgtNum = key;
  invoicer->CorpNum = gBaroCorpNum;
  invoicer->CorpName = text(col::공급자명);
  invoicer->CEOName = text(col::공급자대표);
  invoicer->Addr = text(col::공급자주소);
  invoicer->BizType = text(col::공급자업태);
  invoicer->BizClass = text(col::공급자종목);
  invoicer->ContactID = gBaroUserId;
  invoicer->ContactName = text(col::공급자명);
  invoicer->Email = issuer.email;
  invoicer->TEL = issuer.phone;

  // Several addresses separated by ";" go with as many names: the record carries the first of each.
  const QString email = text(col::이메일);
  const bool several = email.contains(';');
  auto& invoicee = invoice->InvoiceeParty = std::make_shared<InvoiceParty>();
  // The service takes the business number as its ten digits.
  invoicee->CorpNum = text(col::받는자사업자번호).remove('-');
  invoicee->CorpName = text(col::사업자명);
  invoicee->CEOName = text(col::대표자명);
  invoicee->Addr = text(col::주소);
  invoicee->BizType = text(col::업태);
  invoicee->BizClass = text(col::업종);
  invoicee->ContactID = QString();
  invoicee->ContactName = several ? text(col::담당자).section(';', 0, 0) : text(col::담당자);
  invoicee->Email = several ? email.section(';', 0, 0) : email;
  invoicee->TEL = text(col::전화번호);
  invoicee->HP = text(col::휴대폰번호);

  // As many positions as the last named item; a position without a name stays empty.
  LineItems items;
  int last = 0;
  for (int k = 1; k <= 4; ++k)
    if (!text(col::Item1 + k - 1).isEmpty()) last = k;
  for (int k = 1; k <= last; ++k) {
    const int i = k - 1;
    if (text(col::Item1 + i).isEmpty()) {
      items << nullptr;
      continue;
    }
    auto item = std::make_shared<TaxInvoiceTradeLineItem>();
    item->PurchaseExpiry = writeDate;
    item->Name = text(col::Item1 + i);
    item->Information = text(col::spec1 + i);
    const auto count = static_cast<qint64>(text::RoundHalfEven(Amount(sp, col::cnt1 + i, row)));
    if (count != 0) item->ChargeableUnit = QString::number(count);
    const double price = Amount(sp, col::price1 + i, row);
    if (price != 0) item->UnitPrice = AmountText(price);
    item->Amount = AmountText(Amount(sp, col::money1 + i, row));
    item->Tax = AmountText(Amount(sp, col::vat1 + i, row));
    item->Description = QString();
    items << item;
  }
  invoice->TaxInvoiceTradeLineItems = items;
  return invoice;
}

bool IsLateInvoice(const QDate& invoiceDate, const QDate& today) {
  // A date that is no date cannot be judged: the service decides.
  if (!invoiceDate.isValid()) return false;
  const int months = (today.year() * 12 + today.month()) - (invoiceDate.year() * 12 + invoiceDate.month());
  return months >= 2 || (months == 1 && today.day() > 10);
}

}  // namespace etax
