/*
 * Turns an object's stored frame, colours and text into a request block and hands it to a look for
 * drawing. DrawObjectFrame gets its block from PrepareLookBlock and leaves the object's colours in
 * the port, so its callers restore them. A thermometer bar keeps its block from one call to the
 * next, because a new value is compared with the one last drawn.
 */
#include "forms/drawing/look_frames.h"

#include "forms/drawing/printing_port.h"
#include "foundation/drawing/colours.h"
#include "platform/ui/look_colours.h"

namespace zq {

void SetColorsFromLongs(int32_t foreColor, int32_t backColor, const FormObjectRecord* object) {
  ApplyColors(foreColor, backColor, object ? LookProcOf(*object) : nullptr);
}

LookParamBlock PrepareLookBlock(const FormObjectRecord& object, LookKind kind, const Rect& rect) {
  LookParamBlock block;
  block.kind = kind;
  block.variation = LookVariation(object.lookFrameKind);
  block.rect = rect;
  block.foreground = object.foreColor;
  block.background = object.backColor;
  if (const DataObjectRecord* data = object.AsData()) {
    block.enabled = true;
    block.text = data->text;
  }
  if (const VariableObjectRecord* variable = object.AsVariable())
    block.threeState = variable->controlOptions & kControlThreeState;
  return block;
}

void DrawObjectFrame(const FormObjectRecord& object, const Rect& rect, uint8_t subKind) {
  if (object.lookFrameKind == 0) return;
  LookParamBlock block = PrepareLookBlock(object, LookKind::kObjectFrame, rect);
  block.subKind = subKind;
  ApplyObjectColors(object);
  LookOrCurrent(LookProcOf(object)).Draw(block);
}

void DrawLookFrame(const Rect& rect, const Look* look) {
  LookParamBlock block;
  block.rect = rect;
  LookOrCurrent(IsDrawingToPrinter() ? &kFlatLook : look).Draw(block);
}

void DrawDialogLookShape(const Rect& rect, LookKind kind, LookVariation variation) {
  LookParamBlock block;
  block.kind = kind;
  block.variation = variation;
  block.rect = rect;
  block.foreground = kLookBackColour;
  block.background = kLookTextColour;
  gDialogLookProc->Draw(block);
  ResetColors();
}

ThermometerBar InitLookDrawBlock(const Rect& rect) {
  ThermometerBar bar;
  bar.block.kind = LookKind::kThermometer;
  bar.block.rect = rect;
  bar.block.enabled = bar.block.hasIndicatorValue = true;
  bar.block.foreground = kLookTextColour;
  bar.block.background = kLookBackColour;
  return bar;
}

void DrawThermometerBar(ThermometerBar& bar, const IndicatorRecord& scale, double value) {
  LookParamBlock& block = bar.block;
  // A span of 0 forces the drawing. After that only forward steps count: on a scale of 0 to 100
  // with a span of 200 pixels, going from 10 to 10.2 is 0.4 pixels and is skipped, while 10.3 is
  // drawn. A skipped value is not stored, so small steps add up. A range of 0 counts as no
  // movement.
  if (bar.span != 0) {
    const double range = scale.maximum - scale.minimum;
    const double pixels = range == 0 ? 0 : (value - block.indicatorValue) / range * bar.span;
    if (!(pixels >= 0.5)) return;
  }
  bar.span = std::max(block.rect.Width(), block.rect.Height());
  block.indicatorValue = value;
  block.foreground = static_cast<int32_t>(LookColours().buttonText.ToPixel());
  block.background = static_cast<int32_t>(LookColours().buttonFace.ToPixel());
  ApplyColors(kLookTextColour, kLookBackColour, gDialogLookProc);
  // The scale is lent through a copy, so that the kept block does not hold on to a pointer to it.
  LookParamBlock request = block;
  request.indicator = &scale;
  gDialogLookProc->Draw(request);
  block.indicatorValue = request.indicatorValue;
}

}  // namespace zq
