#include "chart/view/rulers.h"

#include <cstdlib>
#include <string>

#include "chart/view/coordinates.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"

namespace zq {
namespace {

constexpr int32_t kRulerOverhang = 18432;  // document units drawn past each end of the band
constexpr int kLeastStepPixels = 24;
constexpr int kLeastTickGap = 3;
constexpr int kLabelBaseline = 8;
constexpr int kRulerTextSize = 9;

int TickLength(int level) { return level == 1 ? 8 : level == 2 ? 5 : 2; }

// One ruler; `along` turns a document position into the screen coordinate along the band.
class Ruler {
 public:
  Ruler(ChartArea& area, const Rect& band, bool horizontal)
      : area_(area), band_(band), horizontal_(horizontal) {}

  void Draw() {
    const ScopedDrawingState saved;
    TbxPenNormal();
    TbxTextSize(kRulerTextSize);
    TbxTextFont(1);
    TbxTextFace(0);
    TbxClipRect(band_);
    TbxEraseRect(band_);
    const AreaDocumentSettings& s = area_.settings;
    int64_t step = s.rulerMajorTick, labelStep = s.rulerLabelIncrement;
    if (step > 0 && labelStep > 0) {
      while (ScreenToDocLengthWide(area_, kLeastStepPixels) > step) step *= 2, labelStep *= 2;
      labelStep *= 2;
      DrawTicks(step, labelStep);
    }
    DrawEdges();
  }

 private:
  // Document units grow to the right and upward; the vertical ruler runs downward, so its
  // positions are document v turned over.
  int64_t Origin() const {
    const AreaDocumentSettings& s = area_.settings;
    return horizontal_ ? int64_t(s.documentRect.left) + s.rulerOriginH
                       : -(int64_t(s.documentRect.top) - s.rulerOriginV);
  }
  int64_t ToDoc(int pixel) const {
    return horizontal_ ? ScreenToDocH(area_, pixel) : -int64_t(ScreenToDocV(area_, pixel));
  }
  int ToScreen(int64_t position) const {
    const int32_t clamped = int32_t(std::clamp<int64_t>(position, -INT32_MAX, INT32_MAX));
    return horizontal_ ? DocToScreenH(area_, clamped) : DocToScreenV(area_, -clamped);
  }
  int Near() const { return horizontal_ ? band_.top : band_.left; }
  int Far() const { return horizontal_ ? band_.bottom : band_.right; }

  // A tick `length` pixels long at `at`, from the far edge inwards.
  void Tick(int at, int length) {
    if (horizontal_) {
      TbxMoveTo(at, Far() - 1);
      TbxLineTo(at, Far() - length);
    } else {
      TbxMoveTo(Far() - 1, at);
      TbxLineTo(Far() - length, at);
    }
  }

  void DrawTicks(int64_t step, int64_t labelStep) {
    const int64_t origin = Origin();
    const int64_t from = ToDoc(horizontal_ ? band_.left : band_.top) - kRulerOverhang;
    const int64_t to = ToDoc(horizontal_ ? band_.right : band_.bottom) + kRulerOverhang;
    const int64_t first = (from - origin) / step - ((from - origin) % step < 0 ? 1 : 0);
    int64_t label = first * labelStep;
    for (int64_t position = origin + first * step; position < to; position += step, label += labelStep) {
      const int at = ToScreen(position);
      if (horizontal_) {
        TbxMoveTo(at, band_.top);
        TbxLineTo(at, band_.bottom - 1);
      } else {
        TbxMoveTo(band_.left, at);
        TbxLineTo(band_.right - 1, at);
      }
      Subdivide(position, position + step, area_.settings.rulerSubdivisions, 1);
      const std::string text = std::to_string(std::llabs(label));
      if (horizontal_)
        TbxMoveTo(at - TbxTextWidth(text), band_.top + kLabelBaseline);
      else
        TbxMoveTo(band_.left + 1, at - 1);
      TbxDrawText(text);
    }
  }

  void Subdivide(int64_t from, int64_t to, int n, int level) {
    while (n > 0 && n % 2 == 0) {
      const int64_t middle = from + (to - from) / 2;
      if (std::abs(ToScreen(to) - ToScreen(middle)) < kLeastTickGap) return;
      Tick(ToScreen(middle), TickLength(level));
      n /= 2;
      Subdivide(from, middle, n, level + 1);
      from = middle;
      ++level;
    }
    if (n <= 1) return;
    const int64_t part = (to - from) / n;
    if (std::abs(ToScreen(from + part) - ToScreen(from)) < kLeastTickGap) return;
    for (int i = 1; i < n; ++i) Tick(ToScreen(from + i * part), TickLength(3));
  }

  // The bottom and left edges of the horizontal ruler, the top and right of the vertical one.
  void DrawEdges() {
    if (horizontal_) {
      TbxMoveTo(band_.left, band_.bottom - 1);
      TbxLineTo(band_.right - 1, band_.bottom - 1);
      TbxMoveTo(band_.left, band_.top);
      TbxLineTo(band_.left, band_.bottom - 1);
    } else {
      TbxMoveTo(band_.left, band_.top);
      TbxLineTo(band_.right - 1, band_.top);
      TbxMoveTo(band_.right - 1, band_.top);
      TbxLineTo(band_.right - 1, band_.bottom - 1);
    }
  }

  ChartArea& area_;
  Rect band_;
  bool horizontal_;
};

}  // namespace

void DrawHorizontalRuler(ChartArea& area, const Rect& band) { Ruler(area, band, true).Draw(); }
void DrawVerticalRuler(ChartArea& area, const Rect& band) { Ruler(area, band, false).Draw(); }

}  // namespace zq
