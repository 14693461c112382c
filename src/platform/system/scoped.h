#pragma once

#include <type_traits>
#include <utility>

namespace zq {

// The base of scope guards and of objects whose address others keep.
struct Pinned {
  Pinned() = default;
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

// Gives a variable a value until the end of the scope.
template <class T>
class [[nodiscard]] ScopedValue : Pinned {
 public:
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }

 private:
  T& variable_;
  T saved_;
};

// Runs a function at the end of the scope, unless it was dismissed.
template <class Function>
class [[nodiscard]] ScopeExit : Pinned {
 public:
  explicit ScopeExit(Function function) : function_(std::move(function)) {}
  ~ScopeExit() {
    if (armed_) function_();
  }

 private:
  Function function_;
  bool armed_ = true;
};

}  // namespace zq
