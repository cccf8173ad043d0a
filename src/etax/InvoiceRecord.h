#pragma once
// The service's invoice record made from a row of the electronic tax-invoice list, the management key it
// is registered under, and the late-issue rule of the invoices' dates.
#include <QDate>
#include <QString>
#include <memory>

#include "etax/ServiceRecords.h"
#include "platform/db/Db.h"

namespace grid {
class Spread;
}

namespace etax {

enum class IssueKind { Now, PreIssue };

// A key that no workstation of the company makes twice: "VRT" (issue now) or "AVS" (pre-issue), one
// reading of the clock as yyyyMMddHHmmss, and the last six digits of a number drawn from the company
// database, which every workstation draws from (23 characters, within the service's 24).
QString MakeManagementKey(IssueKind kind, db::Connection& company);

// The issuing company's contact, from its default business entity.
struct IssuerContact {
  QString email;
  QString phone;
};

// The record of the list row (its visible and hidden columns), registered under `key` with the company's
// own business number as issuer.
std::shared_ptr<TaxInvoice> BuildInvoiceFromRow(const grid::Spread& sp, int row, const QString& key,
                                                const IssuerContact& issuer);

// An invoice dated two or more calendar months back, or last month once today is past the 10th, is
// issued or sent late (a surcharge applies).
bool IsLateInvoice(const QDate& invoiceDate, const QDate& today);

}  // namespace etax
