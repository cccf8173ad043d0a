/*
 * Sends the typed search word to the geocoding service and flattens the XML reply's text nodes
 * into the ";"-joined `result_`. A single hit moves the map at once; several hits fill the result
 * grid, one row per hit, for the user to pick with TakeRow. ShowMapPage and TakeRow both go
 * through PostMapPage, which records the map page's address and post data in `mapUrl_` and
 * `mapPost_` even when no page can be shown. `result_` is cleared by SearchPlace and filled only
 * by DisplayAddressNode.
 */
#include "freight_entry/MapSearch.h"

#include <QDomDocument>
#include <QDomNodeList>

#include "controls/rTextBox.h"
#include "messaging/Push.h"
#include "platform/grid/Spread.h"
#include "platform/net/Http.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/WebEngine.h"

namespace freight {

namespace {
const QString kDefaultX = QStringLiteral("287502");
const QString kDefaultY = QStringLiteral("527934");
}  // namespace

int MapSearchTimeoutSeconds() {
  // A missing or non-numeric setting reads as 0, so it falls back to 15 like any value that is not
  // positive.
  const int s = ServerSetting("지도검색제한시간").toInt();
  return s > 0 ? s : 15;
}

void AppendTextValues(const QDomNodeList& nodes, QString& out) {
  for (int i = 0; i < nodes.size(); ++i) {
    const QDomNode n = nodes.at(i);
    // The first value goes in bare and later ones get a ";" before them, so the values a, b and c
    // give "a;b;c".
    if (n.nodeType() == QDomNode::TextNode) out = out.isEmpty() ? n.nodeValue() : out + ";" + n.nodeValue();
    // Any node with children is descended into, so text nested at any depth is collected depth
    // first.
    if (n.hasChildNodes()) AppendTextValues(n.childNodes(), out);
  }
}

QString GeocodeUrl(const QString& word) {
  return ServerSetting("지오코딩서버") + "/api/geocode.php?key=" + ServerSetting("지오코딩키") +
         "&encoding=utf-8&coord=tm128&query=" + messaging::UrlEncodeUtf8(word);
}

MapSearch::MapSearch(rTextBox* searchBox, grid::Spread* results, QWebEngineView* view, QObject* parent)
    : QObject(parent), box_(searchBox), aSp_(results), view_(view) {}

void MapSearch::SearchPlace() {
  const QString word = box_->TextVal();
  if (word.isEmpty()) {
    ui::MsgBox(QStringLiteral("검색어를 입력하세요."), ui::vbQuestion, ui::kTitle);
    box_->setFocus();
    return;
  }
  // The screen waits for the answer, but not longer than the time set for it.
  const net::HttpReply reply = net::HttpPost(GeocodeUrl(word), QByteArray(),
                                             {{"Content-Type", "application/x-www-form-urlencoded"}},
                                             MapSearchTimeoutSeconds());
  if (!reply.ok) {
    ui::MsgBox(QStringLiteral("결과 조회 실패"), ui::vbQuestion, ui::kTitle);
    return;
  }
  // Cleared only after a reply came back, so a failed request leaves the previous result text in
  // place.
  result_.clear();
  QDomDocument doc;
  // When the reply cannot be parsed, `result_` stays empty, n becomes 0 and the search ends after
  // the message.
  if (doc.setContent(reply.body)) DisplayAddressNode(doc.childNodes(), 0);
  else ui::MsgBox(QStringLiteral("결과 조회 실패"), ui::vbQuestion, ui::kTitle);
  const QStringList v = result_.split(';');
  // n counts the values after the leading one: "h;X;Y;addr" splits into 4 values, so n is 3, which
  // is a single hit.
  const int n = result_.isEmpty() ? 0 : int(v.size()) - 1;
  if (n <= 0) return;
  // One hit: the leading value, then X, Y and the address.
  if (n == 3) {
    ShowMapPage(v[1], v[2]);
    return;
  }
  // The grid is emptied first, so each row added below belongs to the current search only.
  aSp_->SetMaxRows(0);
  for (int i = 1; i <= n; ++i) {
    // The values come in triples: i%3 of 1 is X and opens a new row in column 2, 2 is Y in column
    // 3, and 0 is the address in column 1. With n = 6, i = 1..3 fill row 1 and i = 4..6 fill row
    // 2.
    switch (i % 3) {
      case 1:
        aSp_->SetMaxRows(aSp_->MaxRows() + 1);
        aSp_->SetText(2, aSp_->MaxRows(), v[i]);
        break;
      case 2: aSp_->SetText(3, aSp_->MaxRows(), v[i]); break;
      default: aSp_->SetText(1, aSp_->MaxRows(), v[i]); break;
    }
  }
  // The list is put above the map with its first cell active, so the arrow keys move through the
  // hits at once.
  aSp_->show();
  aSp_->raise();
  aSp_->setFocus();
  aSp_->SetActiveCell(1, 1);
}

// The indent is not used, and nothing is cleared here; SearchPlace clears `result_` before it
// calls this.
void MapSearch::DisplayAddressNode(const QDomNodeList& nodes, short) { AppendTextValues(nodes, result_); }

void PostMapPage(QWebEngineView* view, const QString& page, QString x, QString y, const QString& defaultX,
                 const QString& defaultY, QString& url, QByteArray& post) {
  // The default centre is used only when both coordinates are empty; one empty coordinate is
  // posted as it is.
  if (x.isEmpty() && y.isEmpty()) {
    x = defaultX;
    y = defaultY;
  }
  // The post data is built before the server and view checks, so it is recorded even when nothing
  // is shown.
  post = text::ToCp949("x=" + x + "&y=" + y + "&zoom=5");
  const QString server = ServerSetting("지도서버");
  url = server.isEmpty() ? QString() : server + page;
  if (url.isEmpty() || !view) return;
  // Without an engine, nothing is posted, but `url` and `post` are already set.
  if (web::Engine* engine = web::LoadEngine()) engine->PostForm(view, QUrl(url), post);
}

void MapSearch::ShowMapPage(QString x, QString y) {
  PostMapPage(view_, QStringLiteral("/map/mapindex.asp"), x, y, kDefaultX, kDefaultY, mapUrl_, mapPost_);
}

void SilenceBrowser(QWebEngineView* view) {
  if (!view) return;
  if (web::Engine* engine = web::LoadEngine()) engine->SetSilent(view);
}

void MapSearch::PrepareMapBrowser() { SilenceBrowser(view_); }

void MapSearch::TakeRow(int row) {
  // Rows are counted from 1; a row outside the list is ignored and the list stays open.
  if (row < 1 || row > aSp_->MaxRows()) return;
  // Column 2 holds X and column 3 holds Y, as SearchPlace fills them.
  ShowMapPage(aSp_->GetText(2, row).trimmed(), aSp_->GetText(3, row).trimmed());
  aSp_->hide();
  box_->setFocus();
}

void MapSearch::SearchBoxKeyDown(int& keyCode) {
  // keyCode is left unchanged; focus moves into the list only while it is visible.
  if ((keyCode == 40 || keyCode == 38) && aSp_->isVisible()) aSp_->setFocus();
}

}  // namespace freight
