#pragma once
// The small window that stands over the main window while the bank-transfer relay's reply is awaited.
// It has nothing to act on; the reply (or the end of the wait) closes it.
#include "platform/ui/Form.h"

class QLabel;

class popWait : public ui::Form {
 public:
  popWait();
  QLabel* SSPanel7 = nullptr;

  // Shows it modeless over the main window; closes it if it is open.
  static void Open();
  static void Close();

 protected:
  void Form_Load() override;
};
