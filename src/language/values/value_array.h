#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "language/values/value_kind.h"

namespace zq {

class TypedValue;

// An array of the language: elements 0 to Count(), of which 0 always exists. Copies are cheap and
// independent: they share the elements until one of them is changed.
class ValueArray {
 public:
  // The width counts only for string arrays; it includes a length byte.
  explicit ValueArray(ValueKind kind, int32_t count = 0, int stringWidth = kMaxStringWidth);

  // There is no move: it would leave an array without its element 0, and saves next to nothing.
  ValueArray(const ValueArray&) = default;
  ValueArray& operator=(const ValueArray&) = default;

  static constexpr int kMaxStringWidth = 256;

  ValueKind Kind() const { return kind_; }
  int StringWidth() const { return stringWidth_; }
  int32_t Count() const;
  bool Contains(int32_t index) const { return index >= 0 && index <= Count(); }

  // The element as the language reads it: a real from a numeric array, a text from a string array.
  // Undefined outside the array.
  TypedValue Get(int32_t index) const;
  // An element of a text or string array, valid until the array changes; otherwise empty.
  std::string_view TextAt(int32_t index) const;
  // An element of an array of values, to be changed in place; otherwise null.
  TypedValue* MutableValueAt(int32_t index);

  bool Accepts(const TypedValue& value) const;
  // False, and nothing changes, outside the array or for a value that it does not accept.
  bool Set(int32_t index, const TypedValue& value);
  bool Append(const TypedValue& value);

  // New elements are empty. Element 0 stays where it is; positions past the end stop there.
  void Resize(int32_t count);
  void Insert(int32_t before, int32_t count);
  // Cut to the elements from `first` on, and so that an element 0 is left: an erase from 0 keeps
  // at least the last element.
  void Erase(int32_t first, int32_t count);
  // Element i (from 1) takes what element order[i - 1] held, which must be 1 to Count(); the
  // elements past the order stay.
  void Permute(std::span<const int32_t> order);
  // Elements 1 to Count() of a real array, or of an integer or longint one, for loops that read
  // or reorder them in place; empty for the other kinds. The mutable forms unshare the array.
  std::span<const double> Reals() const;
  std::span<double> MutableReals();
  std::span<const int32_t> Longs() const;
  std::span<int32_t> MutableLongs();

  bool operator==(const ValueArray& other) const;

  int16_t current = 0;  // the element last selected, as list and pop-up objects show it

 private:
  struct Elements;
  Elements& Unshare();

  ValueKind kind_;
  int16_t stringWidth_;
  std::shared_ptr<Elements> elements_;
};

}  // namespace zq
