#pragma once
// The record editor: the entry panel of the daily dispatch report as a modal window, opened by other
// screens on one dispatch record. Its outcome tells the opener whether to read its row again.
#include <QMap>

#include "dispatch/DispatchEntryForm.h"

class QFrame;
class rButton;

class pop배차일보 : public DispatchEntryForm {
 public:
  pop배차일보();

  enum class Outcome { NotOpened, Cancelled, Refresh };
  // Opens the editor modally on the record with that key and returns when it has closed: Cancelled
  // when it was closed with its close button (F9), Refresh otherwise (saved, deleted, Escape, close
  // box); NotOpened for an empty key.
  static Outcome Edit(const QString& key);

  QFrame* backPanel = nullptr;
  QMap<int, rButton*> 버튼배열;

  void 버튼배열_Click(int index);
  void Form_Resize() override {}

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyDown(int& keyCode, int shift) override;

  void RecordSaved(const dispatch::SaveResult&) override { Unload(); }
  void RecordDeleted(const QString&) override { Unload(); }
  void RecordDateChanged() override {}

 private:
  Outcome* outcome_ = nullptr;
};
