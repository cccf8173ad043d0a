// How long a call may wait on a database and what the program hears while it waits: the time-outs, the
// busy, statement and disk hooks, and the bounded wait on a server's socket that gives up a silent server.
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/db/Internal.h"

namespace db {

namespace {

std::atomic<int> gConnectSeconds{Timeouts{}.connectSeconds};
std::atomic<int> gStatementSeconds{Timeouts{}.statementSeconds};

}  // namespace

void SetTimeouts(const Timeouts& t) {
  gConnectSeconds = std::max(1, t.connectSeconds);
  gStatementSeconds = std::max(1, t.statementSeconds);
}

Timeouts CurrentTimeouts() { return {gConnectSeconds.load(), gStatementSeconds.load()}; }

void SetBusyHook(std::function<void(bool)> hook) { BusyHook() = std::move(hook); }

void SetStatementHook(std::function<void(const QString&)> hook) { StatementHook() = std::move(hook); }

void SetNotOnDiskHook(std::function<void(const QString&)> hook) { NotOnDiskHook() = std::move(hook); }

bool WaitForSocket(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, int(std::min<long long>(left, 60000)));
    if (n > 0 || (n < 0 && errno != EINTR)) return true;  // libpq finds what went wrong
  }
}

}  // namespace db
