/*
 * Shows the shipper accounts that one client of the current company has in the central database.
 * It lets the user set a new password for the account picked in the list, or delete it. Form_Load
 * lays out the panel, builds the four-column grid and fills it once through 불러오기. A row click puts
 * that account's id into the locked id box, and 저장 and 삭제 act on whatever id the box holds. Both
 * then patch the grid row in place instead of reloading. Passwords are sent to the database
 * through password::Hash, and the grid only shows whether one is set.
 */
#include "clients_vehicles/pop화주아이디.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "clients_vehicles/ShipperAccounts.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Password.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/frmMain.h"

pop화주아이디::pop화주아이디() : ui::Form("pop화주아이디", "화주아이디") {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SSPanel7 = new QFrame(this);
  SSPanel7->setObjectName("SSPanel7");
  SSPanel7->setFrameShape(QFrame::Panel);
  화주아이디 = new ui::MyText(SSPanel7);
  화주아이디->setObjectName("화주아이디");
  화주아이디->setAccessibleName("화주아이디");
  화주아이디->SetLocked(true);
  비밀번호 = new ui::MyText(SSPanel7);
  비밀번호->setObjectName("비밀번호");
  비밀번호->setAccessibleName("비밀번호");
  비밀번호->SetPasswordChar("*");
  for (auto [i, caption] : {std::pair{0, " 닫기"}, {1, " 저장"}, {2, " 삭제"}}) {
    auto* b = new rButton(SSPanel7);
    b->InitProperties();
    b->SetCaption(QString::fromUtf8(caption));
    b->setObjectName(QString("버튼(%1)").arg(i));
    b->setAccessibleName(b->objectName());
    b->setMinimumSize(ui::Px(900), ui::Px(400));
    버튼[i] = b;
    connect(b, &rButton::Click, this, [this, i] { 버튼_Click(i); });
  }
  sp = new grid::Spread(SSPanel7);
  sp->setObjectName("sp");
  sp->setAccessibleName("sp");
  connect(sp, &grid::Spread::Click, this, [this](int col, int row) { sp_Click(col, row); });
}

// An empty stored value gives an empty cell and any other value gives the same mark, so neither
// the stored text nor a typed password ever reaches the grid.
QString pop화주아이디::PasswordMark(const QString& stored) {
  return stored.isEmpty() ? QString() : QStringLiteral("설정됨");
}

void pop화주아이디::Form_Load() {
  auto* g = new QGridLayout(SSPanel7);
  g->addWidget(new QLabel("화주아이디", SSPanel7), 0, 0);
  g->addWidget(화주아이디, 0, 1);
  g->addWidget(new QLabel("비밀번호", SSPanel7), 0, 2);
  g->addWidget(비밀번호, 0, 3);
  g->addWidget(버튼[1], 0, 4);
  g->addWidget(버튼[2], 0, 5);
  g->addWidget(버튼[0], 0, 6);
  g->addWidget(sp, 1, 0, 1, 7);
  SSPanel7->setFixedSize(ui::Px(9600), ui::Px(4800));
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(SSPanel7);
  adjustSize();
  setFixedSize(sizeHint());
  // The popup sits at a fixed offset from the main window's top-left corner when there is one,
  // otherwise it is centred on the primary screen.
  if (frmMain* main = frmMain::Instance()) {
    const QPoint origin = main->frameGeometry().topLeft();
    move(origin.x() + ui::Px(1320), origin.y() + ui::Px(3090));
  } else if (QScreen* s = QGuiApplication::primaryScreen()) {
    move(s->availableGeometry().center() - rect().center());
  }
  sp->SetMaxCols(4);
  const std::pair<const char*, double> cols[] = {{"등록일시", 20.25}, {"화주아이디", 17.62}, {"비밀번호", 12.33}, {"휴대폰", 13.83}};
  for (int c = 1; c <= 4; ++c) {
    sp->SetText(c, 0, QString::fromUtf8(cols[c - 1].first));
    sp->SetColWidthUnits(c, cols[c - 1].second);
  }
  sp->SetRowHeightUnits(0, 18.2);
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  sp->SetRowHeadersShow(false);
  // The list starts with no rows, and 불러오기 appends them one at a time.
  sp->SetMaxRows(0);
  불러오기();
}

