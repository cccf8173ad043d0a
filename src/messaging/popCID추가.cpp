/*
 * Builds the caller-id entry popup: four text boxes, a two-way kind choice and one save button.
 * Form_Load lays them out, clears HandedBack and pre-fills the number from vTELNum, so an opener
 * sets vTELNum before the form loads and reads HandedBack after it unloads. A popup closed without
 * the save leaves HandedBack empty.
 */
#include "messaging/popCID추가.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

popCID추가::popCID추가() : ui::Form("popCID추가", "CID 추가") {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Each box carries its name as both object name and accessible name; textType picks the box's
  // input kind.
  auto box = [this](const char* name, int textType) {
    auto* b = new ui::MyText(this);
    b->setObjectName(QString::fromUtf8(name));
    b->setAccessibleName(QString::fromUtf8(name));
    b->SetTextType(textType);
    return b;
  };
  전화번호 = box("전화번호", ui::kTextPhone);
  업체명 = box("업체명", ui::kTextFree);
  담당자 = box("담당자", ui::kTextFree);
  메모 = box("메모", ui::kTextFree);
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    구분[i] = new QRadioButton(i == 0 ? "주선사" : "차량", this);
    구분[i]->setObjectName(QString("구분(%1)").arg(i));
    구분[i]->setAccessibleName(구분[i]->objectName());
    group->addButton(구분[i], i);
    connect(구분[i], &QRadioButton::clicked, this, [this, i] { 구분_Click(i); });
  }
  // The company kind starts checked, matching the labels' first captions.
  구분[0]->setChecked(true);
  auto* save = new rButton(this);
  save->InitProperties();
  save->SetCaption("저장");
  // Only index 5 is filled in the map; 버튼배열_Click ignores every other index.
  save->setObjectName("버튼배열(5)");
  save->setAccessibleName("버튼배열(5)");
  버튼배열[5] = save;
  connect(save, &rButton::Click, this, [this] { 버튼배열_Click(5); });
  업체명Label = new QLabel("업체명", this);
  담당자Label = new QLabel("담당자", this);
}

void popCID추가::Form_Load() {
  auto* g = new QGridLayout(this);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(구분[0]);
  kinds->addWidget(구분[1]);
  g->addLayout(kinds, 0, 0, 1, 2);
  g->addWidget(new QLabel("전화번호", this), 1, 0);
  g->addWidget(전화번호, 1, 1);
  g->addWidget(업체명Label, 2, 0);
  g->addWidget(업체명, 2, 1);
  g->addWidget(담당자Label, 3, 0);
  g->addWidget(담당자, 3, 1);
  g->addWidget(new QLabel("메모", this), 4, 0);
  g->addWidget(메모, 4, 1);
  버튼배열[5]->setMinimumSize(ui::Px(1200), ui::Px(400));
  g->addWidget(버튼배열[5], 5, 1);
  // Reset on each load, so an entry from an earlier opening is not handed back again.
  HandedBack.reset();
  if (!vTELNum.isEmpty()) 전화번호->SetText(vTELNum);
}

void popCID추가::Form_Activate() {
  // Focus lands on the first empty box of number, company and contact; with a pre-filled number it
  // goes to the company box, with all three filled to the memo.
  for (ui::MyText* b : {전화번호, 업체명, 담당자})
    if (b->TextVal().isEmpty()) {
      b->setFocus();
      return;
    }
  메모->setFocus();
}

void popCID추가::구분_Click(int index) {
  업체명Label->setText(index == 0 ? "업체명" : "차량번호");
  담당자Label->setText(index == 0 ? "담당자" : "기사명");
}

void popCID추가::버튼배열_Click(int index) {
  if (index != 5) return;
  CallerIdEntry e;
  e.kind = 구분[1]->isChecked() ? 1 : 0;
  e.number = 전화번호->Text();
  // e.g. "02)123-4567" is stored as "021234567"; a "(" stays.
  e.number.remove('-');
  e.number.remove(')');
  e.company = 업체명->TextVal();
  e.contact = 담당자->TextVal();
  e.memo = 메모->TextVal();
  // Set before Unload so the opener can read it once the popup has closed.
  HandedBack = e;
  Unload();
}
