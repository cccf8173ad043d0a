/*
 * Adds a new consultation note, or edits an existing one, for the member selected on the member
 * screen. Form_Load reads the note key from the screen's txtMemoKey. An empty key gives a new note
 * dated today; any other key loads that note by member number and key. Menu_Save checks the date,
 * author and text, then adds or updates the note. Only a save that succeeds reloads the screen's
 * notes and closes the popup.
 */
#include "members/pop상담입력.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "members/Notes.h"
#include "members/frm회원차량등록.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/Helpers.h"

pop상담입력::pop상담입력(frm회원차량등록* screen)
    : ui::Form("pop상담입력", QStringLiteral("상담내역입력"), screen), screen_(screen) {
  setWindowFlags(Qt::Dialog);
  auto* form = new QFormLayout(this);
  입력일자 = new rTextBox(this);
  입력일자->setObjectName("입력일자");
  입력일자->SetTextType(ui::kTextDate);
  입력일자->SetMaxlength(11);
  입력자 = new rTextBox(this);
  입력자->setObjectName("입력자");
  입력자->SetIMEMode(10);
  상담내용 = new QPlainTextEdit(this);
  상담내용->setObjectName("상담내용");
  form->addRow(QStringLiteral("입력일자"), 입력일자);
  form->addRow(QStringLiteral("입력자"), 입력자);
  form->addRow(QStringLiteral("상담내용"), 상담내용);
  auto* buttons = new QHBoxLayout;
  for (auto [i, caption] : {std::pair{0, "저  장"}, {1, "종  료"}}) {
    menuButton[i] = new QPushButton(QString::fromUtf8(caption), this);
    menuButton[i]->setObjectName(QString("menuButton(%1)").arg(i));
    buttons->addWidget(menuButton[i]);
  }
  form->addRow(buttons);
  connect(menuButton[0], &QPushButton::clicked, this, [this] { Menu_Save(); });
  connect(menuButton[1], &QPushButton::clicked, this, [this] { Unload(); });
  ColourBoxes(this);
}

void pop상담입력::Form_Load() {
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "화물정보_상담");
  // The key is read once here, so Menu_Save adds or updates according to the note the popup opened
  // with, even if the screen's selection moves later.
  noteKey_ = screen_->txtMemoKey->text().trimmed();
  if (noteKey_.isEmpty())
    Init_Load();
  else
    data_load();
  // When the author is already filled, as on an edited note, the cursor starts in the note text.
  if (!입력자->TextVal().isEmpty())
    상담내용->setFocus();
  else
    입력자->MyText1->setFocus();
}

void pop상담입력::Init_Load() { 입력일자->SetText(text::DateText(sys::Now().date())); }

void pop상담입력::data_load() {
  RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    db::Recordset rs = notes::Read(*gCompanyDb, screen_->txtSel->text().trimmed(), noteKey_.toInt());
    // With no matching row the fields stay empty, so the date must be typed before a save passes.
    if (rs.IsEOF()) return;
    입력일자->SetText(rs["입력일자"].text().left(10));
    입력자->SetText(rs["입력자"].text());
    상담내용->setPlainText(rs["상담내용"].text());
  });
}

void pop상담입력::Menu_Save() {
  // The stored value must be exactly eight digits and the shown text must parse as a real date, so
  // a day 31 in a 30-day month is refused.
  if (입력일자->TextVal().size() != 8 || !text::ParseDate(입력일자->Text()).isValid()) {
    ui::MsgBox("날짜를 잘못 입력하셨습니다.", ui::vbQuestion);
    입력일자->MyText1->setFocus();
    return;
  }
  if (입력자->TextVal().isEmpty()) {
    ui::MsgBox("입력자를 입력하세요.", ui::vbQuestion);
    입력자->MyText1->setFocus();
    return;
  }
  if (상담내용->toPlainText().isEmpty()) {
    ui::MsgBox("저장할 내용을 입력하지 않으셨습니다.", ui::vbQuestion);
    상담내용->setFocus();
    return;
  }
  const QString member = screen_->txtSel->text().trimmed();
  const QString day = 입력일자->Text().trimmed();
  const bool saved = RunWithErrorRule([&] {
    if (!gCompanyDb) return;
    if (noteKey_.isEmpty())
      notes::Add(*gCompanyDb, member, day, 입력자->TextVal(), 상담내용->toPlainText().trimmed());
    else
      notes::Update(*gCompanyDb, member, noteKey_.toInt(), day, 입력자->TextVal(), 상담내용->toPlainText().trimmed());
  });
  // A failed save keeps the popup open with what was typed.
  if (!saved) return;
  // Reloading before Unload lets the screen's note list show the saved note.
  screen_->상담내역불러오기();
  Unload();
}
