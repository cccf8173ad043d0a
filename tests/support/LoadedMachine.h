#pragma once
// The suite runs on shared machines that other work keeps busy (a load of 50 to 100 on 8 cores): what
// only takes long there must not fail a test, and a fault must still show.
namespace testing_support {

// How long a test waits for what a busy machine makes slow and nothing else does: a helper server's or
// child process's start, the browser engine, a window coming up, another thread's or peer's answer. The
// wait ends as soon as its condition holds, so only a fault pays for all of it.
inline constexpr int kPatienceMs = 60000;

// How much later than its limit a time-out that the program must honour may end on such a machine (the
// timer fires late, the work around it runs slowly). A test that measures one allows this much over the
// limit; the fault it looks for must then take longer than the limit and this together.
inline constexpr int kLateMs = 6000;

}  // namespace testing_support
