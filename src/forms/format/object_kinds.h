#pragma once

#include <cstdint>

// The stored codes that say what a form object is and does.

namespace zq {

enum class FormObjectType : uint8_t {
  kField = 1,
  kRectangle = 2,
  kRoundRect = 3,
  kOval = 4,
  kText = 5,
  kLine = 6,
  kVariable = 9,
  kPicture = 10,
  kSubform = 11,
  kGroup = 18,
  kGrid = 19,
  kGroupBox = 20,
  kLibraryPicture = 21,
};

// The sub-kind of a variable object. A stored form may hold codes that are not listed.
enum class VariableObjectKind : uint8_t {
  kEnterable = 0,
  kDisplayOnly = 1,
  kButton = 2,
  kRadioButton = 3,
  kCheckBox = 4,
  kPopupMenu = 5,
  kScrollableArea = 6,
  kInvisibleButton = 7,
  kHighlightButton = 8,
  kPictureToggle = 9,
  kChartArea = 10,
  kPluginArea = 11,
  kThermometer = 12,
  kRuler = 13,
  kDial = 14,
  kDialogEnterable = 15,  // takes the focus only in a dialog
  kTabControl = 16,
  kPicturePopup = 17,
  kBevelButton = 18,
  kBevelToggle = 19,
  kBevelRadio = 20,
  kDropDownList = 21,
  kGridPalette = 22,
  kHierarchicalList = 23,
  kHierarchicalPopup = 24,
  kComboBox = 25,
  kDropDownMenu = 26,  // behaves as kDropDownList
  kPictureButton = 27,
  kDefaultButton = 28,
};

// What a variable object does by itself when it is clicked.
enum class StandardAction : uint8_t {
  kNone = 0,
  kCancel = 1,
  kAccept = 2,
  kNextRecord = 3,
  kPreviousRecord = 4,
  kFirstRecord = 5,
  kLastRecord = 6,
  kDeleteRecord = 7,
  kNextPage = 8,
  kPreviousPage = 9,
  kFirstPage = 10,
  kLastPage = 11,
  kOpenSubformRow = 12,
  kDeleteSubformRow = 13,
  kAddSubformRow = 14,
  kGoToPage = 15,
};

// An object in this font shows a bullet for each character, as for a password.
inline constexpr int16_t kConcealingFont = 102;

// By default text is aligned left and numbers right.
enum class ObjectJustification : int16_t { kDefault = 0, kRight = 9, kLeft = 10, kCentre = 11 };

// How an object follows the edges of its window. Moving wins over stretching.
inline constexpr uint8_t kResizeMoveH = 0x01;
inline constexpr uint8_t kResizeStretchH = 0x02;
inline constexpr uint8_t kResizeMoveV = 0x04;
inline constexpr uint8_t kResizeStretchV = 0x08;

// The flag word of a subform.
inline constexpr uint16_t kSubformFlushScrollBar = 0x0200;
inline constexpr uint16_t kSubformDisplayOnly = 0x0400;
inline constexpr uint16_t kSubformEnterable = 0x0800;
inline constexpr uint16_t kSubformDoubleClickOpens = 0x1000;

// The options that a running dialog may give a variable object.
inline constexpr uint8_t kControlThreeState = 0x01;
inline constexpr uint8_t kControlItemTips = 0x02;

// Event masks: bit n stands for form event n.
inline constexpr uint32_t kDefaultFormEventMask = 0xFEFD27FF;
inline constexpr uint32_t kOptionalFormEvents = 0x00001800;  // see gFormsOmitOptionalEvents

// The events of an object whose form stores none. The kind of object makes no difference.
constexpr uint32_t DefaultObjectEventMask(bool reduced) {
  return reduced ? 0x009801F0 : 0x009801FA;
}

}  // namespace zq
