/*
 * A dialog that asks for the title of a new print layout. The constructor builds the label, the
 * text box and the single button, stored at index 5 of 버튼배열. Form_Load caps the box at the title
 * column's length, lays the three out and fixes the window's size. A click rejects an empty or
 * already used title, asks for confirmation, hands the title back through 선택된출력폼 for the matching
 * kinds and closes the dialog.
 */
#include "printing/pop출력폼추가.h"

#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "printing/LayoutEditor.h"
#include "printing/Layouts.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/Helpers.h"

pop출력폼추가::pop출력폼추가(QWidget* parent) : ui::Form("pop출력폼추가", "출력폼 추가", parent) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  출력폼제목Label = new rLabel(this);
  출력폼제목Label->setObjectName("rLabel");
  출력폼제목Label->SetCaption("출력폼제목");
  출력폼명칭 = new rTextBox(this);
  출력폼명칭->setObjectName("출력폼명칭");
  출력폼명칭->setAccessibleName("출력폼명칭");
  auto* add = new rButton(this);
  add->InitProperties();
  add->SetCaption("추가하기");
  add->setObjectName("버튼배열(5)");
  add->setAccessibleName("버튼배열(5)");
  버튼배열[5] = add;
  // The lambda always passes 5, the only index 버튼배열_Click acts on.
  connect(add, &rButton::Click, this, [this] { 버튼배열_Click(5); });
  ColourBoxes(this);
}

void pop출력폼추가::Form_Load() {
  // The name is the layout's title, alike on both engines.
  LimitBoxToColumn(출력폼명칭, gCompanyDb.get(), "출력폼", "제목");
  auto* body = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  출력폼제목Label->setMinimumSize(ui::Px(1200), ui::Px(330));
  출력폼명칭->setMinimumSize(ui::Px(2800), ui::Px(330));
  버튼배열[5]->setMinimumSize(ui::Px(1500), ui::Px(400));
  row->addWidget(출력폼제목Label);
  row->addWidget(출력폼명칭);
  body->addLayout(row);
  body->addWidget(버튼배열[5]);
  adjustSize();
  // Fixing the size right after adjustSize freezes the size the layout just computed, so the
  // dialog cannot be resized.
  setFixedSize(size());
  if (parentWidget() == nullptr) {
    // Centred on the screen.
    if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  }
}

void pop출력폼추가::버튼배열_Click(int index) {
  if (index != 5) return;
  const QString name = layouts::Trimmed(출력폼명칭->Text());
  if (name.isEmpty()) {
    ui::MsgBox("출력폼으로 사용될 명칭을 입력해주세요.", ui::vbQuestion);
    출력폼명칭->setFocus();
    return;
  }
  bool exists = false;
  // When RunWithErrorRule reports failure, the dialog stays open and nothing is handed back.
  if (!RunWithErrorRule([&] {
        // With no company database open, exists stays false and the title is taken as new.
        if (gCompanyDb)
          exists = layouts::LayoutExists(*gCompanyDb, layouts::LayoutTable::출력폼, gLoginId, 출력폼구분, name);
      }))
    return;
  if (exists) {
    ui::MsgBox("이미 존재하는 출력폼입니다.\r\n다른 명칭을 사용해주세요.", ui::vbQuestion);
    출력폼명칭->setFocus();
    return;
  }
  if (ui::MsgBox(name + " 으로 출력폼을 추가하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  const QString kind = layouts::Trimmed(출력폼구분);
  // The kind is trimmed before it is matched. For any other kind, or when no target was given, the
  // dialog still closes but hands nothing back.
  if ((layouts::kTransportKinds.contains(kind) || kind == "거래명세서") && 선택된출력폼) *선택된출력폼 = name;
  Unload();
}
