#pragma once
// Opening a transport-status window of a view, and what a screen that opens one for a party hands it: the
// party and the period, then the list and the totals of that period. The transport screen implements
// the interface; a window that does not (the placeholder while that screen is not built) is only shown.
#include <QDate>
#include <QPointer>
#include <QString>

class QWidget;
namespace ui {
class Form;
}

class TransportViewWindow {
 public:
  virtual ~TransportViewWindow() = default;
  // The party box `compname` and, where given, the period; the party box's look-up does not run.
  virtual void SetPartyAndPeriod(const QString& party, const QDate& from, const QDate& to) = 0;
  // The quick-search box `txtFind`; its search follows the quick-search field chosen in the window.
  virtual void SetQuickSearch(const QString& text) = 0;
  virtual void 조회(const QString& extraCondition, const QString& orderColumn) = 0;
  virtual void 하단조회() = 0;
};

namespace shell {

// The view captions.
inline const QString kTransportAllCaption = QStringLiteral("전체운송내역조회");
inline const QString kTransportClientCaption = QStringLiteral("거래처운송내역");
inline const QString kTransportForwarderCaption = QStringLiteral("주선사운송내역");
inline const QString kTransportVehicleCaption = QStringLiteral("등록차량운송내역");
inline const QString kTransportOtherCaption = QStringLiteral("기타차량운송내역");

// The holder of a view's latest window; any caption that is none of the four single views is the all view.
QPointer<QWidget>& TransportHolder(const QString& caption);

// Opens a new window of the screen registered as frm운송현황 as the view with that caption and keeps it
// in the view's holder. For a party or a quick-search text, the window gets them and the period (either
// date may be null: the window's own default stays) and lists them at once. The window is placed over the main window's
// client area (shown on its own without one). Returns the window; null when it unloaded itself while it
// was being filled.
ui::Form* OpenTransportStatus(const QString& caption, const QString& party = {}, const QDate& from = {},
                              const QDate& to = {}, const QString& quickSearch = {});
// The same with a new window the caller made.
ui::Form* OpenTransportWindow(ui::Form* window, const QString& caption, const QString& party = {},
                              const QDate& from = {}, const QDate& to = {}, const QString& quickSearch = {});

}  // namespace shell
