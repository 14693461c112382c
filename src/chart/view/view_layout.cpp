/*
 * Divides an area's content into bands, keeps clipping and invalidation within the area, and
 * redraws whatever part of it is asked for. The content rectangle is the input, from which the
 * view, the ruler rectangles and the scroll bar places are derived with the same one-pixel
 * overlaps. RelayoutAreaView runs the layout steps in order and then has the scrolling code fit
 * and place the document. Drawing goes through DrawAreaContents, which paints from the page frame
 * up to the selection handles and then the rulers. Clipping and invalidating helpers end in
 * ClipToViewRect and InvalAreaRect, where the host's limit is applied.
 */
#include "chart/view/view_layout.h"

#include "chart/editor/selection_handles.h"
#include "chart/objects/object_drawing.h"
#include "chart/text/text_objects.h"
#include "chart/view/area_transform.h"
#include "chart/view/coordinates.h"
#include "chart/view/rulers.h"
#include "chart/view/scrolling.h"
#include "platform/graphics/pattern.h"
#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

// Objects this close to the view count as visible: their handles and pens reach into it.
constexpr int32_t kVisibleSlack = 15 * kDocUnitsPerPixel;
constexpr int kScrollBarRange = 10;

// What all clipping and invalidation of the area stays within: its rectangle in the host's port
// (its content, for an area that has been given none).
const Rect& ClipLimit(const ChartArea& area) {
  return area.hostRect.IsEmpty() ? area.contentRect : area.hostRect;
}

// The document rectangle that the view shows, with the slack round it.
DocRect VisibleDocRect(const ChartArea& area) {
  return InsetDocRect(ScreenToDocRect(area, area.viewRect), -kVisibleSlack, -kVisibleSlack);
}

Rect HandleSlackRect(const ChartArea& area, const DrawObject& object) {
  const int grow = kHandleSize;
  // Grown in screen pixels after the conversion, so the allowance for handles is the same at each
  // zoom.
  return DocToScreenRect(area, GetObjectBounds(object)).Inset(-grow);
}

// The text being typed in is drawn last, over a cleared ground, so that nothing covers it.
void DrawEditedTextOnTop(ChartArea& area, const DocRect& wanted) {
  // Relies on DrawAreaContents having kept this object out of the normal pass; otherwise the text
  // would be drawn twice. The ground is cleared to the object's bounds, wiping whatever was drawn
  // beneath it.
  DrawObject* text = area.editedText;
  if (!text || !TestRectsOverlap(text->bounds, wanted)) return;
  TbxEraseRect(DocToScreenRect(area, text->bounds));
  DrawObjectByType(area, *text);
}

}  // namespace

bool ToolBandShown(const ChartArea& area) {
  return area.settings.chartButtonShown || area.settings.toolButtonsShown;
}

// Reads contentRect and sets viewRect, despite its name. A compact area has no bands, so its view
// is the whole content.
void ComputeContentRect(ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  Rect r = area.contentRect;
  if (area.displayMode != AreaDisplayMode::kCompact) {
    // A bar overlaps the content's edge by a pixel, so one 16 wide takes 15 from the view. The
    // tool band and the horizontal ruler add up at the top: 27 + 16 = 43.
    if (s.hScrollBarShown) r.bottom += 1 - area.scrollBarWidth;
    if (s.vScrollBarShown) r.right += 1 - area.scrollBarWidth;
    if (s.vRulerShown) r.left += kVRulerWidth;
    if (ToolBandShown(area)) r.top += kToolBandHeight;
    if (s.hRulerShown) r.top += kHRulerHeight;
  }
  area.viewRect = r;
  // Drawing and coordinate conversion start from the view's corner, so the origin is set again
  // whenever the view changes.
  UpdateAreaOrigin(area);
}

// One script system here: the area's script needs no refresh.
void UpdateAreaOrigin(ChartArea& area) { SetAreaOrigin(area, area.viewRect.TopLeft()); }

