/*
 * Manages a company's users and their rights on each menu screen. The left grid lists users. The
 * right grid has one row per menu item, with four check columns (view, save, delete, print) and a
 * box over each column's header that reflects the column and sets it as a whole. Clicking a user
 * fills the boxes and ticks that user's rights, and it disables txtID; txtID being enabled is what
 * marks an entry as new. Before saving, KeepProtectedRights forces some rights back on. Deleting
 * refuses the first account and the logged-in one, and a password reset also goes to the central
 * database.
 */
#include "users_company/frm사용자등록.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"
#include "shell/Helpers.h"
#include "users_company/UserAccounts.h"

namespace {
const ScreenRightsKey kScreen("frm사용자등록");
// Hidden column that holds each rights row's menu ID. Loading and saving match rights to rows by
// it.
constexpr int kIdCol = 7;
const QColor kEvenBand(240, 248, 255);
// Shown in place of the password for users who have one; the real value never reaches the grid.
const QString kMasked = QStringLiteral("**************");

using ui::Ask;
using ui::Say;

rButton* MakeButton(QWidget* parent, int index, const QString& caption) {
  auto* b = new rButton(parent);
  b->setObjectName(QString("버튼배열(%1)").arg(index));
  b->setAccessibleName(b->objectName());
  b->SetCaption(caption);
  return b;
}

using ui::Named;
using ui::Place;
}  // namespace

// Checked maps to 1, partial to 2 and unchecked to 0, the same codes that SetValue takes.
int RightsHeaderBox::Value() const {
  switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}

void RightsHeaderBox::SetValue(int v) {
  setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A click moves 1 to 0, and 0 or 2 to 1. Only code, through SetValue, can put the box into the
// partial state.
void RightsHeaderBox::nextCheckState() { SetValue(Value() == 1 ? 0 : 1); }

frm사용자등록::frm사용자등록() : ui::Form("frm사용자등록", QStringLiteral("사용자등록")) {
  backPanel = new QFrame(this);
  Named(backPanel, "backPanel");
  const QStringList captions = {"신규", "저장", "삭제", "닫기", "비밀번호 변경"};
  // The lefts are not in index order: button 4, the password change, sits between 삭제 and 닫기 and is
  // wider.
  const int lefts[] = {120, 1110, 2100, 4470, 3090};
  for (int i = 0; i < 5; ++i) {
    버튼배열[i] = MakeButton(backPanel, i, captions[i]);
    Place(버튼배열[i], lefts[i], 120, i == 4 ? 1335 : 945, 795);
    connect(버튼배열[i], &rButton::Click, this, [this, i] { 버튼배열_Click(i); });
  }
  SSPanel4 = new QFrame(backPanel);
  Named(SSPanel4, "SSPanel4");
  SSPanel4->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel4, 120, 1050, 5925, 2025);
  const QStringList labels = {"아이디", "사용자명", "연락처", "비고"};
  const QStringList names = {"txtID", "txtName", "txtTel", "txtMemo"};
  std::array<rTextBox*, 4> boxes{};
  for (int i = 0; i < 4; ++i) {
    auto* l = new rLabel(SSPanel4);
    l->SetCaption(labels[i]);
    // Each row of labels and boxes sits 450 units below the one before.
    Place(l, 120, 120 + 450 * i, 1215, 420);
    boxes[i] = new rTextBox(SSPanel4);
    Named(boxes[i], names[i]);
    Place(boxes[i], 1380, 120 + 450 * i, 4395, 420);
  }
  txtID = boxes[0];
  txtName = boxes[1];
  txtTel = boxes[2];
  txtMemo = boxes[3];
  txtID->SetIMEMode(8);
  txtName->SetIMEMode(10);
  txtTel->SetTextType(ui::kTextPhone);
  txtMemo->SetIMEMode(10);
  setTabOrder(txtID, txtName);
  setTabOrder(txtName, txtTel);
  setTabOrder(txtTel, txtMemo);

  sp2 = new grid::Spread(backPanel);
  Named(sp2, "sp2");
  Place(sp2, 120, 3210, 5925, 4005);
  sp2->SetMaxCols(3);
  sp2->SetMaxRows(0);
  const QStringList userHeaders = {"아이디", "비밀번호", "사용자명"};
  const double userWidths[] = {13.83, 13.83, 15.08};
  for (int c = 1; c <= 3; ++c) {
    sp2->SetText(c, 0, userHeaders[c - 1]);
    sp2->SetColWidthUnits(c, userWidths[c - 1]);
  }
  sp2->SetOperationMode(grid::OperationMode::ReadOnly);
  connect(sp2, &grid::Spread::Click, this, [this](int col, int row) { sp2_Click(col, row); });

  sp = new grid::Spread(backPanel);
  Named(sp, "sp");
  Place(sp, 6150, 1050, 5715, 6150);
  sp->SetMaxCols(kIdCol);
  sp->SetMaxRows(0);
  const QStringList rightHeaders = {"주메뉴", "부메뉴", "   조회", "   저장", "   삭제", "   출력"};
  // The four rights columns are wide enough for their box and its caption "허용".
  const double rightWidths[] = {6.12, 6.12, 8.5, 8.5, 8.5, 8.5};
  for (int c = 1; c <= 6; ++c) {
    sp->SetText(c, 0, rightHeaders[c - 1]);
    sp->SetColWidthUnits(c, rightWidths[c - 1]);
  }
  sp->SetColHidden(kIdCol, true);
  // The menu name columns are locked; only the four rights columns take clicks.
  sp->Block(1, -1, 2, -1).Lock(true);
  sp->Block(3, -1, 6, -1).CellType(grid::CellType::CheckBox).TypeCheckText("허용");
  // A tick in a rights cell updates that column's header box, and a tick in 조회 also copies to the
  // row's other rights.
  connect(sp, &grid::Spread::ButtonClicked, this, [this](int col, int row, int) { SyncRightsColumn(col, row); });

  const int boxLefts[] = {8235, 9075, 9915, 10755};
  for (int i = 0; i < 4; ++i) {
    auto* b = new RightsHeaderBox(backPanel);
    Named(b, QString("Check%1").arg(i + 1));
    // Over its column's header, without a caption of its own: it sets the right on every row.
    b->setAccessibleName(rightHeaders[i + 2].trimmed() + QStringLiteral(" 전체 허용"));
    Place(b, boxLefts[i], 1155, 195, 195);
    // Box i sets grid column i + 3, so Check1 covers 조회 in column 3.
    connect(b, &QCheckBox::clicked, this, [this, i] { Check_Click(i + 1); });
    (i == 0 ? Check1 : i == 1 ? Check2 : i == 2 ? Check3 : Check4) = b;
  }
  ColourBoxes(this);
}

