/*
 * Turns colour numbers into colour values, and those into the port's colours. ColorNumbersToRGB
 * reads the standard table or the palette resource; SetColorByNumber then resolves negative values
 * against the look in force at that moment.
 */
#include "foundation/drawing/colours.h"

#include "platform/graphics/graphics.h"
#include "platform/memory/byte_reader.h"
#include "platform/resources/resources.h"
#include "platform/ui/look_colours.h"

namespace zq {
namespace {

// Black, white, red, green, blue, cyan, magenta, yellow.
constexpr std::array<int32_t, 8> kStandardColours = {0x000000, 0xFFFFFF, 0xDD0806, 0x008011,
                                                     0x0000D4, 0x02ABEA, 0xF20884, 0xFCF305};
constexpr int kFirstPaletteNumber = 256;
constexpr int kLookForeNumber = 1000;
constexpr int kLookBackNumber = 1001;
// Negative, so that it cannot be mistaken for a colour, which is at least 0.
constexpr int32_t kLookForeValue = -1;
constexpr int32_t kLookBackValue = -2;

constexpr ResourceId kProgramPalette = 1010;
constexpr size_t kPaletteEntrySize = 16;  // and that of the header

RawHandle GetProgramPalette() { return TbxGetResource("pltt"_cc, kProgramPalette); }

int32_t ValueOfNumber(int number) {
  const bool standard = number >= 0 && number < std::ssize(kStandardColours);
  // Numbers from 8 to 255 give a negative index here, and so the palette's last entry.
  return standard ? kStandardColours[number] : PaletteEntryToRGB(number - kFirstPaletteNumber);
}

}  // namespace

int32_t PaletteEntryToRGB(int index) {
  ByteReader in(GetProgramPalette().Span(), kNativeOrder);
  const int count = in.I16();
  if (count < 1) return 0;
  // Entry i lies at 16 * (i + 1), after the header. With 10 entries, index 2 is read at 48, and an
  // index outside the palette at 160, the last entry.
  in.Seek(kPaletteEntrySize * (index < 0 || index >= count ? count : index + 1));
  return RGBToLong({in.U16(), in.U16(), in.U16()});
}

// As backgrounds, black and white change places.
ColourValues ColorNumbersToRGB(int foreNumber, int backNumber) {
  if (backNumber == 0 || backNumber == 1) backNumber = 1 - backNumber;
  // 1000 means the look's colour just for the foreground and 1001 just for the background; the
  // other way round they are looked up in the palette.
  return {foreNumber == kLookForeNumber ? kLookForeValue : ValueOfNumber(foreNumber),
          backNumber == kLookBackNumber ? kLookBackValue : ValueOfNumber(backNumber)};
}

void ResetColors() {
  TbxRGBForeColor(kBlackRGB);
  TbxRGBBackColor(kWhiteRGB);
}

void SetColorByNumber(int foreNumber, int backNumber) {
  const auto [fore, back] = ColorNumbersToRGB(foreNumber, backNumber);
  TbxRGBForeColor(fore >= 0              ? LongToRGB(fore)
                  : LookColours().threeD ? LookColours().buttonText
                                         : kBlackRGB);
  TbxRGBBackColor(back >= 0              ? LongToRGB(back)
                  : LookColours().threeD ? LookColours().buttonFace
                                         : kWhiteRGB);
}

}  // namespace zq
