#pragma once
// What a screen that opens a transport-status window for one party hands that window: the party, then
// the list and the totals of its period. The transport screen implements it; a window that does not
// (the placeholder while that screen is not built) is only shown.
#include <QString>

class TransportViewWindow {
 public:
  virtual ~TransportViewWindow() = default;
  // The party box `compname`.
  virtual void SetParty(const QString& party) = 0;
  virtual void 조회(const QString& extraCondition, const QString& orderColumn) = 0;
  virtual void 하단조회() = 0;
};