// Any column other than 3 to 6 gives null, and callers use that to ignore clicks outside the
// rights columns.
RightsHeaderBox* frm사용자등록::HeaderBox(int col) const {
  switch (col) {
    case 3: return Check1;
    case 4: return Check2;
    case 5: return Check3;
    case 6: return Check4;
    default: return nullptr;
  }
}

void frm사용자등록::Form_Load() {
  // The flag stays set until Form_Activate clears it.
  gFormLoading = true;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "로그인",
                      {{"txtID", "아이디"}, {"txtName", "사용자명"}, {"txtTel", "연락처"}, {"txtMemo", "비고"}});
  Form_Resize();
  // The rights grid is built before ClearUserEntry, which then zeroes it and enables txtID for a
  // new entry.
  LoadUserList();
  BuildRightsGrid();
  ClearUserEntry();
}

void frm사용자등록::Form_Activate() {
  TabActivateHook(this);
  gFormLoading = false;
}

void frm사용자등록::Form_Unload(int&) { TabUnloadHook(); }

void frm사용자등록::Form_Resize() {
  QWidget* host = parentWidget() ? parentWidget() : nullptr;
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  if (W <= 0 || H <= 0) return;
  Place(backPanel, 0, 0, W, H);
  // The rights grid takes the width right of x 6150 and the height below y 1050; the user list
  // keeps its width and grows in height.
  Place(sp, 6150, 1050, std::max(0, W - 6225), std::max(0, H - 1230));
  Place(sp2, 120, 3210, 5925, std::max(0, H - 3375));
  // The width left over in the rights grid goes half to each caption column.
  int used = sp->ColWidth(0) + 380;
  // Column 0 plus 380 is counted in `used` together with the visible columns. A spare of 1001 adds
  // 500 to each of the two menu columns, and the odd 1 is dropped.
  for (int c = 1; c <= sp->MaxCols(); ++c)
    if (!sp->ColHidden(c)) used += sp->ColWidth(c);
  const int spare = ui::Twips(sp->width()) - used;
  if (spare > 0) {
    sp->SetColWidth(1, sp->ColWidth(1) + spare / 2);
    sp->SetColWidth(2, sp->ColWidth(2) + spare / 2);
  }
  if (gGridRowHeight > 0) {
    // Both grids get the configured row height; each setting unit becomes 15 in row height.
    for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetRowHeight(r, gGridRowHeight * 15);
    for (int r = 1; r <= sp2->MaxRows(); ++r) sp2->SetRowHeight(r, gGridRowHeight * 15);
  }
  // The header boxes lie at the left of the header cells of 조회, 저장, 삭제 and 출력, wherever the
  // widths put them.
  for (int c = 3; c <= 6; ++c) {
    RightsHeaderBox* box = HeaderBox(c);
    const QRect cell = sp->CellRect(c, 0);
    // A header cell with an empty rectangle leaves its box where it was.
    if (cell.isEmpty()) continue;
    box->resize(box->sizeHint());
    const QPoint at = sp->mapTo(backPanel, cell.topLeft());
    // The box sits 3 units inside the cell's left edge and is centred vertically.
    box->move(at.x() + 3, at.y() + (cell.height() - box->height()) / 2);
    box->raise();
  }
}

