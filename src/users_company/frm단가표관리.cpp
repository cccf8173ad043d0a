/*
 * Maintains the codeprice rate table. Each rate belongs to a client and a route and is either per
 * ton (two rates) or per vehicle (two amounts). Listing fills a read-only grid whose hidden column
 * 10 holds each row's ID. A click copies that ID into the hidden txtSel, and txtSel's textChanged
 * runs LoadRate, which fills the entry boxes. SaveRate inserts when txtSel is empty and updates
 * that ID otherwise. DeleteRate removes the row by that ID. While code itself writes the client
 * box, loading_ stops the client search list from opening. The stored spart is 0 for a per-ton
 * rate; the kind combo's index is spart + 1, and index 0 is blank.
 */
#include "users_company/frm단가표관리.h"

#include <QLabel>
#include <QPushButton>

#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"

namespace {
// Hidden grid column that holds the codeprice ID. Clicks, updates and deletes find their grid row
// by it.
constexpr int kIdCol = 10;
const QString kPerTon = QStringLiteral("톤당단가");
const QString kPerVehicle = QStringLiteral("차당단가");
using ui::Say;
// Prints up to 15 significant digits without trailing zeros, so 1500 shows as "1500" and 12.5 as
// "12.5".
QString Number(double v) { return QString::number(v, 'g', 15); }
}  // namespace

frm단가표관리::frm단가표관리() : ui::Form("frm단가표관리", QStringLiteral("단가표관리")) {
  backPanel = new QFrame(this);
  backPanel->setObjectName("backPanel");
  const QStringList captions = {"신규", "저장", "삭제", "종료", "조회"};
  // Buttons 0 to 4 all go through 버튼배열_Click. Each sits 990 units right of the one before, so
  // button 2 starts at 2100.
  for (int i = 0; i < 5; ++i) {
    auto* b = new QPushButton(captions[i], backPanel);
    b->setObjectName(QString("버튼배열(%1)").arg(i));
    b->setAccessibleName(b->objectName());
    b->setGeometry(ui::Px(120 + 990 * i), ui::Px(120), ui::Px(945), ui::Px(600));
    connect(b, &QPushButton::clicked, this, [this, i] { 버튼배열_Click(i); });
  }
  SSPanel2 = new QFrame(backPanel);
  SSPanel2->setObjectName("SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  SSPanel2->setGeometry(ui::Px(120), ui::Px(840), ui::Px(11600), ui::Px(1500));
  const QStringList labels = {"거래처명", "단가구분", "발지", "착지", "품목", "매출단가", "매입단가", "매출액", "매입액"};
  std::array<ui::MyText*, 8> boxes{};
  int box = 0;
  // The nine labels are laid out five to a row: label 6 sits at left 90 + 2300 = 2390 and top 690.
  // Label 1 gets the combo instead of a text box, so `boxes` holds eight text boxes and boxes[1]
  // is 발지.
  for (int i = 0; i < labels.size(); ++i) {
    const int left = 90 + 2300 * (i % 5), top = 90 + 600 * (i / 5);
    auto* l = new QLabel(labels[i], SSPanel2);
    l->setObjectName(QString("MyLabel1(%1)").arg(i));
    l->setGeometry(ui::Px(left), ui::Px(top), ui::Px(850), ui::Px(390));
    if (i == 1) {
      단가구분 = new QComboBox(SSPanel2);
      단가구분->setObjectName("단가구분");
      단가구분->setAccessibleName("단가구분");
      단가구분->setGeometry(ui::Px(left + 900), ui::Px(top), ui::Px(1300), ui::Px(390));
      continue;
    }
    auto* t = new ui::MyText(SSPanel2);
    t->setObjectName(labels[i]);
    t->setAccessibleName(labels[i]);
    t->setGeometry(ui::Px(left + 900), ui::Px(top), ui::Px(1300), ui::Px(390));
    // Labels 5 to 8 are the money fields and are right-aligned amounts; the text fields before
    // them get IME mode 10.
    if (i >= 5) {
      t->SetTextType(ui::kTextAmount);
      t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    } else {
      t->SetIMEMode(10);
    }
    boxes[box++] = t;
  }
  거래처명 = boxes[0];
  발지 = boxes[1];
  착지 = boxes[2];
  품목 = boxes[3];
  매출단가 = boxes[4];
  매입단가 = boxes[5];
  매출액 = boxes[6];
  매입액 = boxes[7];
  거래처명->SetAutoMove(1);

  txtSel = new QLineEdit(backPanel);
  txtSel->setObjectName("txtSel");
  txtSel->hide();
  // Any change to txtSel loads that ID's rate. ClearRateEntry blocks this signal while it empties
  // txtSel.
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadRate(); });
  lstCode = new QListWidget(this);
  lstCode->setObjectName("lstCode");
  lstCode->hide();

  sp = new grid::Spread(backPanel);
  sp->setObjectName("sp");
  sp->SetMaxCols(kIdCol);
  const QStringList headers = {"거래처명", "단가구분", "발지", "착지", "품목", "매출단가", "매입단가", "매출액", "매입액"};
  const double widths[] = {25, 8.25, 11.08, 11.08, 11.08, 11.83, 11.83, 11.83, 11.83};
  for (int c = 1; c <= 9; ++c) {
    sp->SetText(c, 0, headers[c - 1]);
    sp->SetColWidthUnits(c, widths[c - 1]);
  }
  sp->SetColHidden(kIdCol, true);
  // Columns 6 to 9 show the two rates and the two amounts as numbers with thousands separators.
  sp->Block(6, -1, 9, -1).CellType(grid::CellType::Number).TypeNumberSeparator(true).TypeHAlign(grid::HAlign::Right);
  sp->SetOperationMode(grid::OperationMode::ReadOnly);
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { sp_Click(col, row); });

  // SearchClients returns early while loading_ is set, so only typing by the user opens the list.
  거래처명->Change = [this] { SearchClients(); };
  거래처명->KeyDown = [this](int& keyCode, int&) {
    if (!gSearchListShown) return;
    const bool enter = keyCode == 13;
    SearchListKeyDown(lstCode, keyCode, [this](const QString& name) {
      // loading_ is raised around writing the chosen name, so that write does not start another
      // search.
      loading_ = true;
      거래처명->SetText(name);
      loading_ = false;
    });
    if (!enter) return;
    거래처명->selectAll();
    // Enter lists the rates of the name now in the box, as the 조회 button does.
    ListClientRates();
    EnterToTab(keyCode);
  };
  // The row under the mouse is highlighted; a press takes it as Enter does.
  ConnectSearchListMouse(lstCode, this, [this] {
    int keyCode = 13, shift = 0;
    거래처명->KeyDown(keyCode, shift);
  });
}

