/*
 * Draws a band with an icon and up to four lines of text above the form, if the entry was started
 * with one. The band fills the 66 pixels above vertical coordinate 0, so the form's own
 * coordinates do not change, and InfoBandHeight gives 0 when there is no band. The names and
 * versions are read from resources at each drawing, and their labels from an indexed string list.
 */
#include "formruntime/entry/display/info_band.h"

#include "formruntime/entry/entry_state.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/resources/resource_manager.h"
#include "platform/graphics/graphics.h"
#include "platform/memory/byte_reader.h"
#include "shell/appearance/icon_drawing.h"

namespace zq {
namespace {

constexpr int kBandHeight = 66;
constexpr int16_t kProgramIcon = 11036;
constexpr Rect kIconRect{5, 5, 37, 37};
constexpr int kTextLeft = 45;
constexpr int kFirstBaseline = 10;
constexpr int kLineSpacing = 16;
constexpr FontSpec kBandFont{kApplicationFont, 9};

constexpr StringItem kProgramVersionLabel{166, 1};
constexpr StringItem kApplicationLabel{166, 2};
constexpr StringItem kNoticeText{166, 3};
constexpr StringItem kStructureVersionLabel{166, 4};

constexpr ResourceId kProgramVersionId = 2;
constexpr ResourceId kStructureVersionId = 1;
constexpr ResourceId kApplicationNameId = 256;
// In a 'vers' resource the short text follows the numbers and the region code.
constexpr size_t kShortVersionOffset = 6;

Str80 TextAt(RawHandle resource, size_t offset) {
  ByteReader reader(resource.Span(), kNativeOrder);
  reader.Seek(offset);
  return reader.PText();
}

void DrawLine(int line, StringItem label, std::string_view value = {}) {
  TbxMoveTo(kTextLeft, kFirstBaseline + line * kLineSpacing - kBandHeight);
  TbxTextFace(kFacePlain);
  TbxDrawText(GetIndexedString(label));
  TbxTextFace(kFaceBold);
  TbxDrawText(value);
}

}  // namespace

int InfoBandHeight(const EntryState& state) {
  return state.startFacts.showInfoBand ? kBandHeight : 0;
}

void DrawInfoBand(const EntryState& state) {
  if (!state.startFacts.showInfoBand) return;
  const ScopedResFile toolFile(kSystemResFile);
  const ScopedDrawingState drawing;
  const Rect band{-kBandHeight, state.windowRect.left, 0, state.windowRect.right};
  TbxClipRect(band);
  TbxEraseRect(band);
  TbxPenNormal();
  TbxPenPat(kGrayPattern);
  // The line runs along the band's last pixel row, just above the form, and stops at the content's
  // right edge although the band is erased across the whole window.
  DrawPolyline({{0, -1}, {state.contentRect.right, -1}});
  PlotColourIcon(kIconRect.Moved(0, -kBandHeight), GetCachedIcon(kProgramIcon));

  TbxSetFont(kBandFont);
  DrawLine(0, kProgramVersionLabel,
           TextAt(TbxGetResource("vers"_cc, kProgramVersionId), kShortVersionOffset));
  const RawHandle application = TbxGetResource("XXZQ"_cc, kApplicationNameId);
  DrawLine(1, kApplicationLabel, TextAt(application, 0));
  if (const RawHandle version =
          application ? GetResource("vers"_cc, kStructureVersionId) : nullptr) {
    DrawLine(2, kStructureVersionLabel, TextAt(version, kShortVersionOffset));
  }
  DrawLine(3, kNoticeText);
}

}  // namespace zq
