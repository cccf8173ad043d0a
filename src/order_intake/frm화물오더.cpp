/*
 * Builds and runs the order intake screen: an entry panel of the twenty-five items, a day memo
 * board, a period filter and a grid of intake records. The grid's first three columns are fixed
 * (tick, posting mark, dispatch mark); the rest follow the user's layout, with each header's tag
 * holding its item number. The hidden txtSel holds the key of the record on the panel, and
 * changing it loads that record; an empty key means a new record. record is shared: CaptureEntry
 * fills it from the panel, LoadSelectedIntake and LoadDayList fill it from the database, and
 * FillRow writes a grid row from it. fillingEntry keeps loads from re-entering.
 */
#include "order_intake/frm화물오더.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "dispatch/DatePicker.h"
#include "dispatch/DispatchStore.h"
#include "freight_entry/EntryScreenParts.h"
#include "order_intake/IntakeStore.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "printing/Layouts.h"
#include "printing/pop양식변경ZUK.h"
#include "shell/Catalogue.h"
#include "shell/ClientArea.h"
#include "shell/Database.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"

namespace {

// This is the count of fixed grid columns before the layout columns; the header texts in
// SetUpGridColumns give three of them.
constexpr int kFixed = pop양식변경ZUK::kFixedColumns;
// Red text marks cancelled records in the list.
const QColor kCancelled(255, 0, 0);


using ui::Named;
using ui::Place;

// The position of the text among the combo's items; -1 when it is none of them.
int ListPosition(const rComboBox* c, const QString& text) {
  // The first exact match wins, and positions count from 0.
  for (int i = 0; i < c->ListCount(); ++i)
    if (c->List1->item(i)->text() == text) return i;
  return -1;
}

// "yyyy-mm-dd,hh,mm" into its picker and boxes; any other form leaves them as they are.
void SplitDateTime(const QString& v, DatePicker* date, QComboBox* hour, QComboBox* minute) {
  // An empty text leaves the picker and boxes as ClearEntryFields set them.
  if (v.isEmpty()) return;
  const QStringList parts = v.split(',');
  if (parts.size() != 3) return;
  date->SetValue(parts[0]);
  hour->setEditText(parts[1]);
  minute->setEditText(parts[2]);
}

}  // namespace

