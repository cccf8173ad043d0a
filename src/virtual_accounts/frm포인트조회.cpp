/*
 * Shows the points of one shipper account over a period through the shared PointList grid, with
 * their sum in a locked amount box. The user types or clicks in the client box to get a search
 * list of active clients from 거래처정보, picks one, and then picks one of its accounts from 화주아이디 in
 * the 아이디 combo. A hidden 휴대폰 combo is filled in step with 아이디, and the two are kept on the same
 * index. menu_find reads vw_포인트 for the chosen account, with a running 잔액 worked out by the query.
 */
#include "virtual_accounts/frm포인트조회.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "controls/rTextBox.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/SearchList.h"
#include "shell/SharedState.h"
#include "virtual_accounts/Transfer.h"

using ui::Named;
using ui::Place;

namespace {

constexpr auto L = grid::HAlign::Left;
constexpr auto C = grid::HAlign::Center;
// Item numbers index kFields starting from 1, so item 6 is "포인트".
constexpr int kPointItem = 6;
const char* const kFields[] = {"날짜", "내용", "차량톤수", "운송료", "gubun", "포인트", "잔액"};

}  // namespace

frm포인트조회::frm포인트조회()
    : vacs::PointList(QStringLiteral("frm포인트조회"), QStringLiteral("포인트조회"), QStringLiteral("포인트조회"),
                      {{"날짜", 13, false, C},
                       {"내용", 30.5, false, L},
                       {"차량톤수", 11.25, false, C},
                       {"운송료", 13, true, L},
                       {"구분", 9.33, false, C},
                       {"포인트", 13, true, L},
                       {"잔액", 13, true, L}}) {
  auto label = [this](int index, const QString& caption, int left) {
    auto* l = Named(new QLabel(caption, SSPanel4), QString("MyLabel1(%1)").arg(index));
    l->setAlignment(Qt::AlignCenter);
    Place(l, left, 60, 1095, 405);
    MyLabel1[index] = l;
  };
  label(1, QStringLiteral("거래처명"), 4260);
  거래처명 = Named(new rTextBox(SSPanel4), "거래처명");
  Place(거래처명, 5400, 60, 2535, 405);
  // 거래처명 receives IME mode 10.
  거래처명->SetIMEMode(10);
  label(2, QStringLiteral("아이디"), 8010);
  아이디 = Named(new QComboBox(SSPanel4), "아이디");
  Place(아이디, 9120, 60, 1725, 405);
  AddButton(0, QStringLiteral("  조회"), 10890, true);
  label(3, QStringLiteral("포인트합계"), 12330);
  rTextBox1 = Named(new rTextBox(SSPanel4), "rTextBox1");
  rTextBox1->SetTextType(ui::kTextAmount);
  rTextBox1->SetLocked(true);
  Place(rTextBox1, 13470, 60, 1725, 405);
  AddButton(3, QStringLiteral("  닫 기"), 18840, true);
  // The accounts' mobile numbers, entry for entry beside 아이디; not shown.
  휴대폰 = Named(new QComboBox(this), "휴대폰");
  Place(휴대폰, 660, 8460, 2595, 405);
  휴대폰->hide();
  lstCode = Named(new QListWidget(this), "lstCode");
  lstCode->hide();
  // The grid is read-only: every cell is locked, and rows can be selected several at a time.
  sp->SetOperationMode(grid::OperationMode::ExtendedSelect);
  sp->Block(-1, -1, -1, -1).Lock(true);

  Winsock1->openingCheck = [this] {
    // A transfer needs a client name in the box.
    if (!거래처명->TextVal().trimmed().isEmpty()) return true;
    ui::MsgBox(QStringLiteral("거래처를 입력하세요."), ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
    거래처명->MyText1->setFocus();
    return false;
  };
  connect(아이디, &QComboBox::currentIndexChanged, this, [this](int i) {
    // The index check stops the two handlers from setting each other again and again.
    if (휴대폰->currentIndex() != i) 휴대폰->setCurrentIndex(i);
  });
  connect(휴대폰, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (아이디->currentIndex() != i) 아이디->setCurrentIndex(i);
  });
  거래처명->Change = [this] { ClientChanged(); };
  거래처명->MouseDown = [this](int&, int&, float&, float&) {
    // Clicking an empty client box opens the list of all clients.
    if (거래처명->Text().trimmed().isEmpty()) ShowClients(QString());
  };
  거래처명->LostFocus = [this] { HideSearchList(lstCode); };
  거래처명->KeyDown = [this](int& keyCode, int&) {
    // Keys are handled here only while the search list is shown; SearchListWalk takes the keys
    // that move through the list.
    if (!gSearchListShown) return;
    if (SearchListWalk(lstCode, keyCode)) return;
    if (keyCode == 27) {
      HideSearchList(lstCode);
    } else if (keyCode == 13) {
      // Enter is zeroed after the pick so the box does not act on it too.
      keyCode = 0;
      PickClient();
    }
  };
  ConnectSearchListMouse(lstCode, this, [this] { PickClient(); });
  ColourBoxes(this, kGreyedBoxColours);
}

void frm포인트조회::Form_Activate() { TabActivateHook(this); }

void frm포인트조회::cmdArr_Click(int index) {
  if (!cmdArr.value(index) || !cmdArr[index]->isEnabled()) return;
  if (index == 0) menu_find();
  else if (index == 3) Unload();
}