// The rulers overlap the corner box by a pixel.
void LayoutRulerRects(ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  const Rect& c = area.contentRect;
  const int t = c.top + (ToolBandShown(area) ? kToolBandHeight : 0);
  const int l = c.left;
  // The rulers stop where a shown scroll bar begins. The rectangles are set whether or not the
  // rulers are shown, so users of them must test the settings.
  const int b = c.bottom - (s.hScrollBarShown ? area.scrollBarWidth - 1 : 0);
  const int r = c.right - (s.vScrollBarShown ? area.scrollBarWidth - 1 : 0);
  area.rulerCornerRect = {t, l, t + kHRulerHeight, l + kVRulerWidth};
  // The corner box ends at l + 24 and this starts at l + 23, so the two share one column; the
  // vertical ruler shares a row in the same way.
  area.hRulerRect = {t, l + kVRulerWidth - 1, t + kHRulerHeight, r};
  area.vRulerRect = {t + kHRulerHeight - 1, l, b, l + kVRulerWidth};
}

void RelayoutAreaView(ChartArea& area) {
  // Has to come first: the fit zoom and the scroll below both measure the view it sets.
  ComputeContentRect(area);
  LayoutRulerRects(area);
  // The remembered origins were taken for the old view's size.
  ClearZoomHistory(area);
  if (area.settings.zoomedToFit) {
    const Fixed fit = GetFitZoom(area);
    if (fit != area.settings.zoom) ZoomAbout(area, true, {}, 0, fit);
  }
  // Besides holding the old position within the page for the new view, this invalidates the view
  // and any rulers shown and brings the bars up to date.
  ScrollToPosition(area, true, false, area.settings.position);
}

void ClipToViewRect(const ChartArea& area, const Rect& rect) {
  // Replaces the port's clip rather than narrowing it, so a caller that needs the earlier one
  // again must save it first, as DrawAreaContents does with ScopedClip.
  TbxClipRect(rect.Intersection(ClipLimit(area)));
}
void ClipToFrame(const ChartArea& area) { ClipToViewRect(area, area.contentRect); }
void ClipToAreaView(const ChartArea& area) { ClipToViewRect(area, area.viewRect); }

void InvalAreaRect(const ChartArea& area, const Rect& rect) {
  const Rect cut = rect.Intersection(ClipLimit(area));
  // Without a current port there is nothing to invalidate, and the call does nothing.
  if (!cut.IsEmpty() && TbxGetPort()) TbxInvalRect(cut);
}
void InvalAreaContent(const ChartArea& area) { InvalAreaRect(area, area.viewRect); }
void InvalContentRect(const ChartArea& area, const Rect& rect) {
  // Cut to the view as well, so that an object reaching under a ruler or scroll bar does not cause
  // that band to be redrawn.
  InvalAreaRect(area, rect.Intersection(area.viewRect));
}
void InvalRulers(const ChartArea& area) {
  // All three rectangles are invalidated whichever ruler is shown; ScrollToPosition asks first
  // whether one is.
  for (const Rect& r : {area.rulerCornerRect, area.hRulerRect, area.vRulerRect})
    InvalAreaRect(area, r);
}

void InvalObject(const ChartArea& area, const DrawObject& object) {
  // The test includes the slack, so an object just outside the view still has its handles
  // refreshed where they reach in.
  if (!TestRectsOverlap(GetObjectBounds(object), VisibleDocRect(area))) return;
  InvalContentRect(area, HandleSlackRect(area, object));
}

void InvalObjectList(const ChartArea& area, const ObjectList& list) {
  for (auto at = list.rbegin(); at != list.rend(); ++at)
    if (*at) InvalObject(area, **at);
}

