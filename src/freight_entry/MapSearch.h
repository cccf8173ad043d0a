#pragma once
// The map of the broker's order entry screen: a place name or address typed in the search box is sent to
// the geocoding service, one hit moves the map, several are listed over the map for the user to pick,
// and the map page is the service's own, centred on the point in TM128 grid coordinates.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QDomNodeList;
class QWebEngineView;
class rTextBox;
namespace grid {
class Spread;
}

namespace freight {

// Seconds a place search waits for its service: Setting.ini [서버] 지도검색제한시간, 15 when not set.
int MapSearchTimeoutSeconds();

// Appends the value of every text node under the nodes, depth first in document order, to `out`, with
// ";" between two values. Elements, attributes, comments and character-data sections give nothing.
void AppendTextValues(const QDomNodeList& nodes, QString& out);

// The geocoding request of a search word: [서버] 지오코딩서버 + "/api/geocode.php?key=" + [서버] 지오코딩키
// + "&encoding=utf-8&coord=tm128&query=" + the word's UTF-8 bytes form-encoded.
QString GeocodeUrl(const QString& word);

// Shows the service's map page `page` ([서버] 지도서버 + page) in the view, posting x, y and zoom 5 in code
// page 949; two empty coordinates give (defaultX, defaultY). `url` gets the page's address (empty without
// a map server) and `post` the data, also without a view.
void PostMapPage(QWebEngineView* view, const QString& page, QString x, QString y, const QString& defaultX,
                 const QString& defaultY, QString& url, QByteArray& post);

// The map browser runs silent: its pages' alert, confirm and prompt boxes and script errors show nothing.
void SilenceBrowser(QWebEngineView* view);

class MapSearch : public QObject {
 public:
  MapSearch(rTextBox* searchBox, grid::Spread* results, QWebEngineView* view, QObject* parent);

  // Asks the service for the typed place: one hit moves the map, several fill the result list.
  void SearchPlace();
  // Appends the text values of the reply's nodes to the result text.
  void DisplayAddressNode(const QDomNodeList& nodes, short indent);
  // Shows the map page centred on (x, y); two empty coordinates give the default centre.
  void ShowMapPage(QString x, QString y);
  // The browser shows no dialogs, menus or bars of its own.
  void PrepareMapBrowser();
  // Takes a listed hit (row 1 or more): the map moves there and the list closes.
  void TakeRow(int row);
  // Down or Up in the search box: into the list while it is shown.
  void SearchBoxKeyDown(int& keyCode);

  QString ResultText() const { return result_; }
  // The map page last asked for: its address (empty without a map server) and post data.
  QString MapPageUrl() const { return mapUrl_; }
  QByteArray MapPostData() const { return mapPost_; }

 private:
  rTextBox* box_;
  grid::Spread* aSp_;
  QWebEngineView* view_;
  QString result_;
  QString mapUrl_;
  QByteArray mapPost_;
};

}  // namespace freight
