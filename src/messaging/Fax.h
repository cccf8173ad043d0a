#pragma once
// The fax preparation of a document (frmFaxReady): it prints the document's pages through the caller's
// print call (its 인쇄 "fax") and hands them, with gFaxRecipientName, gFaxDocumentKind and gFaxNumber,
// to the fax sending. This program has no fax account yet, so the preparation stops with its message
// before anything is printed.
#include <functional>

namespace messaging {

using FaxPrint = std::function<void()>;
void ShowFaxReady(const FaxPrint& print);
// Tests put their own preparation in place (nothing: the program's own).
void SetFaxReadyForTest(std::function<void(const FaxPrint&)> ready);

}  // namespace messaging