void frm단가표관리::Form_Load() {
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "codeprice",
                      {{"거래처명", "outcomp"}, {"발지", "startpos"}, {"착지", "endpos"}, {"품목", "item"}});
  Form_Resize();
  sp->SetMaxRows(0);
  // Index 1 is per ton and index 2 is per vehicle. SaveRate stores index − 1 as spart, and
  // LoadRate sets spart + 1.
  단가구분->addItems({QString(), kPerTon, kPerVehicle});
  단가구분->setCurrentIndex(0);
}

void frm단가표관리::Form_Activate() { TabActivateHook(this); }

void frm단가표관리::Form_Unload(int&) {
  HideSearchList(lstCode);
  TabUnloadHook();
}

void frm단가표관리::Form_Resize() {
  QWidget* host = parentWidget();
  // The size is taken from the parent in twips when there is one, else from the form's own scale.
  // A zero or negative size leaves the layout as it was.
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  if (W <= 0 || H <= 0) return;
  backPanel->setGeometry(0, 0, ui::Px(W), ui::Px(H));
  SSPanel2->resize(ui::Px(std::max(0, W - 285)), SSPanel2->height());
  sp->setGeometry(ui::Px(120), ui::Px(2460), ui::Px(std::max(0, W - 285)), ui::Px(std::max(0, H - 2580)));
  sp->SetReDraw(false);
  int used = 0;
  // The sum includes column 0 and skips hidden columns, such as the ID column.
  for (int c = 0; c <= sp->MaxCols(); ++c)
    if (!sp->ColHidden(c)) used += sp->ColWidth(c);
  // What is left, minus 120, widens the client column. For example, a grid 10000 wide with columns
  // using 9000 adds 880.
  const int spare = ui::Twips(sp->width()) - used - 120;
  if (spare > 0) sp->SetColWidth(1, sp->ColWidth(1) + spare);
  for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetRowHeightUnits(r, 12.27);
  sp->SetReDraw(true);
}

void frm단가표관리::버튼배열_Click(int index) {
  switch (index) {
    case 0: ClearRateEntry(); break;
    case 1: SaveRate(); break;
    case 2: DeleteRate(); break;
    case 3: Unload(); break;
    case 4: ListClientRates(); break;
    default: break;
  }
}