void pop화주아이디::Form_Activate() {
  if (화주아이디->TextVal().isEmpty())
    화주아이디->setFocus();
  else
    sp->setFocus();
}

// Appends without clearing, so it relies on running once, from Form_Load. Without the central
// database the list stays empty.
void pop화주아이디::불러오기() {
  if (!gCentralDb) return;
  RunWithErrorRule([&] {
    db::Recordset rs = shipper_accounts::ListAccounts(*gCentralDb, gCompanyId, 거래처명);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int row = sp->MaxRows() + 1;
      sp->SetMaxRows(row);
      sp->SetText(1, row, rs["등록일시"].text());
      sp->SetText(2, row, rs["화주아이디"].text());
      sp->SetText(3, row, PasswordMark(rs["화주비밀번호"].text()));
      sp->SetText(4, row, rs["휴대폰"].text());
    }
  });
}

void pop화주아이디::sp_Click(int, int row) {
  // Row 0 is the header, so clicks there or past the last row are ignored.
  if (row < 1 || row > sp->MaxRows() || !gCentralDb) return;
  sp->SetRow(row);
  sp->SetCol(2);
  const QString id = sp->GetText(2, row).trimmed();
  RunWithErrorRule([&] {
    db::Recordset rs = shipper_accounts::FindAccount(*gCentralDb, id);
    // The account is re-read by id and taken only when it still belongs to this company and this
    // client. Otherwise both boxes keep what they held.
    if (rs.IsEOF() || rs["회사아이디"].text() != gCompanyId || rs["거래처명"].text() != 거래처명) return;
    화주아이디->SetText(rs["화주아이디"].text());
    // A stored password is never shown: the field takes a new one.
    비밀번호->SetText(QString());
  });
}

void pop화주아이디::저장() {
  const QString id = 화주아이디->TextVal();
  if (id.isEmpty()) {
    ui::MsgBox("화주 아이디가 선택되지 않았습니다.", ui::vbQuestion);
    return;
  }
  const QString plain = 비밀번호->TextVal();
  if (plain.isEmpty()) {
    ui::MsgBox("비밀번호가 입력되지 않았습니다.", ui::vbQuestion);
    비밀번호->setFocus();
    return;
  }
  if (ui::MsgBox("저장하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  // The right checked is the client screen's save right. A refusal or a missing database returns
  // silently, even though the user has already confirmed.
  if (!HasRight("frm거래처등록", "저장") || !gCentralDb) return;
  if (!RunWithErrorRule([&] { shipper_accounts::SetPassword(*gCentralDb, gCompanyId, 거래처명, id, password::Hash(plain)); }))
    return;
  // This runs only after the database write succeeded. Every row with this id gets the set mark,
  // because the typed password is non-empty here.
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->GetText(2, r).trimmed() == id) sp->SetText(3, r, PasswordMark(plain));
  ui::MsgBox("업데이트 되었습니다.", ui::vbQuestion);
}

void pop화주아이디::삭제() {
  const QString id = 화주아이디->TextVal();
  if (id.isEmpty()) {
    ui::MsgBox("화주 아이디가 선택되지 않았습니다.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("삭제하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes) return;
  if (!HasRight("frm거래처등록", "삭제") || !gCentralDb) return;
  if (!RunWithErrorRule([&] { shipper_accounts::Delete(*gCentralDb, gCompanyId, 거래처명, id); })) return;
  // Scans from the bottom and removes only the first match, so each delete removes one row.
  for (int r = sp->MaxRows(); r >= 1; --r)
    if (sp->GetText(2, r).trimmed() == id) {
      sp->RemoveRows(r, 1);
      break;
    }
  // Both boxes are cleared, so a second 저장 or 삭제 finds no id and stops at its first check.
  화주아이디->SetText(QString());
  비밀번호->SetText(QString());
  sp->setFocus();
}

void pop화주아이디::버튼_Click(int index) {
  switch (index) {
    case 0: Unload(); break;
    case 1: 저장(); break;
    case 2: 삭제(); break;
    default: break;
  }
}
