/*
 * Draws an area in one of two forms: a full box with an icon and an explaining text, or a compact
 * rounded box with only the name centred. For the full form, the text depends on what is known: no
 * table, no name, or a field searched for through the host. Both forms erase first, set the same
 * font before any text work and draw the frame last, over the content.
 */
#include <algorithm>
#include <string>

#include "chart/events/area_events.h"
#include "chart/host/host_services.h"
#include "chart/module/chart_globals.h"
#include "chart/module/module_resources.h"
#include "chart/text/pstring_edit.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/colour.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
#include "platform/resources/resources.h"
#include "platform/system/four_cc.h"

// The placeholder stands for an area in a form that the host draws without opening it: the
// module's icon and a text that names the field that the area would be bound to.

namespace zq {
namespace {

constexpr int kIconInset = 3;
constexpr int kPlaceholderIconSize = 32;
// The icon's inset plus its size, 3 + 32, so the text starts where the icon ends; the three values
// change together.
constexpr int kTextLeft = 35;
constexpr int kTextInset = 3;
constexpr int kCompactTextDrop = 5;

void UsePlaceholderText() {
  TbxTextFont(0);
  TbxTextSize(12);
  TbxTextFace(0);
}

// Ignores case; names of different lengths never match.
bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b,
                            [](char x, char y) { return UpperCaseChar(x) == UpperCaseChar(y); });
}

struct BuiltPlaceholder {
  std::string text;
  bool fieldFound = false;
};

// The field of the table whose name is the area's name followed by "_", looked up through the
// host; the text names it between the module's brackets.
BuiltPlaceholder BuildPlaceholderText(int table, std::string_view name) {
  const std::string wanted = std::string(name) + "_";
  int16_t count = 0;
  // A failed count skips the search, so the result is the same as for a table without the field.
  if (HostCountFields(int16_t(table), count)) count = 0;
  HostFieldInfo found;
  bool isField = false;
  for (int16_t field = 1; field <= count && !isField; ++field) {
    HostFieldInfo info;
    isField =
        HostGetFieldInfo(int16_t(table), field, info) == kNoErr && SameName(info.name, wanted);
    if (isField) found = info;
  }
  HostTableProperties tableInfo;
  IgnoreError(HostGetTableProperties(int16_t(table), tableInfo));
  std::string reference;
  // With "[" and "]" as the brackets, table Sales and name Chart give "[Sales]Chart_"; without a
  // chart or its characters the brackets are left out.
  if (gChart && gChart->tableOpenChar) reference += char(gChart->tableOpenChar);
  reference += tableInfo.name.View();
  if (gChart && gChart->tableCloseChar) reference += char(gChart->tableCloseChar);
  reference += wanted;
  const bool picture =
      found.type == int16_t(HostFieldType::kPicture) || found.type == int16_t(HostFieldType::kBlob);
  // A missing field is tested first, because found then holds only its defaults and its type says
  // nothing.
  const int item = !isField  ? kPlaceholderNoField
                   : picture ? kPlaceholderPictureField
                             : kPlaceholderOtherField;
  std::string text = TbxGetIndString(kChartPlaceholders, item).ToString();
  ReplaceSubstring("$", reference, text);
  return {text, isField};
}

}  // namespace

void DrawAreaPlaceholder(int tableNumber, std::string_view name, const Rect& rect) {
  const ScopedDrawingState saved;
  TbxEraseRect(rect);
  if (const RawHandle icon = TbxGetResource("ICN#"_cc, kChartPlaceholderIcon))
    TbxPlotIcon(Rect::FromSize({rect.left + kIconInset, rect.top + kIconInset},
                               kPlaceholderIconSize, kPlaceholderIconSize),
                icon);
  BuiltPlaceholder placeholder;
  if (tableNumber < 1)
    placeholder.text = TbxGetIndString(kChartPlaceholders, kPlaceholderNoTable).ToString();
  else if (name.empty())
    placeholder.text = TbxGetIndString(kChartPlaceholders, kPlaceholderNoName).ToString();
  else
    placeholder = BuildPlaceholderText(tableNumber, name);
  UsePlaceholderText();
  const bool named = tableNumber >= 1 && !name.empty();
  // Red marks only a search that failed; a missing table or name also leaves fieldFound false but
  // stays black.
  TbxForeColor(named && !placeholder.fieldFound ? ClassicColour::kRed : ClassicColour::kBlack);
  // A rectangle 38 or less wide, or 6 or less high, leaves no room and gets no text.
  const Rect box{rect.top + kTextInset, rect.left + kTextLeft, rect.bottom - kTextInset,
                 rect.right - kTextInset};
  if (!box.IsEmpty()) TbxTextBox(placeholder.text, box, Justification::kLeft);
  // Otherwise the frame would take the red of a failed search.
  TbxForeColor(ClassicColour::kBlack);
  TbxFrameRect(rect);
}

void DrawCompactPlaceholder(std::string_view name, const Rect& rect) {
  // The port is chosen before the state is saved, so the saved state is that port's and is
  // restored before the port changes back.
  const ScopedPort port(gChart && gChart->savedPort ? gChart->savedPort : TbxGetPort());
  const ScopedDrawingState saved;
  UsePlaceholderText();
  TbxClipRect(rect);
  TbxEraseRoundRect(rect, kCompactCorner, kCompactCorner);
  const int width = TbxTextWidth(name);
  // A text 40 wide in a box 100 wide starts 30 from the left; a wider one starts outside the box
  // and is clipped.
  TbxMoveTo(rect.left + (rect.Width() - width) / 2,
            rect.top + rect.Height() / 2 + kCompactTextDrop);
  TbxDrawText(name);
  TbxFrameRoundRect(rect, kCompactCorner, kCompactCorner);
}

}  // namespace zq
