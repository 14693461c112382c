/*
 * Runs dialogs that edit a chart's kind, viewing angles or shadow offsets and a document's page
 * size, and keeps what was entered only when the run is confirmed. During a run the edits go to a
 * local state struct: event callbacks change it and ask for the item "us1" to be redrawn. The
 * drawing callbacks have no parameter for that state, so they reach it through two global
 * pointers, which a dialog sets before it installs its drawing procedure. After confirmation the
 * two view dialogs call NoteDialogChange, store limited values in the chart and redraw it; the
 * type dialog hands the kind to its caller instead. One helper apart from the dialogs opens the
 * host's resource file.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "chart/documents/page_setup.h"
#include "chart/host/host_services.h"
#include "chart/objects/chart_calls.h"
#include "chart/objects/chart_objects.h"
#include "chart/objects/undo.h"
#include "chart/view/coordinates.h"
#include "chartengine/chart_placement.h"
#include "chartengine/commands/command_objects.h"
#include "chartengine/dialogs/chart_dialogs.h"
#include "chartengine/dialogs/dialog_run.h"
#include "chartengine/editing/chart_editing.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/system/fixed_point.h"
#include "platform/ui/events.h"
#include "platform/ui/sound.h"
#include "platform/ui/windows.h"

// The chart type, 3D view, depth, preferences and about dialogs.

namespace zq {
namespace {

constexpr int kTypeButtons = 7;
// The kinds of the type buttons 1 to 7, and their pictures; 0 for no kind.
constexpr std::array<int8_t, kTypeButtons> k2DTypeKinds{
    kChartColumn, kChartPie, kChartLine, kChartArea, kChartXY, kChartCircular, kChartPicture};
// Entry i belongs to button i + 1 and to entry i of k3DTypePictures, so the two tables must keep
// the same order. The picture table is one shorter because the seventh button has no kind.
constexpr std::array<int8_t, kTypeButtons> k3DTypeKinds{
    kChart3DColumn, kChart3DArea, kChart3DLine, kChartSurface, kChartTriangle, kChartSpike, 0};
constexpr std::array<int16_t, kTypeButtons> k2DTypePictures{14906, 14918, 14915, 14900,
                                                            14930, 14919, 14914};
constexpr std::array<int16_t, kTypeButtons - 1> k3DTypePictures{14920, 14923, 14922,
                                                                14924, 14926, 14928};

constexpr int32_t kSmallestPageSide = 73728;  // 72 pixels
constexpr int16_t kKindsMenu = 14555;

std::string TypeButton(int n) { return "type" + std::to_string(n); }

// Cuts towards zero, so -2.7 becomes -2. NaN and infinities become 0, which keeps the later
// conversions to integers defined.
double Whole(double value) { return std::isfinite(value) ? std::trunc(value) : 0; }

// Fractions of a pixel are dropped before scaling: 100.9 counts as 100 pixels. The limits are
// applied while the value is still a double, because converting one that is out of range to
// int32_t is undefined.
int32_t ToDocLength(double shown) {
  const double units = Whole(shown) * kDocUnitsPerPixel;
  return int32_t(std::clamp(units, double(INT32_MIN), double(INT32_MAX)));
}

constexpr int kSampleInset = 10;

// What the samples of the 3D view and depth dialogs show, for the length of one run.
struct ViewSample {
  ChartArea* area = nullptr;
  ChartRecord* chart = nullptr;
  double angle = 0, elevation = 0;  // degrees (3D view) or pixels (depth)
};
// Null outside a 3D view or depth run, so the drawing code tests it first. Both dialogs share it,
// and each reads angle and elevation in its own unit.
ViewSample* gViewSample = nullptr;

// A Fixed holds 16 bits of whole number, and 32767 * 65536 = 2147418112 still fits in 32 bits.
// Larger angles stop at that limit instead of overflowing.
Fixed WholeDegrees(double degrees) {
  return Fixed(std::clamp(Whole(degrees), -32767.0, 32767.0) * kFixedOne);
}

// The chart's kind over the default data, seen from the dialog's angles, inside the item. The
// area's palette is the default one while it draws, and its own again after.
void DrawViewSample(const Rect& rect) {
  if (!gViewSample) return;
  ChartArea& area = *gViewSample->area;
  const Rect inner = rect.Inset(kSampleInset, kSampleInset);
  // A full copy, because SetDefaultChartColors changes the area itself. No path between here and
  // the end of the function returns early, so the palette is put back even when the preview can't
  // be made; keep it so when adding code.
  const std::vector<FillAttributes> palette = area.fillPalette;
  SetDefaultChartColors(area);
  ChartRecord preview;
  const Rect frame = Rect::FromSize({0, 0}, inner.Width(), inner.Height());
  if (NewPreviewChartRecord(area, gViewSample->chart->kind, frame, preview) == 0) {
    // The angles go in before the options are set or the chart is recomputed, so that the layout
    // worked out below already uses them.
    if (auto* part = std::get_if<Chart3DPart>(&preview.part)) {
      part->viewAngle = WholeDegrees(gViewSample->angle);
      part->elevation = WholeDegrees(gViewSample->elevation);
    }
    std::vector<int16_t> options;
    // The chart's own options are copied to the preview when there are some. When reading them
    // fails or gives none, the preview is recomputed as it stands.
    if (GetChartOptions(area, options, *gViewSample->chart) == 0 && !options.empty())
      SetChartOptions(area, options, preview);
    else
      RecomputeChart(area, preview);
    const ScopedDrawingState kept;
    // The bounds may not start at (0, 0) after the recomputation. Taking their corner off puts the
    // preview's top left on that of the inset rectangle.
    DrawChartAt(area, 0, inner.left - preview.bounds.left, inner.top - preview.bounds.top, preview);
  }
  area.fillPalette = palette;
}

void ViewSampleUserItem(HostDialogRef, int32_t, const Rect& rect, HostUserItemEvent& event) {
  if (event.code == kUserItemClick)
    TbxSysBeep();
  else if (event.code == kUserItemDraw)
    DrawViewSample(rect);
  else
    event.reply = kUserItemNotHandled;
}

// A typed number goes to its ruler, a moved ruler to its number; either redraws the sample.
void ViewDialogEventProc(const ChartDialogRun& run, const HostDialogStep& step,
                         ViewSample& sample) {
  if (run.Hit(step, "rul@")) {
    // The pattern above lets both rulers through, so what isn't "rulh" here is the vertical one.
    if (run.Hit(step, "rulh")) {
      sample.angle = run.Value("rulh");
      run.SetNumber("vHoriz", sample.angle);
    } else {
      sample.elevation = run.Value("rulv");
      run.SetNumber("vVert", sample.elevation);
    }
  } else if (step.event == kDialogNumberTyped) {
    // Both numbers are read whichever was typed. The sample takes whole degrees, the same value
    // that the ruler gets, so the two can't differ by a fraction.
    sample.angle = Whole(run.Number("vHoriz"));
    sample.elevation = Whole(run.Number("vVert"));
    run.SetValue("rulh", int32_t(sample.angle));
    run.SetValue("rulv", int32_t(sample.elevation));
  } else {
    // Other steps change nothing that the sample shows, so they skip the redraw.
    return;
  }
  HostRedrawUserItem(run.Ref(), "us1");
}

// The depth sample: two boxes standing on a base line, their front faces moved by the offsets
// and joined to the unmoved rectangles by the side, top or bottom faces that the offsets show.
constexpr ClassicColour kDepthBoxColours[2] = {ClassicColour::kYellow, ClassicColour::kCyan};

Point TopRight(const Rect& r) { return {r.right, r.top}; }
Point BottomLeft(const Rect& r) { return {r.left, r.bottom}; }

// Draws only the faces that the move uncovers. With back from 20 to 40 across and dh = -10, the
// front covers 10 to 30, so the right side face spans 30 to 40. An offset of 0 gives no face in
// that direction, and both offsets together give two.
void DrawDepthBox(const Rect& back, int dh, int dv, ClassicColour colour) {
  const Rect front = back.Moved(dh, dv);
  const auto face = [&](Point a, Point b, Point c, Point d) {
    // The first corner is repeated to close the outline, since the frame runs from point to point.
    const Polygon polygon{{a, b, c, d, a}};
    TbxForeColor(colour);
    TbxPaintPoly(polygon);
    TbxForeColor(ClassicColour::kBlack);
    TbxFramePoly(polygon);
  };
  if (dh < 0)
    face(TopRight(front), TopRight(back), back.BottomRight(), front.BottomRight());
  else if (dh > 0)
    face(front.TopLeft(), back.TopLeft(), BottomLeft(back), BottomLeft(front));
  if (dv < 0)
    face(BottomLeft(front), front.BottomRight(), back.BottomRight(), BottomLeft(back));
  else if (dv > 0)
    face(front.TopLeft(), TopRight(front), TopRight(back), back.TopLeft());
}

void DrawDepthFront(const Rect& back, int dh, int dv, ClassicColour colour) {
  Rect front = back.Moved(dh, dv);
  // A framed rectangle draws inside its bounds, while the lines round the side faces hang to the
  // right of and below their points. One more pixel each way makes the front's frame meet those
  // lines.
  ++front.right;
  ++front.bottom;
  TbxForeColor(colour);
  TbxPaintRect(front);
  TbxForeColor(ClassicColour::kBlack);
  TbxFrameRect(front);
}

// Shows the offsets only and takes no clicks: every event but drawing is answered as not handled.
void DrawDepthSample(HostDialogRef, int32_t, const Rect& rect, HostUserItemEvent& event) {
  if (event.code != kUserItemDraw) {
    event.reply = kUserItemNotHandled;
    event.following = 0;
    return;
  }
  if (!gViewSample) return;
  const ScopedColours colours;
  const ScopedClipWithin clip(rect);
  TbxForeColor(ClassicColour::kWhite);
  TbxPaintRect(rect);
  const int w = rect.Width(), h = rect.Height();
  // The base line is a quarter of the height above the bottom. In an item 100 wide and 80 high at
  // (0, 0), base is 60; the first box is 20 to 40 across and 20 to 60 down, the second 60 to 80
  // across and 34 to 60 down.
  const int base = rect.bottom - h / 4;
  const std::array<Rect, 2> boxes{
      Rect{base - h / 2, rect.left + w / 5, base, rect.left + 2 * w / 5},
      Rect{base - h / 3, rect.left + 3 * w / 5, base, rect.left + 4 * w / 5}};
  // The sample stops at 4000 pixels either way, which keeps the corner arithmetic small. The chart
  // itself may get larger offsets when the dialog is confirmed.
  const auto offset = [](double value) { return int(std::clamp(Whole(value), -4000.0, 4000.0)); };
  const int dh = offset(gViewSample->angle), dv = offset(gViewSample->elevation);
  // All side faces come before both fronts. With large offsets the boxes overlap, and a single
  // loop would let the second box's side cover the first box's front.
  for (size_t i = 0; i < boxes.size(); ++i) DrawDepthBox(boxes[i], dh, dv, kDepthBoxColours[i]);
  for (size_t i = 0; i < boxes.size(); ++i) DrawDepthFront(boxes[i], dh, dv, kDepthBoxColours[i]);
}

void DepthDialogEventProc(const ChartDialogRun& run, const HostDialogStep& step,
                          ViewSample& sample) {
  if (step.event != kDialogNumberTyped) return;
  // Kept as typed, fractions included; drawing and confirming each cut them to whole pixels.
  sample.angle = run.Number("vHoriz");
  sample.elevation = run.Number("vVert");
  HostRedrawUserItem(run.Ref(), "us1");
}

// What one run of the preferences edits: the document's size within what prints, shown on the
// sample as pages of one cell each.
struct PreferencesState {
  // In document units and 64 bits wide, because the distance between two 32-bit edges can exceed
  // 32 bits.
  int64_t width = 0, height = 0;
  int32_t limit = 0;
  int32_t pageWidth = 0, pageHeight = 0;
  int cellWidth = 9, cellHeight = 9;
};
PreferencesState* gPreferences = nullptr;

// Cells are 9 pixels square, or 7 on the shorter side of a page that is not square.
PreferencesState InitPreferencesState(const ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  const DocRect& document = s.documentRect;
  // The height is top minus bottom, as document coordinates grow upwards. Page sides are at least
  // 1 because SampleLength divides by them.
  PreferencesState state{int64_t(document.right) - document.left,
                         int64_t(document.top) - document.bottom, GetPrintableSizeLimit(area),
                         std::max(s.pageWidth, 1), std::max(s.pageHeight, 1)};
  if (state.pageHeight > state.pageWidth) state.cellWidth = 7;
  if (state.pageHeight < state.pageWidth) state.cellHeight = 7;
  return state;
}

// The pixels of `length` at one cell a page: whole cells, then a part cell of at least 2.
int SampleLength(int64_t length, int32_t page, int cell, int64_t& wholePages) {
  // With a page of 100 and cells of 9, a length of 225 gives 2 whole pages, 18 pixels, and a rest
  // of 25 that rounds from 2.25 to 2, so 20 in all. A length of 201 also gives 20, since its rest
  // would round to 0 and is raised to 2. A negative length counts as 0.
  wholePages = std::max<int64_t>(length, 0) / page;
  const int32_t rest = int32_t(std::max<int64_t>(length, 0) % page);
  // Limited in 64 bits before the cast, so a huge document on tiny pages can't wrap round to a
  // small or negative pixel count.
  const int64_t whole = std::min<int64_t>(wholePages * cell, INT16_MAX);
  if (rest == 0) return int(whole);
  const int part = std::max(2, int(FixRound(TbxFixRatio(rest, page) * cell)));
  return int(std::min<int64_t>(whole + part, INT16_MAX));
}

void DrawPageSample(const Rect& rect) {
  if (!gPreferences) return;
  const PreferencesState& state = *gPreferences;
  const ScopedColours colours;
  const ScopedPen pen;
  const ScopedClipWithin clip(rect);
  TbxRGBForeColor({0x8000, 0x8000, 0x8000});
  TbxPaintRect(rect);
  int64_t across = 0, down = 0;
  const int width = SampleLength(state.width, state.pageWidth, state.cellWidth, across);
  const int height = SampleLength(state.height, state.pageHeight, state.cellHeight, down);
  // The extra pixel matters for a document larger than the item: its right or bottom edge line
  // then falls outside the clip, and the page seems to run on instead of ending at the item's
  // border.
  const Rect page = Rect::FromSize(rect.TopLeft(), std::min(width, rect.Width() + 1),
                                   std::min(height, rect.Height() + 1));
  TbxForeColor(ClassicColour::kWhite);
  TbxPaintRect(page);
  TbxForeColor(ClassicColour::kBlack);
  DrawPolyline({{page.right, page.top}, page.BottomRight(), {page.left, page.bottom}});
  // Lines past the item are clipped away: draw no more than fit.
  for (int64_t n = 1; n <= across && n * state.cellWidth <= rect.Width(); ++n) {
    const int h = rect.left + int(n) * state.cellWidth;
    DrawPolyline({{h, page.top}, {h, page.bottom}});
  }
  for (int64_t n = 1; n <= down && n * state.cellHeight <= rect.Height(); ++n) {
    const int v = rect.top + int(n) * state.cellHeight;
    DrawPolyline({{page.left, v}, {page.right, v}});
  }
}

// Dragging over the sample sizes the document to the pages up to the mouse, within what prints.
void TrackPageSample(HostDialogRef dialog, const Rect& rect) {
  // Not tested for null here, because PageSampleUserItem returns before calling this when no run
  // is active.
  PreferencesState& state = *gPreferences;
  const int64_t limit = std::max(state.limit, kSmallestPageSide);
  // A point the mouse won't report, so the first position inside the item always counts, even a
  // click without movement.
  Point last{INT16_MIN, INT16_MIN};
  while (TbxStillDown()) {
    const Point mouse = TbxGetMouse();
    // Skips repeated positions to avoid needless drawing. When the mouse leaves the item, the last
    // size inside it stays.
    if (mouse == last || !rect.Contains(mouse)) continue;
    last = mouse;
    // Counts the cell under the mouse as included: 20 pixels from the left with cells of 9 gives
    // 20 / 9 + 1 = 3 columns. Contains has ruled out negative distances.
    const int64_t columns = (mouse.h - rect.left) / state.cellWidth + 1;
    const int64_t rows = (mouse.v - rect.top) / state.cellHeight + 1;
    state.width = std::min(columns * state.pageWidth, limit);
    state.height = std::min(rows * state.pageHeight, limit);
    DrawPageSample(rect);
  }
  // The number fields follow once the button is released; during the drag only the sample changes.
  HostSetDialogItemReal(dialog, "vWidth", double(state.width) / kDocUnitsPerPixel);
  HostSetDialogItemReal(dialog, "vHeight", double(state.height) / kDocUnitsPerPixel);
}

void PageSampleUserItem(HostDialogRef dialog, int32_t, const Rect& rect, HostUserItemEvent& event) {
  if (!gPreferences) return;
  if (event.code == kUserItemClick)
    TrackPageSample(dialog, rect);
  else if (event.code == kUserItemDraw)
    DrawPageSample(rect);
  else
    event.reply = kUserItemNotHandled;
}

// A typed size is at least 72 pixels and at most what prints; a limited one is shown again.
void PreferencesEventProc(const ChartDialogRun& run, const HostDialogStep& step,
                          PreferencesState& state) {
  if (step.event != kDialogNumberTyped) return;
  const bool width = run.Hit(step, "vWidth");
  // Ignores numbers typed in other fields, so that below anything but the width is the height.
  if (!width && !run.Hit(step, "vHeight")) return;
  const char* item = width ? "vWidth" : "vHeight";
  // Compared in document units: 50 pixels gives 51200, is raised to 73728, and the field then
  // shows 72. The inner maximum keeps the upper bound from falling below the lower one, which
  // std::clamp doesn't allow.
  const int32_t typed = ToDocLength(run.Number(item));
  const int32_t limited =
      std::clamp(typed, kSmallestPageSide, std::max(state.limit, kSmallestPageSide));
  if (limited != typed) run.SetNumber(item, double(limited) / kDocUnitsPerPixel);
  (width ? state.width : state.height) = limited;
  HostRedrawUserItem(run.Ref(), "us1");
}

}  // namespace

// Changes kind only when it returns true. Cancelling, confirming without a choice and choosing the
// button without a kind all leave it alone.
bool DoChartTypeDialog(ChartArea&, bool twoDimensional, int8_t& kind) {
  const auto& kinds = twoDimensional ? k2DTypeKinds : k3DTypeKinds;
  ChartDialogRun run("ct_ChartType", kChartTypeTitle);
  if (!run.IsOpen()) return false;
  const std::span<const int16_t> pictures =
      twoDimensional ? std::span<const int16_t>(k2DTypePictures) : k3DTypePictures;
  for (size_t i = 0; i < pictures.size(); ++i)
    HostPutResourceData(run.Ref(), "vPict" + std::to_string(i + 1), pictures[i]);
  // 0 means no button. The buttons count from 1 and the tables from 0, hence the n - 1; the test
  // for kind 0 keeps a chart without a kind from matching the empty seventh entry of the 3D table.
  int choice = 0;
  for (int n = 1; n <= kTypeButtons; ++n)
    if (kinds[size_t(n - 1)] == kind && kind != 0) choice = n;
  // Markers have no entry in the table and share button 3 with the line kind.
  if (kind == kChartMarkers && twoDimensional) choice = 3;
  if (choice) run.SetValue(TypeButton(choice), 1);
  const bool confirmed = run.Run([&](const HostDialogStep& step) {
    if (!run.Hit(step, "type@")) return;
    const std::string_view hit = step.hit.View();
    // Takes the button's number from the last character of the item's name, so "type3" gives 3.
    // This works only while the number has a single digit.
    if (!hit.empty() && hit.back() >= '1' && hit.back() < '1' + kTypeButtons)
      choice = hit.back() - '0';
  });
  if (!confirmed || choice < 1) return false;
  // The 3D set's seventh button has no kind: the chart keeps its own.
  const int8_t chosen = kinds[size_t(choice - 1)];
  if (chosen == 0) return false;
  kind = chosen;
  return true;
}

void Do3DViewDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || chart->Is2D()) return;
  Chart3DPart& part = std::get<Chart3DPart>(chart->part);
  ChartDialogRun run("ct_3DView", k3DViewTitle);
  if (!run.IsOpen()) return;
  // The sample starts from copies, in whole degrees. The chart's part isn't written during the
  // run, so cancelling needs no undoing.
  ViewSample sample{&area, chart, double(TbxFix2Long(part.viewAngle)),
                    double(TbxFix2Long(part.elevation))};
  const ScopedValue current(gViewSample, &sample);
  HostSetUserItemProc(run.Ref(), "us1", ViewSampleUserItem);
  run.SetNumber("vHoriz", sample.angle);
  run.SetValue("rulh", int32_t(sample.angle));
  run.SetNumber("vVert", sample.elevation);
  run.SetValue("rulv", int32_t(sample.elevation));
  const bool confirmed =
      run.Run([&](const HostDialogStep& step) { ViewDialogEventProc(run, step, sample); });
  if (!confirmed) return;
  // Called before the part is written, while the object still holds its old angles. Moving it
  // below the assignments would show it the new ones.
  NoteDialogChange(area, object);
  part.viewAngle = WholeDegrees(sample.angle);
  part.elevation = WholeDegrees(sample.elevation);
  RedrawRecomputedChart(area, object);
}

void DoDepthDialog(ChartArea& area, DrawObject& object) {
  ChartRecord* chart = ChartOf(object);
  if (!chart || !chart->Is2D()) return;
  Chart2DPart& part = std::get<Chart2DPart>(chart->part);
  ChartDialogRun run("ct_Depth", kDepthTitle);
  if (!run.IsOpen()) return;
  // Here angle and elevation carry the horizontal and vertical shadow offsets in pixels.
  ViewSample sample{&area, chart, double(part.shadowH), double(part.shadowV)};
  const ScopedValue current(gViewSample, &sample);
  HostSetUserItemProc(run.Ref(), "us1", DrawDepthSample);
  run.SetNumber("vHoriz", sample.angle);
  run.SetNumber("vVert", sample.elevation);
  const bool confirmed =
      run.Run([&](const HostDialogStep& step) { DepthDialogEventProc(run, step, sample); });
  if (!confirmed) return;
  NoteDialogChange(area, object);
  // The offsets are stored in 16 bits, so the limit comes before the cast: 40000 typed becomes
  // 32767 rather than a negative number.
  part.shadowH = int16_t(std::clamp(Whole(sample.angle), -32768.0, 32767.0));
  part.shadowV = int16_t(std::clamp(Whole(sample.elevation), -32768.0, 32767.0));
  RedrawRecomputedChart(area, object);
}

Error OpenHostResourceFile(ChartArea&, FilePermission permission, ResFileRef& current,
                           ResFileRef& file) {
  // Both outputs are set before anything can fail. Opening a resource file makes it the current
  // one, so the caller gets the earlier one in current and can go back to it.
  file = kNoResFile;
  current = TbxCurResFile();
  Str255 name;
  int16_t volume = 0;
  if (const Error error = HostGetResourceFileName(name, volume)) return error;
  file = TbxOpenRFPerm(name.ToString(), VolumeRef(volume), permission);
  return file == kNoResFile ? TbxResError() : kNoErr;
}

void DoPreferencesDialog(ChartArea& area) {
  AreaDocumentSettings& s = area.settings;
  PreferencesState state = InitPreferencesState(area);
  ChartDialogRun run("ct_Preferences", kPreferencesTitle);
  if (!run.IsOpen()) return;
  const ScopedValue current(gPreferences, &state);
  HostSetUserItemProc(run.Ref(), "us1", PageSampleUserItem);
  run.SetValue("vAlert", s.kindChangeAlert);
  run.SetNumber("vWidth", double(state.width) / kDocUnitsPerPixel);
  run.SetNumber("vHeight", double(state.height) / kDocUnitsPerPixel);
  HostSetPopupMenu(run.Ref(), "vList", "MENU", kKindsMenu);
  run.SetValue("vList", MapChartKindToPopupItem(s.defaultChartKind));
  // The two print orders are opposites of one flag, and only "vPrintH" is read back.
  run.SetValue("vPrintV", !s.pagesAcrossFirst);
  run.SetValue("vPrintH", s.pagesAcrossFirst);
  const bool confirmed =
      run.Run([&](const HostDialogStep& step) { PreferencesEventProc(run, step, state); });
  if (!confirmed) return;
  // Kept so that the old page can be redrawn too: a smaller page would otherwise leave its former
  // edges on the screen.
  const DocRect before = s.documentRect;
  const int16_t kind = MapPopupItemToChartKind(int16_t(run.Value("vList")));
  s.pagesAcrossFirst = run.Flag("vPrintH");
  s.kindChangeAlert = run.Flag("vAlert");
  // The left and bottom edges stay fixed, and the size moves the right and top ones. The sums are
  // made in 64 bits and then limited to the range of a coordinate.
  s.documentRect.right = Saturated(int64_t(s.documentRect.left) + state.width);
  s.documentRect.top = Saturated(int64_t(s.documentRect.bottom) + state.height);
  // A pop-up value that names no kind leaves the kind of new charts as it was.
  if (kind != 0) s.defaultChartKind = kind;
  // The page changed: the document is modified and drawn again.
  MarkAreaModified(area);
  TbxInvalRect(DocToScreenRect(area, before));
  TbxInvalRect(DocToScreenRect(area, s.documentRect));
}

void DoAboutDialog(ChartArea&) {
  ChartDialogRun run("ct_About", kNoDialogTitle, kMessagePlacement);
  if (run.IsOpen()) run.Run();
}

}  // namespace zq
