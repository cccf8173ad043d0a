#pragma once
// The fax of a document: its pages as the page files "MorvikFax_<n>.jpg" (n from 1, at most 99, a gap
// ends the fax) in the program's own fax folder, and the window that submits them through the message
// gate. The preparation that prints a document into those files (frmFaxReady) is the caller's print call.
#include <QString>
#include <functional>

namespace messaging {

// The folder of the page files: "temp/fax" in the program folder, made on first use and readable by this
// user only.
QString FaxPageFolder();
// Page n of the fax, with the extension "jpg" (what is sent) or "gif" (what a printer may leave).
QString FaxPageFile(int n, const QString& extension = QStringLiteral("jpg"));
// The pages of the fax: how many page files follow each other from 1 (at most 99).
int FaxPageCount();
// Deletes every page file of both kinds.
void DeleteFaxPageFiles();
// The most pages one fax takes.
inline constexpr int kMaxFaxPages = 99;

using FaxPrint = std::function<void()>;
// The fax preparation of a document (frmFaxReady): it prints the document's pages through the caller's
// print call (its 인쇄 "fax") and hands them, with gFaxRecipientName, gFaxDocumentKind and gFaxNumber,
// to the fax window. Until the preparation draws its pages, it stops with its message before anything
// is printed.
void ShowFaxReady(const FaxPrint& print);
// Tests put their own preparation in place (nothing: the program's own).
void SetFaxReadyForTest(std::function<void(const FaxPrint&)> ready);

}  // namespace messaging
