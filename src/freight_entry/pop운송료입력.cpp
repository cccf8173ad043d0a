/*
 * Builds the charge confirmation popup and saves what it holds. The constructor lays out the two
 * amount boxes, the save button and the date picker in twips, and Form_Load sizes the window and
 * puts today in the date. A click on the button goes through 버튼_Click to SaveChargeConfirmation.
 * That save checks the 저장 right of the shipper order screen, asks, then updates the order named by
 * 변수일련번호 in the central database; the popup unloads only when the write succeeded.
 */
#include "freight_entry/pop운송료입력.h"

#include <QFrame>
#include <QPushButton>
#include <QStyle>

#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/frm화주오더조회.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"

using freight::Box;
using freight::ImageButton;
using freight::LabelAt;
using freight::Named;
using freight::Panel;
using freight::Put;

// A dialog with a title and a close box only, so it has no minimise or maximise.
pop운송료입력::pop운송료입력(QWidget* owner) : ui::Form("pop운송료입력", QStringLiteral("운송료 확인"), owner) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SSPanel = Panel(this, "SSPanel", 0, 0, 7185, 2445);
  SSPanel1 = Panel(SSPanel, "SSPanel1(1)", 120, 120, 6930, 2205);
  // Created in the tab order: the amounts, the button, then the date.
  rLabel4 = LabelAt(SSPanel1, "rLabel4", "처리날짜", 120, 120, 1395, 420);
  rLabel1 = LabelAt(SSPanel1, "rLabel1", "운송료", 3180, 120, 1395, 420);
  운송료 = Box(SSPanel1, "운송료", 4620, 120, 2205, 420, ui::kTextAmount);
  rLabel2 = LabelAt(SSPanel1, "rLabel2", "수수료", 3180, 570, 1395, 420);
  수수료 = Box(SSPanel1, "수수료", 4620, 570, 2205, 420, ui::kTextAmount);
  // Two slots keep the button at index 1 for the indexed click handler; slot 0 stays null.
  버튼.resize(2);
  버튼[1] = ImageButton(SSPanel1, "버튼(1)", "운송료를 저장하고 화물오더로 넘깁니다.", 3150, 1200, 3675, 870);
  버튼[1]->setFocusPolicy(Qt::StrongFocus);
  freight::SetPanelColour(버튼[1], QColor(240, 248, 255));
  날짜 = Put(new ui::DTPicker("날짜", false, SSPanel1), 1560, 120, 1545, 420);
  ColourBoxes(this);
  for (rTextBox* b : {운송료, 수수료}) {
    // An amount of 0, prefilled or typed, shows as an empty box.
    b->Change = [b] {
      // The empty-text check leaves an empty box alone, so only a non-empty text worth 0, such as
      // "0", is cleared.
      if (text::Val(b->TextVal()) == 0 && !b->Text().isEmpty()) b->SetText(QString());
    };
  }
  // Tab order is set after creation because the date picker is created last but must come last in
  // the tab order too.
  setTabOrder(운송료, 수수료);
  setTabOrder(수수료, 버튼[1]);
  setTabOrder(버튼[1], 날짜);
  connect(버튼[1], &QPushButton::clicked, this, [this] { 버튼_Click(1); });
}

void pop운송료입력::Form_Load() {
  // The client area is exactly the outer panel.
  setFixedSize(SSPanel->size());
  날짜->SetValue(sys::Today());
}

void pop운송료입력::버튼_Click(int index) {
  if (index == 1) SaveChargeConfirmation();
}

bool pop운송료입력::SaveChargeConfirmation() {
  if (!HasRight(frm화주오더조회::RightsKey(), QStringLiteral("저장"))) return false;
  if (ui::MsgBox(QStringLiteral("운송료를 저장하고 화물오더로 넘기시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) !=
      ui::vbYes)
    return false;
  const qint64 charge = text::FieldAmount(운송료->TextVal());
  const qint64 fee = text::FieldAmount(수수료->TextVal());
  const QString day = 날짜->Value().toString("yyyy-MM-dd");
  // The four values bind to the placeholders in order: charge, fee, the yyyy-MM-dd day, then the
  // order number.
  const bool done = RunWithErrorRule([&] {
    freight::Db(gCentralDb).Execute(
        "update 화물오더 set 후불 = ?, 수수료 = ?, 주선사확인 = 1, 확인일자 = ? where 일련번호 = ?",
        {charge, fee, day, 변수일련번호});
  });
  // A failed write keeps the popup open with its entries.
  if (!done) return false;
  Unload();
  return true;
}
