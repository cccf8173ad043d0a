// The order actions, the place search and the map of the shipper order screen.
#include <QDomDocument>
#include <QDomNodeList>
#include <QLineEdit>

#include "controls/rTextBox.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/MapSearch.h"
#include "platform/grid/Spread.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/WebEngine.h"
#include "shipper_orders/frm화주오더등록.h"

namespace {

const QString kDefaultX = QStringLiteral("126.722643");
const QString kDefaultY = QStringLiteral("37.350784");

// The list column that carries a key, 0 when none does.
int ColumnOfKey(const grid::Spread& sp, const QString& key) {
  for (int c = 1; c <= sp.MaxCols(); ++c)
    if (sp.CellTag(c, 0) == key) return c;
  return 0;
}

}  // namespace

// ---- order actions ----

void frm화주오더등록::CopyOrder() {
  int selected = 0;
  for (const grid::CellBlock& b : sp->SelectionBlocks()) selected += b.row2 - b.row + 1;
  if (selected != 1) {
    ui::MsgBox(QStringLiteral("선택된 내용이 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  const QString key = sp->CellTag(1, sp->ActiveRow()).trimmed();
  if (key.isEmpty()) {
    ui::MsgBox(QStringLiteral("화물복사 할 내용이 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  for (int r = 1; r <= sp->MaxRows(); ++r) {
    if (sp->CellTag(1, r).trimmed() != key) continue;
    LoadOrder(1, r);
    일련번호->clear();
    SaveOrder();
    return;
  }
}

void frm화주오더등록::CancelOrder() {
  const QString key = 일련번호->text().trimmed();
  if (key.isEmpty()) {
    ui::MsgBox(QStringLiteral("화물취소하려는 자료가 선택되지 않았습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  bool done = false;
  Rule([&] {
    if (!freight::DispatchedVehicle(freight::Db(gCentralDb), key).isEmpty()) {
      ui::MsgBox(QStringLiteral("이미 배차완료 되었습니다.") + "\r\n" + QStringLiteral("배차취소를 먼저 하신 후 다시 시도해보세요."),
                 ui::vbQuestion, ui::kTitle);
      return;
    }
    if (ui::MsgBox(QStringLiteral("선택하신 내용을 화물취소하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes)
      return;
    freight::UpdateOrder(freight::Db(gCentralDb), key, {{"화물취소", 1}});
    done = true;
  });
  if (!done) return;
  불러오기(true);
  Rule([this] { 신규(false, false); });
}

void frm화주오더등록::SaveOwnerDetails() {
  if (!HasRight(objectName(), "저장")) return;
  QList<int> marked;
  for (int r = 1; r <= sp->MaxRows(); ++r)
    if (sp->CellTag(3, r) == "1") marked << r;
  if (marked.isEmpty()) {
    ui::MsgBox(QStringLiteral("저장할 내용이 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  if (ui::MsgBox(QString::number(marked.size()) + "개의 정보를 수정하시겠습니까?", ui::vbYesNo | ui::vbQuestion, ui::kTitle) !=
      ui::vbYes)
    return;
  // The owner's name and bank account wherever their columns stand.
  const int nameCol = ColumnOfKey(*sp, "28"), accountCol = ColumnOfKey(*sp, "29");
  const bool saved = Rule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    db::Transaction t(c);
    for (int r : marked) {
      // An empty cell writes empty text, not NULL.
      auto cell = [&](int col) { return col ? sp->GetText(col, r).trimmed() + QLatin1String("") : QString(""); };
      c.Execute("update 화물오더 set 차주명 = ?, 은행계좌 = ? where 일련번호 = ? and 작성회사아이디 = ?",
                {cell(nameCol), cell(accountCol), sp->CellTag(1, r), gCompanyId});
    }
    t.Commit();
  });
  if (!saved) return;
  for (int r : marked) sp->SetCellTag(3, r, QString());
  ui::MsgBox(QStringLiteral("저장되었습니다."), ui::vbQuestion, ui::kTitle);
}

void frm화주오더등록::OpenWithdrawal() {
  if (gVirtualAccount.isEmpty()) {
    ui::MsgBox(QStringLiteral("등록된 가상계좌가 없습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  // The withdrawal screen of the virtual accounts reads its list when it comes up.
  ui::Form* w = shell::ScreenInstance("frm가상계좌출금");
  w->Load();
  w->Move(0, 0, ScaleWidth(), ScaleHeight());
  w->Show();
  w->raise();
}

void frm화주오더등록::ShowVirtualAccountBalance() {
  가상계좌잔액->SetText(QString());
  if (gVirtualAccount.isEmpty() || !gVacsDb) return;
  // Without the ledger (or its catalog) the box stays empty: the balance is only shown.
  try {
    const qint64 balance =
        gVacsDb
            ->Scalar("SELECT SUM(CASE WHEN iacct_from = ? THEN 0 ELSE tr_amt END) - "
                     "SUM(CASE WHEN iacct_from = ? THEN tr_amt ELSE 0 END) AS 잔액 "
                     "FROM 뷰_거래내역 WHERE iacct_from = ? OR iacct_to = ?",
                     {gVirtualAccount, gVirtualAccount, gVirtualAccount, gVirtualAccount})
            .toInt64();
    if (balance != 0) 가상계좌잔액->SetText(QString::number(balance));
  } catch (const db::Error&) {
  }
}

void frm화주오더등록::DeleteCargoLinks() {
  const QString key = 일련번호->text().trimmed();
  if (key.isEmpty()) {
    ui::MsgBox(QStringLiteral("삭제하려는 자료가 선택되지 않았습니다."), ui::vbQuestion, ui::kTitle);
    return;
  }
  const qint64 sid = static_cast<qint64>(text::Val(key));
  const QString where = " where SENDERID = ? and SID = ? and PHONEID is NULL";
  bool done = false;
  Rule([&] {
    db::Connection& central = freight::Db(gCentralDb);
    db::Recordset link = central.Query("select CSID, 배차전표 from CARGO_INFO_ZUK" + where, {gCompanyId, sid});
    if (link.IsEOF()) {
      ui::MsgBox(QStringLiteral("이미 배차되어 차량지정된 내용입니다.") + "\r\n" + QStringLiteral("삭제 하실수 없습니다."),
                 ui::vbQuestion, ui::kTitle);
      return;
    }
    if (ui::MsgBox(QStringLiteral("정말로 삭제 하시겠습니까?"), ui::vbYesNo | ui::vbQuestion, ui::kTitle) != ui::vbYes) return;
    // The company's vehicle row first, then the service's links in one transaction.
    freight::Db(gCompanyDb).Execute("DELETE FROM maincar_tbl where number = ?", {link["배차전표"].text()});
    db::Transaction t(central);
    central.Execute("DELETE FROM CARGO_INFO where SID = ?", {link["CSID"].toInt64()});
    central.Execute("DELETE FROM CARGO_INFO_ZUK" + where, {gCompanyId, sid});
    t.Commit();
    done = true;
  });
  if (!done) return;
  불러오기(true);
  Rule([this] { 신규(false, false); });
}

// ---- place search and map ----

void frm화주오더등록::SearchPlace() {
  if (지도검색->TextVal().isEmpty()) {
    ui::MsgBox(QStringLiteral("검색어를 입력하세요."), ui::vbQuestion, ui::kTitle);
    지도검색->setFocus();
    return;
  }
  const QString url = ServerSetting("지도검색서버") +
                      "/req/search?service=search&version=2.0&request=search&key=" + ServerSetting("지도검색키") +
                      "&format=xml&size=50&page=1&query=" + PercentEncodeUtf8(지도검색->TextVal(), true) +
                      "&type=place&crs=epsg:4326";
  const net::HttpReply reply =
      net::HttpPost(url, QByteArray(), {{"Content-Type", "application/x-www-form-urlencoded"}}, freight::MapSearchTimeoutSeconds());
  QDomDocument doc;
  addressText_.clear();
  if (!reply.ok || !doc.setContent(reply.body)) {
    ui::MsgBox(QStringLiteral("결과 조회 실패"), ui::vbQuestion, ui::kTitle);
    return;
  }
  aSp->SetMaxRows(0);
  const QDomNodeList items = doc.documentElement().firstChildElement("result").firstChildElement("items")
                                 .elementsByTagName("item");
  auto path = [](const QDomElement& item, const char* a, const char* b) {
    return item.firstChildElement(a).firstChildElement(b).text();
  };
  for (int i = 0; i < items.size(); ++i) {
    const QDomElement item = items.at(i).toElement();
    if (item.parentNode().nodeName() != "items") continue;
    const int r = aSp->MaxRows() + 1;
    aSp->SetMaxRows(r);
    aSp->SetText(1, r, path(item, "address", "parcel"));
    aSp->SetText(2, r, path(item, "point", "y"));
    aSp->SetText(3, r, path(item, "point", "x"));
  }
  aSp->show();
  aSp->raise();
  if (aSp->MaxRows() > 0) aSp->SetActiveCell(1, 1);
  aSp->setFocus();
}

void frm화주오더등록::PickPlace(int row) {
  if (row < 1 || row > aSp->MaxRows()) return;
  ShowMapPage(aSp->GetText(3, row).trimmed(), aSp->GetText(2, row).trimmed());
  aSp->hide();
  지도검색->setFocus();
}

void frm화주오더등록::MapSearchKeyDown(int& keyCode) {
  if (keyCode == 13) {
    keyCode = 0;
    cmdArr_Click(1);
  } else if ((keyCode == 40 || keyCode == 38) && aSp->isVisible()) {
    aSp->setFocus();
  }
}

void frm화주오더등록::ShowMapPage(QString x, QString y) {
  if (x.isEmpty() && y.isEmpty()) {
    x = kDefaultX;
    y = kDefaultY;
  }
  mapPost_ = text::ToCp949("x=" + x + "&y=" + y + "&zoom=5");
  const QString server = ServerSetting("지도서버");
  mapUrl_ = server.isEmpty() ? QString() : server + "/map/mapindex_convert_kakao.asp";
  if (mapUrl_.isEmpty()) return;
  if (mapView_) web::LoadEngine()->PostForm(mapView_, QUrl(mapUrl_), mapPost_);
}

void frm화주오더등록::DisplayAddressNode(const QDomNodeList& nodes, short indent) {
  freight::AppendTextValues(nodes, addressText_);
}

void frm화주오더등록::WireMapEvents() {
  지도검색->KeyDown = [this](int& keyCode, int&) { MapSearchKeyDown(keyCode); };
  connect(aSp, &grid::Spread::DblClick, this, [this](int, int row) { PickPlace(row); });
  connect(aSp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      PickPlace(aSp->ActiveRow());
    }
  });
  // The browser shows no dialogs of its own and no menus.
  지도->setContextMenuPolicy(Qt::NoContextMenu);
}
