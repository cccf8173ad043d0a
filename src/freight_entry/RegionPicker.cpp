/*
 * Finds and registers places for the two place fields of an order panel. The typed text is
 * searched in vw_우편주소: matches fill the grid fSP right under the field for a pick, and when
 * nothing matches the panel noPanel opens there to register a place under a province and city.
 * 지역검색대상 chooses the loading or unloading Target, whose region and place fields take a pick or a
 * registration and whose follow-up fields get the focus. A user's new place is written to 우편주소
 * together with a 우편주소등록 note for gCompanyId, and only places with such a note can be deleted from
 * the list.
 */
#include "freight_entry/RegionPicker.h"

#include <QFrame>
#include <QPushButton>

#include "controls/rComboBox.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "freight_entry/EntryScreenParts.h"
#include "platform/grid/Spread.h"
#include "platform/ui/Form.h"

namespace freight {

const QStringList& ProvinceList() {
  static const QStringList kList = {"",     "서울", "경기", "인천", "강원", "충북", "충남", "대전", "세종",
                                    "경북", "경남", "대구", "부산", "울산", "전북", "전남", "광주", "제주"};
  return kList;
}

// The picker is a child of the container, so it lives as long as the screen's panel.
RegionPicker::RegionPicker(QWidget* container, QWidget* entryPanel, Target loading, Target unloading)
    : QObject(container), container_(container), entryPanel_(entryPanel), loading_(loading), unloading_(unloading) {
  fSP = Named(new grid::Spread(container), "fSP");
  Put(fSP, 0, 0, 5625, 2580);
  fSP->SetMaxCols(5);
  fSP->SetMaxRows(0);
  const char* titles[] = {"도", "시", "지역", "새로운지역", ""};
  const double widths[] = {8.08, 10.5, 15.08, 5.12, 5.12};
  for (int c = 1; c <= 5; ++c) {
    fSP->SetText(c, 0, QString::fromUtf8(titles[c - 1]));
    fSP->SetColWidthUnits(c, widths[c - 1]);
  }
  fSP->AddCellSpan(4, 0, 2, 1);  // one header over the two button columns
  // Column 4 shows an add button and column 5 a delete button on every row; ButtonClicked in
  // WireEvents tells them apart by column.
  fSP->Block(4, -1, 4, -1).CellType(grid::CellType::Button).TypeButtonText(QStringLiteral("추가"));
  fSP->Block(5, -1, 5, -1).CellType(grid::CellType::Button).TypeButtonText(QStringLiteral("삭제"));
  // The found province, city and area cannot be edited in the list.
  fSP->Block(1, -1, 3, -1).Lock(true);
  // Rows are selectable by default; the MouseMove handler switches to Normal mode over the button
  // columns.
  fSP->SetOperationMode(grid::OperationMode::ExtendedSelect);
  fSP->hide();

  noPanel = Named(new QFrame(container), "noPanel");
  // It opens under the place typed: assistive technology announces it by this name.
  noPanel->setAccessibleName(QStringLiteral("새로운 지역 등록"));
  noPanel->setFrameShape(QFrame::Panel);
  noPanel->setFrameShadow(QFrame::Raised);
  noPanel->setAutoFillBackground(true);
  Put(noPanel, 0, 0, 5625, 1350);
  auto caption = [this](const char* text, int l, int t) {
    auto* c = Named(new rLabel(noPanel), QString("rLabel") + QString::fromUtf8(text));
    c->SetCaption(QString::fromUtf8(text));
    Put(c, l, t, 900, 360);
  };
  caption("권역", 90, 90);
  권역 = Named(new rComboBox(noPanel), "권역");
  Put(권역, 1050, 90, 1300, 360);
  caption("시/군", 2450, 90);
  시 = Named(new rComboBox(noPanel), "시");
  Put(시, 3410, 90, 2100, 360);
  caption("지역명", 90, 510);
  지역명 = Named(new rTextBox(noPanel), "지역명");
  Put(지역명, 1050, 510, 4460, 360);
  등록버튼 = Named(new QPushButton(QStringLiteral("새로운 지역으로 등록"), noPanel), "버튼(2)");
  Put(등록버튼, 1050, 930, 4460, 360);
  noPanel->hide();
  // Wired only now, because the handlers use the grid and the panel's boxes created above.
  WireEvents();
}

rTextBox* RegionPicker::TargetField() const { return Current().place; }

const RegionPicker::Target& RegionPicker::Current() const {
  // Any value but "상차지", an empty one included, selects the unloading target.
  return 지역검색대상 == QStringLiteral("상차지") ? loading_ : unloading_;
}

void RegionPicker::CloseAll() {
  // Rows are removed as well as hidden, so an old result never shows with the next search.
  fSP->SetMaxRows(0);
  fSP->hide();
  noPanel->hide();
}

}  // namespace freight

