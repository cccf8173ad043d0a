#pragma once
// The service's invoice record made from a row of the electronic tax-invoice list, the management key it
// is registered under, and the late-issue rule of the invoices' dates.
#include <QDate>
#include <QString>
#include <memory>

#include "etax/ServiceRecords.h"

namespace grid {
class Spread;
}

namespace etax {

enum class IssueKind { Now, PreIssue };

// A key no other key of this program repeats: "VRT" (issue now) or "AVS" (pre-issue), one reading of the
// clock as yyyyMMddHHmmss, and a two-digit sequence within that second (19 characters). More than 99 keys
// in one second, or a clock set back, carry the time of the key before them on.
QString MakeManagementKey(IssueKind kind);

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