DocRect GetDocumentBounds(const ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  DocRect r = s.documentRect;
  const int64_t minW = s.pageWidth, minH = s.pageHeight;
  // A document narrower than the smallest page is replaced, not widened where it stands.
  // Subtracting the half from the whole keeps odd sizes exact: a width of 101 gives -50 to 51.
  if (int64_t(r.right) - r.left < minW) {
    r.left = Saturated(-(minW >> 1));
    r.right = Saturated(minW - (minW >> 1));
  }
  // Document v grows upwards, so the top is the larger value: a height of 101 gives 50 down to
  // -51.
  if (int64_t(r.top) - r.bottom < minH) {
    r.top = Saturated(minH >> 1);
    r.bottom = Saturated(int64_t(r.top) - minH);
  }
  // Margins are counted in pixels at 100 % and scaled to document units; 64-bit sums are saturated
  // so large ones cannot wrap.
  r.left = Saturated(int64_t(r.left) - int64_t(s.marginLeft) * kDocUnitsPerPixel);
  r.right = Saturated(int64_t(r.right) + int64_t(s.marginRight) * kDocUnitsPerPixel);
  r.top = Saturated(int64_t(r.top) + int64_t(s.marginTop) * kDocUnitsPerPixel);
  r.bottom = Saturated(int64_t(r.bottom) - int64_t(s.marginBottom) * kDocUnitsPerPixel);
  return r;
}

// Unlike the view, this still holds the tool band and the rulers. ScrollContentBy cuts off the
// ones that must stand still.
Rect GetScrollFrameRect(const ChartArea& area) {
  Rect r = area.contentRect;
  if (area.settings.hScrollBarShown) r.bottom -= area.scrollBarWidth - 1;
  if (area.settings.vScrollBarShown) r.right -= area.scrollBarWidth - 1;
  return r;
}

Point GetScrollFrameCentre(const ChartArea& area) {
  const Rect r = GetScrollFrameRect(area);
  // The shift halves and rounds down, also for negative coordinates.
  return {(r.left + r.right) >> 1, (r.top + r.bottom) >> 1};
}

Rect GetGrowBoxRect(const ChartArea& area) {
  const Rect& c = area.contentRect;
  // The square where the two bars meet. With a content bottom of 400, a right of 600 and bars 16
  // wide it is {385, 585, 401, 601}.
  return {c.bottom + 1 - area.scrollBarWidth, c.right + 1 - area.scrollBarWidth, c.bottom + 1,
          c.right + 1};
}

void InvalGrowBox(const ChartArea& area) { InvalAreaRect(area, GetGrowBoxRect(area)); }

DocRect GetPageRect(const ChartArea& area) { return area.settings.documentRect; }

void DrawObjectFeedback(ChartArea& area, const DrawObject& object) {
  if (!area.active || !TestRectsOverlap(GetObjectBounds(object), VisibleDocRect(area)))
    return;
  const ScopedPen saved;
  TbxPenNormal();
  // The handles invert what lies beneath them, so a second call with the same object and mode
  // takes them away. The guard restores the pen for later drawing.
  TbxPenMode(TransferMode::kPatXor);
  DrawObjectSelectionHandles(area, area.handleMode, object);
}

void DrawSelectionHandles(ChartArea& area, const std::vector<DrawObject*>& objects) {
  if (area.active) DrawSelectionHandlesInRect(area, VisibleDocRect(area), area.handleMode, objects);
}

void ToggleSelectionHandles(ChartArea& area) {
  if (area.selection) DrawSelectionHandles(area, area.selection->members);
}

void UpdateObjectFeedbackValue(ChartArea& area, int32_t value, DrawObject& object) {
  auto* chart = std::get_if<ChartRecord>(&object.data);
  if (!chart || chart->selectedPart == value) return;
  const bool drawn = TbxGetPort() != nullptr;
  // Must run while the old part is still set, because it erases the old handles by drawing them
  // again; the second call then shows the new ones. This assumes the handles are on the screen
  // when the call begins. Without a port only the value changes.
  if (drawn) DrawObjectFeedback(area, object);
  chart->selectedPart = value;
  if (drawn) DrawObjectFeedback(area, object);
}

