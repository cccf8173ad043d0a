/*
 * Lists the company's own business entities in the read-only grid sp and edits one of them at a
 * time in the entry panel. A grid click copies the entity key from column 1's cell tag into the
 * hidden txtSel, and txtSel's textChanged signal loads that entity into the boxes; an empty txtSel
 * stands for a new entity. Loading and saving both walk the fields map, so every box in it is read
 * and written under its column name. A save writes the company row, reloads the list, calls
 * CopyDefaultEntityToRegistry on the central database and writes the virtual account back to the
 * registry when the registry's account was on screen.
 */
#include "users_company/frm주선사등록.h"

#include <QLabel>

#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/CompanyAccount.h"
#include "shell/Database.h"
#include "shell/Rights.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "shell/Helpers.h"
#include "users_company/OwnEntities.h"
#include "users_company/pop주소찾기.h"

namespace {
// The rights key checked by HasRight before SaveEntity saves ("저장") and before DeleteEntity
// deletes ("삭제").
const ScreenRightsKey kScreen("frm주선사등록");

using ui::Say;

using ui::Named;
using ui::Place;

// The list's columns 2 to 15, by the entity column each shows (설치일자 last).
const QStringList kListColumns = {"사용자상호", "전화번호", "팩스번호", "휴대폰번호", "이메일주소", "담당자",
                                  "사업자번호", "사업자명", "대표자명", "업태", "종목", "우편물우편번호",
                                  "주소1", "설치일자"};
// One header per grid column 1 to 15, so kListHeaders[c - 1] captions column c. Column c from 2 to
// 14 shows kListColumns[c - 2]; for example, column 7 "담당자명" shows the entity column "담당자". Column
// 15 shows installDate instead.
const QStringList kListHeaders = {"√", "사용자상호", "전화번호", "팩스번호", "휴대폰번호", "이메일주소", "담당자명",
                                  "사업자번호", "사업자명", "대표자명", "업태", "종목", "우편번호",
                                  "사업장주소", "설치일자"};
// The constructor sets a width only when the entry is above 0, so columns 7 and 10 keep the grid's
// default width.
const double kListWidths[] = {2.25, 12, 13.5, 13.5, 13.5, 12.5, 0, 10, 19.5, 0, 13.25, 13.25, 8.08, 22, 10};

// One entry box. column is both the box's object name and its key in fields; textType, maxLength
// and ime are applied only when they are nonzero.
struct FieldSpec {
  const char* column;
  const char* label;
  int textType;
  int maxLength;
  int ime;  // 10 Hangul, 8 Latin, 0 none
};
// Left column, then right column, as the entry panel shows them; the address rows follow.
const FieldSpec kLeft[] = {{"사용자상호", "사용자상호", 0, 0, 10}, {"전화번호", "전화번호", 9, 0, 0},
                           {"팩스번호", "팩스번호", 9, 0, 0},     {"휴대폰번호", "휴대폰번호", 9, 0, 0},
                           {"법인번호", "법인번호", 2, 15, 10}};
// Both arrays hold exactly five specs: the constructor's loop reads index 0 to 4 of each and puts
// pair i on the same row.
const FieldSpec kRight[] = {{"사업자번호", "사업자번호", 1, 13, 0}, {"사업자명", "사업자명", 0, 0, 10},
                            {"대표자명", "대표자명", 0, 0, 10},     {"업태", "업태", 0, 0, 10},
                            {"종목", "종목", 0, 0, 10}};
// Layout in the units Place takes. Each row sits 450 below the one before it, with left labels at
// 120, left boxes at 1250, right labels at 3550 and right boxes at 4680.
constexpr int kRowStep = 450;
constexpr int kLabelWidth = 1100;
constexpr int kFieldWidth = 2200;
constexpr int kLeftLabel = 120, kLeftField = 1250, kRightLabel = 3550, kRightField = 4680;
}  // namespace

