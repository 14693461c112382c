#pragma once

// Changes to the objects of an open form-based dialog. A name is that of the variable to which the
// objects are bound, unless it says otherwise; it is a pattern, and every match on every page is
// changed. A change shows at the end of a ScopedDialogUpdate, else with the next pass.

#include <cstdint>
#include <optional>
#include <string_view>

#include "formruntime/dialogs/form_dialog.h"

namespace zq {

struct FormObjectRecord;
struct ListObject;
class TypedValue;

void EnableNamedObject(DialogRecord& dialog, std::string_view name, bool enabled);
void SetNamedObjectsEnterable(DialogRecord& dialog, std::string_view name, bool enterable);
void DisablePageObjects(DialogRecord& dialog, int page, bool disable);

void ShowNamedObjects(DialogRecord& dialog, std::string_view name, bool visible);
void ShowObjectsByObjectName(DialogRecord& dialog, std::string_view objectName, bool visible);
// A hidden object stays in its form, far above and to the left of the window.
void SetObjectVisible(FormObjectRecord& object, bool visible);

enum class RangeBound { kMaximum, kMinimum };
void SetNamedObjectsRange(DialogRecord& dialog, std::string_view name, const TypedValue& value,
                          RangeBound bound);
// The entry filter, such as "~a###".
void SetNamedObjectsFormat(DialogRecord& dialog, std::string_view name, std::string_view format);

struct NamedObjectFont {
  uint8_t face = 0;
  int16_t font = 0;
  int16_t size = 0;
  int justification = 0;
};
void SetNamedObjectsFont(DialogRecord& dialog, std::string_view name, const NamedObjectFont& font);
std::optional<NamedObjectFont> GetNamedObjectFont(DialogRecord& dialog, std::string_view name);

enum class NameKind { kVariable, kObject };
void SetNamedObjectsTitle(DialogRecord& dialog, std::string_view name, NameKind kind,
                          std::string_view title);
// Does not redraw.
void SetNamedButtonTitle(DialogRecord& dialog, std::string_view name, std::string_view title);
// Expands the references in a static text again.
void RefreshNamedTextObject(DialogRecord& dialog, std::string_view objectName);

void SetNamedObjectsOption(DialogRecord& dialog, std::string_view name, uint8_t option);
void SetNamedObjectsLong(DialogRecord& dialog, std::string_view name, int32_t value);

// The in-place edit of the selected row of a list.
void BeginDialogListEdit(DialogRecord& dialog, std::string_view name);
void EndDialogListEdit(DialogRecord& dialog, ListObject& list);

}  // namespace zq
