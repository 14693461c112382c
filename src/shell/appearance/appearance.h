#pragma once

#include <optional>

#include "platform/graphics/port.h"
#include "platform/ui/look_colours.h"

// The choice between the plain and the 3D appearance, and the port colours that go with it.

namespace zq {

// The first byte of the open structure's 'Look' resource: 0 black and white, 1 colour, 2 and 3 the
// 3D looks. Nothing while no structure says.
inline std::optional<uint8_t> gLookPreference;
inline constexpr uint8_t kAutomaticLookPreference = 255;

bool Use3DLook();
bool ColourLookPreferred();

enum class StandardColour : uint8_t { kText, kDarkGrey, kFace, kLight, kFrame, kGrey, kWindow };

// A colour value has red in its lowest byte, then green, then blue.
uint32_t GetStandardColour(StandardColour which);
RGBColor LongToRGBBytes(uint32_t value);
// Nothing here calls this: painters here turn a colour value into RGB (LongToRGBBytes) and keep it.
void SetForeColourFromLong(uint32_t value);
// Nothing here calls this: painters here turn a colour value into RGB (LongToRGBBytes) and keep it.
void SetBackColourFromLong(uint32_t value);

// In the 3D look, the current port draws black on white from the one call to the other.
// Nothing here calls this: no drawing here asks for black on white in the 3D look.
PortColours SavePortColours();
void RestorePortColours(const PortColours& saved);

class [[nodiscard]] ScopedPlainColours : Pinned {
 public:
  ~ScopedPlainColours() { RestorePortColours(saved_); }

 private:
  PortColours saved_ = SavePortColours();
};

// A normal pen, a white background pattern, and black on white.
void RestorePenAndColours();

}  // namespace zq
