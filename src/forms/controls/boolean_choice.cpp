/*
 * Lets a boolean field be changed by mouse or keyboard and returns the resulting value, leaving
 * the storing to the caller. HandleBooleanFieldChoice first settles the labels, then sends a
 * mouse-down to TrackChoice and a key to ChoiceForKey. Other events, and input that picks nothing,
 * give back the value that came in.
 */
#include "forms/controls/boolean_choice.h"

#include "forms/drawing/look_frames.h"
#include "foundation/resources/indexed_strings.h"
#include "foundation/text/string_operations.h"
#include "foundation/text/text_compare.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/events.h"
#include "platform/ui/windows.h"

namespace zq {
namespace {

constexpr StringItem kTrueLabel{145, 1};
constexpr StringItem kFalseLabel{145, 2};

BooleanChoice TrackChoice(const Rect& rect, BooleanChoice value, std::string_view labels,
                          const DataObjectRecord* object, bool threeState) {
  constexpr int16_t kMixed = 2;
  LookParamBlock block;
  // Without an object the port's font and colours stay as they are, and the look is chosen from a
  // null procedure.
  if (object) {
    block = PrepareLookBlock(*object, LookKind::kSwitch, rect);
    TbxSetFont(object->style);
    ApplyObjectColors(*object);
  }
  block.kind = LookKind::kSwitch;
  block.rect = rect;
  block.text = labels;
  block.enabled = block.focused = true;
  block.threeState = threeState;
  // The look's number for the mixed state is 2 while kUndetermined is -1, so a three-state field
  // is translated here and back again after tracking.
  block.value =
      threeState && value == BooleanChoice::kUndetermined ? kMixed : static_cast<int16_t>(value);
  const std::optional<int16_t> chosen =
      LookOrCurrent(object ? LookProcOf(*object) : nullptr).Track(block);
  // No result from tracking means that no choice was made, which differs from a chosen 0.
  if (!chosen) return value;
  if (threeState && *chosen == kMixed) return BooleanChoice::kUndetermined;
  return *chosen ? BooleanChoice::kTrue : BooleanChoice::kFalse;
}

// Space and the arrow keys flip the value, and an undetermined one becomes true. A letter is
// compared with the first letter of each label, ignoring case. With "Open;Closed", 'c' gives false
// as long as neither standard label begins with C.
BooleanChoice ChoiceForKey(char key, BooleanChoice value, std::string_view labels) {
  if (key == ' ' || (key >= kLeftArrowKey && key <= kDownArrowKey))
    return value == BooleanChoice::kTrue ? BooleanChoice::kFalse : BooleanChoice::kTrue;

  const auto begins = [key](std::string_view label) {
    return !label.empty() && UpperCaseChar(label[0]) == UpperCaseChar(key);
  };
  // The standard labels count for every field, and before its own.
  if (begins(GetIndexedString(kFalseLabel))) return BooleanChoice::kFalse;
  if (begins(GetIndexedString(kTrueLabel))) return BooleanChoice::kTrue;
  const size_t separator = labels.find(kLabelSeparator);
  // A text without a separator is not split into labels, so only the standard ones, tried above,
  // can match.
  if (separator == std::string_view::npos) return value;
  if (begins(labels.substr(0, separator))) return BooleanChoice::kTrue;
  return begins(labels.substr(separator + 1)) ? BooleanChoice::kFalse : value;
}

}  // namespace

Str255 BooleanLabels(std::string_view format) {
  if (!format.empty()) return format;
  return PStrConcat(GetIndexedString(kTrueLabel), kLabelSeparator, GetIndexedString(kFalseLabel));
}

BooleanChoice HandleBooleanFieldChoice(const EventRecord& event, const Rect& rect,
                                       BooleanChoice value, std::string_view format,
                                       const DataObjectRecord* object, bool threeState) {
  const Str255 labels = BooleanLabels(format);
  if (event.what == kMouseDown) return TrackChoice(rect, value, labels, object, threeState);
  if (!event.IsKey()) return value;
  const BooleanChoice choice = ChoiceForKey(event.Character(), value, labels);
  if (choice != value) TbxInvalRect(rect);
  return choice;
}

}  // namespace zq
