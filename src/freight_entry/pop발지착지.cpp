/*
 * Runs the loading and unloading place picker of the freight entry screen, and the small popup
 * that adds a company place. The picker turns the typed region into a search word and lists the
 * shared places (empty COMPID) and the company's own places from the central database. It then
 * writes the chosen place into the entry screen's 상차지 or 하차지 field, found by name through
 * EntryField. Buttons in each row either open pop새로운지역추가 for that province and district or delete
 * a company place; each is followed by a silent new search. Closing without a choice empties the
 * target field, and placeChosen and closing_ tell the unload handler which way the picker closed.
 */
#include "freight_entry/pop발지착지.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "controls/rFieldBase.h"
#include "freight_entry/FreightOrder.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/Helpers.h"

namespace freight {

QString PickerSearchWord(const QString& typed) {
  // Example: "경기도 수원" becomes "경기 수원", and "서울시 강남구" goes through SEOUL to "서울특별시 강남구".
  QString w = typed.trimmed();
  w.replace(QStringLiteral("경기도"), QStringLiteral("경기"));
  // The full name first, so that a complete "서울특별시" is not given a second 특별시.
  w.replace(QStringLiteral("서울특별시"), QStringLiteral("SEOUL"));
  w.replace(QStringLiteral("서울시"), QStringLiteral("SEOUL"));
  w.replace(QStringLiteral("서울"), QStringLiteral("SEOUL"));
  w.replace(QStringLiteral("SEOUL"), QStringLiteral("서울특별시"));
  return w;
}

QString PickedPlaceText(const QString& province, const QString& rest) {
  const QString p = province.trimmed(), r = rest.trimmed();
  // Example: province "경기" with "수원시" gives "경기 수원시". With "수원시 장안구" the rest alone is taken,
  // without the province, and an empty rest gives the province.
  if (r.isEmpty()) return p;
  if (!r.contains(' ')) return p + " " + r;
  return r;
}

}  // namespace freight

namespace {

void SetFieldText(QWidget* w, const QString& text) {
  // Other widgets and null are left untouched, so a field the entry screen lacks is ignored.
  if (auto* f = dynamic_cast<rFieldBase*>(w)) f->SetText(text);
  else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
}

QWidget* EntryScreenField(const QString& name) {
  ui::Form* entry = shell::ScreenInstance(QStringLiteral("frm화물정보입력"));
  if (!entry) return nullptr;
  // The entry screen is loaded when needed so that its fields exist; with no instance the result
  // is null.
  if (!entry->IsLoaded()) entry->Load();
  return entry->findChild<QWidget*>(name);
}

}  // namespace

// Every lookup of an entry-screen field goes through this replaceable function object, and each
// caller checks it for null first.
std::function<QWidget*(const QString&)> pop발지착지::EntryField = EntryScreenField;

