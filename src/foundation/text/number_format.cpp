/*
 * Lays number texts into picture formats and values into masks, and looks up formats by name.
 * FormatNumber passes special formats to FormatSpecial, picks the section for the sign or zero,
 * and gives the rest to LayNumber. That splits number and format at the decimal separator, fills
 * the whole part from the right and the fraction from the left, and joins the two. Both halves use
 * a Pattern, which must be filled before it is tidied, because tidying works on the placeholders
 * that are still open.
 */
#include "foundation/text/number_format.h"

#include <ranges>

#include "foundation/numbers/real_math.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/text/hex_text.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/text_compare.h"
#include "foundation/text/value_text.h"
#include "platform/memory/byte_reader.h"

namespace zq {
namespace {

constexpr size_t kLongestNumberPart = 31;
constexpr size_t kMostHexDigits = 32;
constexpr int kDefaultScientificDigits = 3;
constexpr int kMostScientificDigits = 18;
constexpr char kOverflowMark = '<';

constexpr FourCC kFormatListType = "STZQ"_cc;
constexpr size_t kFormatNameSize = 32;
constexpr size_t kFormatTextSize = 82;

const FormatCharacters& kChars = gFormatCharacters;

char Minus() { return gScriptSystemActive ? kChars.minus : '-'; }
bool HoldsNonZeroDigit(std::string_view text) {
  return std::ranges::any_of(text, [](char c) { return c != '0' && IsDigitCharacter(c); });
}

// A stretch of a format, whose placeholders take characters and are then tidied away.
class Pattern {
 public:
  explicit Pattern(std::string_view format) {
    for (size_t i = 0; i < format.size(); ++i) {
      const char c = format[i];
      const bool placeholder =
          c == kChars.removable || c == kChars.blank || c == kChars.zero || c == kChars.plain;
      // A byte of a two-byte character may equal a placeholder character, so only single bytes are
      // opened.
      cells_.push_back({c, placeholder && TbxCharByte(format, i) == CharByteKind::kSingle});
    }
  }

  size_t Room() const { return std::ranges::count_if(cells_, &Cell::open); }
  std::string Text() const {
    std::string text;
    for (const Cell& cell : cells_) text += cell.character;
    return text;
  }

  void FillFromLeft(std::string_view text) { Fill(cells_, text); }
  void FillFromRight(std::string_view text) {
    // Reversing both sides puts the last character into the last placeholder, and what does not
    // fit is lost at the front.
    Fill(std::views::reverse(cells_), std::views::reverse(text));
  }

  // From the first unfilled placeholder of a kind to the last; `fromStart` takes in the point too.
  void TidySpan(char kind, bool fromStart = false) {
    if (const auto span = SpanOf(kind)) Replace({fromStart ? 0 : span->first, span->end}, kind);
  }

  // The same, with the punctuation up to the first digit. A minus there moves up to the digits.
  void TidyLeadingSpan(char kind) {
    if (const auto span = SpanOf(kind)) ReplaceUpToDigits(*span, kind);
  }
  void MoveSignUpToDigits() {
    const auto sign = std::ranges::find(cells_, true, &Cell::sign);
    const size_t at = sign - cells_.begin();
    if (sign != cells_.end()) ReplaceUpToDigits({at, at}, kChars.removable);
  }

 private:
  struct Cell {
    char character;
    bool open = false;  // an unfilled placeholder
    bool sign = false;  // the number's own minus
  };
  struct Span {
    size_t first;
    size_t end;
  };

  template <class Cells, class Text>
  static void Fill(Cells&& cells, Text text) {
    auto next = text.begin();
    for (Cell& cell : cells) {
      if (!cell.open || next == text.end()) continue;
      // Filling closes the cell, so a digit equal to a placeholder character is not taken for one
      // later.
      cell = {.character = *next, .sign = *next == Minus()};
      ++next;
    }
  }

  std::optional<Span> SpanOf(char kind) const {
    std::optional<Span> span;
    for (size_t i = 0; i < cells_.size(); ++i) {
      // The span runs over everything between the first and last open cell, including punctuation
      // and cells of other kinds.
      if (cells_[i].open && cells_[i].character == kind) span = {span ? span->first : i, i + 1};
    }
    return span;
  }

  void Replace(Span span, char kind) {
    const auto first = cells_.begin() + span.first;
    const auto end = cells_.begin() + span.end;
    if (kind == kChars.removable) {
      // Removable cells shorten the text, while the other kinds overwrite the span and keep its
      // width.
      cells_.erase(first, end);
    } else {
      std::fill(first, end, Cell{kind == kChars.blank ? kChars.fill : kind});
    }
  }