void frm단가표관리::ListClientRates() {
  // A blank client name lists nothing and moves focus back to the name box.
  if (거래처명->TextVal().isEmpty()) {
    Say("거래처명을 입력하세요.");
    거래처명->setFocus();
    return;
  }
  sp->SetMaxRows(0);
  RunWithErrorRule([this] {
    db::Recordset rs = gCompanyDb->Query("select * from codeprice where outcomp = ? order by startpos, endpos, item",
                                         {거래처명->TextVal()});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int r = sp->MaxRows() + 1;
      sp->SetMaxRows(r);
      // spart 0 means per ton; any other value is listed as per vehicle.
      const bool perTon = rs["spart"].num() == 0;
      sp->SetText(1, r, rs["outcomp"].text());
      sp->SetText(2, r, perTon ? kPerTon : kPerVehicle);
      sp->SetText(3, r, rs["startpos"].text());
      sp->SetText(4, r, rs["endpos"].text());
      sp->SetText(5, r, rs["item"].text());
      // Per-ton rates fill columns 6 and 7, per-vehicle amounts fill columns 8 and 9, and the
      // other pair stays blank.
      sp->SetText(perTon ? 6 : 8, r, Number(rs["outprice"].num()));
      sp->SetText(perTon ? 7 : 9, r, Number(rs["inprice"].num()));
      sp->SetText(kIdCol, r, rs["ID"].text());
      sp->SetRowHeightUnits(r, 12.27);
    }
  });
}

void frm단가표관리::SearchClients() {
  if (loading_ || !gCompanyDb) return;
  QString t = 거래처명->Text().trimmed();
  ShowSearchList(t, 거래처명, lstCode, ui::Twips(SSPanel2->x()), ui::Twips(SSPanel2->y() + 거래처명->height()) - 10,
                 ui::Twips(거래처명->width()),
                 "select compname as vName from codecomp where compname like ? escape '\\' order by compname",
                 {"%" + db::LikeEscape(t) + "%"});
}

void frm단가표관리::sp_Click(int, int row) {
  // A click on the header row or below the last row is ignored.
  if (row < 1 || row > sp->MaxRows()) return;
  txtSel->setText(sp->GetText(kIdCol, row).trimmed());
}

void frm단가표관리::ClearRateInputs() {
  for (ui::MyText* t : {거래처명, 발지, 착지, 품목, 매출단가, 매입단가, 매출액, 매입액}) t->SetText(QString());
  단가구분->setCurrentIndex(0);
}

void frm단가표관리::ClearRateEntry() {
  {
    // The signal is blocked so that clearing txtSel does not run LoadRate, which would call this
    // method again when it sees the empty text.
    QSignalBlocker quiet(txtSel);
    txtSel->clear();
  }
  // Clearing the client box would otherwise trigger its Change handler and open the search list.
  loading_ = true;
  ClearRateInputs();
  loading_ = false;
  HideSearchList(lstCode);
  거래처명->setFocus();
  // The grid selection is dropped too, so no row looks chosen once txtSel is empty.
  sp->ClearSelection();
}

void frm단가표관리::LoadRate() {
  // An empty ID clears the entry instead of querying.
  if (txtSel->text().trimmed().isEmpty()) {
    ClearRateEntry();
    return;
  }
  // loading_ stays set while the boxes are filled, so writing the client name does not open the
  // search list.
  loading_ = true;
  RunWithErrorRule([this] {
    db::Recordset rs = gCompanyDb->Query("select * from codeprice where ID = ?",
                                         {static_cast<qint64>(text::Val(txtSel->text()))});
    // An ID with no matching row leaves the boxes as they were.
    if (rs.IsEOF()) return;
    ClearRateInputs();
    const int spart = int(rs["spart"].num());
    거래처명->SetText(rs["outcomp"].text());
    // spart 0 selects per ton (index 1), and spart 1 selects per vehicle (index 2).
    단가구분->setCurrentIndex(spart + 1);
    발지->SetText(rs["startpos"].text());
    착지->SetText(rs["endpos"].text());
    품목->SetText(rs["item"].text());
    (spart == 0 ? 매출단가 : 매출액)->SetText(Number(rs["outprice"].num()));
    (spart == 0 ? 매입단가 : 매입액)->SetText(Number(rs["inprice"].num()));
  });
  loading_ = false;
}

void frm단가표관리::FillListRow(int row, qint64 id) {
  // The null entry stands for column 2, which takes the kind combo's text instead of a text box.
  const QList<ui::MyText*> boxes = {거래처명, nullptr, 발지, 착지, 품목, 매출단가, 매입단가, 매출액, 매입액};
  for (int c = 1; c <= 9; ++c) sp->SetText(c, row, boxes[c - 1] ? boxes[c - 1]->TextVal() : 단가구분->currentText());
  sp->SetText(kIdCol, row, QString::number(id));
}

