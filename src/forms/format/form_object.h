#pragma once

#include <functional>
#include <list>

#include "forms/format/font_table.h"
#include "forms/format/style_list.h"

namespace zq {

inline constexpr int32_t kWhiteObjectColour = 0xFFFFFF;

struct FormObject;

// A list, so that objects stay where they are while others come and go.
using FormObjects = std::list<FormObject>;

// An object as the chunked layout stores it: its record, before styles and text references are
// resolved, and what only the stored form needs besides.
struct FormObject {
  // Black on white; a field or variable is enterable and a tab stop.
  explicit FormObject(FormObjectType type);
  // Takes over a record, and the children of a group as its members.
  explicit FormObject(std::unique_ptr<FormObjectRecord> made);

  FormObjectType Type() const { return record->type; }
  bool IsGroup() const { return Type() == FormObjectType::kGroup; }
  bool IsField() const { return Type() == FormObjectType::kField; }
  bool IsVariable() const { return Type() == FormObjectType::kVariable; }
  bool IsSubform() const { return Type() == FormObjectType::kSubform; }

  // Gives the flags of an earlier version of the format their present meaning.
  void AdjustForVersion(int version, bool inDialog);
  void SetLook(int16_t lookNumber);
  void RemapFonts(const FontTable& table);
  // A picture keeps its size unless `whole` is set. Members are scaled too.
  void Scale(int percent, bool whole);
  // Of a field or variable. A record that says nothing is dropped.
  // Nothing here calls this: no form is edited here; an object keeps the record it was loaded with.
  void SetDisplayRecord(std::optional<DisplayFormatRecord> displayRecord);

  std::unique_ptr<FormObjectRecord> record;  // null only once it has been taken for running
  FormObjects members;                       // of a group
  bool selected = false;

  int16_t styleId = kNoStyle;
  int16_t lineHeight = 0;  // of that style, where the object's height was chosen

  bool wantsScrollBar = false;          // the loaded object gets a display record that says so
  std::optional<uint32_t> dialogExtra;  // in a dialog, the tip: string list high, item low
  Bytes method;                         // a 'CCZQ' resource that travels with the object
  // Only carried along.
  int16_t spareWord = 0;
  uint8_t spareByte = 0;
};

// Visits each object and then its members.
void ForEachFormObject(FormObjects& objects, const std::function<void(FormObject&)>& visit);

// Null for a code that is no type of object.
std::unique_ptr<FormObjectRecord> NewObjectRecord(FormObjectType type);

}  // namespace zq