pop발지착지::pop발지착지(QWidget* owner) : ui::Form("pop발지착지", QStringLiteral("발지,착지검색"), owner) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* label = new QLabel(QStringLiteral("지역명"), this);
  label->setGeometry(ui::Px(120), ui::Px(120), ui::Px(900), ui::Px(420));
  지역명 = new QLineEdit(this);
  지역명->setObjectName("지역명");
  지역명->setGeometry(ui::Px(1080), ui::Px(120), ui::Px(3825), ui::Px(420));
  조회 = new QPushButton(QStringLiteral("조회"), this);
  조회->setObjectName("cmdArr_1");
  조회->setGeometry(ui::Px(4980), ui::Px(120), ui::Px(1000), ui::Px(420));
  sp = new grid::Spread(this);
  sp->setObjectName("sp");
  sp->setGeometry(ui::Px(135), ui::Px(660), ui::Px(6645), ui::Px(4785));
  sp->SetMaxCols(4);
  sp->SetMaxRows(0);
  sp->SetText(1, 0, QStringLiteral("시도"));
  sp->SetText(2, 0, QStringLiteral("구군"));
  sp->SetText(3, 0, QStringLiteral("새로운지역"));
  // The 새로운지역 header spans columns 3 and 4, which hold the 추가 and 삭제 buttons.
  sp->AddCellSpan(3, 0, 2, 1);
  sp->SetColWidthUnits(1, 15.0);
  sp->SetColWidthUnits(2, 21.75);
  sp->SetColWidthUnits(3, 5.87);
  sp->SetColWidthUnits(4, 5.87);
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  setFixedSize(ui::Px(6915), ui::Px(5865));

  // The picker sees key presses before its controls do (Escape closes it).
  KeyPreview = true;
  connect(지역명, &QLineEdit::returnPressed, this, [this] { SearchPickerPlaces(false); });
  connect(조회, &QPushButton::clicked, this, [this] { SearchPickerPlaces(false); });
  connect(sp, &grid::Spread::DblClick, this, [this](int, int row) {
    // Row 0 is the header, so a double click there takes nothing.
    if (row >= 1) TakePickedPlace(row);
  });
  connect(sp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13 && sp->ActiveRow() >= 1) TakePickedPlace(sp->ActiveRow());
  });
  connect(sp, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) {
    if (row < 1) return;
    if (col == 3) AddCompanyPlace(row);
    else if (col == 4) DeleteCompanyPlace(row);
  });
  // Over the button columns one click presses a button; elsewhere rows are selected.
  connect(sp, &grid::Spread::MouseMove, this, [this](int, int, int x, int y) {
    const int col = sp->CellAtTwips(x, y).x();
    if (col == 3 || col == 4) {
      sp->SetOperationMode(grid::OperationMode::Normal);
      sp->SetEditMode(true);
    } else {
      sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
      sp->SetEditMode(false);
    }
  });
}

QString pop발지착지::TargetName() const {
  // Any 구분 other than "발지" targets 하차지.
  return vGubun == QStringLiteral("발지") ? QStringLiteral("상차지") : QStringLiteral("하차지");
}

void pop발지착지::Form_Load() {
  // The picker is centered over the owner's top-level window; with no owner its position is left
  // as it is.
  if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
    const QRect m = main->geometry();
    move(m.x() + (m.width() - width()) / 2, m.y() + (m.height() - height()) / 2);
  }
  sp->SetMaxRows(0);
  // This is reset on each load so that an earlier choice does not stop the next close from
  // emptying the target.
  placeChosen = false;
}

void pop발지착지::Form_Activate() {
  SetCaption(vGubun == QStringLiteral("발지") ? QStringLiteral("상차지 검색") : QStringLiteral("하차지 검색"));
  // The search is silent, so when the picker opens an empty name box only gets the focus, with no
  // message.
  SearchPickerPlaces(true);
}

bool pop발지착지::eventFilter(QObject* watched, QEvent* e) {
  // The name box takes the focus with its whole text selected, also from a click (selected once the
  // click has placed the caret).
  if (watched == 지역명 && e->type() == QEvent::FocusIn)
    QTimer::singleShot(0, 지역명, [edit = 지역명] {
      if (edit->hasFocus()) edit->selectAll();
    });
  return ui::Form::eventFilter(watched, e);
}

void pop발지착지::Form_KeyDown(int& keyCode, int) {
  if (keyCode != 27) return;
  keyCode = 0;
  EscapePressed();
}