frm주선사등록::frm주선사등록() : ui::Form("frm주선사등록", QStringLiteral("자사등록")) {
  backPanel = new QFrame(this);
  Named(backPanel, "backPanel");
  const QStringList captions = {"신규", "저장", "삭제", "닫기"};
  for (int i = 0; i < 4; ++i) {
    버튼[i] = new rButton(backPanel);
    Named(버튼[i], QString("버튼(%1)").arg(i));
    버튼[i]->SetCaption(captions[i]);
    Place(버튼[i], 120 + 990 * i, 120, 945, 795);
    connect(버튼[i], &rButton::Click, this, [this, i] { 버튼_Click(i); });
  }
  SSPanel2 = new QFrame(backPanel);
  Named(SSPanel2, "SSPanel2");
  SSPanel2->setFrameShape(QFrame::StyledPanel);
  Place(SSPanel2, 120, 1050, 7065, 6300);

  // Makes a caption in SSPanel2 that is 390 high; its width defaults to kLabelWidth.
  auto label = [this](const QString& text, int left, int top, int width = kLabelWidth) {
    auto* l = new QLabel(text, SSPanel2);
    Place(l, left, top, width, 390);
    return l;
  };
  // Makes a caption and its box, names the box after its column and registers it in fields.
  // LoadSelectedEntity and SaveEntity therefore handle every box made here unless it is removed
  // from fields again.
  auto field = [this, &label](const FieldSpec& f, int labelLeft, int fieldLeft, int top, int width = kFieldWidth) {
    label(QString::fromUtf8(f.label), labelLeft, top);
    auto* b = new rTextBox(SSPanel2);
    const QString column = QString::fromUtf8(f.column);
    Named(b, column);
    Place(b, fieldLeft, top, width, 390);
    if (f.textType) b->SetTextType(f.textType);
    if (f.maxLength) b->SetMaxlength(f.maxLength);
    if (f.ime) b->SetIMEMode(f.ime);
    fields[column] = b;
    return b;
  };
  int top = 120;
  // Row i sits at top 120 + 450·i; after five rows top is 2370, which is where the business
  // address row goes.
  for (int i = 0; i < 5; ++i, top += kRowStep) {
    field(kLeft[i], kLeftLabel, kLeftField, top);
    field(kRight[i], kRightLabel, kRightField, top);
  }
  label("사업장주소", kLeftLabel, top);
  // Here labelLeft is kLeftField, so the "우편번호" caption sits where the boxes start and the box
  // itself sits 1000 further right, 1200 wide.
  사업장우편번호 = field({"사업장우편번호", "우편번호", 3, 8, 0}, kLeftField, kLeftField + 1000, top, 1200);
  label("거래처구분", kRightLabel, top);
  const QStringList kinds = {"주선", "운수", "화주"};
  // Three options placed 750 apart from kRightField. They are not in fields; ClearEntityFields
  // unchecks them.
  for (int i = 0; i < 3; ++i) {
    거래처구분[i] = new QRadioButton(kinds[i], SSPanel2);
    Named(거래처구분[i], QString("거래처구분(%1)").arg(i));
    Place(거래처구분[i], kRightField + 750 * i, top, 740, 390);
  }
  top += kRowStep;
  // The address box spans from the left box column to the right edge of the right column: 4680 +
  // 2200 − 1250 = 5630 wide.
  주소1 = field({"주소1", "주소", 0, 0, 10}, kLeftLabel, kLeftField, top, kRightField + kFieldWidth - kLeftField);
  top += kRowStep;
  field({"이메일주소", "E-mail 주소", 0, 0, 8}, kLeftLabel, kLeftField, top);
  field({"담당자", "담당자", 0, 0, 10}, kRightLabel, kRightField, top);
  top += kRowStep;
  field({"은행", "은행/예금주", 0, 0, 10}, kLeftLabel, kLeftField, top);
  field({"계좌번호", "계좌번호", 0, 0, 10}, kRightLabel, kRightField, top);
  top += kRowStep;
  label("가상계좌", kLeftLabel, top);
  top += kRowStep;
  label("은행", kLeftLabel, top);
  가상계좌은행 = new rComboBox(SSPanel2);
  Named(가상계좌은행, "가상계좌은행");
  Place(가상계좌은행, kLeftField, top, kFieldWidth, 390);
  // Made through field for its caption and layout, then taken out of fields so the generic loops
  // skip it. LoadSelectedEntity fills it from virtualAccount or from the registry, and SaveEntity
  // reads it into virtualAccount.
  가상계좌 = field({"가상계좌", "계좌번호", 0, 0, 10}, kRightLabel, kRightField, top);
  fields.remove("가상계좌");
  top += kRowStep;
  label("기본사업자", kLeftLabel, top);
  chk기본사용자 = new QCheckBox("기본 사업자로 설정", SSPanel2);
  Named(chk기본사용자, "chk기본사용자");
  Place(chk기본사용자, kLeftField, top, kFieldWidth, 390);
  label("설치일자", kRightLabel, top);
  chk설치일자 = new QCheckBox(SSPanel2);
  Named(chk설치일자, "chk설치일자");
  Place(chk설치일자, kRightField, top, 300, 390);
  설치일자 = new QDateEdit(SSPanel2);
  Named(설치일자, "설치일자");
  설치일자->setDisplayFormat("yyyy-MM-dd");
  설치일자->setCalendarPopup(true);
  Place(설치일자, kRightField + 330, top, kFieldWidth - 330, 390);
  // The date can only be edited while its check box is ticked; unticked, InstallDate returns an
  // empty string.
  connect(chk설치일자, &QCheckBox::toggled, 설치일자, &QWidget::setEnabled);
  // Two steps down leaves an empty row above the mail address.
  top += kRowStep * 2;
  label("우편물주소", kLeftLabel, top);
  우편물우편번호 = field({"우편물우편번호", "우편번호", 3, 8, 0}, kLeftField, kLeftField + 1000, top, 1200);
  top += kRowStep;
  주소동 = field({"주소동", "주소(동)", 0, 0, 10}, kLeftLabel, kLeftField, top, kRightField + kFieldWidth - kLeftField);
  // The loop above created this box; this line only keeps a direct pointer to it.
  사용자상호 = fields["사용자상호"];
  // The postcodes are set by the finder, a loaded entity and the emptying of their address only.
  사업장우편번호->SetEnabled(false);
  우편물우편번호->SetEnabled(false);
  주소1->SetAutoMove(1);
  주소동->SetAutoMove(1);
  // Enter in either address box opens the finder with the box's code, "1" for business or "2" for
  // mail, and the postcode box that belongs to it.
  주소1->KeyDown = [this](int& keyCode, int&) { AddressKeyDown("1", 주소1, 사업장우편번호, keyCode); };
  주소동->KeyDown = [this](int& keyCode, int&) { AddressKeyDown("2", 주소동, 우편물우편번호, keyCode); };
  // Because the postcode boxes are disabled, emptying the address is the only way the user can
  // clear a postcode.
  주소1->Change = [this] {
    if (주소1->TextVal().isEmpty()) 사업장우편번호->SetText(QString());
  };
  주소동->Change = [this] {
    if (주소동->TextVal().isEmpty()) 우편물우편번호->SetText(QString());
  };

  // Holds the selected entity's key as text. Every change to it reloads the panel, so code that
  // only wants to clear it blocks its signals.
  txtSel = new QLineEdit(backPanel);
  Named(txtSel, "txtSel");
  txtSel->hide();
  connect(txtSel, &QLineEdit::textChanged, this, [this] { LoadSelectedEntity(); });

  sp = new grid::Spread(backPanel);
  Named(sp, "sp");
  // Fifteen columns and no rows until LoadEntityList fills them.
  sp->SetMaxCols(15);
  sp->SetMaxRows(0);
  for (int c = 1; c <= 15; ++c) {
    sp->SetText(c, 0, kListHeaders[c - 1]);
    if (kListWidths[c - 1] > 0) sp->SetColWidthUnits(c, kListWidths[c - 1]);
  }
  sp->SetOperationMode(grid::OperationMode::ReadOnly);
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { sp_Click(col, row); });

  // The default finder; tests can assign another callable with the same signature.
  findAddress = [](const QString& code, ui::MyText* area, ui::MyText* postcode) {
    return FindAddress(code, area, postcode);
  };
  ColourBoxes(this);
}

