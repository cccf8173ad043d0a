#include "dispatch/FollowUpWriter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "platform/ui/Dialogs.h"
#include "shell/SharedState.h"

namespace dispatch {

namespace {

// The shortest pause between two turns: each turn reads what is pending.
constexpr int kTurnMs = 2000;

bool telling = false;
// The start's turn, which also takes what other workstations left, is owed until it has read what is
// pending; until then it comes again after the back-off of a failed follow-up.
bool startOwed = false;
int startTries = 0;

void Turn() {
  FollowUpQueue& queue = PendingFollowUps();
  bool read = false;
  if (gCompanyDb && gCompanyDb->IsOpen() && !gCompanyDb->IsLost() && !gCompanyDb->InTransaction()) {
    db::Connection* central = gCentralDb && !gCentralDb->IsLost() ? gCentralDb.get() : nullptr;
    read = queue.Write(*gCompanyDb, central, startOwed);
  }
  if (startOwed) {
    startTries = read ? 0 : startTries + 1;
    startOwed = !read;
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
      Turn();
      KeepWritingFollowUps();
    });
  }
  // At the start the first turn comes as soon as the window is up, not before it.
  if (atStart) {
    startOwed = true;
    startTries = 0;
    timer->start(0);
    return;
  }
  // The start's turn that could not read what is pending comes again; it writes what is due as well.
  const qint64 start = startOwed ? (startTries > 0 ? FollowUpQueue::WaitAfter(startTries) : 0) : -1;
  if (start < 0 && PendingFollowUps().IsEmpty()) {
    timer->stop();
    return;
  }
  qint64 due = PendingFollowUps().IsEmpty() ? start : std::max<qint64>(kTurnMs, PendingFollowUps().MsUntilDue());
  if (start >= 0) due = std::min(due, start);
  const int next = int(due);
  if (!timer->isActive() || timer->remainingTime() > next) timer->start(next);
}

}  // namespace dispatch