void pop발지착지::SearchPickerPlaces(bool silent) {
  const QString typed = 지역명->text().trimmed();
  if (typed.isEmpty()) {
    if (!silent) ui::MsgBox(QStringLiteral("지역명을 입력해주세요."), ui::vbOKOnly, ui::kTitle);
    지역명->setFocus();
    return;
  }
  const QString word = freight::PickerSearchWord(typed);
  sp->SetMaxRows(0);
  RunWithErrorRule(
      [&] {
        // Rows with COMPID '' are shared places and the others are the company's own; the word is
        // LIKE-escaped and matched anywhere in 검색어.
        db::Recordset rs = freight::Db(gCentralDb).Query(
            "select COMPID, SIDO, GUGUN, DONG from vw_발지착지정보 where (COMPID = '' or COMPID = ?) "
            "and 검색어 like ? escape '\\' order by SIDO, GUGUN, DONG, COMPID",
            {gCompanyId, "%" + db::LikeEscape(word) + "%"});
        for (; !rs.IsEOF(); rs.MoveNext()) {
          const int r = sp->MaxRows() + 1;
          sp->SetMaxRows(r);
          sp->SetText(1, r, rs["SIDO"].text());
          // GUGUN and DONG share one visible cell, so the tags of columns 2 and 3 keep them apart.
          sp->SetText(2, r, (rs["GUGUN"].text() + " " + rs["DONG"].text()).trimmed());
          // The row's own names and owner, so that a delete removes exactly the place listed.
          sp->SetCellTag(1, r, rs["COMPID"].text().trimmed());
          sp->SetCellTag(2, r, rs["GUGUN"].text());
          sp->SetCellTag(3, r, rs["DONG"].text());
          sp->Cell(1, r).Lock(true);
          sp->Cell(2, r).Lock(true);
          sp->Cell(3, r).CellType(grid::CellType::Button).TypeButtonText(QStringLiteral("추가"));
          // Shared places get a locked static cell instead of a 삭제 button.
          if (rs["COMPID"].text().trimmed().isEmpty())
            sp->Cell(4, r).CellType(grid::CellType::StaticText).Lock(true);
          else
            sp->Cell(4, r).CellType(grid::CellType::Button).TypeButtonText(QStringLiteral("삭제"));
        }
      },
      ErrorTrap::Always);
  // The focus goes to the grid when rows came back, and otherwise back to the name box.
  if (sp->MaxRows() == 0) 지역명->setFocus();
  else sp->setFocus();
}

void pop발지착지::TakePickedPlace(int row) {
  const QString place = freight::PickedPlaceText(sp->GetText(1, row), sp->GetText(2, row));
  const bool loading = vGubun == QStringLiteral("발지");
  // The place is written before Unload, and placeChosen is set so that the unload handler keeps
  // it.
  SetFieldText(EntryField ? EntryField(TargetName()) : nullptr, place);
  placeChosen = true;
  Unload();
  // After a loading place the focus moves to 하차지, and after an unloading place to 상차희망일.
  if (QWidget* next = EntryField ? EntryField(loading ? QStringLiteral("하차지") : QStringLiteral("상차희망일")) : nullptr)
    next->setFocus();
}

void pop발지착지::AddCompanyPlace(int row) {
  auto* add = new pop새로운지역추가(this);
  add->시도 = sp->GetText(1, row).trimmed();
  const QString rest = sp->GetText(2, row).trimmed();
  // The district is the first word of the listed 구군 cell; the new place's own name is typed in the
  // popup.
  add->구군 = rest.isEmpty() ? QString() : rest.split(' ', Qt::SkipEmptyParts).value(0);
  add->Show(true);
  // The list is searched again once the add popup's Show returns, so a place saved there appears.
  SearchPickerPlaces(true);
}

void pop발지착지::DeleteCompanyPlace(int row) {
  // Only a place of the own company is deleted, by the names it was listed with.
  if (row < 1 || row > sp->MaxRows() || sp->CellTag(1, row).isEmpty()) {
    ui::MsgBox(QStringLiteral("삭제하실 수 없는 기본지역입니다."), ui::vbOKOnly, ui::kTitle);
    return;
  }
  if (ui::MsgBox(QStringLiteral("선택하신 지역을 삭제하시겠습니까?"), ui::vbYesNo, ui::kTitle) != ui::vbYes) return;
  RunWithErrorRule(
      [&] {
        freight::Db(gCentralDb).Execute(
            "delete from 발지착지사용자 where COMPID = ? and SIDO = ? and GUGUN = ? and DONG = ?",
            {gCompanyId, sp->GetText(1, row).trimmed(), sp->CellTag(2, row), sp->CellTag(3, row)});
      },
      ErrorTrap::Always);
  SearchPickerPlaces(true);
}