void NewAreaScrollBars(ChartArea& area, Window* window) {
  const Rect& c = area.contentRect;
  const int w = area.scrollBarWidth;
  const int zoomBox = area.settings.zoomBoxShown ? kZoomBoxWidth : 0;
  const auto bar = [&](const Rect& rect, int16_t reference, bool shown) {
    // Both bars are made even when not shown, then merely invisible. The range here is only a
    // start, replaced once UpdateScrollBars has computed the real one, and the reference is how
    // the scrolling code tells the vertical bar from the horizontal.
    return TbxNewControl(window, {.rect = rect,
                                  .visible = shown,
                                  .maximum = kScrollBarRange,
                                  .kind = ControlKind::kScrollBar,
                                  .reference = reference});
  };
  // The bars reach one pixel outside the content and one into the grow box, so neighbouring
  // borders fall on the same line.
  area.vScrollBar = bar({c.top - 1, c.right - w + 1, c.bottom - w + 2, c.right + 1},
                        kVerticalBarReference, area.settings.vScrollBarShown);
  area.hScrollBar = bar({c.bottom - w + 1, c.left - 1 + zoomBox, c.bottom + 1, c.right - w + 2},
                        kHorizontalBarReference, area.settings.hScrollBarShown);
}

void PlaceHorizontalScrollBar(ChartArea& area) {
  Control* bar = area.hScrollBar;
  if (!bar) return;
  const Rect& c = area.contentRect;
  const int w = area.scrollBarWidth;
  const int zoomBox = area.settings.zoomBoxShown ? kZoomBoxWidth : 0;
  // Hidden while it moves and changes size, so no stage in between appears. A bar switched off in
  // the settings stays hidden.
  TbxHideControl(bar);
  TbxMoveControl(bar, c.left - 1 + zoomBox, c.bottom - w + 1);
  // The same width as NewAreaScrollBars gives: for content 600 wide, bars of 16 and a zoom box of
  // 32 it is 600 - 16 + 3 - 32 = 555.
  TbxSizeControl(bar, c.Width() - w + 3 - zoomBox, w);
  if (area.settings.hScrollBarShown) {
    // Marked visible directly and invalidated, so the bar appears with the next update instead of
    // being drawn at once.
    bar->visible = true;
    InvalAreaRect(area, bar->rect);
  }
}

void PlaceVerticalScrollBar(ChartArea& area) {
  Control* bar = area.vScrollBar;
  if (!bar) return;
  const Rect& c = area.contentRect;
  const int w = area.scrollBarWidth;
  TbxHideControl(bar);
  TbxMoveControl(bar, c.right - w + 1, c.top - 1);
  // The height matches the rectangle made in NewAreaScrollBars: content 400 high with bars of 16
  // gives 400 - 16 + 3 = 387.
  TbxSizeControl(bar, w, c.Height() - w + 3);
  if (area.settings.vScrollBarShown) {
    bar->visible = true;
    InvalAreaRect(area, bar->rect);
  }
}