  void ReplaceUpToDigits(Span span, char kind) {
    std::optional<Cell> sign;
    for (; span.end < cells_.size() && !IsDigitCharacter(cells_[span.end].character); ++span.end) {
      if (cells_[span.end].sign) sign = cells_[span.end];
    }
    // The minus takes the last place before the digits and stays out of the replaced span. "-123"
    // in "#,###" is first "-,123"; the minus moves over the comma, its old place is removed, and
    // "-123" remains.
    if (sign) cells_[--span.end] = *sign;
    Replace(span, kind);
  }

  std::vector<Cell> cells_;
};

// The text before the first separator, and the text from it on.
std::pair<std::string_view, std::string_view> SplitAt(std::string_view text, char separator) {
  const int at = FindCharInRange(separator, text, 0);
  if (at < 0) return {text, {}};
  return {text.substr(0, at), text.substr(at)};
}

std::string_view DropFirst(std::string_view text) { return text.substr(text.empty() ? 0 : 1); }

std::string LayFraction(std::string_view digits, std::string_view format) {
  Pattern pattern(format);
  // Surplus digits are cut, not rounded: .129 in two places shows .12. The cut comes before the
  // test for nonzero digits, so .001 in two places counts as no fraction.
  digits = digits.substr(0, std::min(pattern.Room(), kLongestNumberPart));
  const bool shown = HoldsNonZeroDigit(digits);
  if (shown) pattern.FillFromLeft(digits);
  pattern.TidySpan(kChars.zero);
  // Without a fraction to show, the point goes too, so 5 in a format with only removable decimals
  // has no trailing point.
  pattern.TidySpan(kChars.blank, !shown);
  pattern.TidySpan(kChars.removable, !shown);
  return pattern.Text();
}

Str255 LayNumber(std::string_view number, std::string_view format) {
  const auto [wholePart, fraction] = SplitAt(number, gDecimalSeparator);
  const auto [wholeFormat, fractionFormat] = SplitAt(format, gDecimalSeparator);
  std::string whole(wholePart.substr(0, kLongestNumberPart));
  // A whole part of zero gives up its digits and leaves it to the format whether a 0 appears: with
  // a removable placeholder 0.5 starts at the point, with a zero placeholder it keeps the 0.
  if (!HoldsNonZeroDigit(whole)) std::erase(whole, '0');
  // Fill recognises the sign by comparing with Minus(), so the text must use that character by
  // then.
  std::ranges::replace(whole, '-', Minus());

  Pattern pattern(wholeFormat);
  // Room is measured before filling, which uses it up. A format without placeholders is plain text
  // and cannot overflow; 1234 in three places turns the entire result into overflow marks.
  const bool overflows = pattern.Room() > 0 && pattern.Room() < whole.size();
  pattern.FillFromRight(whole);
  for (const char kind : {kChars.zero, kChars.blank, kChars.removable}) {
    // Taking 12 in "###,##0" as an example, filling gives "###,#12", and the removable span from
    // the first # to the last takes the comma with it, which leaves "12".
    pattern.TidyLeadingSpan(kind);
  }
  pattern.MoveSignUpToDigits();

  Str255 result = PStrConcat(pattern.Text(), LayFraction(DropFirst(fraction), fractionFormat));
  if (overflows) std::ranges::fill(result, kOverflowMark);
  return result;
}

// `format` is what follows the special marker.
Str255 FormatSpecial(std::string_view text, std::string_view format, std::optional<double> exact) {
  switch (format.empty() ? 0 : format.front()) {
    case '$': {
      const Str31 digits = NumberToHexText(TextToLong(text), false);
      // The characters after the first set the least width: 255 with "$$$$" has three and gives
      // "$0FF". Longer numbers are not cut.
      const size_t width = std::clamp(format.size() - 1, digits.size(), kMostHexDigits);
      return PStrConcat('$', std::string(width - digits.size(), '0'), digits);
    }
    case 'x':
    case 'X': return NumberToHexText(TextToLong(text), true);
    case '/': {
      const int32_t seconds = FindCharInText(gDecimalSeparator, text)
                                  ? SaturateToInt32(TextToReal(text))
                                  : TextToLong(text);
      // The character after the slash selects the time format, and without one it is format 0.
      return TimeToText(seconds, TimeFormat(format.size() > 1 ? format[1] - '0' : 0));
    }
    default:
      const int asked = TextToLong(format);
      const int digits =
          asked < 1 ? kDefaultScientificDigits : std::min(asked, kMostScientificDigits);
      // The exact value, when the caller has it, is preferred to reading the number back from its
      // text.
      return RealToDecimalRecord({DecimalStyle::kFloating, digits},
                                 exact.value_or(TextToReal(text)));
  }
}

}  // namespace

void InstallFormatCharacters(ByteSpan resource) {
  ByteReader reader(resource, kNativeOrder);
  const std::string_view c = reader.Text(10);
  // Ten characters must be present, though the fifth and ninth are not used; a shorter resource
  // leaves the current set in place.
  if (reader.Ok()) gFormatCharacters = {c[0], c[1], c[2], c[3], c[5], c[6], c[7], c[9]};
}

Str255 FormatNumber(std::string_view text, std::string_view format, std::optional<double> exact) {
  format = format.substr(0, Str80::kCapacity);
  if (text.empty() || format.empty() || (format.size() == 1 && uint8_t(format[0]) < ' '))
    return text;
  // This precedes the test for an exponent, so special formats also receive texts in scientific
  // notation, which picture formats return unchanged.
  if (format.front() == kChars.special) return FormatSpecial(text, format.substr(1), exact);
  if (FindCharInText('e', text)) return text;

  const auto [positive, others] = SplitAt(format, kChars.sectionSeparator);
  // With a single section the minus stays in the text and takes up a placeholder like a digit.
  if (others.empty()) return LayNumber(text, format);
  const auto [negative, zero] = SplitAt(DropFirst(others), kChars.sectionSeparator);
  // The zero section is given out as it stands, without filling, and only for the exact text "0".
  if (!zero.empty() && text == "0") return DropFirst(zero);
  std::string magnitude(text);
  // With separate sections the negative one has to show the sign itself, so -5 can appear as (5).
  // An empty negative section shows nothing.
  const bool isNegative = std::erase(magnitude, '-') > 0;
  return LayNumber(magnitude, isNegative ? negative : positive);
}

Str255 FillTextMask(std::string_view value, std::string_view mask) {
  if (value.empty() || mask.size() < 2) return value;
  Pattern pattern(mask.substr(0, Str80::kCapacity));
  pattern.FillFromRight(value);
  // Only the open placeholders go, not the punctuation next to them: "1234" in "###-####" gives
  // "-1234".
  pattern.TidySpan(kChars.removable);
  return pattern.Text();
}

std::optional<std::vector<NamedFormat>> DecodeNamedFormats(ByteSpan resource) {
  ByteReader reader(resource, kNativeOrder);
  const int16_t count = reader.I16();
  // The count is checked against the bytes present, 114 for each entry, before any memory is
  // reserved for it.
  if (!reader.Holds(count, kFormatNameSize + kFormatTextSize)) return std::nullopt;
  std::vector<NamedFormat> formats;
  formats.reserve(count);
  // A text whose length byte passes its field is damage, not a text to cut.
  const auto text = [&](size_t fieldSize) -> std::optional<std::string_view> {
    const ByteSpan field = reader.Take(fieldSize);
    // The length byte is part of the field, so a name has at most 31 characters and a format at
    // most 81.
    if (field.empty() || field[0] >= fieldSize) return std::nullopt;
    return AsText(field).substr(1, field[0]);
  };
  for (int16_t entry = 0; entry < count; ++entry) {
    const auto name = text(kFormatNameSize);
    const auto format = text(kFormatTextSize);
    if (!name || !format) return std::nullopt;
    formats.push_back({*name, *format});
  }
  return formats;
}

Str255 ResolveNamedFormat(std::string_view name) {
  const RawHandle list = GetResource(kFormatListType, 0);
  if (!list) return {};
  // The list is released on every way out, after the result has been built from it.
  const ScopeExit release([&] { MarkResourcePurgeable(list); });
  const auto formats = DecodeNamedFormats(list.Span());
  if (!formats) return {};
  for (const NamedFormat& entry : *formats) {
    // The first character of the name is left out of the comparison, and the first entry that
    // matches wins.
    if (CompareTextWildcard(DropFirst(name), entry.name) == TextOrder::kEqual) return entry.format;
  }
  return {};
}

std::string FormatCount(int64_t count) {
  // Negating as unsigned also gives the right magnitude for the lowest 64-bit value, which has no
  // positive counterpart.
  const std::string digits = std::to_string(count < 0 ? -uint64_t(count) : uint64_t(count));
  std::string text = count < 0 ? "-" : "";
  for (size_t at = 0; at < digits.size(); ++at) {
    // A space goes in where a multiple of three digits remains, so 1234567 becomes "1 234 567";
    // the test for the start keeps 123456 from beginning with one.
    if (at > 0 && (digits.size() - at) % 3 == 0) text += ' ';
    text += digits[at];
  }
  return text;
}

}  // namespace zq
