/*
 * Builds the push text dialog and centres it on load. On "푸시 발송" it checks the text and asks for
 * confirmation before writing the text to the caller's string and closing.
 */
#include "messaging/pop푸시메시지.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Ime.h"

pop푸시메시지::pop푸시메시지(QWidget* owner, QString* handBack)
    : ui::Form("pop푸시메시지", QStringLiteral("푸시메시지 입력"), owner), handBack_(handBack) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  auto* panel = ui::Named(new QFrame(this), "SSPanel7");
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  ui::Place(panel, 0, 0, 4800, 3000);
  메시지 = ui::Named(new QPlainTextEdit(panel), "메시지");
  메시지->setAttribute(Qt::WA_InputMethodEnabled, true);
  ui::Place(메시지, 120, 120, 4560, 2160);
  버튼 = ui::Named(new QPushButton(QStringLiteral("푸시 발송"), panel), "버튼(0)");
  ui::Place(버튼, 3240, 2400, 1440, 480);
  // Lies outside the panel, so the window sized to the panel keeps it out of sight.
  Text1 = ui::Named(new QLineEdit(this), "Text1");
  ui::Place(Text1, 0, 3120, 1200, 300);
  setFixedSize(panel->size());
  connect(버튼, &QPushButton::clicked, this, [this] { SubmitPushText(); });
  // Every edit of the message asks the IME helper for its input layout again, with the flag set to
  // true each time.
  connect(메시지, &QPlainTextEdit::textChanged, this, [] {
    bool ime = true;
    SelectImeLayout(ime);
  });
}

void pop푸시메시지::Form_Load() {
  SetHangulMode(Text1);
  // Centres the dialog on the screen it is on; with no screen, the position is left as it is.
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void pop푸시메시지::SubmitPushText() {
  const QString text = 메시지->toPlainText().trimmed();
  if (text.isEmpty()) {
    ui::MsgBox("발송할 내용을 입력하세요.", ui::vbQuestion);
    메시지->setFocus();
    return;
  }
  if (ui::MsgBox("입력하신 내용을 선택된 차량들에게 발송하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  // The caller's string changes only here, after a yes; an empty text or a declined question
  // leaves it untouched and keeps the dialog open.
  if (handBack_) *handBack_ = text;
  Unload();
}
