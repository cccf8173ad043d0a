#pragma once
// The consultation note popup (상담내역입력): a new note on the member selected on the member screen, or
// the selected note for editing.
#include <QMap>
#include <QString>

#include "controls/rTextBox.h"
#include "platform/ui/Form.h"

class QPlainTextEdit;
class QPushButton;
class frm회원차량등록;

class pop상담입력 : public ui::Form {
 public:
  explicit pop상담입력(frm회원차량등록* screen);

  rTextBox* 입력일자 = nullptr;  // date; its value is the eight digits yyyymmdd
  rTextBox* 입력자 = nullptr;
  QPlainTextEdit* 상담내용 = nullptr;
  QMap<int, QPushButton*> menuButton;  // 0 저장, 1 종료

  void Init_Load();
  void data_load();
  void Menu_Save();
  // The note edited; empty for a new note.
  QString NoteKey() const { return noteKey_; }

 protected:
  void Form_Load() override;

 private:
  frm회원차량등록* screen_;
  QString noteKey_;

};
