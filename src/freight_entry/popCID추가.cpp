#include "freight_entry/popCID추가.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

popCID추가::popCID추가(QWidget* owner) : ui::Form("popCID추가", QStringLiteral("CID 등록"), owner) {
  setWindowFlags(Qt::Window);
  auto* form = new QFormLayout(this);
  auto field = [this, form](QLineEdit*& e, const char* name, const char* label) {
    e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(name));
    e->setAccessibleName(QString::fromUtf8(name));
    if (label) form->addRow(QString::fromUtf8(label), e);
    else e->hide();
  };
  field(번호, "번호", "전화번호");
  auto* kinds = new QHBoxLayout();
  주선사 = new QRadioButton(QStringLiteral("주선사"), this);
  차량 = new QRadioButton(QStringLiteral("차량"), this);
  주선사->setChecked(true);
  kinds->addWidget(주선사);
  kinds->addWidget(차량);
  form->addRow(QStringLiteral("구분"), kinds);
  field(업체명, "업체명", "업체명");
  field(담당자, "담당자", "담당자");
  field(메모, "메모", "메모");
  field(일련번호, "일련번호", nullptr);
  field(수신시각, "수신시각", nullptr);
  저장 = new QPushButton(QStringLiteral("저장"), this);
  저장->setObjectName("저장");
  form->addRow(저장);
  connect(저장, &QPushButton::clicked, this, [this] { 저장_Click(); });
}

void popCID추가::저장_Click() {
  if (직접등록여부) {
    if (Save()) Unload();
    return;
  }
  CallerIdEntry e;
  e.vehicle = 차량->isChecked();
  e.number = 번호->text().trimmed();
  e.number.remove('-').remove(')');
  e.company = 업체명->text();
  e.contact = 담당자->text();
  e.memo = 메모->text();
  HandedBack = e;
  Unload();
}

void popCID추가::Form_Load() { TakeNumber(); }

void popCID추가::TakeNumber() {
  if (!vTELNum.isEmpty()) 번호->setText(vTELNum);
  for (QLineEdit* e : {번호, 업체명, 담당자, 메모}) {
    if (e->text().isEmpty()) {
      e->setFocus();
      break;
    }
  }
}

bool popCID추가::Save() {
  QString digits = 번호->text().trimmed();
  digits.remove('-').remove(')');
  const QString key = 일련번호->text().trimmed();
  bool saved = false;
  RunWithErrorRule(
      [&] {
        db::Connection& c = freight::Db(gCompanyDb);
        if (직접등록여부 && !c.Query("select 수신번호 from cid사용자리스트 where 수신번호 = ? and 업체명 = ?",
                                      {digits, 업체명->text()})
                                .IsEOF()) {
          ui::MsgBox(QStringLiteral("이미 존재하는 번호입니다."), ui::vbQuestion, ui::kTitle);
          return;
        }
        db::Transaction t(c);
        c.Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모) values (?, ?, ?, ?, ?)",
                  {digits, 차량->isChecked() ? QStringLiteral("차량") : QStringLiteral("주선사"), 업체명->text(),
                   담당자->text(), 메모->text()});
        // The call the number came from (direct mode) is noted with who called.
        if (직접등록여부 && !key.isEmpty()) {
          if (c.Query("select 일련번호 from cid번호리스트 where 일련번호 = ?", {key}).IsEOF())
            c.Execute("INSERT INTO cid번호리스트 (일련번호, 수신시각, 발신번호, 수신번호, 업체명, 담당자, 메모, 결과)"
                      " values (?, ?, ?, '', ?, ?, ?, 0)",
                      {key, 수신시각->text().trimmed(), 번호->text().trimmed(), 업체명->text(), 담당자->text(),
                       메모->text()});
          else
            c.Execute("update cid번호리스트 set 업체명 = ?, 담당자 = ?, 메모 = ? where 일련번호 = ?",
                      {업체명->text(), 담당자->text(), 메모->text(), key});
        }
        t.Commit();
        saved = true;
      },
      ErrorTrap::Always);
  if (saved && 직접등록여부 && 수신목록 && !key.isEmpty()) {
    // The row of that call, found by its key: the list may have moved on since the popup opened.
    for (int r = 1; r <= 수신목록->MaxRows(); ++r) {
      if (수신목록->CellTag(2, r).trimmed() != key) continue;
      수신목록->SetText(3, r, 업체명->text());
      수신목록->SetText(4, r, 담당자->text());
      수신목록->SetText(5, r, 메모->text());
    }
  }
  return saved;
}