void frm포인트조회::ShowClients(const QString& typed) {
  if (!gCompanyDb) return;
  // "ALLCOMP" is the text handed to ShowSearchList in place of an empty search, and that case adds
  // no name filter.
  QString text = typed.isEmpty() ? QStringLiteral("ALLCOMP") : typed;
  QString sql = QStringLiteral("select 거래처명 as vName from 거래처정보 where ");
  QVariantList params;
  if (typed.isEmpty()) {
    sql += " (1=1)";
  } else {
    sql += " 거래처명 like ? escape '\\'";
    // The typed text is escaped for LIKE and used as a prefix, so "%" or "_" typed by the user
    // match only themselves.
    params << db::LikeEscape(typed) + "%";
  }
  sql += " and 화주사용여부 = 1 order by 거래처명";
  // The list opens just below the client box and as wide as it.
  ShowSearchList(text, 거래처명, lstCode, ui::Twips(SSPanel4->x()),
                 ui::Twips(SSPanel4->y() + 거래처명->height()) - 10, ui::Twips(거래처명->width()), sql, params);
}

void frm포인트조회::ClientChanged() {
  const QString typed = 거래처명->Text().trimmed();
  // Clearing the name clears the points, the sum and both account lists, and then shows the full
  // client list.
  if (typed.isEmpty()) {
    sp->SetMaxRows(0);
    rTextBox1->SetText(QString());
    아이디->clear();
    휴대폰->clear();
  }
  ShowClients(typed);
}

void frm포인트조회::PickClient() {
  QString name;
  if (lstCode->count() > 0) {
    // With no current row, the first entry is taken; an empty list gives an empty name.
    const int row = lstCode->currentRow() >= 0 ? lstCode->currentRow() : 0;
    name = lstCode->item(row)->text();
  }
  // The pick itself is no new typing: the list stays closed.
  const auto change = 거래처명->Change;
  거래처명->Change = nullptr;
  거래처명->SetText(name);
  거래처명->Change = change;
  거래처명->SetSelStart(0);
  거래처명->SetSelLength(int(name.size()));
  // Both combos start with an empty entry, so index 0 means that no account is chosen, and the two
  // lists stay parallel.
  아이디->clear();
  휴대폰->clear();
  아이디->addItem(QString());
  휴대폰->addItem(QString());
  // An account list that cannot be read is left with the empty entry; the reading ends either way.
  RunWithErrorRule(
      [&] {
        if (!gCentralDb) return;
        gSql = "select * from 화주아이디 where 회사아이디 = ? and 거래처명 = ? order by 화주아이디";
        for (db::Recordset rs = gCentralDb->Query(gSql, {gCompanyId, 거래처명->TextVal()}); !rs.IsEOF(); rs.MoveNext()) {
          아이디->addItem(rs["화주아이디"].text());
          휴대폰->addItem(rs["휴대폰"].text());
        }
      },
      ErrorTrap::Always);
  HideSearchList(lstCode);
  // A count of 2 means exactly one account beside the empty entry, so it is chosen at once;
  // otherwise the user is sent to choose.
  if (아이디->count() == 2) {
    아이디->setCurrentIndex(1);
  } else {
    아이디->setCurrentIndex(0);
    아이디->setFocus();
  }
  QApplication::processEvents();
  QApplication::processEvents();
}

void frm포인트조회::menu_find() {
  const QString id = 아이디->currentText();
  // The empty entry at index 0 is refused here, which also covers a client with no accounts.
  if (id.isEmpty()) {
    ui::MsgBox(QStringLiteral("아이디를 선택하세요."), ui::vbOKOnly | ui::vbQuestion, ui::kTitle);
    return;
  }
  sp->SetMaxRows(0);
  rTextBox1->SetText(QString());
  sp->SetReDraw(false);
  qint64 sum = 0;
  RunWithErrorRule(
      [&] {
        if (!gCentralDb) return;
        // Each row's 잔액 is the sum of points for the account over all of vw_포인트 whose rank is at
        // least the row's rank, whatever the period.
        gSql = QStringList{"SELECT     rank, ID, gubun, 날짜, 아이디, 내용, 차량톤수, 운송료, 포인트,",
                           "                          (SELECT     SUM(포인트) AS 포인트",
                           "                            FROM          vw_포인트 AS B",
                           "                            WHERE      (아이디 = ?) AND (rank >= A.rank)) AS 잔액,",
                           "                          (SELECT     SUM(포인트) AS 포인트",
                           "                            FROM          vw_포인트 AS B",
                           "                            WHERE      (아이디 = ?)) AS 총잔액",
                           " FROM         vw_포인트 AS A",
                           " WHERE  날짜 >= ? and 날짜 <= ? AND (아이디 = ?)",
                           " ORDER BY rank "}
                   .join("\r\n");
        // The id is bound three times, once for each subquery and once for the outer query, in the
        // order the placeholders appear.
        db::Recordset rs = gCentralDb->Query(gSql, {id, id, PeriodStart(), PeriodEnd(), id});
        for (; !rs.IsEOF(); rs.MoveNext()) {
          AppendRow(rs, [&](int item) { return rs[QString::fromUtf8(kFields[item - 1])].text(); });
          // Example: rows of 100, -30 and 50 leave 120 in the sum box.
          sum += rs["포인트"].toInt64();
        }
      },
      ErrorTrap::Always);
  sp->SetReDraw(true);
  // The sum of the points listed.
  rTextBox1->SetText(sp->MaxRows() > 0 ? QString::number(sum) : QString());
}
