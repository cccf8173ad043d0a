/*
 * Registers one user from four boxes. The checks run in order; the first one that fails shows its
 * message, focuses its box and stops. After the user confirms, the id is looked up, an existing id
 * is refused, and users::RegisterFirstUser writes the user. The popup closes only after that call
 * succeeds.
 */
#include "users_company/pop새로운사용자등록.h"

#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "users_company/UserAccounts.h"
#include "shell/Helpers.h"

namespace {
using ui::Say;
}  // namespace

pop새로운사용자등록::pop새로운사용자등록() : ui::Form("pop새로운사용자등록", QStringLiteral("새로운 사용자 등록")) {
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  backPanel->setGeometry(0, 0, ui::Px(4800), ui::Px(3150));
  const QStringList labels = {"아이디", "비밀번호", "비밀번호확인", "사용자이름"};
  const QStringList names = {"아이디", "비밀번호", "비밀번호확인", "사용자명"};
  std::array<ui::MyText*, 4> boxes{};
  for (int i = 0; i < 4; ++i) {
    auto* l = new QLabel(labels[i], backPanel);
    l->setGeometry(ui::Px(150), ui::Px(150 + 480 * i), ui::Px(1400), ui::Px(390));
    boxes[i] = new ui::MyText(backPanel);
    boxes[i]->setObjectName(names[i]);
    boxes[i]->setAccessibleName(names[i]);
    boxes[i]->setGeometry(ui::Px(1650), ui::Px(150 + 480 * i), ui::Px(3000), ui::Px(390));
    // A 20-character cap here; Form_Load then limits each box to its column in 로그인.
    boxes[i]->SetMaxlength(20);
  }
  아이디 = boxes[0];
  비밀번호 = boxes[1];
  비밀번호확인 = boxes[2];
  사용자명 = boxes[3];
  아이디->SetIMEMode(8);
  비밀번호->SetPasswordChar("*");
  비밀번호->SetIMEMode(3);
  비밀번호확인->SetPasswordChar("*");
  비밀번호확인->SetIMEMode(3);
  사용자명->SetIMEMode(10);
  const QStringList captions = {"닫 기", "등록하기"};
  for (int i = 0; i < 2; ++i) {
    버튼배열[i] = new QPushButton(captions[i], backPanel);
    버튼배열[i]->setObjectName(QString("버튼배열(%1)").arg(i));
    버튼배열[i]->setAccessibleName(버튼배열[i]->objectName());
    // 등록하기 (index 1) sits on the left at 1650 and 닫 기 on the right at 3300.
    버튼배열[i]->setGeometry(ui::Px(i == 1 ? 1650 : 3300), ui::Px(2220), ui::Px(1350), ui::Px(600));
    connect(버튼배열[i], &QPushButton::clicked, this, [this, i] { 버튼배열_Click(i); });
  }
}

void pop새로운사용자등록::Form_Load() {
  resize(backPanel->size());
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "로그인");
}

void pop새로운사용자등록::버튼배열_Click(int index) {
  if (index == 0) Unload();
  else if (index == 1) RegisterFirstUser();
}

void pop새로운사용자등록::RegisterFirstUser() {
  const QString id = 아이디->TextVal();
  const QString pass = 비밀번호->TextVal();
  const QString confirm = 비밀번호확인->TextVal();
  const QString name = 사용자명->TextVal();
  struct Check {
    bool failed;
    const char* message;
    ui::MyText* focus;
  };
  // Order matters. With password "a" and an empty confirmation, the third check fires before the
  // mismatch check.
  const Check checks[] = {
      {id.isEmpty(), "아이디를 입력하세요.", 아이디},
      {pass.isEmpty(), "비밀번호를 입력하세요.", 비밀번호},
      {confirm.isEmpty(), "비밀번호를 한번 더 입력하세요.", 비밀번호확인},
      {confirm != pass, "비밀번호와 비밀번호확인이 서로 일치하지 않습니다.", 비밀번호확인},
      {name.isEmpty(), "사용자이름을 입력하세요.", 사용자명},
  };
  for (const Check& c : checks) {
    if (!c.failed) continue;
    Say(QString::fromUtf8(c.message));
    c.focus->setFocus();
    return;
  }
  if (ui::MsgBox("새로운 사용자를 등록하시겠습니까?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  bool exists = false;
  // A failed lookup returns with the popup still open.
  if (!RunWithErrorRule([&] { exists = users::ReadUser(*gCompanyDb, id).has_value(); }, ErrorTrap::Always)) return;
  if (exists) {
    Say("이미 등록된 아이디입니다.\r\n다른 아이디를 등록해주세요.");
    아이디->setFocus();
    return;
  }
  // Nothing is half-written: the user and its rights go in one transaction, and a failure keeps the
  // popup open with what was typed.
  if (!RunWithErrorRule([&] { users::RegisterFirstUser(*gCompanyDb, id, pass, name); }, ErrorTrap::Always)) return;
  Unload();
}