frm화물오더::frm화물오더() : ui::Form("frm화물오더", QStringLiteral("오더접수")) {
  backPanel = Named(new QFrame(this), "backPanel");
  // Coordinates are in twips, converted by ui::Px or by Place.
  backPanel->setGeometry(0, 0, ui::Px(19000), ui::Px(12000));
  // Each button reports its own index to 버튼_Click, so the index, not the position, chooses the
  // action.
  auto addButton = [this](QWidget* parent, int index, const QString& caption, QRect twips) {
    auto* b = new rButton(parent);
    b->InitProperties();
    b->SetCaption(caption);
    Named(b, QString("버튼(%1)").arg(index));
    Place(b, twips.x(), twips.y(), twips.width(), twips.height());
    connect(b, &rButton::Click, this, [this, index] { 버튼_Click(index); });
    버튼[index] = b;
  };
  const struct {
    int index, x;
    const char* caption;
  } tools[] = {{0, 120, "신규"}, {1, 990, "저장"}, {2, 1860, "화물취소"}, {5, 2730, "타이틀"}, {3, 3600, "닫기"}};
  for (const auto& b : tools) addButton(backPanel, b.index, QString::fromUtf8(b.caption), QRect(b.x, 90, 855, 885));

  auto* panel = Named(new QFrame(backPanel), "SSPanel4(1)");
  panel->setFrameShape(QFrame::StyledPanel);
  Place(panel, 120, 1050, 4275, 9195);
  SSPanel4[1] = panel;
  auto text = [panel](const QString& name) {
    auto* t = Named(new rTextBox(panel), name);
    t->MyText1->setAccessibleName(name);
    return t;
  };
  auto combo = [panel](const QString& name) { return Named(new rComboBox(panel), name); };
  auto timeBox = [panel](const QString& name) {
    auto* c = Named(new QComboBox(panel), name);
    c->setEditable(true);
    return c;
  };
  날짜 = new DatePicker(panel, "날짜", false);
  매출처 = text("매출처");
  매입처 = text("매입처");
  차량번호 = text("차량번호");
  상차지 = text("상차지");
  상차희망일 = new DatePicker(panel, "상차희망일", false);
  상차시각 = timeBox("상차시각");
  상차분 = timeBox("상차분");
  하차지 = text("하차지");
  하차희망일 = new DatePicker(panel, "하차희망일", false);
  하차시각 = timeBox("하차시각");
  하차분 = timeBox("하차분");
  freight::SpeakTimeBoxes(상차시각, 상차분, QStringLiteral("상차"));
  freight::SpeakTimeBoxes(하차시각, 하차분, QStringLiteral("하차"));
  차량톤수 = combo("차량톤수");
  차종 = combo("차종");
  중량 = text("중량");
  품목 = text("품목");
  비고 = text("비고");
  차량연락처 = text("차량연락처");
  운송료 = text("운송료");
  매출금액 = text("매출금액");
  매입금액 = text("매입금액");
  착불금 = text("착불금");
  수수료 = text("수수료");
  메모 = text("메모");
  차량대수 = combo("차량대수");
  입력자 = text("입력자");
  입력자전화 = text("입력자전화");
  처리자 = text("처리자");
  처리자전화 = text("처리자전화");
  for (rTextBox* t : {운송료, 매출금액, 매입금액, 착불금, 수수료}) t->SetTextType(ui::kTextAmount);
  for (rTextBox* t : {차량연락처, 입력자전화, 처리자전화}) t->SetTextType(ui::kTextPhone);
  // The inputs are listed in item order 1 to 25, so inputs[n - 1] is the box of item n, and its
  // label is ItemCaption(n).
  QWidget* inputs[intake::kItemCount] = {날짜,   매출처,   매입처,   차량번호, 상차지,   상차희망일, 하차지,
                                         하차희망일, 차량톤수, 차종,     중량,     품목,     비고,       차량연락처,
                                         운송료, 매출금액, 매입금액, 착불금,   수수료,   메모,       차량대수,
                                         입력자, 입력자전화, 처리자, 처리자전화};
  for (int n = 1; n <= intake::kItemCount; ++n) {
    // Rows start at 120 and are 360 twips apart, which puts item 6 at 1920 and item 8 at 2640, the
    // tops used for the time boxes below.
    const int top = 120 + (n - 1) * 360;
    auto* label = Named(new QLabel(intake::ItemCaption(n), panel), "lbl" + intake::ItemCaption(n));
    Place(label, 120, top, 1215, 345);
    // Items 6 and 8 are the date pickers. They are narrower so that the hour and minute boxes fit
    // beside them at 2715 and 3465.
    const bool dated = n == 6 || n == 8;
    Place(inputs[n - 1], 1380, top, dated ? 1305 : 2775, 345);
  }
  Place(상차시각, 2715, 120 + 5 * 360, 720, 345);
  Place(상차분, 3465, 120 + 5 * 360, 690, 345);
  Place(하차시각, 2715, 120 + 7 * 360, 720, 345);
  Place(하차분, 3465, 120 + 7 * 360, 690, 345);

  auto* board = Named(new QFrame(backPanel), "SSPanel4(2)");
  board->setFrameShape(QFrame::StyledPanel);
  Place(board, 120, 10320, 4275, 1485);
  SSPanel4[2] = board;
  Place(Named(new QLabel("게시판", board), "lbl게시판"), 120, 120, 1500, 345);
  addButton(board, 6, "    저장", QRect(3060, 120, 1125, 345));
  하루메모 = Named(new QPlainTextEdit(board), "하루메모");
  Place(하루메모, 120, 510, 4035, 825);

  Place(Named(new QLabel("조회기간", backPanel), "lbl조회기간"), 4500, 570, 1200, 420);
  조회기간[0] = new DatePicker(backPanel, "조회기간(0)", false);
  조회기간[1] = new DatePicker(backPanel, "조회기간(1)", false);
  Place(조회기간[0], 5760, 570, 1455, 420);
  Place(조회기간[1], 7560, 570, 1455, 420);
  const struct {
    int index, x;
    const char* caption;
  } bar[] = {{7, 12150, "운송내역조회 "}, {9, 13830, "화물오더등록 "}, {4, 15510, "배차일보등록 "}, {8, 17190, "배차일보취소 "}};
  for (const auto& b : bar) addButton(backPanel, b.index, QString::fromUtf8(b.caption), QRect(b.x, 570, 1665, 420));

  sp = Named(new grid::Spread(backPanel), "sp");
  Place(sp, 4500, 1050, 14000, 10700);
  connect(sp, &grid::Spread::Click, this, [this](int, int row) { PickIntakeRow(row); });
  connect(sp, &grid::Spread::ColWidthChange, this, [this](int, int) { SaveLayoutWidths(); });
  connect(sp, &grid::Spread::ColumnMoved, this, [this](int, int) { SaveLayoutOrder(); });

  // txtSel sits off screen and takes no focus; it only carries the selected key.
  txtSel = Named(new QLineEdit(this), "txtSel");
  txtSel->setGeometry(-2000, -2000, 100, 20);
  txtSel->setFocusPolicy(Qt::NoFocus);
  // Any change of the key reloads the panel unless fillingEntry is up.
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadSelectedIntake(); });
  BuildEntryLookups();
  ColourBoxes(this);
}

