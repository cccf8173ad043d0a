/*
 * Opens one dispatch record in a fixed-size dialog built on DispatchEntryForm, with the same
 * buttons and entry panel as the daily screen but no list. Edit creates the dialog, hands it the
 * key through txtSel, and learns how the dialog ended through a pointer to the caller's Outcome.
 */
#include "dispatch/pop배차일보.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "controls/rButton.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/Helpers.h"

namespace {
constexpr int kClientWidth = 7320, kClientHeight = 8700;
}

pop배차일보::pop배차일보() : DispatchEntryForm("pop배차일보", QStringLiteral("배차일보조회"), true) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  backPanel->setGeometry(0, 0, ui::Px(kClientWidth), ui::Px(kClientHeight));
  const struct {
    int index, x;
    const char* caption;
  } buttons[] = {{0, 120, "신규(F5)"}, {1, 1110, "저장(F2)"}, {2, 2100, "삭제"}, {4, 3090, "수탁증"}, {3, 4080, "닫기(F9)"}};
  for (const auto& b : buttons)
    버튼배열[b.index] = AddButton(backPanel, "버튼배열", b.index, QString::fromUtf8(b.caption), QRect(b.x, 120, 945, 795),
                                [this](int i) { 버튼배열_Click(i); });
  const QRect groups[3] = {QRect(120, 1050, 7065, 3375), QRect(120, 4470, 7065, 1575), QRect(120, 6090, 7065, 2475)};
  BuildEntryPanel(backPanel, groups, {1, 0, 2});
  setFixedSize(ui::Px(kClientWidth), ui::Px(kClientHeight));
}

pop배차일보::Outcome pop배차일보::Edit(const QString& key) {
  // A key that is not a positive number opens nothing. outcome lives on this stack frame and the
  // dialog writes to it through outcome_, so it is read only after Show(true) returns. Refresh
  // stands unless the close button sets Cancelled.
  if (text::Val(key) <= 0) return Outcome::NotOpened;
  Outcome outcome = Outcome::Refresh;
  auto* editor = new pop배차일보();
  editor->outcome_ = &outcome;
  editor->Load();
  editor->txtSel->setText(key.trimmed());
  editor->Show(true);
  return outcome;
}

void pop배차일보::Form_Load() {
  gFormLoading = true;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "배차일보");
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect area = s->availableGeometry();
    // The dialog is centred on the primary screen's available area.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  날짜->SetValue(text::DateText(sys::Today()));
  // The deposit and withdrawal dates and amounts can be edited only by holders of frm거래대금처리's save
  // right.
  const bool settle = HasRight("frm거래대금처리", "저장", true);
  for (QWidget* w : std::initializer_list<QWidget*>{입금일, 출금일, 입금액, 출금액}) w->setEnabled(settle);
  ClearEntry();
}

void pop배차일보::Form_Activate() { gFormLoading = false; }

void pop배차일보::Form_KeyDown(int& keyCode, int) {
  switch (keyCode) {
    case 113: keyCode = 0; 버튼배열_Click(1); break;
    case 116: keyCode = 0; 버튼배열_Click(0); break;
    case 120: keyCode = 0; 버튼배열_Click(3); break;
    case 27:
      // Escape in a look-up closes its list first.
      if (gSearchListShown) break;
      keyCode = 0;
      Unload();
      break;
    default: break;
  }
}

void pop배차일보::버튼배열_Click(int index) {
  switch (index) {
    case 0: ClearEntry(); break;
    case 1: SaveDispatch(); break;
    case 2: DeleteDispatch(); break;
    case 3:
      // Only the close button marks the edit as cancelled; Escape calls Unload directly and leaves
      // the outcome unchanged.
      if (outcome_) *outcome_ = Outcome::Cancelled;
      Unload();
      break;
    case 4: PrintConsignmentReceipt(); break;
    default: break;
  }
}
