/*
 * Goes through lists of form objects and hands each to the painter for its type. Live drawing and
 * printing first open a DrawingArea on the process's drawing rectangle, which narrows the clip and
 * yields the visible part in form coordinates for leaving objects out. The editing lists take
 * their area from the caller and descend into groups. Objects are drawn in list order, so later
 * ones cover earlier ones.
 */
#include "forms/drawing/form_drawing.h"

#include "forms/drawing/editing_painters.h"
#include "forms/drawing/form_offset.h"
#include "forms/drawing/look_frames.h"
#include "forms/drawing/shape_painters.h"
#include "forms/drawing/static_painters.h"
#include "platform/graphics/graphics.h"
#include "shell/process/process.h"

namespace zq {
namespace {

using Type = FormObjectType;

// How far a look's frame may reach beyond its object.
constexpr int kFrameReach = 3;

// Confines drawing to a part of the window while a list is drawn.
class DrawingArea {
 public:
  explicit DrawingArea(const Rect& windowRect) : clip_(windowRect) { ResetPen(); }
  // Painters set fonts of their own, so the application font is put back however the scope ends.
  ~DrawingArea() { TbxSetFont({kApplicationFont, kSystemFontSize}); }

  // What can still be seen, in form coordinates.
  const Rect& Visible() const { return visible_; }
  static void ResetPen() {
    TbxPenMode(TransferMode::kPatCopy);
    TbxPenPat(kBlackPattern);
  }

