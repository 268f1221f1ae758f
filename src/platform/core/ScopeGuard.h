#pragma once
// Scope guards: run a clean-up on every way out of a scope, and "switch off, restore afterwards"
// for flags and counters that must be put back also when an exception passes through.

#include <utility>

namespace folion {

// Calls the function when the scope ends unless dismiss() was called.
template <typename F>
class ScopeExit {
public:
  explicit ScopeExit(F&& f) noexcept : FFunc(std::move(f)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (FActive) FFunc();
  }
  void dismiss() noexcept { FActive = false; }

private:
  F FFunc;
  bool FActive = true;
};

template <typename F>
ScopeExit(F) -> ScopeExit<F>;

// Sets a variable to a temporary value and puts the old value back when the scope ends.
template <typename T>
class ValueRestorer {
public:
  ValueRestorer(T& variable, T temporary) : FVariable(variable), FSaved(std::move(variable)) {
    FVariable = std::move(temporary);
  }
  ValueRestorer(const ValueRestorer&) = delete;
  ValueRestorer& operator=(const ValueRestorer&) = delete;
  ~ValueRestorer() { FVariable = std::move(FSaved); }
  const T& saved() const noexcept { return FSaved; }

private:
  T& FVariable;
  T FSaved;
};

// Increments a counter for the lifetime of the scope (update locks, recursion guards).
template <typename T>
class CounterGuard {
public:
  explicit CounterGuard(T& counter) : FCounter(counter) { ++FCounter; }
  CounterGuard(const CounterGuard&) = delete;
  CounterGuard& operator=(const CounterGuard&) = delete;
  ~CounterGuard() { --FCounter; }

private:
  T& FCounter;
};

}  // namespace folion