// ---- the operations ----

#include <QApplication>
#include <QKeyEvent>

#include "freight_entry/FreightOrder.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Ime.h"
#include "shell/SharedState.h"

namespace freight {

namespace {
// Appended after "where 1=1"; the backslash is the escape character of the four LIKE patterns.
const char* kFilter =
    " and (SIDO like ? ESCAPE '\\' or GUGUN like ? ESCAPE '\\' or 간략검색어 like ? ESCAPE '\\'"
    " or 검색어 like ? ESCAPE '\\')";

QVariantList FilterParams(const QString& t) {
  // The text is escaped first so that a typed % or _ matches itself; 간략검색어 matches anywhere, the
  // others from the start: "수원" gives "수원%", "수원%", "%수원%", "수원%".
  const QString e = db::LikeEscape(t);
  return {e + "%", e + "%", "%" + e + "%", e + "%"};
}

bool Exists(db::Connection& c, const QString& s, const QString& g, const QString& d) {
  return !c.Query("select SIDO from 우편주소 where SIDO = ? and GUGUN = ? and DONG = ?", {s, g, d}).IsEOF();
}

// A place a user of this company adds: the region row and the note of who added it, together. False,
// with nothing written, when another workstation registered the place meanwhile.
bool InsertUserPlace(db::Connection& c, const QString& s, const QString& g, const QString& d) {
  try {
    db::Transaction t(c);
    c.Execute("INSERT INTO 우편주소 (SIDO, GUGUN, DONG, 삭제가능) VALUES (?, ?, ?, 1)", {s, g, d});
    c.Execute("INSERT INTO 우편주소등록 (SIDO, GUGUN, DONG, 회사아이디) VALUES (?, ?, ?, ?)", {s, g, d, gCompanyId});
    t.Commit();
  } catch (const db::Error& e) {
    // Only a duplicate key turns into false; any other error goes on to the caller's error rule.
    if (e.number() != db::kErrDuplicateKey) throw;
    return false;
  }
  return true;
}

void SayKnownPlace() { ui::MsgBox(QStringLiteral("이미 존재하는 지역입니다."), ui::vbQuestion, ui::kTitle); }
}  // namespace

void RegionPicker::PlaceUnder(QWidget* w, rTextBox* field) {
  // The field's bottom-left corner in the container's coordinates, so the list or panel opens just
  // under the field and above its neighbours.
  const QPoint at = field->mapTo(container_, QPoint(0, field->height()));
  w->move(at);
  w->raise();
}

void RegionPicker::ShowPanel(rTextBox* field) {
  PlaceUnder(noPanel, field);
  지역명->SetText(field->Text());
  noPanel->show();
}

void RegionPicker::SearchRegions(rTextBox* field) {
  if (field->TextVal().isEmpty()) return;
  권역->SetText(QString());
  시->SetText(QString());
  지역명->SetText(QString());
  QString t = field->TextVal().trimmed();
  // "전광주" is searched as "광주".
  t.replace(QStringLiteral("전광주"), QStringLiteral("광주"));
  db::Connection& c = Db(gCentralDb);
  // No match opens the registration panel with the typed text as its place name.
  if (c.Scalar(QString("select count(*) as vCnt from vw_우편주소 where 1=1") + kFilter, FilterParams(t)).toInt64() == 0) {
    ShowPanel(field);
    return;
  }
  db::Recordset rs = c.Query(QString("select SIDO, GUGUN, DONG from vw_우편주소 where 1=1") + kFilter +
                                 " order by 정렬순서 desc, SIDO, GUGUN, DONG",
                             FilterParams(t));
  // Also no rows here, if the count and the read disagree.
  if (rs.IsEOF()) {
    ShowPanel(field);
    return;
  }
  fSP->SetMaxRows(0);
  PlaceUnder(fSP, field);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    // One row appended per record, in the query's order.
    const int r = fSP->MaxRows() + 1;
    fSP->SetMaxRows(r);
    fSP->SetText(1, r, rs["SIDO"].text());
    fSP->SetText(2, r, rs["GUGUN"].text());
    fSP->SetText(3, r, rs["DONG"].text());
  }
  fSP->show();
  // The first result is active and focused, so Enter picks it at once.
  fSP->SetActiveCell(1, 1);
  fSP->setFocus();
}

