/*
 * Picks the holder for a caption and opens a transport window: the holder is set, the window
 * loaded, then, for a party or quick search, filled and queried, and finally placed in the
 * workspace or shown alone.
 */
#include "shell/TransportView.h"

#include <QCoreApplication>

#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/Workspace.h"

namespace shell {

// Exact comparison; an empty or unknown caption falls to the all view's holder.
QPointer<QWidget>& TransportHolder(const QString& caption) {
  if (caption == kTransportClientCaption) return gTransportClientView;
  if (caption == kTransportForwarderCaption) return gTransportForwarderView;
  if (caption == kTransportVehicleCaption) return gTransportVehicleView;
  if (caption == kTransportOtherCaption) return gTransportOtherView;
  return gTransportAllView;
}

ui::Form* OpenTransportStatus(const QString& caption, const QString& party, const QDate& from, const QDate& to,
                              const QString& quickSearch) {
  return OpenTransportWindow(CreateScreen("frm운송현황"), caption, party, from, to, quickSearch);
}

ui::Form* OpenTransportWindow(ui::Form* w, const QString& caption, const QString& party, const QDate& from,
                              const QDate& to, const QString& quickSearch) {
  gTransportViewTitle = caption;
  TransportHolder(caption) = w;
  w->SetCaption(caption);
  w->Load();
  // Queries and DoEvents can unload the window; the guard then turns null and nullptr is returned.
  QPointer<ui::Form> guard(w);
  // Dates alone do not trigger a query.
  if (auto* view = dynamic_cast<TransportViewWindow*>(w); view && (!party.isEmpty() || !quickSearch.isEmpty())) {
    view->SetPartyAndPeriod(party, from, to);
    if (!quickSearch.isEmpty()) view->SetQuickSearch(quickSearch);
    view->조회(QString(), QString());
    if (!guard) return nullptr;
    view->하단조회();
  }
  ui::DoEvents();
  if (!guard) return nullptr;
  if (Workspace* main = gWorkspace) main->PlaceScreen(w);
  else w->Show();
  return w;
}

}  // namespace shell