void frm사용자등록::LoadUserList() {
  // Events are off while the list is refilled and come back on even when the read fails.
  sp2->SetEventEnabled(false);
  sp2->SetMaxRows(0);
  RunWithErrorRule([this] {
    const QList<users::User> list = users::ReadUsers(*gCompanyDb);
    sp2->SetMaxRows(list.size());
    for (int i = 0; i < list.size(); ++i) {
      sp2->SetText(1, i + 1, list[i].id);
      sp2->SetText(2, i + 1, list[i].hasPassword ? kMasked : QString());
      sp2->SetText(3, i + 1, list[i].name);
    }
  });
  sp2->SetEventEnabled(true);
}

// Rebuilds one row for each menu item in the catalogue, with every right at "0".
void frm사용자등록::BuildRightsGrid() {
  sp->SetEventEnabled(false);
  sp->SetMaxRows(0);
  RunWithErrorRule([this] {
    const QList<users::MenuItem> items = users::ReadCatalogue(*gCompanyDb);
    sp->SetMaxRows(items.size());
    QString lastMain;
    for (int i = 0; i < items.size(); ++i) {
      const int r = i + 1;
      // The main menu name is written only on the first row of each run of the same main menu.
      if (items[i].mainName != lastMain) {
        sp->SetText(1, r, items[i].mainName);
        lastMain = items[i].mainName;
      }
      sp->SetText(2, r, items[i].subName);
      for (int c = 3; c <= 6; ++c) sp->SetText(c, r, "0");
      sp->SetText(kIdCol, r, items[i].menuId);
      // Rows are banded by main menu number: even numbers get the light blue and odd ones white.
      sp->Block(1, r, kIdCol, r).BackColor(items[i].mainNo % 2 == 0 ? kEvenBand : QColor(255, 255, 255));
    }
  });
  sp->SetEventEnabled(true);
}

void frm사용자등록::ClearRights() {
  sp->SetReDraw(false);
  for (int r = 1; r <= sp->MaxRows(); ++r)
    for (int c = 3; c <= 6; ++c) sp->SetText(c, r, "0");
  sp->SetReDraw(true);
}

void frm사용자등록::ClearUserEntry() {
  // Re-enabling txtID puts the screen back into new-user mode for SaveUserAndRights.
  txtID->SetEnabled(true);
  for (rTextBox* b : {txtID, txtName, txtTel, txtMemo}) b->SetText(QString());
  txtID->MyText1->setFocus();
  ClearRights();
}

