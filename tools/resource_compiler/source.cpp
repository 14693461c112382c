/*
 * Answers typed questions about a parsed source tree and ends the process at the first value that
 * does not fit. Lookups and walks over items mark the children as used, even through const
 * references, because the mark is mutable. RejectUnusedKeys reads those marks, so it must run
 * after the callers have asked for their keys. The scalar getters rest on one strict variant
 * lookup, and the text conversions build on Utf8.
 */
#include "source.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/text/charset.h"

namespace zq {

void Source::Fail(std::string_view message) const {
  std::fprintf(stderr, "%s: error: %s\n", Place().c_str(), std::string(message).c_str());
  std::fflush(stderr);
  // _Exit runs no destructors or exit handlers and need not flush streams, hence the flush before
  // it.
  std::_Exit(1);
}

std::string Source::Place() const { return file_ + ':' + std::to_string(line_); }

const Source* Source::Find(std::string_view key) const {
  if (!IsTable()) Fail("expected a table");
  const auto found = std::ranges::find(items_, key, &Source::key_);
  if (found == items_.end()) return nullptr;
  // Has comes through here too, so merely testing for a key counts as using it.
  found->used_ = true;
  return &*found;
}

const Source& Source::operator[](std::string_view key) const {
  const Source* value = Find(key);
  if (!value) Fail("the key '" + std::string(key) + "' is missing");
  return *value;
}

const std::vector<Source>& Source::Items() const {
  if (kind_ == Kind::kScalar) Fail("expected an array or a table");
  // Whoever walks a table this way must refuse unknown keys itself, as GatherStrings does, since
  // RejectUnusedKeys will find none here.
  for (const Source& item : items_) item.used_ = true;
  return items_;
}

const std::vector<Source>& Source::ItemsOf(std::string_view key) const {
  static const std::vector<Source> kNone;
  return Has(key) ? (*this)[key].Items() : kNone;
}

template <class T>
const T& Source::Scalar(std::string_view expected) const {
  const T* value = std::get_if<T>(&scalar_);
  if (!value) Fail("expected " + std::string(expected));
  return *value;
}

int64_t Source::Integer(int64_t min, int64_t max) const {
  const int64_t value = Scalar<int64_t>("a whole number");
  if (value < min || value > max) {
    Fail("expected a number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return value;
}

double Source::Real() const {
  // Scalar does not convert between types, so a whole number such as 2 has to be widened here.
  return IsInteger() ? double(Scalar<int64_t>("a number")) : Scalar<double>("a number");
}

bool Source::Flag() const { return Scalar<bool>("true or false"); }

const std::string& Source::Utf8() const { return Scalar<std::string>("a text"); }

std::string Source::Text(size_t maxLength) const {
  std::string text = TbxConvertText(Utf8());
  // A character without a Mac Roman counterpart does not survive the way there and back, so the
  // texts differ. The length is then counted in Mac Roman, where é is one byte instead of two.
  if (TbxTranslateText(text) != Utf8()) Fail("the text has a character that Mac Roman lacks");
  if (text.size() > maxLength) Fail("longer than " + std::to_string(maxLength) + " characters");
  std::ranges::replace(text, '\n', '\r');
  return text;
}

FourCC Source::Code() const {
  if (Text().size() != sizeof(FourCC)) Fail("expected four characters");
  return MakeFourCC(Text());
}

int Source::Choice(std::initializer_list<std::string_view> choices) const {
  const auto found = std::ranges::find(choices, Utf8());
  if (found != choices.end()) return int(found - choices.begin());
  std::string message = "expected one of:";
  for (const std::string_view choice : choices) message.append(" \"").append(choice).append("\"");
  Fail(message);
}

Rect Source::AsRect() const {
  if (Items().size() != 4) Fail("expected [top, left, bottom, right]");
  return {items_[0].Int(), items_[1].Int(), items_[2].Int(), items_[3].Int()};
}

Point Source::AsPoint() const {
  if (Items().size() != 2) Fail("expected two numbers");
  return {items_[0].Int(), items_[1].Int()};
}

std::filesystem::path Source::Path() const {
  // A source data/a.toml that names b.bin means data/b.bin. An absolute name replaces the folder.
  return std::filesystem::path(file_).parent_path() / Utf8();
}

Bytes Source::FileContent() const {
  std::ifstream in(Path(), std::ios::binary);
  if (!in) Fail("cannot read " + Path().string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Source::RejectUnusedKeys() const {
  for (const Source& item : items_) {
    // Checked before going deeper, so an unknown table is reported by its own key and not by one
    // inside it. Array items have no key to check, but tables within them are still visited.
    if (IsTable() && !item.used_) item.Fail("unknown key '" + item.key_ + "'");
    item.RejectUnusedKeys();
  }
}

}  // namespace zq
