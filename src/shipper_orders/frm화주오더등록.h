#pragma once
// The shipper order registration screen: its own top-level window, the first one after the sign-in.
// This is the part the sign-in and the formatting helpers need; the screen's work comes with its own code.
#include "platform/ui/Form.h"
#include "platform/ui/MyText.h"

class frm화주오더등록 : public ui::Form {
 public:
  frm화주오더등록();

  // Hidden typed fields the formatting helpers write a value into and read the formatted text back from.
  ui::MyText* 전화번호필터 = nullptr;
  ui::MyText* 우편번호필터 = nullptr;
  ui::MyText* 사업자번호필터 = nullptr;

  void Form_Resize() override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
};