void frm사용자등록::sp2_Click(int col, int row) {
  // The header row holds no user.
  if (row < 1 || row > sp2->MaxRows()) return;
  // Rights are zeroed first, so any menu without a stored right shows unticked.
  ClearRights();
  txtID->SetText(sp2->GetText(1, row).trimmed());
  // Disabling txtID makes a later save an update of this user rather than a new one.
  txtID->SetEnabled(false);
  RunWithErrorRule([this] {
    if (auto u = users::ReadUser(*gCompanyDb, txtID->TextVal())) {
      txtName->SetText(u->name);
      txtTel->SetText(u->phone);
      txtMemo->SetText(u->memo);
    }
    sp->SetEventEnabled(false);
    sp->SetReDraw(false);
    // Each stored right is matched to its grid row by menu ID; a right whose menu has no row is
    // dropped.
    for (const users::Rights& r : users::ReadRights(*gCompanyDb, txtID->Text().trimmed())) {
      for (int gr = 1; gr <= sp->MaxRows(); ++gr) {
        if (sp->GetText(kIdCol, gr).trimmed() != r.menuId) continue;
        sp->SetText(3, gr, QString::number(r.view));
        sp->SetText(4, gr, QString::number(r.save));
        sp->SetText(5, gr, QString::number(r.del));
        sp->SetText(6, gr, QString::number(r.print));
        break;
      }
    }
  });
  // Row 0 only recounts each column for its header box and copies nothing. Redraw and events come
  // back on after this even if the reads failed.
  for (int c = 3; c <= 6; ++c) SyncRightsColumn(c, 0);
  sp->SetReDraw(true);
  sp->SetEventEnabled(true);
  sp->setFocus();
}

void frm사용자등록::SyncRightsColumn(int col, int row) {
  RightsHeaderBox* box = HeaderBox(col);
  if (!box) return;
  // A change in the 조회 column of a row copies its value to the row's 저장, 삭제 and 출력 cells.
  if (col == 3 && row > 0) {
    const QString v = sp->GetText(3, row).trimmed() == "1" ? "1" : "0";
    for (int c = 4; c <= 6; ++c) sp->SetText(c, row, v);
  }
  int ticked = 0;
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->GetText(col, r).trimmed() == "1") ++ticked;
  // No ticks gives unchecked, every row ticked gives checked, and anything between gives partial;
  // 3 of 10 rows, for example, shows partial.
  box->SetValue(ticked == 0 ? 0 : ticked < sp->MaxRows() ? 2 : 1);
}

void frm사용자등록::Check_Click(int index) {
  RightsHeaderBox* box = HeaderBox(index + 2);
  if (!box) return;
  // The box has already flipped by the time this runs, so its value after the click decides what
  // every row gets.
  const QString v = box->Value() == 1 ? "1" : "0";
  // Events are off so that writing each row does not run the per-row sync.
  sp->SetEventEnabled(false);
  for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetText(index + 2, r, v);
  sp->SetEventEnabled(true);
}

void frm사용자등록::버튼배열_Click(int index) {
  switch (index) {
    case 0: ClearUserEntry(); break;
    case 1: SaveUserAndRights(); break;
    case 2: DeleteUser(); break;
    case 3: Unload(); break;
    case 4: ResetUserPassword(); break;
    default: break;
  }
}

bool frm사용자등록::KeepProtectedRights(const QString& id) {
  bool changed = false;
  auto tick = [&](int row, int col) {
    if (sp->GetText(col, row).trimmed() == "1") return;
    sp->SetText(col, row, "1");
    changed = true;
  };
  // When the first-account check fails, false is used.
  const bool first = RunWithErrorRule<bool>([&] { return users::IsFirstAccount(*gCompanyDb, id); }, false);
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    // The first account gets all four rights on every menu. Otherwise, a user editing their own
    // account keeps view and save on the user screen.
    if (first) {
      for (int c = 3; c <= 6; ++c) tick(r, c);
    } else if (id == gLoginId && sp->GetText(kIdCol, r).trimmed() == users::kUsersScreen) {
      tick(r, 3);
      tick(r, 4);
    }
  }
  // The header boxes are recounted and the user is told only when a tick was actually added.
  if (changed) {
    for (int c = 3; c <= 6; ++c) SyncRightsColumn(c, 0);
    Say(first ? "최초 등록 사용자는 모든 권한을 유지합니다."
              : "자신의 사용자등록 조회, 저장 권한은 해제할 수 없습니다.");
  }
  return changed;
}

