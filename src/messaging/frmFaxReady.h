#pragma once
// The preparation of a fax: checks that the company has a message-gate account, prints the opener's
// document straight into page images through the opener's own print call ("fax"), writes them as the fax
// page files and hands over to the fax window. It shows only its progress; a modal show returns once the
// fax window has closed, or after the message that stopped it.
#include <QString>
#include <functional>

#include "platform/ui/Form.h"

class QLabel;

class frmFaxReady : public ui::Form {
 public:
  frmFaxReady();

  // The opener's print call; given "fax", it prints its whole document at once on the current printer,
  // with no question, range or preview.
  std::function<void(const QString& mode)> frm;

  QLabel* SSPanel1 = nullptr;

  // A fax action's show: the preparation of the document that `print` prints, modally. The fax values
  // (gFaxRecipientName, gFaxDocumentKind, gFaxNumber) are the caller's to set first.
  static void Open(std::function<void(const QString& mode)> print);

  // The fax pages' resolution, dots per inch (the fax's fine mode).
  static constexpr int kFaxDpi = 200;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void showEvent(QShowEvent* e) override;

 private:
  void Prepare();
  void Status(const QString& text);

  bool account_ = false;
  bool started_ = false;
};