void frm주선사등록::Form_Load() {
  // Raised for the whole load; Form_Activate lowers it again.
  gFormLoading = true;
  // What is typed fits the column it is saved into, alike on both engines.
  LimitBoxesToColumns(this, gCompanyDb.get(), "주선사정보");
  Form_Resize();
  sp->SetMaxRows(0);
  // An empty date leaves the picker showing today, unticked and disabled.
  SetInstallDate(QString());
  // The empty first item lets the bank stay blank, which is what ClearEntityFields selects.
  for (const char* bank : {"", "국민은행", "기업은행", "신한은행", "우체국"}) 가상계좌은행->AddItem(QString::fromUtf8(bank));
  LoadEntityList();
}

void frm주선사등록::Form_Activate() {
  TabActivateHook(this);
  gFormLoading = false;
}

void frm주선사등록::Form_Unload(int&) { TabUnloadHook(); }

void frm주선사등록::Form_Resize() {
  QWidget* host = parentWidget();
  // Sizes come from the parent widget converted to twips, or from the form's own scale when there
  // is no parent. A zero size returns before anything is placed.
  const int W = host ? ui::Twips(host->width()) : ScaleWidth();
  const int H = host ? ui::Twips(host->height()) : ScaleHeight();
  if (W <= 0 || H <= 0) return;
  Place(backPanel, 0, 0, W, H);
  // Both the panel and the grid are H − 1200 high, clamped at 0; for example, H = 6000 gives 4800.
  // The grid starts 120 to the right of the panel's edge (120 + 7065 + 120) and spans W − 7365.
  Place(SSPanel2, 120, 1050, 7065, std::max(0, H - 1200));
  Place(sp, 7305, 1050, std::max(0, W - 7365), std::max(0, H - 1200));
  // Row heights are applied only when the shared height is positive, and they are applied to every
  // current row.
  if (gGridRowHeight > 0)
    for (int r = 1; r <= sp->MaxRows(); ++r) sp->SetRowHeight(r, gGridRowHeight * 15);
}