void RegionPicker::PickRegion(int col, int row) {
  if (row < 1 || row > fSP->MaxRows()) return;
  const QString province = fSP->GetText(1, row).trimmed();
  // City and area are joined by a space and trimmed, so a row with an empty city gives just its
  // area.
  const QString place = (fSP->GetText(2, row).trimmed() + " " + fSP->GetText(3, row).trimmed()).trimmed();
  const Target& t = Current();
  t.province->SetText(province);
  t.place->SetText(place);
  // The caret goes to the end of the picked place.
  t.place->SetSelStart(place.size());
  if (t.focusAfterPick) t.focusAfterPick->setFocus();
  fSP->SetMaxRows(0);
  fSP->hide();
}

void RegionPicker::AddRegionRow(int row) {
  // The input box opens in Hangul mode.
  SetHangulMode(fSP);
  const QString d = ui::InputBox(QStringLiteral("추가될 지역명을 입력하세요"), ui::kTitle, QString());
  if (d.isEmpty()) return;
  const QString s = fSP->GetText(1, row).trimmed();
  const QString g = fSP->GetText(2, row).trimmed();
  RunWithErrorRule(
      [&] {
        db::Connection& c = Db(gCentralDb);
        // A place already there, or one another workstation inserted meanwhile, gets the same
        // message, and nothing is added.
        if (Exists(c, s, g, d) || !InsertUserPlace(c, s, g, d)) {
          SayKnownPlace();
          return;
        }
        // The new place is appended to the shown results and made active, without searching again.
        const int r = fSP->MaxRows() + 1;
        fSP->SetMaxRows(r);
        fSP->SetText(1, r, s);
        fSP->SetText(2, r, g);
        fSP->SetText(3, r, d);
        fSP->SetActiveCell(1, r);
      },
      ErrorTrap::Always);
}

