#include "messaging/Fax.h"

#include "platform/ui/Dialogs.h"

namespace messaging {

namespace {
std::function<void(const FaxPrint&)> gReady;
}

void ShowFaxReady(const FaxPrint& print) {
  if (gReady) {
    gReady(print);
    return;
  }
  ui::MsgBox("팩스 계정이 설정되지 않았습니다.", ui::vbQuestion);
}

void SetFaxReadyForTest(std::function<void(const FaxPrint&)> ready) { gReady = std::move(ready); }

}  // namespace messaging