void frm화물오더::Form_Load() {
  // gFormLoading stays true until Form_Activate clears it.
  gFormLoading = true;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "화주배차일보");
  if (frmMain* main = frmMain::Instance()) {
    resize(main->ClientArea()->viewport()->size());
  }
  const QString today = text::DateText(sys::Today());
  날짜->SetValue(today);
  sp->SetUserColResize(true);
  sp->SetUserColMove(true);
  sp->SetOperationMode(grid::OperationMode::Row);
  조회기간[0]->SetValue(today);
  조회기간[1]->SetValue(today);
  상차희망일->SetValue(today);
  // Unloading defaults to the day after loading.
  하차희망일->SetValue(text::DateText(상차희망일->Date().addDays(1)));
  FillEntryLists();
  SetUpGridColumns();
  LoadDayList();
  ClearEntry();
  Relayout();
}

void frm화물오더::Form_Activate() { gFormLoading = false; }

void frm화물오더::Form_Resize() {
  shell::FitFrameToClientArea(this);
  Relayout();
}

void frm화물오더::Relayout() {
  // A window too small for the margins keeps what was placed.
  const int w = ScaleWidth(), h = ScaleHeight();
  // For a window 19000 twips wide and 12000 high, the grid gets 14365 by 10800, the board gets
  // 1575 of height and the memo gets 945.
  if (w - 4635 < 0 || h - 10425 - 630 < 0) return;
  backPanel->setGeometry(0, 0, width(), height());
  sp->resize(ui::Px(w - 4635), ui::Px(h - 1200));
  SSPanel4[2]->resize(SSPanel4[2]->width(), ui::Px(h - 10425));
  하루메모->resize(하루메모->width(), ui::Px(h - 10425 - 630));
}

void frm화물오더::버튼_Click(int index) {
  // Index 3 closes the form through Unload, and any other index does nothing.
  switch (index) {
    case 0: ClearEntry(); break;
    case 1: SaveIntake(); break;
    case 2: CancelIntake(); break;
    case 3: Unload(); break;
    case 4: TransferToDispatch(); break;
    case 5: OpenLayoutEditor(); break;
    case 6: SaveDailyMemo(); break;
    case 7: RefreshIntakeList(); break;
    case 8: UndoTransferToDispatch(); break;
    case 9: TransferToFreightInfo(); break;
    default: break;
  }
}

