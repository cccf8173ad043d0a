/*
 * Builds and runs the caller-id registration popup. The constructor lays out the number, kind,
 * company, contact and memo boxes, the hidden call key and receive time, and the one 추가하기 button.
 * Typing into 업체명 opens a search list of client names, which the event filter drives from the
 * keyboard. The button takes one of two paths. It either registers the number through Save, which
 * writes the book row and the call's note in one transaction and then updates the opener's
 * caller-id list, or it checks the number and leaves the entry in HandedBack. Both paths close the
 * popup only on success.
 */
#include "freight_entry/popCID추가.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/Helpers.h"

popCID추가::popCID추가(QWidget* owner)
    : ui::Form("popCID추가", QStringLiteral("전화번호 추가"), owner) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* form = new QFormLayout(this);
  // The window takes the layout's size and cannot be resized by the user.
  form->setSizeConstraint(QLayout::SetFixedSize);
  // Each box gets its name as object and accessible name, so it can be found by that name.
  auto field = [this](QLineEdit*& e, const char* name) {
    e = new QLineEdit(this);
    e->setObjectName(QString::fromUtf8(name));
    e->setAccessibleName(QString::fromUtf8(name));
  };
  field(전화번호, "전화번호");
  form->addRow(QStringLiteral("전화번호"), 전화번호);
  auto* kinds = new QHBoxLayout();
  const char* kindTexts[] = {"거래처", "차량"};
  for (int i = 0; i < 2; ++i) {
    구분[i] = new QRadioButton(QString::fromUtf8(kindTexts[i]), this);
    구분[i]->setObjectName(QStringLiteral("구분(%1)").arg(i));
    구분[i]->setAccessibleName(구분[i]->objectName());
    kinds->addWidget(구분[i]);
    // Setting the option from the opener relabels the boxes as a click does.
    connect(구분[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) 구분_Click(i);
    });
  }
  form->addRow(QStringLiteral("구분"), kinds);
  field(업체명, "업체명");
  업체명라벨_ = new QLabel(QStringLiteral("업체명"), this);
  form->addRow(업체명라벨_, 업체명);
  field(담당자, "담당자");
  담당자라벨_ = new QLabel(QStringLiteral("담당자"), this);
  form->addRow(담당자라벨_, 담당자);
  field(메모, "메모");
  form->addRow(QStringLiteral("메모"), 메모);
  lst업체명 = new QListWidget(this);
  lst업체명->setObjectName("lst업체명");
  lst업체명->setAccessibleName("lst업체명");
  lst업체명->hide();
  connect(업체명, &QLineEdit::textEdited, this, [this] { SearchNames(); });
  업체명->installEventFilter(this);
  ConnectSearchListMouse(lst업체명, this, [this] { TakeListedName(); });
  // The call being annotated: filled by the opener, never shown.
  field(일련번호, "일련번호");
  field(수신시각, "수신시각");
  일련번호->hide();
  수신시각->hide();
  버튼배열[5] = new QPushButton(QStringLiteral("추가하기"), this);
  버튼배열[5]->setObjectName("버튼배열(5)");
  버튼배열[5]->setAccessibleName("버튼배열(5)");
  form->addRow(버튼배열[5]);
  connect(버튼배열[5], &QPushButton::clicked, this, [this] { 버튼배열_Click(5); });
  // This is checked only after the toggled connections exist, so 구분_Click(0) sets the company
  // labels at start.
  구분[0]->setChecked(true);
}

void popCID추가::SearchNames() {
  QString t = 업체명->text();
  // Client names whichever kind is selected, matched regardless of letter case on either engine.
  ShowSearchList(t, 업체명, lst업체명, 0, ui::Twips(업체명->height()), ui::Twips(업체명->width()),
                 "select 거래처명 as vName from 거래처정보 where upper(거래처명) like upper(?) escape '\\'"
                 " order by 거래처명",
                 {"%" + db::LikeEscape(업체명->text()) + "%"});
}

void popCID추가::TakeListedName() {
  // With no highlighted row, the typed text stays as it is; the list is hidden either way.
  if (QListWidgetItem* row = lst업체명->currentItem()) 업체명->setText(row->text());
  HideSearchList(lst업체명);
  focusNextChild();
}

bool popCID추가::eventFilter(QObject* watched, QEvent* e) {
  // Losing the focus hides the list unless the pointer is over it, so a click on a listed name can
  // still take it.
  if (watched == 업체명 && e->type() == QEvent::FocusOut && !lst업체명->underMouse()) HideSearchList(lst업체명);
  if (watched == 업체명 && e->type() == QEvent::KeyPress && lst업체명->isVisible()) {
    int keyCode = ui::KeyCodeOf(static_cast<QKeyEvent*>(e));
    // Keys that SearchListWalk handles are consumed here. Enter takes the highlighted name and
    // Escape only hides the list.
    if (SearchListWalk(lst업체명, keyCode)) return true;
    if (keyCode == 13) {
      TakeListedName();
      return true;
    }
    if (keyCode == 27) {
      HideSearchList(lst업체명);
      return true;
    }
  }
  return ui::Form::eventFilter(watched, e);
}