// Index follows the captions 신규, 저장, 삭제, 닫기.
void frm주선사등록::버튼_Click(int index) {
  switch (index) {
    case 0: StartNewEntity(); break;
    case 1: SaveEntity(); break;
    case 2: DeleteEntity(); break;
    case 3: Unload(); break;
    default: break;
  }
}

void frm주선사등록::SetInstallDate(const QString& date) {
  // Only a yyyy-MM-dd string parses. Anything else, such as an empty string, shows today, unticked
  // and disabled.
  const QDate d = QDate::fromString(date, "yyyy-MM-dd");
  설치일자->setDate(d.isValid() ? d : sys::Today());
  chk설치일자->setChecked(d.isValid());
  설치일자->setEnabled(d.isValid());
}

QString frm주선사등록::InstallDate() const {
  // An empty string here is what a save stores when there is no install date.
  return chk설치일자->isChecked() ? 설치일자->date().toString("yyyy-MM-dd") : QString();
}

// Rows are reset first so that a failed read leaves an empty list. Row r = i + 1 keeps the entity
// key as text in column 1's cell tag, which sp_Click and DeleteEntity read back.
void frm주선사등록::LoadEntityList() {
  sp->SetMaxRows(0);
  RunWithErrorRule([this] {
    const QList<entities::Entity> list = entities::ReadEntities(*gCompanyDb);
    sp->SetMaxRows(list.size());
    for (int i = 0; i < list.size(); ++i) {
      const entities::Entity& e = list[i];
      const int r = i + 1;
      // ○ marks the default entity.
      sp->SetText(1, r, e.isDefault ? "○" : "");
      for (int c = 2; c <= 15; ++c)
        sp->SetText(c, r, c == 15 ? e.installDate : e.Field(kListColumns[c - 2]));
      sp->SetCellTag(1, r, QString::number(e.key));
    }
  });
  // Called again so the new rows take the shared row height.
  Form_Resize();
}

