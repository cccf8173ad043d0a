#include "dispatch/FollowUpWriter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <utility>

#include "platform/ui/Dialogs.h"
#include "shell/SharedState.h"

namespace dispatch {

namespace {

// The shortest pause between two turns: each turn reads what is pending.
constexpr int kTurnMs = 2000;

bool telling = false;
bool othersAtOnce = false;

void Turn(bool atStart) {
  FollowUpQueue& queue = PendingFollowUps();
  if (gCompanyDb && gCompanyDb->IsOpen() && !gCompanyDb->IsLost() && !gCompanyDb->InTransaction()) {
    db::Connection* central = gCentralDb && !gCentralDb->IsLost() ? gCentralDb.get() : nullptr;
    queue.Write(*gCompanyDb, central, atStart);
  }
  // One message at a time.
  if (telling) return;
  const QList<FollowUp> failing = queue.TakeLongFailing();
  if (failing.isEmpty()) return;
  telling = true;
  ui::MsgBox(LongFailingFollowUpsMessage(failing), ui::vbExclamation);
  telling = false;
}

}  // namespace

FollowUpQueue& PendingFollowUps() {
  static FollowUpQueue queue;
  return queue;
}

void KeepWritingFollowUps(bool atStart) {
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] {
      Turn(std::exchange(othersAtOnce, false));
      KeepWritingFollowUps();
    });
  }
  // At the start the first turn comes as soon as the window is up, not before it.
  if (atStart) {
    othersAtOnce = true;
    timer->start(0);
    return;
  }
  if (othersAtOnce && timer->isActive()) return;  // the start's turn comes first
  if (PendingFollowUps().IsEmpty()) {
    timer->stop();
    return;
  }
  const int next = int(std::max<qint64>(kTurnMs, PendingFollowUps().MsUntilDue()));
  if (!timer->isActive() || timer->remainingTime() > next) timer->start(next);
}

}  // namespace dispatch
