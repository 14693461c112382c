/*
 * Finds a pattern by its place after the leading count: with 8 bytes each, pattern 3 starts at
 * byte 2 + 16 = 18.
 */
#include "platform/graphics/pattern.h"

#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"

namespace zq {

Pattern TbxGetIndPattern(int16_t listId, int index) {
  ByteReader reader(TbxGetResource("PAT#"_cc, listId).Span(), kNativeOrder);
  Pattern pattern = kWhitePattern;
  if (index < 1 || index > reader.I16()) return pattern;
  reader.Skip((index - 1) * pattern.size());
  const ByteSpan rows = reader.Take(pattern.size());
  std::copy(rows.begin(), rows.end(), pattern.begin());
  return pattern;
}

}  // namespace zq