void frm화물오더::FillEntryLists() {
  for (QComboBox* hour : {상차시각, 하차시각}) {
    // The leading ' ' item lets an hour be left blank. The minute lists offer only 00 and 30 but
    // stay editable.
    hour->addItem(" ");
    for (int h = 0; h < 24; ++h) hour->addItem(QString::number(h).rightJustified(2, '0'));
    hour->setEditText("00");
  }
  for (QComboBox* minute : {상차분, 하차분}) {
    minute->addItems({"00", "30"});
    minute->setEditText("00");
  }
  // The body types and tonnage classes the service offers, in its order.
  RunWithErrorRule([&] {
    // Without the central connection, both lists stay empty and the error goes through
    // RunWithErrorRule; the defaults below are still set.
    if (!gCentralDb) throw db::Error(db::kErrObjectClosed, "중앙 데이터베이스가 열려 있지 않습니다.");
    for (db::Recordset rs = gCentralDb->Query("select 차종 from 물류차종 order by 번호"); !rs.IsEOF(); rs.MoveNext())
      차종->AddItem(rs["차종"].text());
    for (db::Recordset rs = gCentralDb->Query("select 톤수 from 물류톤수 order by 번호"); !rs.IsEOF(); rs.MoveNext())
      차량톤수->AddItem(rs["톤수"].text());
  });
  // 전차종 is set as the default tonnage text whether or not the list holds it.
  차량톤수->SetText("전차종");
  // The ' ' item lets the count be left empty, and an empty count is saved as one vehicle.
  차량대수->AddItem(" ");
  for (int n = 1; n <= 10; ++n) 차량대수->AddItem(QString::number(n));
  차량대수->SetText("");
}

void frm화물오더::ClearEntry() {
  // When txtSel held a key, emptying it fires LoadSelectedIntake, so the next save makes a new
  // record.
  txtSel->setText("");
  ClearEntryFields();
  sp->ClearSelection();
  if (isVisible()) 매출처->setFocus();
}

void frm화물오더::ClearEntryFields() {
  // 날짜, the two request pickers and the combo lists keep their values, while 입력자, 처리자 and 처리자전화
  // return to the signed-in user.
  for (rTextBox* t : {매출처, 매입처, 차량번호, 상차지, 하차지}) t->SetText("");
  for (QComboBox* c : {상차시각, 상차분, 하차시각, 하차분}) c->setEditText("00");
  차량톤수->SetText("");
  차종->SetText("");
  for (rTextBox* t : {중량, 품목, 비고, 차량연락처, 운송료, 매출금액, 매입금액, 착불금, 수수료, 메모}) t->SetText("");
  차량대수->SetText("");
  입력자전화->SetText("");
  입력자->SetText(gUserName);
  처리자->SetText(gUserName);
  처리자전화->SetText(gUserPhone);
}

void frm화물오더::CaptureEntry() {
  IntakeRecord& r = record;
  r.날짜 = 날짜->Value();
  // The request time is stored as date, hour and minute joined by commas: date D, hour 09 and
  // minute 30 give 'D,09,30', the form SplitDateTime reads back.
  r.상차일 = 상차희망일->Value() + "," + 상차시각->currentText() + "," + 상차분->currentText();
  r.하차일 = 하차희망일->Value() + "," + 하차시각->currentText() + "," + 하차분->currentText();
  r.차량톤수 = 차량톤수->Text();
  r.차종 = 차종->Text();
  r.차량대수 = 차량대수->TextVal();
  r.입력자전화 = 입력자전화->Text().trimmed();
  r.처리자전화 = 처리자전화->Text().trimmed();
  r.매출처 = 매출처->TextVal();
  r.매입처 = 매입처->TextVal();
  r.차량번호 = 차량번호->TextVal();
  r.상차지 = 상차지->TextVal();
  r.하차지 = 하차지->TextVal();
  r.중량 = 중량->TextVal();
  r.품목 = 품목->TextVal();
  r.비고 = 비고->TextVal();
  r.차량연락처 = 차량연락처->TextVal();
  r.운송료 = 운송료->TextVal();
  r.매출금액 = 매출금액->TextVal();
  r.매입금액 = 매입금액->TextVal();
  r.착불금 = 착불금->TextVal();
  r.수수료 = 수수료->TextVal();
  r.메모 = 메모->TextVal();
  r.입력자 = 입력자->TextVal();
  r.처리자 = 처리자->TextVal();
}

