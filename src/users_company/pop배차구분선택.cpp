/*
 * Rewrites the sGubun flag of the codecomp row whose ID is in txtSel. 변경하기 reads the stored flag
 * and turns it into a label with KindLabel. It refuses when the chosen option matches that label,
 * asks for confirmation, updates the row and closes. 닫 기 just closes. Option 0 is checked when the
 * popup is built.
 */
#include "users_company/pop배차구분선택.h"

#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {
// The index is the stored flag value, 0 to 2; KindLabel and the chosen option both index this
// list.
const QStringList kLabels = {"모두표시", "매출처에만 표시", "매입처에만 표시"};
using ui::Say;
}  // namespace

pop배차구분선택::pop배차구분선택() : ui::Form("pop배차구분선택", QStringLiteral("배차구분선택")) {
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  backPanel->setGeometry(0, 0, ui::Px(3600), ui::Px(2700));
  txtSel = new QLineEdit(backPanel);
  txtSel->setObjectName("txtSel");
  txtSel->setAccessibleName("txtSel");
  txtSel->setGeometry(ui::Px(150), ui::Px(150), ui::Px(1200), ui::Px(330));
  auto* caption = new QLabel("배차구분", backPanel);
  caption->setObjectName("MyLabel1");
  caption->setGeometry(ui::Px(150), ui::Px(600), ui::Px(1200), ui::Px(330));
  for (int i = 0; i < 3; ++i) {
    opt구분[i] = new QRadioButton(kLabels[i], backPanel);
    opt구분[i]->setObjectName(QString("opt구분(%1)").arg(i));
    opt구분[i]->setAccessibleName(opt구분[i]->objectName());
    opt구분[i]->setGeometry(ui::Px(1450), ui::Px(600 + 400 * i), ui::Px(2000), ui::Px(330));
    // Clicking an option hands focus back to txtSel.
    connect(opt구분[i], &QRadioButton::clicked, this, [this] { txtSel->setFocus(); });
  }
  opt구분[0]->setChecked(true);
  const QStringList captions = {"닫 기", " 변경하기"};
  for (int i = 0; i < 2; ++i) {
    버튼배열[i] = new QPushButton(captions[i], backPanel);
    버튼배열[i]->setObjectName(QString("버튼배열(%1)").arg(i));
    버튼배열[i]->setAccessibleName(버튼배열[i]->objectName());
    버튼배열[i]->setGeometry(ui::Px(i == 0 ? 2100 : 600), ui::Px(2000), ui::Px(1200), ui::Px(500));
    connect(버튼배열[i], &QPushButton::clicked, this, [this, i] { 버튼배열_Click(i); });
  }
}

void pop배차구분선택::Form_Load() { resize(backPanel->size()); }

QString pop배차구분선택::KindLabel(const QString& storedValue) {
  bool ok = false;
  const int v = storedValue.trimmed().toInt(&ok);
  // Example: " 1 " trims to 1 and gives "매출처에만 표시"; "3" or "x" gives an empty label.
  return ok && v >= 0 && v <= 2 ? kLabels[v] : QString();
}

void pop배차구분선택::버튼배열_Click(int index) {
  if (index == 0) Unload();
  else if (index == 1) SaveDispatchKind();
}

void pop배차구분선택::SaveDispatchKind() {
  if (txtSel->text().trimmed().isEmpty()) {
    Say("거래처를 선택하세요.");
    return;
  }
  const qint64 id = static_cast<qint64>(text::Val(txtSel->text()));
  bool found = false;
  QString current;
  if (!RunWithErrorRule([&] {
        db::Recordset rs = gCompanyDb->Query("select * from codecomp where ID = ?", {id});
        // A missing row leaves found false, and the user is told it may have been deleted.
        if (rs.IsEOF()) return;
        found = true;
        current = KindLabel(rs["sGubun"].text());
      }))
    return;
  if (!found) {
    Say("선택하신 거래처가 저장되어있지 않습니다.\r\n다른 작업자에 의해 삭제되었을수도 있으니 확인 바랍니다.");
    return;
  }
  // Falls back to 0 when neither option 1 nor option 2 is checked.
  const int chosen = opt구분[1]->isChecked() ? 1 : opt구분[2]->isChecked() ? 2 : 0;
  // A stored value outside 0 to 2 gives an empty label, so any choice counts as different from it.
  if (kLabels[chosen] == current) {
    Say("기존 배차구분과 일치합니다.\r\n다른 배차구분을 선택해 주십시오.");
    return;
  }
  if (ui::MsgBox(current + "를 " + kLabels[chosen] + "로 바꾸시겠습니까?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return;
  // A failed update keeps the popup open.
  if (!RunWithErrorRule([&] { gCompanyDb->Execute("update codecomp set sGubun = ? where ID = ?", {chosen, id}); }))
    return;
  Unload();
}
