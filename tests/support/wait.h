#pragma once

// Waiting in tests: for a condition while the event loop runs, and the count of this process's
// threads, by which a test sees that a thread it expects gone was joined.

#include <chrono>
#include <functional>

/// Runs the event loop, deferred deletes included, until `condition` holds or `timeout` passes;
/// returns the condition.
bool WaitFor(const std::function<bool()> &condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(10));

/// Threads of this process, from /proc: a thread that was not joined still counts.
int ThreadCount();

/// ThreadCount() once it is `expected`, or as it stands after a second: the kernel drops a
/// joined thread from /proc a moment after the join has returned.
int ThreadCountSettledAt(int expected);
