#pragma once

// The variables of a form-based dialog, by name. A setter creates the variable when it is missing,
// also before the dialog is opened. A getter gives 0 or nothing for a variable of another kind.
// In an open dialog a change shows at the end of a ScopedDialogUpdate, else with the next pass.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formruntime/dialogs/form_dialog.h"
#include "platform/memory/handle.h"

namespace zq {

struct DateRecord;
class TypedValue;

// The number of an array variable is that of its selected element.
int32_t GetDialogLong(DialogRecord& dialog, std::string_view name);
void SetDialogLong(DialogRecord& dialog, std::string_view name, int32_t number);
double GetDialogReal(DialogRecord& dialog, std::string_view name);
void SetDialogReal(DialogRecord& dialog, std::string_view name, double number);
// Sets the variable whose name is `name` followed by "#".
void SetDialogHashVariable(DialogRecord& dialog, std::string_view name, int32_t number);

DateRecord GetDialogDate(DialogRecord& dialog, std::string_view name);
void SetDialogDate(DialogRecord& dialog, std::string_view name, const DateRecord& date);
int32_t GetDialogTime(DialogRecord& dialog, std::string_view name);
void SetDialogTime(DialogRecord& dialog, std::string_view name, int32_t seconds);

// The text of an array variable is that of its selected element.
Str255 GetDialogText(DialogRecord& dialog, std::string_view name);
void SetDialogText(DialogRecord& dialog, std::string_view name, std::string_view text);
// A new handle that the caller owns; nil for an empty text.
RawHandle GetDialogTextHandle(DialogRecord& dialog, std::string_view name);
// The variable takes over the handle.
void SetDialogTextHandle(DialogRecord& dialog, std::string_view name, RawHandle text);
void SetDialogPicture(DialogRecord& dialog, std::string_view name, RawHandle picture);

// A value of any kind.
void SetDialogArray(DialogRecord& dialog, std::string_view name, const TypedValue& value);
TypedValue GetDialogArray(DialogRecord& dialog, std::string_view name);

// Each makes the variable an empty array.
void ClearDialogTextArray(DialogRecord& dialog, std::string_view name);
void SetDialogStringArray(DialogRecord& dialog, std::string_view name, int elementWidth);
void SetDialogLongArray(DialogRecord& dialog, std::string_view name);
void SetDialogRealArray(DialogRecord& dialog, std::string_view name);
void SetDialogPictureArray(DialogRecord& dialog, std::string_view name);

// Elements count from 1. One that does not exist is appended. The array keeps its own copy.
void SetDialogTextElement(DialogRecord& dialog, std::string_view name, int element,
                          std::string_view text);
void SetDialogTextHandleElement(DialogRecord& dialog, std::string_view name, int element,
                                RawHandle text);
void SetDialogLongElement(DialogRecord& dialog, std::string_view name, int element, int32_t number);
void SetDialogRealElement(DialogRecord& dialog, std::string_view name, int element, double number);
void SetDialogPictureElement(DialogRecord& dialog, std::string_view name, int element,
                             RawHandle picture);
void DeleteDialogArrayElements(DialogRecord& dialog, std::string_view name, int first, int count);

// Each makes the variable a text array.
void FillDialogArrayFromStringList(DialogRecord& dialog, std::string_view name, int16_t listId);
void FillDialogArrayFromMenu(DialogRecord& dialog, std::string_view name, int16_t menuId);
void FillDialogArrayFromTextResource(DialogRecord& dialog, std::string_view name, int16_t id);
// The alternate names are those that the language has given to tables and fields, if it has.
void FillDialogArrayWithTableNames(DialogRecord& dialog, std::string_view name, bool alternate);
void FillDialogArrayWithFieldNames(DialogRecord& dialog, std::string_view name, int table,
                                   bool alternate, std::span<const uint8_t> excludedTypes = {});

// How a text of tab-separated fields and lines is cut into elements.
enum class TextCut {
  kColumns,  // each holds its field of every line, followed by a tab
  kLines,
  kFirstFieldOfEachLine,
  kFieldsOfFirstLine,
};
void FillDialogArrayFromText(DialogRecord& dialog, std::string_view name, std::string_view text,
                             TextCut cut);

// Appends picture resources to a picture array.
void FillDialogPictureArray(DialogRecord& dialog, std::string_view name,
                            std::span<const int16_t> pictureIds);

void MarkDialogVariableChanged(DialogRecord& dialog, std::string_view name);

// The selected row of the list object whose id the variable holds.
struct SelectedListRow {
  int32_t id = 0;
  int kind = 0;
  Str80 text;
};
std::optional<SelectedListRow> GetSelectedListRow(DialogRecord& dialog, std::string_view name);

}  // namespace zq
