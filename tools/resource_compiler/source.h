#pragma once

#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/graphics/geometry.h"
#include "platform/memory/bytes.h"
#include "platform/system/four_cc.h"

namespace zq {

// One value of a resource source: a table, an array or a scalar. Whatever is not as the caller
// asks ends the build, with the file and the line. So does a key that no compiler ever asked for.
class Source {
 public:
  // The top-level table of a file.
  static Source Parse(const std::filesystem::path& file);

  [[noreturn]] void Fail(std::string_view message) const;
  std::string Place() const;  // "file:line"

  // Tables.
  const Source& operator[](std::string_view key) const;
  const Source* Find(std::string_view key) const;  // null when absent
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  // The items of an array, or the values of a table in the order of the file.
  const std::vector<Source>& Items() const;
  // The same for an optional key.
  const std::vector<Source>& ItemsOf(std::string_view key) const;
  // This value's key in its table.
  const std::string& Key() const { return key_; }

  bool IsTable() const { return kind_ == Kind::kTable; }
  bool IsArray() const { return kind_ == Kind::kArray; }
  bool IsText() const { return std::holds_alternative<std::string>(scalar_); }
  bool IsInteger() const { return std::holds_alternative<int64_t>(scalar_); }

  // Scalars.
  int64_t Integer(int64_t min, int64_t max) const;
  template <std::integral T = int16_t>
  T Int() const {
    return static_cast<T>(Integer(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
  double Real() const;
  bool Flag() const;
  // In Mac Roman, with CR for each line break.
  std::string Text(size_t maxLength = 255) const;
  const std::string& Utf8() const;
  FourCC Code() const;
  // The position of this text among the choices.
  int Choice(std::initializer_list<std::string_view> choices) const;
  Rect AsRect() const;    // [top, left, bottom, right]
  Point AsPoint() const;  // [h, v]
  // A file named relative to this source, and what it holds.
  std::filesystem::path Path() const;
  Bytes FileContent() const;

  // Optional keys of a table.
  template <std::integral T = int16_t>
  T IntOr(std::string_view key, std::type_identity_t<T> fallback) const {
    return Has(key) ? (*this)[key].Int<T>() : fallback;
  }
  bool FlagOr(std::string_view key, bool fallback) const {
    return Has(key) ? (*this)[key].Flag() : fallback;
  }
  std::string TextOr(std::string_view key, std::string_view fallback = {},
                     size_t maxLength = 255) const {
    return Has(key) ? (*this)[key].Text(maxLength) : std::string(fallback);
  }

  void RejectUnusedKeys() const;

 private:
  friend class SourceBuilder;
  enum class Kind { kScalar, kArray, kTable };

  template <class T>
  const T& Scalar(std::string_view expected) const;

  Kind kind_ = Kind::kScalar;
  std::variant<std::monostate, int64_t, double, bool, std::string> scalar_;
  std::vector<Source> items_;
  std::string key_;
  std::string file_;
  int line_ = 0;
  mutable bool used_ = false;
};

}  // namespace zq