void frm화물오더::LoadSelectedIntake() {
  // PickIntakeRow and the layout editor raise this flag to change txtSel without a load.
  if (fillingEntry) return;
  fillingEntry = true;
  setUpdatesEnabled(false);
  RunWithErrorRule([&] {
    const QString key = txtSel->text().trimmed();
    // An empty key means a new record, so the panel is cleared instead.
    if (key.isEmpty()) {
      ClearEntryFields();
      sp->ClearSelection();
      if (isVisible()) 매출처->setFocus();
      return;
    }
    IntakeRecord loaded;
    // A key with no row leaves the panel as it was.
    if (!intake::ReadIntake(*gCompanyDb, key, loaded)) return;
    ClearEntryFields();
    record = loaded;
    const IntakeRecord& r = record;
    날짜->SetValue(r.날짜);
    매출처->SetText(r.매출처);
    매입처->SetText(r.매입처);
    차량번호->SetText(r.차량번호);
    상차지->SetText(r.상차지);
    SplitDateTime(r.상차일, 상차희망일, 상차시각, 상차분);
    하차지->SetText(r.하차지);
    SplitDateTime(r.하차일, 하차희망일, 하차시각, 하차분);
    차량톤수->SetText(r.차량톤수);
    // The list index follows the text and is -1 when the text is not one of the items.
    차량톤수->SetListIndex(ListPosition(차량톤수, r.차량톤수));
    차종->SetText(r.차종);
    차종->SetListIndex(ListPosition(차종, r.차종));
    중량->SetText(r.중량);
    품목->SetText(r.품목);
    비고->SetText(r.비고);
    차량연락처->SetText(r.차량연락처);
    const std::pair<rTextBox*, QString> amounts[] = {
        {운송료, r.운송료}, {매출금액, r.매출금액}, {매입금액, r.매입금액}, {착불금, r.착불금}, {수수료, r.수수료}};
    // Amounts that read as 0 stay blank, as ClearEntryFields left them.
    for (const auto& [box, v] : amounts)
      if (text::Val(v) != 0) box->SetText(v);
    메모->SetText(r.메모);
    입력자->SetText(r.입력자);
    차량대수->SetText(r.차량대수);
    입력자전화->SetText(r.입력자전화);
    // A record saved without a handler shows the signed-in user as handler.
    처리자->SetText(r.처리자.isEmpty() ? gUserName : r.처리자);
    처리자전화->SetText(r.처리자전화.isEmpty() ? gUserPhone : r.처리자전화);
  });
  fillingEntry = false;
  setUpdatesEnabled(true);
}

void frm화물오더::PickIntakeRow(int row) {
  // Header clicks (row 0) and clicks below the last row do nothing.
  if (row < 1 || row > sp->MaxRows()) return;
  sp->SetActiveCell(1, row);
  fillingEntry = true;
  // The flag stops textChanged from loading, so the load below runs exactly once, even when the
  // key has not changed.
  txtSel->setText(sp->CellTag(1, row).trimmed());
  fillingEntry = false;
  LoadSelectedIntake();
}

void frm화물오더::SetUpGridColumns() {
  // Emptying the grid first means a failed layout read leaves no stale rows or columns.
  sp->SetMaxRows(0);
  sp->SetMaxCols(0);
  RunWithErrorRule([&] {
    layouts::LayoutEntries layout = intake::ReadListLayout(*gCompanyDb, gLoginId);
    // Without a layout the list takes the whole catalogue, so that it never shows stale columns.
    if (!layout.found)
      for (int n = 1; n <= intake::kItemCount; ++n) layout.items << QString::number(n);
    sp->SetReDraw(false);
    sp->SetMaxCols(kFixed + static_cast<int>(layout.items.size()));
    const char* fixed[kFixed] = {"S", "오더상태", "배차상태"};
    for (int c = 1; c <= kFixed; ++c) {
      sp->SetText(c, 0, QString::fromUtf8(fixed[c - 1]));
      sp->SetColWidth(c, c == 1 ? 400 : 900);
    }
    // Column 1 is a check box on every row.
    sp->Block(1, -1, 1, -1).CellType(grid::CellType::CheckBox);
    for (int k = 1; k <= layout.items.size(); ++k) {
      const int c = k + kFixed;
      // A layout item is an item number stored as text.
      const int n = static_cast<int>(text::Val(layout.items[k - 1]));
      // The company's own title of the item; the catalog starts with the items' captions.
      sp->SetText(c, 0, UserColumnTitle(n));
      // The header keeps the item number: the order is saved from it, whatever the caption reads.
      sp->SetCellTag(c, 0, QString::number(n));
      sp->SetColWidth(c, k <= layout.widths.size() ? static_cast<int>(text::Val(layout.widths[k - 1]))
                                                   : layouts::kNewColumnWidth);
      grid::BlockRef col = sp->Block(c, -1, c, -1);
      // Items 15 to 19 are the five amounts, shown as whole numbers with separators and left
      // editable; every other layout column is locked.
      if (n >= 15 && n <= 19)
        col.CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeNumberDecimals(0)
            .TypeHAlign(grid::HAlign::Right);
      else
        col.CellType(grid::CellType::Edit).Lock(true);
    }
    // A stored row height of 0 or less falls back to 18.
    sp->SetRowHeightUnits(-1, gGridRowHeight > 0 ? gGridRowHeight : 18);
  });
  sp->SetReDraw(true);
}

