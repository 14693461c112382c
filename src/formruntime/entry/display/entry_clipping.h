#pragma once

// Where in an entry's window drawing goes: the port, the form offset, the clip and the process's
// drawing rectangle.

#include "formruntime/entry/entry_state.h"
#include "forms/drawing/form_offset.h"
#include "platform/graphics/port_guards.h"

namespace zq {

// Makes the entry's window the current window and port for a scope.
class [[nodiscard]] ScopedEntryWindow : Pinned {
 public:
  explicit ScopedEntryWindow(const EntryState& state);

 private:
  ScopedPort port_;
  ScopedValue<Window*> window_;
};

// Puts the form offset, the clip and the drawing rectangle back at the end of a scope.
class [[nodiscard]] ScopedDrawingLevel : Pinned {
 public:
  ScopedDrawingLevel();
  ~ScopedDrawingLevel();

 private:
  Point offset_ = FormOffset();
  ScopedClip clip_;
  Rect drawingRect_;
};

void SetFormOffset(Point offset);
// Sets all three for the form itself, or for one row of a subform.
void UseFormLevel(const EntryState& state);
void UseRowLevel(const EntryState& state, const SubformArea& area, int row);
// The same for the area's current row; null stands for the form.
void ClipToSubformRow(const EntryState& state, const SubformArea* area);

// In window coordinates, also for an object in the current subform's row.
Rect CurrentObjectRect(EntryState& state);
// The object with room for its frame. Without a current object the clip stays.
void ClipToCurrentObject(EntryState& state);
void ClipToCurrentSubform(const EntryState& state);

// The colours of the text that is being entered, for a scope.
class [[nodiscard]] ScopedEditColours : ScopedColours {
 public:
  explicit ScopedEditColours(const EntryState& state);
};

// Shifts the port's origin for the information band.
void SetEntryOrigin(const EntryState& state);
void InvalidateEntryWindow(const EntryState& state);

}  // namespace zq