void popCID추가::구분_Click(int index) {
  업체명라벨_->setText(index == 1 ? QStringLiteral("차량번호") : QStringLiteral("업체명"));
  담당자라벨_->setText(index == 1 ? QStringLiteral("기사명") : QStringLiteral("담당자"));
}

void popCID추가::버튼배열_Click(int index) {
  if (index != 5) return;
  // In direct mode the popup stays open when Save refuses or fails.
  if (직접등록여부) {
    if (Save()) Unload();
    return;
  }
  CallerIdEntry e;
  // CheckCallerIdNumber returns a refusal text, empty when the number is accepted, and fills
  // e.number with the cleaned number.
  const QString refused = CheckCallerIdNumber(전화번호->text(), e.number);
  if (!refused.isEmpty()) {
    ui::MsgBox(refused, ui::vbQuestion, ui::kTitle);
    전화번호->setFocus();
    return;
  }
  e.vehicle = 구분[1]->isChecked();
  e.company = 업체명->text();
  e.contact = 담당자->text();
  e.memo = 메모->text();
  // HandedBack is set before Unload so that the opener finds the entry once the popup has closed.
  HandedBack = e;
  Unload();
}

void popCID추가::Form_Load() {
  // What is typed fits both columns it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "cid사용자리스트");
  LimitBoxesToColumns(this, gCompanyDb.get(), "cid번호리스트");
  // The popup is centered on the available area of the screen it stands on.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
  TakeNumber();
}

void popCID추가::TakeNumber() {
  // An empty vTELNum keeps what the box already holds. The focus goes to the first of the four
  // boxes that is still empty, or stays where it is when all are filled.
  if (!vTELNum.isEmpty()) 전화번호->setText(vTELNum);
  for (QLineEdit* e : {전화번호, 업체명, 담당자, 메모}) {
    if (e->text().isEmpty()) {
      e->setFocus();
      break;
    }
  }
}

bool popCID추가::Save() {
  QString digits;
  const QString refused = CheckCallerIdNumber(전화번호->text(), digits);
  if (!refused.isEmpty()) {
    ui::MsgBox(refused, ui::vbQuestion, ui::kTitle);
    전화번호->setFocus();
    return false;
  }
  // An empty key means no call is attached: only the book row is written and no list row is
  // touched.
  const QString key = 일련번호->text().trimmed();
  bool saved = false;
  RunWithErrorRule(
      [&] {
        db::Connection& c = freight::Db(gCompanyDb);
        // The same number under the same company name counts as already registered; Save returns
        // false and the popup stays open.
        if (!c.Query("select 수신번호 from cid사용자리스트 where 수신번호 = ? and 업체명 = ?", {digits, 업체명->text()})
                 .IsEOF()) {
          ui::MsgBox(QStringLiteral("이미 존재하는 번호입니다."), ui::vbQuestion, ui::kTitle);
          return;
        }
        // The book row and the call's note stand or fall together.
        db::Transaction t(c);
        c.Execute("insert into cid사용자리스트 (수신번호, 구분, 업체명, 담당자, 메모) values (?, ?, ?, ?, ?)",
                  {digits, 구분[1]->isChecked() ? QStringLiteral("차량") : QStringLiteral("주선사"), 업체명->text(),
                   담당자->text(), 메모->text()});
        if (!key.isEmpty()) {
          // When no row carries the key, the call's row is inserted with an empty 수신번호 and 결과 0.
          // Otherwise only its company, contact and memo are updated.
          if (c.Query("select 일련번호 from cid번호리스트 where 일련번호 = ?", {key}).IsEOF())
            c.Execute("INSERT INTO cid번호리스트 (일련번호, 수신시각, 발신번호, 수신번호, 업체명, 담당자, 메모, 결과)"
                      " values (?, ?, ?, '', ?, ?, ?, 0)",
                      {key, 수신시각->text().trimmed(), 전화번호->text().trimmed(), 업체명->text(), 담당자->text(),
                       메모->text()});
          else
            c.Execute("update cid번호리스트 set 업체명 = ?, 담당자 = ?, 메모 = ? where 일련번호 = ?",
                      {업체명->text(), 담당자->text(), 메모->text(), key});
        }
        t.Commit();
        // This is set only after the commit, so an error trapped by RunWithErrorRule leaves Save
        // returning false.
        saved = true;
      },
      ErrorTrap::Always);
  // 수신목록 is a QPointer, so a list destroyed meanwhile reads as null and is skipped.
  if (saved && 수신목록 && !key.isEmpty()) {
    // The row of that call, found by its key: the list may have moved on since the popup opened.
    for (int r = 1; r <= 수신목록->MaxRows(); ++r) {
      // Every row carrying the key is updated, not just the first.
      if (수신목록->CellTag(2, r).trimmed() != key) continue;
      수신목록->SetText(3, r, 업체명->text());
      수신목록->SetText(4, r, 담당자->text());
      수신목록->SetText(5, r, 메모->text());
    }
  }
  return saved;
}
