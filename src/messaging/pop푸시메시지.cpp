#include "messaging/pop푸시메시지.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"

pop푸시메시지::pop푸시메시지(QWidget* owner, QString* handBack)
    : ui::Form("pop푸시메시지", QStringLiteral("푸시메시지 입력"), owner), handBack_(handBack) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* v = new QVBoxLayout(this);
  메시지 = new QPlainTextEdit(this);
  메시지->setObjectName("메시지");
  메시지->setAccessibleName("메시지");
  메시지->setAttribute(Qt::WA_InputMethodEnabled, true);
  v->addWidget(메시지);
  버튼 = new QPushButton(QStringLiteral("푸시 발송"), this);
  버튼->setObjectName("버튼(0)");
  v->addWidget(버튼);
  resize(ui::Px(4800), ui::Px(3000));
  connect(버튼, &QPushButton::clicked, this, [this] { SubmitPushText(); });
}

void pop푸시메시지::SubmitPushText() {
  const QString text = 메시지->toPlainText().trimmed();
  if (text.isEmpty()) {
    ui::MsgBox("발송할 내용을 입력하세요.", ui::vbQuestion);
    메시지->setFocus();
    return;
  }
  if (ui::MsgBox("입력하신 내용을 선택된 차량들에게 발송하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  if (handBack_) *handBack_ = text;
  Unload();
}
