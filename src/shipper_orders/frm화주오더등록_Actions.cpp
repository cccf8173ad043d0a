// The order actions, the place search and the map of the shipper order screen.
#include <QDomDocument>
#include <QDomNodeList>
#include <QLineEdit>

#include "controls/rTextBox.h"
#include "freight_entry/FreightOrder.h"
#include "freight_entry/MapSearch.h"
#include "freight_entry/OrderActions.h"
#include "messaging/Push.h"
#include "platform/grid/Spread.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Helpers.h"
#include "shell/Rights.h"
#include "shell/SharedState.h"
#include "shell/WebEngine.h"
#include "shipper_orders/frm화주오더등록.h"
#include "virtual_accounts/VirtualAccount.h"

namespace {

// kDefaultX and kDefaultY are handed to PostMapPage by ShowMapPage, beside the x and y it is asked
// to show.
const QString kDefaultX = QStringLiteral("126.722643");
const QString kDefaultY = QStringLiteral("37.350784");

// The list column that carries a key, 0 when none does.
int ColumnOfKey(const grid::Spread& sp, const QString& key) {
  // Only header row 0 is searched, from column 1, so the first column whose header tag equals the
  // key wins; column 0 is never checked, which lets 0 mean that no column carries the key.
  for (int c = 1; c <= sp.MaxCols(); ++c)
    if (sp.CellTag(c, 0) == key) return c;
  return 0;
}

}  // namespace

// ---- order actions ----

void frm화주오더등록::SaveOwnerDetails() {
  // A row counts as marked only when its column-3 tag is "1", which the list's EditChange handler
  // writes; otherwise 불러오기 keeps the status text in that tag.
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
  // All marked rows are updated in one transaction that is committed after the last row; when Rule
  // reports that the body did not finish, the marks stay as they are.
  const bool saved = Rule([&] {
    db::Connection& c = freight::Db(gCentralDb);
    db::Transaction t(c);
    for (int r : marked) {
      // An empty cell writes empty text, not NULL.
      auto cell = [&](int col) { return col ? sp->GetText(col, r).trimmed() + QLatin1String("") : QString(""); };
      // The column-1 tag holds the order key, and the company id in the condition limits the
      // change to orders the signed-in company wrote.
      c.Execute("update 화물오더 set 차주명 = ?, 은행계좌 = ? where 일련번호 = ? and 작성회사아이디 = ?",
                {cell(nameCol), cell(accountCol), sp->CellTag(1, r), gCompanyId});
    }
    t.Commit();
  });
  if (!saved) return;
  // The marks are cleared only after the commit; the status text that tag held before the edit
  // returns only when the list is read again.
  for (int r : marked) sp->SetCellTag(3, r, QString());
  ui::MsgBox(QStringLiteral("저장되었습니다."), ui::vbQuestion, ui::kTitle);
}

void frm화주오더등록::DeleteCargoLinks() {
  // When the service reports failure nothing is reloaded; on success the list is read again with
  // the entries kept, and the panel is then cleared for a new order.
  if (!freight::DeleteCargoLink(일련번호->text().trimmed())) return;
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
  // The term is percent-encoded as UTF-8 in the query string, and the request asks for up to 50
  // place results of the first page, in XML.
  const QString url = ServerSetting("지도검색서버") +
                      "/req/search?service=search&version=2.0&request=search&key=" + ServerSetting("지도검색키") +
                      "&format=xml&size=50&page=1&query=" + messaging::PercentEncodeUtf8(지도검색->TextVal(), true) +
                      "&type=place&crs=epsg:4326";
  const net::HttpReply reply =
      net::HttpPost(url, QByteArray(), {{"Content-Type", "application/x-www-form-urlencoded"}}, freight::MapSearchTimeoutSeconds());
  QDomDocument doc;
  // The address text is emptied on every search that gets this far, whether the request then
  // succeeds or not.
  addressText_.clear();
  // A failed request or a body that is not XML returns before the list is emptied, so the previous
  // results stay.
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
    // elementsByTagName finds item elements at any depth, so nested ones are skipped and only
    // direct children of items become rows.
    if (item.parentNode().nodeName() != "items") continue;
    const int r = aSp->MaxRows() + 1;
    aSp->SetMaxRows(r);
    // Column 1 holds the parcel address, column 2 the point's y and column 3 its x; PickPlace
    // reads column 3 as x and column 2 as y.
    aSp->SetText(1, r, path(item, "address", "parcel"));
    aSp->SetText(2, r, path(item, "point", "y"));
    aSp->SetText(3, r, path(item, "point", "x"));
  }
  PlaceResultsOverMap();
  aSp->show();
  aSp->raise();
  // With no results the empty list is still shown and takes focus, but no cell is made active.
  if (aSp->MaxRows() > 0) aSp->SetActiveCell(1, 1);
  aSp->setFocus();
}

void frm화주오더등록::PickPlace(int row) {
  // Rows outside 1 to MaxRows are ignored, so picking from an empty list does nothing.
  if (row < 1 || row > aSp->MaxRows()) return;
  ShowMapPage(aSp->GetText(3, row).trimmed(), aSp->GetText(2, row).trimmed());
  aSp->hide();
  지도검색->setFocus();
}

void frm화주오더등록::MapSearchKeyDown(int& keyCode) {
  // Code 13 is consumed by setting it to 0 and runs command 1 of cmdArr; codes 40 and 38 move
  // focus into the results, and only while they are shown.
  if (keyCode == 13) {
    keyCode = 0;
    cmdArr_Click(1);
  } else if ((keyCode == 40 || keyCode == 38) && aSp->isVisible()) {
    aSp->setFocus();
  }
}

void frm화주오더등록::ShowMapPage(QString x, QString y) {
  freight::PostMapPage(mapView_, QStringLiteral("/map/mapindex_convert_kakao.asp"), x, y, kDefaultX, kDefaultY,
                       mapUrl_, mapPost_);
}

void frm화주오더등록::DisplayAddressNode(const QDomNodeList& nodes, short indent) {
  // The collected text is appended to addressText_ rather than replacing it; SearchPlace is what
  // empties it.
  freight::AppendTextValues(nodes, addressText_);
}

void frm화주오더등록::WireMapEvents() {
  지도검색->KeyDown = [this](int& keyCode, int&) { MapSearchKeyDown(keyCode); };
  connect(aSp, &grid::Spread::DblClick, this, [this](int, int row) { PickPlace(row); });
  // Inside the results, code 13 picks the active row just as a double click picks the clicked one.
  connect(aSp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      PickPlace(aSp->ActiveRow());
    }
  });
  // The browser shows no dialogs of its own and no menus.
  freight::SilenceBrowser(mapView_);
  지도->setContextMenuPolicy(Qt::NoContextMenu);
}
