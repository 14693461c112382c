#pragma once

#include <vector>

namespace zq {

// Tables, fields, indexes and segments are numbered from 1. Ask Has() about a number from a file.
template <class T>
class Numbered {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Has(int number) const { return number >= 1 && number <= Count(); }
  T& operator[](int number) { return items_[number - 1]; }
  const T& operator[](int number) const { return items_[number - 1]; }

  T& Add(T item = {}) { return items_.emplace_back(std::move(item)); }
  void Remove(int number) { items_.erase(items_.begin() + (number - 1)); }
  void Resize(int count) { items_.resize(count); }
  void Clear() { items_.clear(); }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T> items_;
};

}  // namespace zq
