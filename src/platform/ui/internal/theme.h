#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/graphics/port_guards.h"

// The colours of the layer's own furniture, and the smooth shapes it is made of. They are drawn in
// the current port, and blend with what is there.

namespace zq::theme {

// `alpha` is how much of `over` there is, of 256.
constexpr Pixel Blend(Pixel under, Pixel over, int alpha) {
  const uint32_t rest = 256 - alpha;
  const uint32_t redBlue = ((under & 0xFF00FF) * rest + (over & 0xFF00FF) * alpha) >> 8;
  const uint32_t green = ((under & 0x00FF00) * rest + (over & 0x00FF00) * alpha) >> 8;
  return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

inline Pixel Of(SystemColour which) { return TbxGetSystemColour(which).ToPixel(); }
inline Pixel Accent() { return Of(SystemColour::kHighlight); }
inline Pixel OnAccent() { return Of(SystemColour::kHighlightText); }
inline Pixel AccentTint(int alpha) { return Blend(kWhitePixel, Accent(), alpha); }
inline Pixel Face() { return Of(SystemColour::kButtonFace); }
inline Pixel Text() { return Of(SystemColour::kButtonText); }
inline Pixel Desk() { return Of(SystemColour::kWorkspace); }
inline constexpr Pixel kPaper = kWhitePixel;
inline constexpr Pixel kSecondaryText = 0x5C6470;
inline constexpr Pixel kDisabledText = 0x8F96A0;
inline constexpr Pixel kOutline = 0xB4BAC3;
inline constexpr Pixel kStrongOutline = 0x8A929E;
inline constexpr Pixel kRule = 0xDADDE2;
inline constexpr Pixel kPressed = 0xDDE0E5;
inline constexpr Pixel kWarning = 0xB3261E;

// Selects a port with a plain pen and the system font. The port's clip stays in force.
class [[nodiscard]] ScopedCanvas {
 public:
  explicit ScopedCanvas(Port* port);

 private:
  ScopedPort port_;
  ScopedDrawingState state_;
};

struct Vertex {
  float h;
  float v;
};

void Fill(const Region& area, Pixel colour);
void Outline(const Rect& rect, Pixel colour);
void FillRounded(const Rect& rect, int radius, Pixel colour);
void FillRounded(const Rect& rect, int radius, Pixel inside, Pixel outline);
// Through vertices counted from `origin`.
void Stroke(Point origin, std::initializer_list<Vertex> vertices, float width, Pixel colour);
void DrawCheckMark(Point centre, Pixel colour);
// `direction` is one step along an axis.
void DrawChevron(Point centre, Point direction, Pixel colour);

enum class Align { kLeft, kCentre, kRight };
// One line, in the middle of the rectangle's height, cut with an ellipsis to its width.
void DrawLabel(std::string_view text, const Rect& rect, Pixel colour, Align align = Align::kLeft);

}  // namespace zq::theme
