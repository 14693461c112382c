/*
 * Shows at most one help balloon, an overlay sized to its wrapped text and painted once, when it
 * is made. gBalloon owns it, and it goes when the mouse is noted outside gBalloonHotRect, when
 * another is asked for or when balloons are turned off. TbxShowBalloon does not itself consult
 * gBalloonsOn.
 */
#include "platform/ui/balloons.h"

#include "platform/graphics/text_drawing.h"
#include "platform/ui/frame.h"
#include "platform/ui/internal/compositor.h"
#include "platform/ui/internal/layer.h"
#include "platform/ui/internal/theme.h"

namespace zq {
namespace {

constexpr int kWidestText = 260;
constexpr Point kPadding{8, 5};
constexpr int kGapToTip = 14;

bool gBalloonsOn = false;
layer::Overlay* gBalloon = nullptr;
Rect gBalloonHotRect;

// Below the tip if there is room, else above it.
Rect PlaceBalloon(Point size, Point tip) {
  const Rect frame = GetScreenRect();
  // With a tip at 100 and a height of 30, the balloon would take 114 to 144 below. If the frame
  // ends before 144, it takes 56 to 86 instead.
  const bool below = tip.v + kGapToTip + size.v <= frame.bottom;
  const Point corner{std::min(tip.h, frame.right - size.h),
                     below ? tip.v + kGapToTip : tip.v - kGapToTip - size.v};
  return Rect::FromSize(frame.Pin(corner), size.h, std::min(size.v, frame.Height()));
}

}  // namespace

void layer::NoteMouseForBalloon(Point global) {
  if (gBalloon && !gBalloonHotRect.Contains(global)) TbxRemoveBalloon();
}

bool TbxBalloonsOn() { return gBalloonsOn; }

void TbxSetBalloons(bool on) {
  gBalloonsOn = on;
  if (!on) TbxRemoveBalloon();
}

void TbxShowBalloon(std::string_view text, Point tip, const Rect& hotRect) {
  TbxRemoveBalloon();
  if (text.empty() || !IsFrameAttached()) return;
  // The overlay's size depends on the wrapped lines, so they are measured in the chrome's port
  // before the overlay exists.
  const theme::ScopedCanvas measuring(layer::ChromePort());
  const int lineHeight = TbxGetFontInfo().LineHeight();
  const std::vector<std::string_view> lines = WrapTextLines(text, kWidestText);
  Point size{0, int(lines.size()) * lineHeight};
  for (const std::string_view line : lines) size.h = std::max(size.h, TbxTextWidth(line));

  // The padding counts once for each side: text of 100 by 24 needs 116 by 34.
  gBalloon = new layer::Overlay(PlaceBalloon(size + kPadding + kPadding, tip));
  gBalloonHotRect = hotRect;
  const theme::ScopedCanvas canvas(gBalloon);
  theme::Fill(gBalloon->Bounds(), theme::Of(SystemColour::kInfoBackground));
  theme::Outline(gBalloon->Bounds(), theme::kOutline);
  Rect row = Rect::FromSize(gBalloon->Bounds().TopLeft() + kPadding, size.h, lineHeight);
  for (const std::string_view line : lines) {
    theme::DrawLabel(line, row, theme::Of(SystemColour::kInfoText));
    row = row.Moved(0, lineHeight);
  }
}

// The pointer is cleared before the overlay is destroyed, and with no balloon this does nothing.
void TbxRemoveBalloon() { delete std::exchange(gBalloon, nullptr); }

}  // namespace zq
