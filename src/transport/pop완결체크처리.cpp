/*
 * Collects a freight-charge settlement in a fixed-size dialog: a date, a signed amount, two memo
 * lines and one confirming button. The constructor builds every control, filters the amount's keys
 * and sets the tab order. Form_Load caps box lengths to the 수불자료 columns, centres the window and
 * clears the shared success flag before any confirmation can run. ConfirmSettlement parses the
 * amount, asks for a yes, writes date, amount and memos into the shared settlement globals and
 * sets gSettleOk last, so a true flag means all four values were written by this dialog.
 */
#include "transport/pop완결체크처리.h"

#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>

#include "controls/rButton.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/DTPicker.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"
#include "transport/Widgets.h"

using transport::Named;
using transport::Place;

pop완결체크처리::pop완결체크처리() : ui::Form("pop완결체크처리", QStringLiteral("운송료결제처리")) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SSPanel = Named(new QFrame(this), "SSPanel");
  Place(SSPanel, 0, 0, 7185, 2895);
  SSPanel1 = Named(new QFrame(SSPanel), "SSPanel1");
  SSPanel1->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel1, 120, 120, 6930, 2625);
  auto label = [this](const QString& name, const QString& caption, int x, int y, int w, int h) {
    auto* l = Named(new rLabel(SSPanel1), name);
    l->SetCaption(caption);
    Place(l, x, y, w, h);
    return l;
  };
  auto box = [this](const QString& name, int x, int y, int w) {
    auto* b = Named(new rTextBox(SSPanel1), name);
    Place(b, x, y, w, 420);
    return b;
  };
  rLabel4 = label("rLabel4", "처리날짜", 120, 120, 1395, 420);
  날짜 = new ui::DTPicker("날짜", false, SSPanel1);
  Place(날짜, 1560, 120, 1545, 420);
  날짜->edit()->setDisplayFormat("yyyy-MM-dd");
  rLabel1 = label("rLabel1", "처리금액", 3180, 120, 1395, 420);
  금액 = box("금액", 4620, 120, 2205);
  금액->SetTextType(ui::kTextAmount);
  // The field keeps only what makes a number; anything else typed is refused aloud, not dropped unseen.
  금액->KeyPress = [this](int& ascii) {
    // Codes below 32 pass so control keys such as backspace still edit; digits, minus, point and
    // comma pass so a signed, grouped amount like -1,250.5 can be typed. Any other code is set to
    // 0 before the message and the return of focus.
    if (ascii < 32 || QChar(ascii).isDigit() || ascii == '-' || ascii == '.' || ascii == ',') return;
    ascii = 0;
    ui::MsgBox("처리금액은 숫자로 입력하세요.", ui::vbExclamation, ui::kTitle);
    금액->MyText1->setFocus();
  };
  rLabel2 = label("rLabel2", "처리내용", 120, 570, 1395, 870);
  메모 = box("메모", 1560, 570, 5265);
  메모2 = box("메모2", 1560, 1020, 5265);
  auto* b = Named(new rButton(SSPanel1), "버튼(1)");
  b->InitProperties();
  b->SetCaption("운송료를 결제하면서 입/출금처리를 합니다.");
  Place(b, 1560, 1590, 5265, 870);
  connect(b, &rButton::Click, this, [this] { 버튼_Click(1); });
  버튼[1] = b;
  setTabOrder(금액->MyText1, 메모->MyText1);
  setTabOrder(메모->MyText1, 메모2->MyText1);
  setTabOrder(메모2->MyText1, b);
  // The tab chain runs amount, memo, second memo, button and ends at the date picker's edit field.
  setTabOrder(b, 날짜->edit());
  ColourBoxes(this);
}

void pop완결체크처리::Form_Load() {
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "수불자료");
  setFixedSize(SSPanel->size());
  // A 480 by 190 window gets its top-left 240 left of and 95 above the main window's client-area
  // centre, mapped to global coordinates because this dialog is its own window. Without a main
  // window it centres on the primary screen's available area.
  if (frmMain* main = frmMain::Instance()) {
    const QWidget* area = main->ClientArea();
    move(area->mapToGlobal(area->rect().center()) - QPoint(width() / 2, height() / 2));
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    move(s->availableGeometry().center() - rect().center());
  }
  // Reset on every load so a flag left true by an earlier confirmation never reports this dialog
  // as settled.
  gSettleOk = false;
  날짜->SetValue(sys::Today());
}

void pop완결체크처리::Form_Activate() { 메모2->MyText1->setFocus(); }

void pop완결체크처리::버튼_Click(int index) {
  if (index == 1) ConfirmSettlement();
}

void pop완결체크처리::ConfirmSettlement() {
  const std::optional<qint64> amount = text::ParseAmount(금액->TextVal());
  // A parse failure keeps the dialog open with focus back on the amount; no shared value is
  // touched.
  if (!amount) {
    ui::MsgBox(text::AmountTooLargeMessage(), ui::vbExclamation, ui::kTitle);
    금액->MyText1->setFocus();
    return;
  }
  // Any answer but yes returns with the globals and gSettleOk unchanged.
  if (ui::MsgBox("운송료 결제처리를 하시겠습니까?", ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes) return;
  gSettleDate = text::DateText(날짜->Value());
  // An empty amount is 0: nothing is written.
  gSettleAmount = static_cast<double>(*amount);
  gSettleMemo1 = 메모->Text();
  gSettleMemo2 = 메모2->Text();
  // Set only after the four values, then Unload closes the dialog.
  gSettleOk = true;
  Unload();
}