 private:
  // Must stay declared before visible_, which is worked out from the clip this member has just
  // narrowed; members are initialised in order of declaration.
  const ScopedClipWithin clip_;
  const Rect visible_ = TbxGetClip().Bounds().Moved(-FormOffset());
};

void DrawBackground(int16_t lookNumber) {
  DrawLookFrame(gCurrentProcess->drawingRect, LookProcForNumber(lookNumber));
  // Whatever pen the look leaves behind, the objects that follow start with black in copy mode.
  DrawingArea::ResetPen();
}

// The types that look the same in every style of drawing.
void DrawStaticObject(const FormObjectRecord& object) {
  switch (object.type) {
    case Type::kRectangle: return DrawRectangleObject(*object.AsShape());
    case Type::kRoundRect: return DrawRoundRectObject(*object.AsShape());
    case Type::kOval: return DrawOvalObject(*object.AsShape());
    case Type::kLine: return DrawLineObject(*object.AsShape());
    case Type::kGrid: return DrawGridObject(*object.AsShape());
    case Type::kText: return DrawTextObject(*object.AsText());
    case Type::kGroupBox: return DrawGroupBoxObject(*object.AsText());
    case Type::kPicture:
    case Type::kLibraryPicture: return DrawFormPictureObject(*object.AsPicture());
    case Type::kGroup: return DrawGroupFrame(*object.AsGroup());
    // These depend on data or on the style of drawing, so the callers handle them first and
    // nothing happens here.
    case Type::kField:
    case Type::kVariable:
    case Type::kSubform: return;
  }
}

void DrawLiveObject(FormObjectRecord& object, const FormDrawing& drawing) {
  if (const FieldObjectRecord* field = object.AsField()) {
    drawing.values
        ? DrawFieldObjectValue(*field, drawing.fields, drawing.record, drawing.currentObject)
        : DrawFieldObjectFrame(*field, drawing.fields);
  } else if (VariableObjectRecord* variable = object.AsVariable()) {
    drawing.values ? DrawVariableObjectValue(*variable, drawing.currentObject)
                   : DrawVariableObjectFrame(*variable);
  } else if (const SubformRecord* subform = object.AsSubform()) {
    // Without values a subform leaves no trace, whereas fields and variables still get their
    // frames.
    if (drawing.values) DrawSubformObject(*subform, drawing.fields, drawing.subformNames);
  } else {
    DrawStaticObject(object);
  }
}

// A group's members are the caller's to draw.
void DrawObjectForEditing(FormObjectRecord& object, const FieldArray* fields) {
  if (const FieldObjectRecord* field = object.AsField()) DrawFieldPlaceholder(*field, fields);
  if (VariableObjectRecord* variable = object.AsVariable()) DrawVariableObject(*variable);
  if (const SubformRecord* subform = object.AsSubform()) DrawSubformObject(*subform, fields, true);
  // For a field, variable or subform drawn above, this call does nothing.
  if (!object.AsGroup()) DrawStaticObject(object);
}

bool IsLineOrWithin(const FormObjectRecord& object, const Rect& area) {
  // A line's rectangle can be flat or reversed, and a plain intersection test could miss it, so
  // lines always pass.
  return object.type == Type::kLine || object.rect.Intersects(area);
}

}  // namespace

bool ObjectTouchesRect(const Rect& area, const Rect& objectRect, FormObjectType type) {
  if (type != Type::kLine) {
    // Shared edges count as touching: an object ending at 50 touches an area that starts at 50.
    return area.left <= objectRect.right && objectRect.left <= area.right &&
           area.top <= objectRect.bottom && objectRect.top <= area.bottom;
  }
  // Puts the line's ends in order and gives it at least one unit each way. A line from 80 back to
  // 20 at height 10 becomes 20 to 80 across and 10 to 11 down.
  Rect line = Rect::FromCorners(objectRect.TopLeft(), objectRect.BottomRight());
  line.right = std::max(line.right, line.left + 1);
  line.bottom = std::max(line.bottom, line.top + 1);
  return line.Intersects(area);
}

void DrawFormObjects(FormObjectSpan objects, const FormDrawing& drawing) {
  const DrawingArea area(gCurrentProcess->drawingRect);
  DrawBackground(drawing.backgroundLook);
  // The negative inset widens the area by 3 on each side, so an object just outside is drawn if
  // its frame may reach in.
  const Rect reach = area.Visible().Inset(-kFrameReach);
  for (FormObjectRecord* object : objects) {
    if (!object->hidden && ObjectTouchesRect(reach, object->rect, object->type))
      DrawLiveObject(*object, drawing);
  }
}

void DrawFormObjectsExact(FormObjectSpan objects, const FormDrawing& drawing) {
  const DrawingArea area(gCurrentProcess->drawingRect);
  DrawBackground(drawing.backgroundLook);
  // Subform names are turned on whatever the caller asked, and the current object is not carried
  // over.
  const FormDrawing withNames{drawing.fields, drawing.record, drawing.values, true};
  for (FormObjectRecord* object : objects) {
    // Data objects are drawn even outside the visible part, and the hidden flag is not consulted,
    // unlike in DrawFormObjects.
    if (object->AsData() || IsLineOrWithin(*object, area.Visible()))
      DrawLiveObject(*object, withNames);
  }
}

void PrintFormObjects(FormObjectSpan objects, const FieldArray* fields, PreparedFieldTexts texts,
                      bool drawValues) {
  const DrawingArea area(gCurrentProcess->drawingRect);
  // Printing uses look number 0 for the background, not one chosen by the caller.
  DrawBackground(0);
  for (FormObjectRecord* object : objects) {
    if (!IsLineOrWithin(*object, area.Visible())) continue;
    // Without values only the fixed parts of the form are printed; fields, variables and subforms
    // leave their places empty.
    if (!drawValues) {
      DrawStaticObject(*object);
    } else if (const FieldObjectRecord* field = object->AsField()) {
      DrawFieldInLook(*field, fields, texts);
    } else {
      // No record is passed on, since fields were dealt with above from their prepared texts.
      DrawLiveObject(*object, {.fields = fields, .subformNames = true});
    }
  }
}

void DrawObjectValues(FormObjectSpan objects, const FieldArray* fields,
                      const RecordBuffer* record) {
  const DrawingArea area(gCurrentProcess->drawingRect);
  for (FormObjectRecord* object : objects) {
    // No background is drawn first, so the values go over what is already there.
    if (object->AsData()) DrawLiveObject(*object, {fields, record});
  }
}

void DrawObjectList(FormObjectSpan objects, const Rect& area, const FieldArray* fields) {
  for (FormObjectRecord* object : objects) {
    // A group outside the area is skipped together with its members, which are not tested on their
    // own.
    if (!ObjectTouchesRect(area, object->rect, object->type)) continue;
    DrawObjectForEditing(*object, fields);
    // Members come after their group, and so lie over whatever it drew.
    if (ObjectGroupRecord* group = object->AsGroup())
      DrawObjectList(ListOf(group->children), area, fields);
  }
}

void DrawObjectsByMark(FormObjectSpan objects, bool includeMarked, const Rect& area,
                       const FieldArray* fields) {
  for (FormObjectRecord* object : objects) {
    // Marked objects are left out unless asked for, while unmarked ones are drawn in either case.
    if ((object->marked && !includeMarked) || !IsLineOrWithin(*object, area)) continue;
    DrawObjectForEditing(*object, fields);
    if (ObjectGroupRecord* group = object->AsGroup())
      DrawObjectsByMark(ListOf(group->children), true, area, fields);
  }
}

}  // namespace zq
