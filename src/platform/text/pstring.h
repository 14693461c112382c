/*
 * Holds short text inside the object itself, a length byte and a fixed array, with no allocation.
 * Text enters through the constructors and operator+=, which cut it to the room left, and is read
 * through View, on which the comparisons and output rest.
 */
#pragma once

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zq {

// A length-prefixed string of at most N Mac Roman characters. Whatever does not fit is cut off.
// Functions take text as std::string_view, to which it converts. Indexes count from 0.
template <size_t N>
class PString {
  // The length is kept in one byte.
  static_assert(N <= 255);

 public:
  static constexpr size_t kCapacity = N;

  constexpr PString() = default;
  constexpr PString(std::string_view text) { *this += text; }
  // This and the next constructor let literals and std::string convert implicitly; going through
  // string_view would take two user-defined conversions, which C++ does not chain.
  constexpr PString(const char* text) : PString(std::string_view(text)) {}
  PString(const std::string& text) : PString(std::string_view(text)) {}
  template <size_t M>
  constexpr PString(const PString<M>& other) : PString(other.View()) {}

  // Points into this object, so it must not outlive it or a change of the text. No zero ends the
  // characters.
  constexpr std::string_view View() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const { return View(); }
  std::string ToString() const { return std::string(View()); }

  constexpr size_t size() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr char* data() { return chars_.data(); }
  constexpr const char* data() const { return chars_.data(); }
  constexpr char* begin() { return data(); }
  constexpr char* end() { return data() + length_; }
  constexpr const char* begin() const { return data(); }
  constexpr const char* end() const { return data() + length_; }
  // The index is not checked, and writing past the length does not lengthen the string.
  constexpr char& operator[](size_t index) { return chars_[index]; }
  constexpr char operator[](size_t index) const { return chars_[index]; }

  constexpr void clear() { length_ = 0; }
  constexpr void resize(size_t length, char fill = ' ') {
    length = std::min(length, N);
    // Fills before length_ changes, since end() still marks the old end. Growing also overwrites
    // what an earlier, longer text left there.
    if (length > length_) std::fill(end(), begin() + length, fill);
    length_ = static_cast<uint8_t>(length);
  }

  constexpr PString& operator+=(std::string_view text) {
    // Cannot wrap, as length_ never exceeds N. A Str31 holding 28 characters takes 3 of 5 more.
    const size_t count = std::min(text.size(), N - length_);
    std::copy_n(text.data(), count, end());
    length_ = static_cast<uint8_t>(length_ + count);
    return *this;
  }
  constexpr PString& operator+=(char character) { return *this += std::string_view(&character, 1); }

  // Byte for byte; names are compared through the collation instead.
  constexpr bool operator==(const PString& other) const { return View() == other.View(); }
  template <std::convertible_to<std::string_view> Text>
  constexpr bool operator==(const Text& other) const {
    return View() == std::string_view(other);
  }
  // A PString of another capacity also fits the template above; this one is more specialized and
  // so is chosen without ambiguity.
  template <size_t M>
  constexpr bool operator==(const PString<M>& other) const {
    return View() == other.View();
  }
  // Bytes compare as unsigned, so accented letters sort after all of ASCII, and a prefix sorts
  // before the longer text.
  constexpr auto operator<=>(const PString& other) const { return View() <=> other.View(); }

  friend std::ostream& operator<<(std::ostream& out, const PString& text) {
    return out << text.View();
  }

 private:
  uint8_t length_ = 0;
  std::array<char, N> chars_{};
};

using Str31 = PString<31>;
using Str63 = PString<63>;
using Str80 = PString<80>;
using Str255 = PString<255>;

}  // namespace zq
