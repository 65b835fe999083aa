#pragma once

// Waiting in tests: for a condition while the event loop runs, and the count of this process's
// threads, by which a test sees that a thread it expects gone was joined.

#include <chrono>
#include <functional>

/// Runs the event loop, deferred deletes included, until `condition` holds or `timeout` passes;
/// returns the condition.
bool WaitFor(const std::function<bool()> &condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// Threads of this process, from /proc: a thread that was not joined still counts, one that
/// was joined never does. The kernel lists a joined thread a moment longer, ending its exit;
/// it is not counted then.
int ThreadCount();

/// ThreadCount() once it is `expected`, or as it stands after a second: a thread stopped or
/// started by another thread comes and goes a moment after it is told to.
int ThreadCountSettledAt(int expected);
