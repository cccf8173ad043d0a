// The tabs of the broker's order entry screen and the region panel's design: the map with its place
// search, the caller-id list, and the message socket nothing connects.
#include <QDomNodeList>
#include <QFrame>
#include <QPushButton>

#include "controls/rButton.h"
#include "controls/rComboBox.h"
#include "controls/rLabel.h"
#include "controls/rTextBox.h"
#include "freight_entry/CallerIdList.h"
#include "freight_entry/EntryScreenParts.h"
#include "freight_entry/MapSearch.h"
#include "freight_entry/MessageSocket.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "shell/frmMain.h"

using freight::Put;

void frm화물정보입력::WireTabs() {
  // The add panel as the design lays it out: a caption and a field a row, the button under them.
  regions->requirePlaceName = true;
  QFrame* panel = regions->noPanel;
  const char* captions[] = {"권역", "시/군", "지역명"};
  for (int i = 0; i < 3; ++i)
    if (auto* l = panel->findChild<rLabel*>(QString("rLabel") + QString::fromUtf8(captions[i])))
      Put(l, 210, 210 + 450 * i, 1395, 420);
  Put(regions->권역, 1650, 210, 2205, 420);
  Put(regions->시, 1650, 660, 2205, 420);
  Put(regions->지역명, 1650, 1110, 2205, 420);
  Put(regions->등록버튼, 1650, 1800, 2205, 420);

  map = new freight::MapSearch(지도검색, aSp, mapView_, this);
  map->PrepareMapBrowser();
  지도검색->KeyDown = [this](int& keyCode, int&) {
    if (keyCode == 13) {
      keyCode = 0;
      cmdArr_Click(1);
    } else {
      map->SearchBoxKeyDown(keyCode);
    }
  };
  connect(aSp, &grid::Spread::DblClick, this, [this](int, int row) { map->TakeRow(row); });
  connect(aSp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) {
      keyCode = 0;
      map->TakeRow(aSp->ActiveRow());
    }
  });

  connect(sp1, &grid::Spread::Click, this, [this](int col, int row) { CallerIdClicked(col, row); });
  msgSock = new freight::MessageSocket(this);
}

void frm화물정보입력::SearchPlace() { map->SearchPlace(); }

void frm화물정보입력::ShowMapPage(const QString& x, const QString& y) { map->ShowMapPage(x, y); }

void frm화물정보입력::DisplayAddressNode(const QDomNodeList& nodes, short indent) {
  map->DisplayAddressNode(nodes, indent);
}

void frm화물정보입력::CallerIdClicked(int, int row) {
  // The popup stands beside the screens, owned by the main window.
  QWidget* owner = frmMain::Instance() ? static_cast<QWidget*>(frmMain::Instance()) : this;
  freight::OpenCallerIdPopup(owner, *sp1, row);
}