void frm화물오더::FillRow(int row, const QStringList& items) {
  for (int k = 1; k <= items.size(); ++k) {
    // This writes the items of the shared record, so callers must set record first; an item text
    // of '0' shows blank.
    const QString t = 배차추가항목(static_cast<int>(text::Val(items[k - 1])));
    sp->SetText(k + kFixed, row, t == "0" ? QString() : t);
  }
}

void frm화물오더::LoadDayList() {
  RunWithErrorRule([&] {
    layouts::LayoutEntries layout = intake::ReadListLayout(*gCompanyDb, gLoginId);
    if (!layout.found)
      for (int n = 1; n <= intake::kItemCount; ++n) layout.items << QString::number(n);
    sp->SetMaxRows(0);
    const auto rows = intake::ReadPeriod(*gCompanyDb, 조회기간[0]->Value(), 조회기간[1]->Value());
    sp->SetReDraw(false);
    sp->SetMaxRows(static_cast<int>(rows.size()));
    int row = 0;
    for (const intake::ListedIntake& i : rows) {
      // record is overwritten for each row, so after a load it holds the last listed record, not
      // the panel's.
      record = i.record;
      ++row;
      FillRow(row, layout.items);
      sp->SetText(2, row, i.posted ? "등록" : "-");
      sp->SetText(3, row, i.dispatched ? "배차" : "-");
      sp->SetCellTag(1, row, i.key);
      // The whole row turns red for a cancelled record.
      if (i.cancelled) sp->Block(1, row, sp->MaxCols(), row).ForeColor(kCancelled);
    }
    sp->SetReDraw(true);
    // The memo shown belongs to the panel's 날짜 and the signed-in user, not to the period.
    하루메모->setPlainText(intake::ReadMemo(*gCompanyDb, 날짜->Value(), gLoginId));
  });
}

void frm화물오더::RefreshIntakeList() {
  txtSel->setText("");
  ClearEntryFields();
  sp->ClearSelection();
  LoadDayList();
}

// A width change saves the order and the widths together.
void frm화물오더::SaveLayoutWidths() { SaveLayoutOrder(); }

void frm화물오더::SaveLayoutOrder() {
  QString order, widths;
  for (int c = kFixed + 1; c <= sp->MaxCols(); ++c) {
    // Each column's tag holds its item number, so order reads like '3,1,7,' with a trailing comma,
    // and widths follow the same form.
    order += sp->CellTag(c, 0) + ",";
    widths += QString::number(sp->ColWidth(c)) + ",";
  }
  // Only the user's own row: a user whose list follows another user's layout stores nothing this way.
  RunWithErrorRule([&] {
    layouts::UpdateLayout(*gCompanyDb, layouts::LayoutTable::화주출력폼, gLoginId, intake::kLayoutKind,
                          intake::kLayoutKind, order, widths);
  });
}