void RegionPicker::DeleteRegionRow(int row) {
  const QString s = fSP->GetText(1, row).trimmed();
  const QString g = fSP->GetText(2, row).trimmed();
  const QString d = fSP->GetText(3, row).trimmed();
  RunWithErrorRule(
      [&] {
        db::Connection& c = Db(gCentralDb);
        // Only a place that a user of this company added.
        const bool mine =
            !c.Query("select r.SIDO from 우편주소 r join 우편주소등록 m on m.SIDO = r.SIDO and m.GUGUN = r.GUGUN"
                     " and m.DONG = r.DONG where r.SIDO = ? and r.GUGUN = ? and r.DONG = ? and r.삭제가능 = 1"
                     " and m.회사아이디 = ?",
                     {s, g, d, gCompanyId})
                 .IsEOF();
        if (!mine) {
          ui::MsgBox(QStringLiteral("삭제하실 수 없습니다.") + "\r\n" + QStringLiteral("사용자가 추가한 지역만 삭제 가능합니다."),
                     ui::vbQuestion, ui::kTitle);
          return;
        }
        if (ui::MsgBox(QStringLiteral("정말로 삭제하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes)
          return;
        // Only this company's note goes; the place goes with it unless another company noted it too.
        db::Transaction t(c);
        c.Execute("DELETE FROM 우편주소등록 where SIDO = ? and GUGUN = ? and DONG = ? and 회사아이디 = ?",
                  {s, g, d, gCompanyId});
        c.Execute("DELETE FROM 우편주소 where SIDO = ? and GUGUN = ? and DONG = ? and 삭제가능 = 1 and not exists"
                  " (select 1 from 우편주소등록 m where m.SIDO = 우편주소.SIDO and m.GUGUN = 우편주소.GUGUN"
                  " and m.DONG = 우편주소.DONG)",
                  {s, g, d});
        t.Commit();
        // The row leaves the grid only after the commit.
        fSP->DeleteRows(row, 1);
        fSP->SetMaxRows(fSP->MaxRows() - 1);
      },
      ErrorTrap::Always);
}

void RegionPicker::FillCityList() {
  // The city list is rebuilt for the region left: an empty first item, then the region's cities in
  // order with indexes from 1; a failed read leaves only the empty item.
  권역->closePanel();
  시->Clear();
  시->AddItem(QString(), 0);
  RunWithErrorRule(
      [&] {
        db::Recordset rs = Db(gCentralDb).Query("SELECT GUGUN FROM 우편주소 WHERE SIDO = ? GROUP BY GUGUN ORDER BY GUGUN",
                                               {권역->TextVal()});
        for (int i = 1; !rs.IsEOF(); rs.MoveNext(), ++i) 시->AddItem(rs["GUGUN"].text(), i);
      },
      ErrorTrap::Always);
  // No city is chosen after the refill.
  시->SetText(QString());
  if (시->isVisible()) 시->setFocus();
}

void RegionPicker::AddRegion() {
  const QString a = 권역->TextVal(), c = 시->TextVal(), n = 지역명->TextVal();
  if (a.isEmpty()) {
    ui::MsgBox(QStringLiteral("권역이 선택되지 않았습니다."), ui::vbQuestion, ui::kTitle);
    권역->setFocus();
    return;
  }
  if (c.isEmpty()) {
    ui::MsgBox(QStringLiteral("시가 선택되지 않았습니다."), ui::vbQuestion, ui::kTitle);
    시->setFocus();
    return;
  }
  if (requirePlaceName && n.isEmpty()) {
    ui::MsgBox(QStringLiteral("지역명이 입력되지 않았습니다."), ui::vbQuestion, ui::kTitle);
    지역명->setFocus();
    return;
  }
  // A place that is there already is not registered a second time.
  bool known = false;
  // A failed check ends here; the error rule has already dealt with the error.
  if (!RunWithErrorRule([&] { known = Exists(Db(gCentralDb), a, c, n); }, ErrorTrap::Always)) return;
  if (known) {
    SayKnownPlace();
    return;
  }
  // Without a place name the city itself is what gets registered, and the question says so.
  const QString question = n.isEmpty() ? c + " 을(를) " + a + "로 등록하시겠습니까?"
                                       : n + " 을(를) " + a + " " + c + "로 등록하시겠습니까?";
  if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes) return;
  bool inserted = false;
  if (!RunWithErrorRule([&] { inserted = InsertUserPlace(Db(gCentralDb), a, c, n); }, ErrorTrap::Always)) return;
  if (!inserted) {
    SayKnownPlace();
    return;
  }
  const Target& t = Current();
  t.province->SetText(a);
  // The place field takes the city and name joined by a space.
  t.place->SetText(c + " " + n);
  noPanel->hide();
  if (t.focusAfterAdd) t.focusAfterAdd->setFocus();
}

void RegionPicker::CheckRegion() {
  const Target& t = Current();
  const QString v = t.place->TextVal();
  // The first two characters are read as the province: "경기수원" gives province "경기" and place "수원".
  const QString h = v.left(2);
  const QString rest = v.mid(2);
  qint64 count = 0;
  if (!RunWithErrorRule(
          [&] { count = Db(gCentralDb).Scalar("SELECT COUNT(*) AS vCnt FROM 우편주소 WHERE SIDO = ?", {h}).toInt64(); },
          ErrorTrap::Always))
    return;
  // Fewer than two characters name no province.
  if (count == 0 || h.size() < 2) {
    ui::MsgBox(QStringLiteral("존재하지 않는 권역입니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  t.province->SetText(h);
  t.place->SetText(rest);
  noPanel->hide();
  if (t.focusAfterAdd) t.focusAfterAdd->setFocus();
}

void RegionPicker::WireEvents() {
  connect(fSP, &grid::Spread::DblClick, this, [this](int col, int row) { PickRegion(col, row); });
  connect(fSP, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    // Enter on a result row picks it and is swallowed.
    if (keyCode == 13 && fSP->ActiveRow() >= 1) {
      keyCode = 0;
      PickRegion(fSP->ActiveCol(), fSP->ActiveRow());
    }
  });
  // Clicks on the header row are ignored.
  connect(fSP, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) {
    if (row < 1) return;
    if (col == 4) AddRegionRow(row);
    else if (col == 5) DeleteRegionRow(row);
  });
  // Over the button columns a single click presses the cell's button; elsewhere rows are selected.
  connect(fSP, &grid::Spread::MouseMove, this, [this](int, int, int x, int y) {
    const QPoint cell = fSP->CellAtTwips(x, y);
    if (cell.y() < 1) return;
    const bool buttons = cell.x() == 4 || cell.x() == 5;
    const auto mode = buttons ? grid::OperationMode::Normal : grid::OperationMode::ExtendedSelect;
    // The mode is set only when it changes; edit mode goes on over the buttons so one click
    // presses them.
    if (fSP->OperationMode() == mode) return;
    fSP->SetOperationMode(mode);
    fSP->SetEditMode(buttons);
  });
  // Leaving the region box fills its city list; leaving the city box closes its drop-down panel.
  권역->LostFocus = [this] { FillCityList(); };
  시->LostFocus = [this] { 시->closePanel(); };
}

}  // namespace freight
