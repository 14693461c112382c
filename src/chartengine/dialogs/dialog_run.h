#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "chart/chart_area.h"
#include "chart/host/host_dialogs.h"
#include "platform/resources/resource_id.h"
#include "platform/system/error.h"

// One run of a chart dialog: the host's form opened by name, its items prepared, its event steps
// run until the user confirms or cancels, then closed with the port put back.

namespace zq {

// The dialogs' titles are items of one string list; a message form has none.
inline constexpr ResourceId kChartDialogTitles = 14507;
enum ChartDialogTitle : int16_t {
  kNoDialogTitle = 0,  // an empty title
  kCategoryAxisTitle = 5,
  kValueAxisTitle = 6,
  kValueAxis3DTitle = 7,
  kSeriesAxisTitle = 8,
  k3DAreaOptionsTitle = 9,
  k3DColumnOptionsTitle = 10,
  k3DLineOptionsTitle = 11,
  k3DSpikeOptionsTitle = 12,
  k3DSurfaceOptionsTitle = 13,
  k3DTriangleOptionsTitle = 14,
  k3DViewTitle = 15,
  kAreaOptionsTitle = 17,
  kChartTypeTitle = 18,
  kColumnOptionsTitle = 19,
  kDepthTitle = 20,
  kGraphCreationTitle = 24,
  kLegendTitle = 26,
  kLineOptionsTitle = 27,
  kPictureChartOptionsTitle = 31,
  kPieOptionsTitle = 32,
  kPreferencesTitle = 33,
  kValueLabelsTitle = 35,
  kHorizontalValueAxisTitle = 40,  // of an XY chart
  kXYOptionsTitle = 41,
  kValueTipsTitle = 42,
};

// Opens the host's form with its title, at the dialogs' place unless another is given; 0 when the
// host opened none.
HostDialogRef OpenChartDialog(std::string_view form, int16_t title,
                              HostDialogPlacement placement = kDialogPlacement);

class ChartDialogRun {
 public:
  // The form opened with its title, at the dialogs' place unless it is a message form.
  ChartDialogRun(std::string_view form, int16_t title,
                 HostDialogPlacement placement = kDialogPlacement);
  ~ChartDialogRun();
  ChartDialogRun(const ChartDialogRun&) = delete;
  ChartDialogRun& operator=(const ChartDialogRun&) = delete;

  bool IsOpen() const { return dialog_ != 0; }
  HostDialogRef Ref() const { return dialog_; }

  // Runs the steps; `react` sees each step that does not end the run. True when confirmed.
  bool Run(const std::function<void(const HostDialogStep&)>& react = {});

  bool Hit(const HostDialogStep& step, std::string_view item) const;

  int32_t Value(std::string_view item) const { return HostGetDialogItemValue(dialog_, item); }
  void SetValue(std::string_view item, int32_t value) const;
  bool Flag(std::string_view item) const { return Value(item) != 0; }
  double Number(std::string_view item) const { return HostGetDialogItemReal(dialog_, item); }
  void SetNumber(std::string_view item, double value) const;
  std::string Text(std::string_view item) const;
  void SetText(std::string_view item, std::string_view text) const;
  void Enable(std::string_view item, bool enabled) const;
  void EnableEdit(std::string_view item, bool enabled) const;
  void Show(std::string_view item, bool shown) const;

 private:
  HostDialogRef dialog_ = 0;
};

// Whether the host runs the dialog, before it is used: 0 when it opened the form, else the error of
// the command that needs it (the program's own host opens none).
inline constexpr Error kErrDialogUnavailable{63};
[[nodiscard]] Error CheckDialogRoutine(const ChartDialogRun& run);

// A pop-up whose items stand for codes: item i (from 1) is codes[i - 1].
int32_t PopupItemOf(std::span<const int16_t> codes, int16_t code);
std::optional<int16_t> CodeOfPopupItem(std::span<const int16_t> codes, int32_t item);

// The label format items: a list of the named formats (line 1 none, lines 2 to 30 the host's
// names) and the edit item that holds the format's text.
class LabelFormatItems {
 public:
  LabelFormatItems(ChartDialogRun& run, std::string_view list, std::string_view edit);
  void Prepare(ChartArea& area, const ValueFormat& format);
  // A choice in the list puts its text into the edit item.
  void React(const HostDialogStep& step);
  void Store(ChartArea& area, ValueFormat& format) const;

 private:
  ChartDialogRun& run_;
  std::string list_, edit_;
};

// After a confirmed dialog: the area modified, the pending edit kept, the object changed.
void NoteDialogChange(ChartArea& area, DrawObject& object);
// The chart recomputed and redrawn where it was and where it is.
void RedrawRecomputedChart(ChartArea& area, DrawObject& object);

}  // namespace zq