void frm화물오더::OpenLayoutEditor() {
  auto* editor = new pop양식변경ZUK();
  editor->Load();
  editor->txt작업대상폼->setText(intake::kLayoutKind);
  editor->txtsubject->setText(intake::kLayoutKind);
  // The editor gets the grid and the loading flag. The columns, the panel and the list are rebuilt
  // once Show returns.
  editor->SetTarget(sp, &fillingEntry);
  editor->Show(true);
  SetUpGridColumns();
  ClearEntry();
  LoadDayList();
}

void frm화물오더::SaveIntake() {
  CaptureEntry();
  const std::pair<rTextBox*, const char*> required[] = {
      {매출처, "매출처가 입력되지 않았습니다."}, {상차지, "상차지를 입력하세요."}, {하차지, "하차지를 입력하세요."}};
  for (const auto& [box, message] : required) {
    if (!box->TextVal().trimmed().isEmpty()) continue;
    ui::MsgBox(QString::fromUtf8(message), ui::vbQuestion);
    box->setFocus();
    return;
  }
  // This check also refuses a loaded record whose count is below 1, even though the store would
  // write one row for it.
  if (intake::VehicleCount(record.차량대수) < 1) {
    ui::MsgBox("차량대수를 확인하세요.", ui::vbExclamation);
    return;
  }
  const QString key = txtSel->text().trimmed();
  QStringList keys;
  // A failed save leaves both the panel and the list unchanged.
  if (!RunWithErrorRule([&] { keys = intake::SaveIntake(*gCompanyDb, record, key, dispatch::ProvisionalKey()); }))
    return;
  layouts::LayoutEntries layout;
  // record still holds the captured panel, so FillRow writes the values just saved.
  RunWithErrorRule([&] { layout = intake::ReadListLayout(*gCompanyDb, gLoginId); });
  if (!layout.found)
    for (int n = 1; n <= intake::kItemCount; ++n) layout.items << QString::number(n);
  // A new record adds one row per key written, all with the same values, and then the panel clears
  // for the next entry.
  if (key.isEmpty()) {
    for (const QString& k : keys) {
      const int row = sp->MaxRows() + 1;
      sp->SetMaxRows(row);
      FillRow(row, layout.items);
      sp->SetText(2, row, "-");
      sp->SetText(3, row, "-");
      sp->SetCellTag(1, row, k);
    }
    ClearEntry();
    return;
  }
  // A loaded record has its row rewritten in place, and the panel stays filled.
  for (int row = 1; row <= sp->MaxRows(); ++row)
    if (sp->CellTag(1, row).trimmed() == key) FillRow(row, layout.items);
}

void frm화물오더::SaveDailyMemo() {
  // The memo is saved under the panel's 날짜 and the signed-in user.
  RunWithErrorRule([&] { intake::SaveMemo(*gCompanyDb, 날짜->Value(), gLoginId, 하루메모->toPlainText()); });
}

void frm화물오더::CancelIntake() {
  const QString key = txtSel->text().trimmed();
  if (key.isEmpty()) {
    ui::MsgBox("화물취소할 자료를 선택하세요.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("정말로 취소하시겠습니까?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  bool refused = false;
  const bool ran = RunWithErrorRule([&] {
    db::Transaction t(*gCompanyDb);
    // The link is read inside the same transaction that sets the mark.
    const db::Value link = gCompanyDb->Scalar("select 배차전표 from 화주배차일보 where 일련번호 = ?", {key});
    // A record passed on to the dispatch report is undone there first.
    refused = !link.text().trimmed().isEmpty();
    if (refused) return;
    // Cancelling only sets 삭제 = 1, so the row stays and is listed again in red.
    gCompanyDb->Execute("UPDATE 화주배차일보 SET 삭제 = 1 where 일련번호 = ?", {key});
    t.Commit();
  });
  if (!ran) return;
  if (refused) {
    ui::MsgBox("이미 배차된 내용입니다.\n삭제 하실 수 없습니다.", ui::vbQuestion);
    return;
  }
  // Only the first row with the key is coloured.
  for (int row = 1; row <= sp->MaxRows(); ++row) {
    if (sp->CellTag(1, row).trimmed() != key) continue;
    sp->Block(1, row, sp->MaxCols(), row).ForeColor(kCancelled);
    break;
  }
  ClearEntry();
}