void DrawAreaContents(ChartArea& area, const Rect& rect) {
  // The clip changes several times below, for the view, the corner box and each ruler; the guard
  // puts the caller's back on every return.
  const ScopedClip clip;
  const Rect visible = rect.Intersection(area.viewRect);
  if (!visible.IsEmpty()) {
    // Confines the drawing to the part asked for. This matters for the handles too: inverted
    // outside the redrawn part, they would vanish where they already stood.
    ClipToViewRect(area, visible);
    const DrawStateRecord saved = SaveDrawState(area);
    DrawPageFrame(area, rect);
    // Objects are looked up over a larger area than is drawn, since the pens and handles of those
    // just outside can reach in.
    const DocRect wanted =
        InsetDocRect(ScreenToDocRect(area, visible), -kVisibleSlack, -kVisibleSlack);
    DrawObject* text = area.editedText;
    const bool textHidden = text && text->Has(kObjectHidden);
    // Hidden for the length of the object pass only, so that it can be drawn last. Its former
    // state is put back first, and text that was hidden already stays undrawn.
    if (text) text->Set(kObjectHidden, true);
    DrawObjectsInRect(area, wanted, area.objects);
    if (text) {
      text->Set(kObjectHidden, textHidden);
      if (!textHidden) DrawEditedTextOnTop(area, wanted);
    }
    // Comes before the handles, which are drawn over the finished objects.
    RestoreDrawState(area, saved);
    if (area.active && area.selection)
      DrawSelectionHandlesInRect(area, wanted, area.handleMode, area.selection->members);
  }
  if (area.displayMode == AreaDisplayMode::kCompact) return;
  // A ruler that is touched at all is drawn whole, not just the part inside the rectangle. The
  // corner box is erased under its own clip before the clip moves on to the ruler.
  if (area.settings.vRulerShown && !rect.Intersection(area.vRulerRect).IsEmpty()) {
    ClipToViewRect(area, area.rulerCornerRect);
    TbxEraseRect(area.rulerCornerRect);
    ClipToViewRect(area, area.vRulerRect);
    DrawVerticalRuler(area, area.vRulerRect);
    DrawVerticalRulerMarker(area, true, false);
  }
  if (area.settings.hRulerShown && !rect.Intersection(area.hRulerRect).IsEmpty()) {
    ClipToViewRect(area, area.rulerCornerRect);
    TbxEraseRect(area.rulerCornerRect);
    ClipToViewRect(area, area.hRulerRect);
    DrawHorizontalRuler(area, area.hRulerRect);
    DrawHorizontalRulerMarker(area, true, false);
  }
}

void DrawPageFrame(ChartArea& area, const Rect& rect) {
  const AreaDocumentSettings& s = area.settings;
  if (!s.documentFrameShown && !s.pageBoundaryShown) return;
  Rect frame = DocToScreenRect(area, GetDocumentBounds(area));
  frame.right += 1, frame.bottom += 1;
  // Takes in the two-pixel shadow, so a redraw that touches only the shadow is not skipped.
  const Rect shadow{frame.top, frame.left, frame.bottom + 2, frame.right + 2};
  if (shadow.Intersection(rect).IsEmpty()) return;
  const ScopedPen pen;
  TbxPenNormal();
  SetAreaPenWidth(area, 0);
  if (s.documentFrameShown) {
    TbxFrameRect(frame);
    // The pen hangs right and down from its position, so a 2 by 2 pen on frame.right covers the
    // two columns just outside the frame. Starting one pixel in from the top and left sets the
    // shadow off from the frame. The pen then goes back to one pixel for the page's boundary.
    TbxPenSize(2, 2);
    TbxMoveTo(frame.right, frame.top + 1);
    TbxLineTo(frame.right, frame.bottom);
    TbxLineTo(frame.left + 1, frame.bottom);
    TbxPenSize(1, 1);
  }
  Rect page = DocToScreenRect(area, s.documentRect);
  page.right += 1, page.bottom += 1;
  if (!s.pageBoundaryShown || page.Intersection(rect).IsEmpty()) return;
  // The boundary is drawn within the page and the area's limit, on top of the clip already in
  // force.
  const ScopedClipWithin within(page.Intersection(ClipLimit(area)));
  TbxPenPat(kGrayPattern);
  TbxFrameRect(page);
  TbxPenPat(kBlackPattern);
}

void RelayoutEditedText(ChartArea& area) {
  // MoveDocumentOrigin calls this after each move, as the text's layout depends on where it shows;
  // with no text being edited it does nothing.
  if (area.editedText) LayoutTextObject(area, *area.editedText);
}

}  // namespace zq
