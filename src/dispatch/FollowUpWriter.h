#pragma once
// The program's own writer of the dispatch follow-ups that saves left in the signed-in company's
// database (FollowUpQueue): it tries them while the program runs and tells the user once of any that
// keeps failing.
#include "dispatch/DispatchStore.h"

namespace dispatch {

// The follow-ups as this program sees them.
FollowUpQueue& PendingFollowUps();

// Writes the follow-ups that are due and keeps trying while any is left, each at its own time. At the
// start of a company's work (`atStart`) the follow-ups that other workstations left are tried at once.
// A connection that is lost, or busy with another unit of work, is left to the next turn: the window
// never waits here for a new connection, nor for a lock beyond a moment. The start's turn that cannot
// read what is pending comes again after 2, 4, 8 … s, at most a minute apart, until it has.
void KeepWritingFollowUps(bool atStart = false);

}  // namespace dispatch