void frm주선사등록::ClearEntityFields() {
  // Cleared so that a later save does not write the boxes' account into the registry.
  registryAccountShown_ = false;
  for (rTextBox* b : fields) b->SetText(QString());
  가상계좌->SetText(QString());
  가상계좌은행->SetTextVal(QString());
  chk기본사용자->setChecked(false);
  // An auto-exclusive radio button cannot be unchecked directly, so exclusivity is switched off
  // around setChecked(false).
  for (QRadioButton* o : 거래처구분) {
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
  SetInstallDate(QString());
}

void frm주선사등록::StartNewEntity() {
  {
    // Blocked so that clearing txtSel does not fire LoadSelectedEntity, which would call
    // StartNewEntity again.
    QSignalBlocker quiet(txtSel);
    txtSel->clear();
  }
  ClearEntityFields();
  사용자상호->MyText1->setFocus();
  sp->ClearSelection();
}

void frm주선사등록::sp_Click(int, int row) {
  // Ignores the header row and clicks outside the filled rows.
  if (row < 1 || row > sp->MaxRows()) return;
  txtSel->setText(sp->CellTag(1, row).trimmed());
}

void frm주선사등록::LoadSelectedEntity() {
  const QString sel = txtSel->text().trimmed();
  if (sel.isEmpty()) {
    StartNewEntity();
    return;
  }
  RunWithErrorRule([&] {
    // Text that is not a number converts to key 0. When no entity is found, the boxes keep
    // whatever they showed before.
    auto e = entities::ReadEntity(*gCompanyDb, sel.toLongLong());
    if (!e) return;
    ClearEntityFields();
    // Every box in fields gets the entity's value for its column name.
    for (auto it = fields.begin(); it != fields.end(); ++it) it.value()->SetText(e->Field(it.key()));
    chk기본사용자->setChecked(e->isDefault);
    가상계좌은행->SetTextVal(e->virtualBank);
    가상계좌->SetText(e->virtualAccount);
    SetInstallDate(e->installDate);
  });
  // Only the default entity, and only with a central database, replaces the loaded account with
  // the registry's account and raises registryAccountShown_.
  if (!chk기본사용자->isChecked() || !gCentralDb) return;
  RunWithErrorRule([&] {
    // The default entity shows the company's virtual account as the registry keeps it.
    if (auto va = entities::ReadRegistryVirtualAccount(*gCentralDb, gCompanyId)) {
      가상계좌은행->SetTextVal(va->bank);
      가상계좌->SetText(va->number);
      registryAccountShown_ = true;
    }
  });
}

void frm주선사등록::SaveEntity() {
  if (!HasRight(kScreen, "저장")) return;
  const QString name = 사용자상호->TextVal();
  if (name.isEmpty()) {
    Say("사용자 상호를 입력하세요.");
    사용자상호->MyText1->setFocus();
    return;
  }
  entities::Entity e;
  // An empty txtSel gives key 0, which marks a new entity.
  e.key = txtSel->text().trimmed().toLongLong();
  for (auto it = fields.begin(); it != fields.end(); ++it)
    e.fields[it.key()] = it.value()->TextType() != 0 ? it.value()->Text() : it.value()->TextVal();
  e.installDate = InstallDate();
  e.isDefault = chk기본사용자->isChecked();
  e.virtualBank = 가상계좌은행->TextVal().trimmed();
  e.virtualAccount = 가상계좌->TextVal().trimmed();
  // The account shown for the default entity is the company's: what the user left there is kept there.
  const bool companyAccount = registryAccountShown_;
  bool exists = false;
  // The name check blocks only new entities (key 0). An existing entity renamed to a name that is
  // already taken still saves.
  if (!RunWithErrorRule([&] { exists = entities::NameExists(*gCompanyDb, name); })) return;
  if (e.key == 0 && exists) {
    Say("입력하신 사용자 상호가 이미 존재합니다.\r\n다른 이름으로 저장해주세요.");
    사용자상호->MyText1->setFocus();
    return;
  }
  // On failure the panel keeps what was typed so the user can retry.
  if (!RunWithErrorRule([&] { entities::SaveEntity(*gCompanyDb, e); })) return;
  LoadEntityList();
  // The registry row is the second database: the company's save stands when it fails.
  if (gCentralDb) {
    try {
      entities::CopyDefaultEntityToRegistry(*gCompanyDb, *gCentralDb, gCompanyId);
      if (auto account = ReadCompanyAccount(*gCentralDb, gCompanyId)) {
        // Only when the registry's account was on screen are its bank and number overwritten with
        // the boxes' contents.
        if (companyAccount) {
          account->virtualAccountBank = e.virtualBank;
          account->virtualAccount = e.virtualAccount;
          WriteCompanyAccount(*gCentralDb, gCompanyId, *account);
        }
        // The orders and withdrawals of this session go on with the accounts as saved.
        UseCompanyAccount(*account);
      }
    } catch (const db::Error& err) {
      Say("자사 정보는 저장했지만 회사 등록정보에 반영하지 못했습니다.\r\n" + err.description());
    }
  }
  StartNewEntity();
}

void frm주선사등록::DeleteEntity() {
  if (!HasRight(kScreen, "삭제")) return;
  const QString sel = txtSel->text().trimmed();
  if (sel.isEmpty()) {
    Say("삭제할 자료를 선택하세요.");
    return;
  }
  bool isDefault = false;
  // A failed lookup aborts the delete.
  if (!RunWithErrorRule([&] { isDefault = entities::IsDefaultEntity(*gCompanyDb, sel.toLongLong()); })) return;
  if (isDefault) {
    // Every document needs an issuer: the default entity goes only after another one took its place.
    Say("기본 사업자는 삭제할 수 없습니다.\r\n다른 사업자를 기본 사업자로 저장한 뒤 삭제하세요.");
    return;
  }
  if (ui::MsgBox("정말로 삭제하시겠습니까?", ui::vbQuestion | ui::vbYesNo) != ui::vbYes) return;
  if (!RunWithErrorRule([&] { entities::DeleteEntity(*gCompanyDb, sel.toLongLong()); })) return;
  // Removes only the matching grid row instead of reloading the list, and stops at the first
  // match.
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    if (sp->CellTag(1, r).trimmed() != sel) continue;
    sp->RemoveRows(r, 1);
    break;
  }
  StartNewEntity();
}

void frm주선사등록::AddressKeyDown(const QString& code, rTextBox* areaBox, rTextBox* postcodeBox, int& keyCode) {
  // Acts only on Enter (13). An empty box, or one containing a space, is skipped; FindAddress
  // appends a space after a pick, so an address that is already finished is not searched again.
  if (keyCode != 13) return;
  const QString text = areaBox->TextVal();
  if (text.isEmpty() || text.contains(' ')) return;
  findAddress(code, areaBox->MyText1, postcodeBox->MyText1);
}