void frm사용자등록::SaveUserAndRights() {
  if (!HasRight(kScreen, "저장")) return;
  // An enabled txtID means a new entry, and a disabled one means an edit of the user picked from
  // the list.
  const bool isNew = txtID->Enabled();
  users::User u;
  u.id = txtID->TextVal();
  u.name = txtName->TextVal();
  u.phone = txtTel->Text().trimmed();
  u.memo = txtMemo->TextVal();
  if (isNew) {
    if (u.id.isEmpty()) {
      Say("아이디를 입력하세요.");
      txtID->MyText1->setFocus();
      return;
    }
    bool exists = false;
    // A failed lookup stops the save, as does an ID that already exists.
    if (!RunWithErrorRule([&] { exists = users::ReadUser(*gCompanyDb, u.id).has_value(); })) return;
    if (exists) {
      Say("이미 등록된 아이디입니다.\r\n다른 아이디를 등록해주세요.");
      return;
    }
    if (!Ask("새로운 아이디를 등록하시겠습니까?")) return;
    KeepProtectedRights(u.id);
  } else {
    if (u.id.trimmed().isEmpty()) {
      Say("저장할 내용을 선택하세요.");
      return;
    }
    if (!Ask("현재 설정대로 아이디정보와 사용권한을 저장하시겠습니까?")) return;
    KeepProtectedRights(u.id);
  }
  QList<users::Rights> rights;
  // Every grid row is saved, whether it is ticked or not; cell text converts with toInt, so "1"
  // gives 1 and blank gives 0.
  for (int r = 1; r <= sp->MaxRows(); ++r)
    rights.append({sp->GetText(kIdCol, r).trimmed(), sp->GetText(3, r).trimmed().toInt(),
                   sp->GetText(4, r).trimmed().toInt(), sp->GetText(5, r).trimmed().toInt(),
                   sp->GetText(6, r).trimmed().toInt()});
  if (!RunWithErrorRule([&] { users::SaveUser(*gCompanyDb, u, isNew, rights); })) return;
  // Saving one's own account rebuilds the main window's menu, so changed rights apply at once.
  if (u.id == gLoginId)
    if (frmMain* m = frmMain::Instance()) m->메뉴설정신형();
  ClearUserEntry();
  LoadUserList();
}

void frm사용자등록::DeleteUser() {
  if (!HasRight(kScreen, "삭제")) return;
  const QString id = txtID->TextVal();
  if (id.isEmpty()) {
    Say("삭제할 내용을 선택하세요.");
    txtID->MyText1->setFocus();
    return;
  }
  bool first = false;
  // A failed check stops the delete rather than assuming the account is not the first one.
  if (!RunWithErrorRule([&] { first = users::IsFirstAccount(*gCompanyDb, id); })) return;
  if (first || id == gLoginId) {
    // A company must keep an account that can manage its users.
    Say(first ? "최초 등록 사용자는 삭제할 수 없습니다." : "로그인한 아이디는 삭제할 수 없습니다.");
    return;
  }
  if (!Ask(id + "을(를) 삭제하시겠습니까?")) return;
  if (!RunWithErrorRule([&] { users::DeleteUser(*gCompanyDb, id); })) return;
  ClearUserEntry();
  LoadUserList();
}

void frm사용자등록::ResetUserPassword() {
  // Resetting a password is gated by the screen's 삭제 right.
  if (!HasRight(kScreen, "삭제")) return;
  const QString id = txtID->TextVal();
  if (id.isEmpty()) {
    Say("아이디를 선택하지 않으셨습니다.");
    return;
  }
  if (!Ask("선택하신 아이디의 비밀번호를 초기화 하시겠습니까?")) return;
  // When the reset reports false, a retry message follows, but the entry is still cleared and the
  // list reloaded. When the call itself fails, nothing is cleared.
  bool centralDone = true;
  if (!RunWithErrorRule([&] { centralDone = users::ResetPassword(*gCompanyDb, gCentralDb.get(), gCompanyId, id); }))
    return;
  if (!centralDone) Say("로그인 계정의 비밀번호를 초기화하지 못했습니다.\r\n잠시 후 다시 시도하세요.");
  ClearUserEntry();
  LoadUserList();
}
