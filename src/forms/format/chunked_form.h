#pragma once

#include "forms/format/form_object.h"

// The chunked layout of a 'FOZQ' resource; see docs/file-formats.md.

namespace zq {

inline constexpr int16_t kChunkedFormVersion = 3;
inline constexpr int16_t kDefaultFormMargin = 5;

// The "FLAG" chunk.
struct FormOptions {
  bool orderByPosition = false;
  uint32_t eventMask = kDefaultFormEventMask;
  int16_t minWidth = -kDefaultFormMargin;
  int16_t maxWidth = kLargestFormSize;
  int16_t minHeight = -kDefaultFormMargin;
  int16_t maxHeight = kLargestFormSize;
  // With a size object, the margins beyond it. Otherwise the size or, unless the width is above 0,
  // minus the margins beyond all objects.
  int16_t width = -kDefaultFormMargin;
  int16_t height = -kDefaultFormMargin;
  bool resizable = false;
  bool fixedWidth = false;
  bool fixedHeight = false;
  Str31 sizeObjectName;
  Str31 title;
  int16_t lookNumber = 0;
};

// How many default names each type of object has had.
using ObjectNameCounters = std::array<uint32_t, 21>;

struct StoredForm {
  int16_t version = kChunkedFormVersion;  // as read; the writer always writes the present one
  ByteOrder order = kNativeOrder;         // of the methods that travel with the objects
  FormOptions options;
  ObjectNameCounters nameCounters{};
  std::vector<FormObjects> pages;  // from page 0
};

bool IsChunkedForm(ByteSpan resource);

// Reads either byte order, and applies the form's font table.
Result<StoredForm> ReadStoredForm(ByteSpan resource);

// A form that uses only the fonts of fixed number needs no font table.
enum class WithFontTable : bool { kNo, kYes };
Result<Bytes> WriteChunkedForm(const StoredForm& form, WithFontTable fonts = WithFontTable::kYes);

}  // namespace zq
