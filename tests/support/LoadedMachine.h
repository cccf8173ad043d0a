#pragma once
// The suite runs on shared machines that other work keeps busy (a load of 50 to 100 on 8 cores): what
// only takes long there must not fail a test, and a fault must still show.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QtGlobal>

#include <string>

namespace testing_support {

// How long a test waits for what a busy machine makes slow and nothing else does: a helper server's or
// child process's start, the browser engine, a window coming up, another thread's or peer's answer. The
// wait ends as soon as its condition holds, so only a fault pays for all of it.
inline constexpr int kPatienceMs = 60000;

// How long `work` takes, in milliseconds.
template <class F>
qint64 MsOf(F&& work) {
  QElapsedTimer clock;
  clock.start();
  work();
  return clock.elapsed();
}

// The latest a call may end that has to give up a wait at `limitMs`, on the machine as it is now:
// `sameWorkMs` is what the same call takes in the same run when nothing makes it wait (the work around
// the wait, as slow as the machine makes it), and three quarters of the limit more is room for a late
// timer (the embedded engine counts the sleeps it asks for, which a loaded machine stretches). A wait
// that ends a fixed grace after its limit (the second a client gives a silent server) is bounded by the
// limit it was given, with the grace inside that room: a limit of 2 s holds a grace of 1 s, not one of 2 s.
// A fixed allowance would have to be large enough for the busiest machine and then hide a wait of twice
// its limit; this one does not.
constexpr qint64 LatestEndMs(qint64 limitMs, qint64 sameWorkMs) { return limitMs + limitMs * 3 / 4 + sameWorkMs; }

// Whether a call that took `tookMs` gave up its wait at `limitMs` in time (LatestEndMs). The figures go
// into the test's record (--gtest_output=xml) either way, to see how close a busy machine came.
inline ::testing::AssertionResult EndedInTime(qint64 tookMs, qint64 limitMs, qint64 sameWorkMs) {
  static int measured = 0;
  const std::string figures = "took " + std::to_string(tookMs) + " ms of at most " +
                              std::to_string(LatestEndMs(limitMs, sameWorkMs)) + " ms (a limit of " +
                              std::to_string(limitMs) + " ms, the same work without the wait " +
                              std::to_string(sameWorkMs) + " ms)";
  ::testing::Test::RecordProperty("wait_" + std::to_string(++measured), figures);
  if (tookMs < LatestEndMs(limitMs, sameWorkMs)) return ::testing::AssertionSuccess() << figures;
  return ::testing::AssertionFailure() << "the wait ended too late: " << figures;
}

}  // namespace testing_support
