#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "chart/chart_area.h"
#include "platform/graphics/geometry.h"

// The setters behind the attribute and text menus: each works on the text being typed in, else on
// the selected objects (groups entered, as one undoable change), else on the area's defaults for
// new objects.

namespace zq {

void SetSelectionFont(ChartArea& area, int16_t font);
void SetSelectionFontSize(ChartArea& area, int16_t size);
// 0 makes the text plain; other bits are turned off where every text has them, else on.
void SetSelectionFontStyle(ChartArea& area, uint8_t style);
void SetSelectionTextColor(ChartArea& area, PackedColour colour);
void SetSelectionTextJustification(ChartArea& area, int8_t justification);  // 0, 1 or -1

// Mode 0 none, 2 the palette's pattern `index` (from 1).
void SetSelectionPenPatternItem(ChartArea& area, uint8_t mode, int index);
void SetSelectionPenShade(ChartArea& area, int16_t shade);  // 0 empty, 10000 solid
void SetSelectionPenColour(ChartArea& area, PackedColour colour);
void SetSelectionLineWidth(ChartArea& area, int16_t width);
void SetSelectionArrowKind(ChartArea& area, uint8_t arrows);  // 0 to 3
void SetSelectionFillPatternItem(ChartArea& area, uint8_t mode, int index);
void SetSelectionFillShade(ChartArea& area, int16_t shade);
void SetSelectionFillColour(ChartArea& area, PackedColour colour);
void SetSelectionCornerRadius(ChartArea& area, int32_t corner);

// Runs the procedure on the selection's members; what it answers goes into the area's change
// mask, and when anything changed the area is marked modified and the selection's bounds are
// recomputed. Without a selection nothing runs and 0 is answered.
using SelectionProcedure = std::function<uint32_t(std::span<DrawObject* const>)>;
uint32_t ApplyToSelectionObjects(ChartArea& area, const SelectionProcedure& procedure);

// Runs the procedure on the text being typed in, clipped to the view; the text is laid out again
// and the band that it no longer covers when its bottom moved up is drawn again.
using EditedTextProcedure = std::function<void(DrawObject&)>;
void InvalSelectionChange(ChartArea& area, const EditedTextProcedure& procedure);
// A setter's three cases: without a selection the area's defaults; the text being typed in
// (its change bits are its own, kept until its typing ends); else the selected objects, whose
// change bits go into the area's mask and whose old and new places are drawn again. A missing
// procedure skips its case. Answers the objects' change bits.
struct SelectionProcedures {
  std::function<void(AreaDocumentSettings&)> toDefaults;
  EditedTextProcedure toEditedText;
  SelectionProcedure toObjects;
};
uint32_t ApplyToSelectionAndInval(ChartArea& area, const SelectionProcedures& procedures);

// Takes the selected objects off their links: the published items they show and the field links
// of texts.
void CancelSelectionLinks(ChartArea& area);

// The text being typed in takes keys, caret keys, deletions and clicks.
void TypeKeyInEditedText(ChartArea& area, char key);
void CaretKeyInEditedText(ChartArea& area, char key);
void DeleteInEditedText(ChartArea& area);
void ClickInEditedText(ChartArea& area, Point point, bool extend);

}  // namespace zq
