#pragma once

#include <algorithm>
#include <memory>

#include "forms/format/form_record.h"
#include "language/interpreter.h"
#include "platform/system/clock.h"
#include "storage/records/record_buffer.h"

namespace zq {

struct FieldDescriptor;

inline constexpr int kNoRow = -1;

// A subform of the current page. Its rows are the subrecords of a subtable field, or the selected
// records of a related table; the header, each row and the footer are zones of a form of its own.
struct SubformArea {
  bool IsSubtable() const { return object->subtableRef > 0; }
  int SubtableField() const { return std::max<int>(object->subtableRef, 0); }
  int RelatedTable() const { return std::max(-object->subtableRef, 0); }

  // Each takes the subform's rectangle in window coordinates.
  Rect RowsRect(const Rect& frame) const {
    return {frame.top + headerHeight, frame.left, frame.bottom - footerHeight, frame.right};
  }
  // Where the corner of the subform's form lies when it shows that row.
  Point RowOrigin(const Rect& frame, int row) const {
    return {frame.left, frame.top + (row - firstRow) * rowHeight};
  }
  Rect RowBand(const Rect& frame, int row) const {
    const int top = RowOrigin(frame, row).v + headerHeight;
    return RowsRect(frame).Intersection({top, frame.left, top + rowHeight, frame.right});
  }

  void ForgetCurrentRow() { currentRow = kNoRow, currentRecord = nullptr; }

  SubformRecord* object = nullptr;
  Control* scrollBar = nullptr;
  FieldArray* subtableFields = nullptr;

  int formIndex = 0;
  int16_t formId = 0;
  std::unique_ptr<FormRecord> form;
  FormObjectList formObjects;
  MethodCode formMethodCode;
  MethodCode tableMethodCode;
  int headerHeight = 0;
  int rowHeight = 1;
  int footerHeight = 0;

  int rowCount = 0;
  int firstRow = 0;         // rows count from 0,
  int selectedRow = 0;      // but this one from 1
  int currentRow = kNoRow;  // of a related table; a subrecord's row is its position
  RecordBuffer* currentRecord = nullptr;
  Ticks lastClickTime = 0;

  // While the row is open in a level of its own: the subrecord edited there, and what it held when
  // it was opened (none for a new one), which a cancel puts back.
  RecordBuffer* rowRecord = nullptr;
  RecordPtr savedRecord;

  // As they were when methods were last started.
  int scrollMaximum = 0;
  int32_t recordStamp = 0;
  uint32_t selectionStamp = 0;
};

}  // namespace zq
