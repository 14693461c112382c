#pragma once

#include <cstdint>

#include "platform/memory/bytes.h"

namespace zq {

// The sort settings with a meaning of their own; any other selects the collation tables.
inline constexpr int16_t kSortBySystem = 128;
inline constexpr int16_t kSortBySystemLoosely = 129;
inline constexpr int16_t kSortExpandingSharpS = 130;

struct CustKey {
  int16_t character = 0;
  uint16_t modifiers = 0;
};

// The settings resource 'CUST' 0, with each member's offset in it.
struct CustSettings {
  int16_t menusWhilePrinting = 0;      // 0
  int16_t trackMenusWhileBusy = 0;     // 2
  int16_t showsBusyCursor = 0;         // 4
  CustKey addRowKey;                   // 6
  CustKey acceptKey;                   // 10
  CustKey cancelKey;                   // 14
  int16_t scriptNumberMode = 0;        // 20
  int16_t pageOffsetH = 0;             // 22: how far printed pages move right
  int16_t pageOffsetV = 0;             // 24: and down
  int32_t userStackSize = 0;           // 40
  int32_t memoryAmount = 0;            // 44
  int16_t sortSetting = 0;             // 54
  int16_t minimumLineHeight = 0;       // 60, in 1/256 pixel
  int16_t usesShortDates = 0;          // 62: dates go through 32-bit seconds
  int16_t keepsPictureBackground = 0;  // 68
  int16_t lineUnit = 0;                // 72
  int16_t lineMultiplier = 0;          // 74
  int16_t noiseDigits = 0;             // 78
  int16_t zoneSizeUnits = 0;           // 82, of 16384 bytes
  int16_t memoryBlockCount = 0;        // 84
  int16_t memorySizeKb = 0;            // 86
};

// Those of the open structure when it brings its own, else the tool's.
inline CustSettings gCust;

// From the resource in native order; what a short resource lacks is 0.
CustSettings DecodeCustSettings(ByteSpan resource);
inline void InstallCustSettings(ByteSpan resource) { gCust = DecodeCustSettings(resource); }

}  // namespace zq
