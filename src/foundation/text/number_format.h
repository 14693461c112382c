#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memory/bytes.h"
#include "platform/text/pstring.h"

namespace zq {

// The characters of the format language. Its decimal point is gDecimalSeparator.
struct FormatCharacters {
  char removable = '#';  // placeholders: an unfilled one disappears,
  char blank = '^';      // becomes the fill character,
  char zero = '0';       // stays, and takes over the punctuation next to it,
  char plain = '*';      // or just stays
  char sectionSeparator = ';';
  char fill = ' ';
  char special = '&';
  char minus = '-';
};
inline FormatCharacters gFormatCharacters;

// From resource 'COM#' 8; one that is too short changes nothing.
void InstallFormatCharacters(ByteSpan resource);

// Plain text without floating-point noise; with an exponent only beyond 1e15 and below 1e-15.
Str80 RealToText(double value);

// Lays a number's text into a format: "1234.5" in "###0.00" is "1234.50". A number that does not
// fit becomes a row of '<'. The scientific format shows `exact`, or else what the text says.
Str255 FormatNumber(std::string_view text, std::string_view format,
                    std::optional<double> exact = std::nullopt);
inline Str255 FormatReal(double value, std::string_view format) {
  return FormatNumber(RealToText(value), format, value);
}

// A count as every message and thermometer writes it, its digits in groups of three: "1 500 000".
std::string FormatCount(int64_t count);

// Lays any text into a mask's placeholders, from the right.
Str255 FillTextMask(std::string_view value, std::string_view mask);

// The structure's named formats, 'STZQ' 0: a 16-bit count, then entries of 114 bytes, each a name
// in 32 bytes and its format in 82, both length-prefixed. Nothing when the count passes the bytes
// or a text its field.
struct NamedFormat {
  Str31 name;
  Str255 format;
};
std::optional<std::vector<NamedFormat>> DecodeNamedFormats(ByteSpan resource);

// The structure's format of that name, whose first character is a marker; empty when there is none.
Str255 ResolveNamedFormat(std::string_view name);

}  // namespace zq