void frm단가표관리::SaveRate() {
  // Index 1 is per ton and index 2 is per vehicle; the blank index 0 fails the second check.
  const int kind = 단가구분->currentIndex();
  const bool perTon = kind == 1;
  // A per-ton rate takes its figures from the rate boxes; any other kind takes them from the
  // amount boxes.
  ui::MyText* salesBox = perTon ? 매출단가 : 매출액;
  ui::MyText* buyBox = perTon ? 매입단가 : 매입액;
  const double sales = text::Val(salesBox->TextVal());
  const double buy = text::Val(buyBox->TextVal());
  struct Check {
    bool failed;
    QString message;
    QWidget* focus;
  };
  const Check checks[] = {
      {거래처명->TextVal().isEmpty(), "거래처명을 입력하세요.", 거래처명},
      {kind != 1 && kind != 2, "단가구분을 선택하세요.", 단가구분},
      {발지->TextVal().isEmpty(), "발지를 입력하세요.", 발지},
      {착지->TextVal().isEmpty(), "착지를 입력하세요.", 착지},
      {perTon && (sales == 0 || buy == 0), "톤당단가일 경우 매출단가와 매입단가는 반드시 입력하셔야 합니다.",
       sales == 0 ? salesBox : buyBox},
      {kind == 2 && (sales == 0 || buy == 0), "차당단가일 경우 매출액과 매입액은 반드시 입력하셔야 합니다.",
       sales == 0 ? salesBox : buyBox},
  };
  // Checks run in order, and only the first failure is reported, with focus on its field. Kind 2
  // with sales 50000 and purchase 0 passes the per-ton check and fails the per-vehicle one, so
  // focus goes to 매입액.
  for (const Check& c : checks) {
    if (!c.failed) continue;
    Say(c.message);
    c.focus->setFocus();
    return;
  }
  const QString key = txtSel->text().trimmed();
  // An empty txtSel means no row is selected, so the entry is saved as a new row.
  if (key.isEmpty()) {
    qint64 id = 0;
    if (!RunWithErrorRule([&] {
          // The insert and the read of its new ID run inside one transaction, which is committed
          // only after both.
          db::Transaction t(*gCompanyDb);
          gCompanyDb->Execute("insert into codeprice (spart, outcomp, startpos, endpos, item, outprice, inprice) "
                              "values (?, ?, ?, ?, ?, ?, ?)",
                              {kind - 1, 거래처명->TextVal(), 발지->TextVal(), 착지->TextVal(), db::NotNull(품목->TextVal()),
                               sales, buy});
          id = gCompanyDb->LastInsertId();
          t.Commit();
        }))
      return;
    // The new row is added at the end of the grid rather than listed again, so it stays out of the
    // query's sort order until the next listing.
    const int r = sp->MaxRows() + 1;
    sp->SetMaxRows(r);
    FillListRow(r, id);
    ClearRateEntry();
    return;
  }
  // Otherwise the selected row is updated in place, keyed by the ID in txtSel.
  const qint64 id = static_cast<qint64>(text::Val(key));
  // The changed kind and client are written too, so that the row and the list say the same.
  if (!RunWithErrorRule([&] {
        gCompanyDb->Execute("update codeprice set spart = ?, outcomp = ?, startpos = ?, endpos = ?, item = ?, "
                            "outprice = ?, inprice = ? where ID = ?",
                            {kind - 1, 거래처명->TextVal(), 발지->TextVal(), 착지->TextVal(), db::NotNull(품목->TextVal()),
                             sales, buy, id});
      }))
    return;
  // The grid row with this ID is rewritten from the boxes; if no row matches, the grid is left as
  // it was.
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    if (static_cast<qint64>(text::Val(sp->GetText(kIdCol, r))) != id) continue;
    FillListRow(r, id);
    break;
  }
  ClearRateEntry();
}

void frm단가표관리::DeleteRate() {
  const QString key = txtSel->text().trimmed();
  // Without a selected row there is nothing to delete.
  if (key.isEmpty()) {
    Say("삭제할 자료를 선택하세요.");
    return;
  }
  if (ui::MsgBox("삭제하시겠습니까?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  // A failed delete returns before the grid or the entry boxes are touched.
  if (!RunWithErrorRule([&] {
        gCompanyDb->Execute("delete from codeprice where ID = ?", {static_cast<qint64>(text::Val(key))});
      }))
    return;
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    // The row is matched by the trimmed ID text, the same text that the click put into txtSel.
    if (sp->GetText(kIdCol, r).trimmed() != key) continue;
    sp->RemoveRows(r, 1);
    break;
  }
  ClearRateEntry();
}
