#pragma once

#include <cstdint>
#include <vector>

#include "platform/text/text_services.h"

namespace zq {

// Bytes of one class match each other; `order` gives each class, and each byte, its weight.
struct CollationPair {
  ByteTable match;
  ByteTable order;
};

// The standard tables, worked out from the layer's text comparison.
ByteTable BuildOrderTable();          // 'TRI#' 7: each byte's rank
ByteTable BuildPlainMatchTable();     // 'TRI#' 9: capitals without accents
ByteTable BuildAccentedMatchTable();  // 'TRI#' 6: capitals with their accents

// The rules of a double-byte language: 16-bit entries for each byte, then for each two-byte
// character with a lead byte of 129 to 131 at (character - 0x8000). A missing entry reads as 0.
struct LanguageRules {
  std::vector<uint16_t> codes;
  std::vector<uint16_t> marks;
  std::vector<uint16_t> weights;
};

struct Collation {
  CollationPair first{BuildPlainMatchTable(), BuildOrderTable()};
  CollationPair second{BuildAccentedMatchTable(), first.order};
  LanguageRules rules;
  // Stored in a data file's header, so that indexes built under other tables are noticed.
  uint16_t identity = 0;
};

// The standard tables until the start-up installs others.
inline Collation gCollation;

inline bool gUseAltCollation = false;  // matching uses the second pair
inline bool gLanguageRulesOn = false;
inline bool gSimpleDoubleByteMode = false;
inline char gWildcardChar = '@';

}  // namespace zq
