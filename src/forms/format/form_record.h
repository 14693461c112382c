#pragma once

#include "forms/format/form_object_record.h"
#include "platform/system/error.h"
#include "platform/system/four_cc.h"

namespace zq {

inline constexpr FourCC kFormResourceType = "FOZQ"_cc;
inline constexpr FourCC kFormFontTableType = "FON#"_cc;

inline constexpr Error kErrUnknownFormVersion{9001};
// The form holds what the older layout cannot say: a field of a table beyond its one byte.
inline constexpr Error kErrFormNotFlat{9002};

inline constexpr int kLargestFormSize = 32767;

// While this is clear, forms that store no event mask also receive kOptionalFormEvents.
inline bool gFormsOmitOptionalEvents = false;

// A loaded form. It owns its objects, whose addresses last as long as it does.
struct FormRecord {
  int LastPage() const { return static_cast<int>(pages.size()) - 1; }
  bool HasPage(int page) const { return page >= 0 && page <= LastPage(); }
  // The page's own objects, without the shared ones; none for a page that does not exist.
  FormObjectList OwnObjects(int page) const;
  // The objects of all pages, from page 0 on.
  FormObjectList AllObjects() const;

  Str255 title;  // of its window; may be empty
  uint32_t eventMask = kDefaultFormEventMask;
  int16_t lookNumber = 0;
  int width = -1;  // 0 or less: to be computed from the objects
  int height = -1;
  bool resizable = false;
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = kLargestFormSize;
  int maxHeight = kLargestFormSize;
  // Page 0 holds the objects that all pages share.
  std::vector<OwnedObjectRecords> pages = std::vector<OwnedObjectRecords>(1);
};

std::unique_ptr<FormRecord> NewFormRecord();
// Nothing here calls this: a form's objects are owned by its record and go with it.
inline void DisposeObjectTree(std::unique_ptr<FormRecord>& form) { form.reset(); }

// What a page shows: the shared objects, then its own.
FormObjectList GetFormPageObjects(const FormRecord& form, int page);

}  // namespace zq