void pop발지착지::EmptyTargetAndClose() {
  QWidget* target = EntryField ? EntryField(TargetName()) : nullptr;
  SetFieldText(target, QString());
  // closing_ tells Form_QueryUnload that the target was already emptied, so it does not empty it
  // again or queue a focus.
  closing_ = true;
  Unload();
  if (target) target->setFocus();
}

void pop발지착지::EscapePressed() { EmptyTargetAndClose(); }

void pop발지착지::Form_QueryUnload(int&, int) {
  if (placeChosen || closing_) return;
  // Closed without a choice: the target field is left empty.
  QWidget* target = nullptr;
  try {
    // Any exception while finding or clearing the field is caught, and the close goes on.
    target = EntryField ? EntryField(TargetName()) : nullptr;
    SetFieldText(target, QString());
  } catch (...) {
  }
  // The focus is set on a later turn of the event loop, after the picker has gone.
  if (target) QTimer::singleShot(0, target, [target] { target->setFocus(); });
}

pop새로운지역추가::pop새로운지역추가(QWidget* owner)
    : ui::Form("pop새로운지역추가", QStringLiteral("새로운 지역추가"), owner) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(QStringLiteral("새로 추가될 지역명을 입력하세요."), this));
  auto* row = new QHBoxLayout();
  지역명 = new QLineEdit(this);
  지역명->setObjectName("지역명");
  cmdVrr = new QPushButton(QStringLiteral("저장하기"), this);
  cmdVrr->setObjectName("cmdVrr");
  row->addWidget(지역명);
  row->addWidget(cmdVrr);
  box->addLayout(row);
  connect(cmdVrr, &QPushButton::clicked, this, [this] { SaveCompanyPlace(); });
  connect(지역명, &QLineEdit::returnPressed, this, [this] { SaveCompanyPlace(); });
}

void pop새로운지역추가::Form_Load() {
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxToColumn(지역명, gCentralDb.get(), "발지착지사용자", "DONG");
}

bool pop새로운지역추가::SaveCompanyPlace() {
  // The duplicate test and the insert both use the name with its blanks removed.
  QString place = 지역명->text().trimmed();
  // Example: " 신 림 동 " becomes "신림동".
  place.remove(' ');
  if (place.isEmpty()) {
    ui::MsgBox(QStringLiteral("지역명을 입력하세요."), ui::vbOKOnly, ui::kTitle);
    지역명->setFocus();
    return false;
  }
  bool saved = false;
  RunWithErrorRule(
      [&] {
        db::Connection& c = freight::Db(gCentralDb);
        auto duplicate = [] { ui::MsgBox(QStringLiteral("중복된 지역입니다."), ui::vbOKOnly, ui::kTitle); };
        // Shared places and the company's own places both count as duplicates, within the 시도 and
        // 구군 set by the opener.
        if (!c.Query("select COMPID from vw_발지착지정보 where (COMPID = '' or COMPID = ?) and SIDO = ? and "
                     "GUGUN = ? and DONG = ?",
                     {gCompanyId, 시도, 구군, place})
                 .IsEOF())
          return duplicate();
        // The user is asked only once no duplicate was found.
        if (ui::MsgBox(QStringLiteral("새로운 지역을 등록하시겠습니까?"), ui::vbYesNo, ui::kTitle) != ui::vbYes) return;
        try {
          c.Execute("insert into 발지착지사용자 (COMPID, SIDO, GUGUN, DONG) values (?, ?, ?, ?)",
                    {gCompanyId, 시도, 구군, place});
        } catch (const db::Error& e) {
          // Another workstation of the company registered it meanwhile: the one row stands.
          if (e.number() != db::kErrDuplicateKey) throw;
          return duplicate();
        }
        // This is reached only after the insert; a duplicate or a No answer leaves saved false and
        // the popup open.
        saved = true;
      },
      ErrorTrap::Always);
  if (saved) Unload();
  return saved;
}
