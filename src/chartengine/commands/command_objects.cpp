/*
 * Turns the object references and pixel lengths of chart commands into drawing objects and
 * document units, and writes rectangles and placeholder texts back as outputs. The typed lookups
 * build on the general one, whose success means a non-empty list. The pointers given out are
 * borrowed from the area, which keeps the objects.
 */
#include "chartengine/commands/command_objects.h"

#include <cmath>

#include "chart/module/module_resources.h"
#include "chartengine/commands/command_table.h"
#include "platform/resources/resources.h"

namespace zq {
namespace {

// The most a command coordinate reaches: 7776 pixels.
constexpr double kLargestCommandLength = 7962624;

}  // namespace

// The two special references are tested first, so the range check that follows turns away -2, -3
// and lower, and just ids above 0 reach the lookup.
Error FindCommandObject(ChartArea& area, bool searchGroups, int32_t reference,
                        std::vector<DrawObject*>& objects) {
  objects.clear();
  if (reference == kReferAllObjects) {
    for (const auto& object : area.objects)
      if (object) objects.push_back(object.get());
    return objects.empty() ? kCmdNoObjects : kNoErr;
  }
  if (reference == kReferSelection) {
    if (!area.selection || area.selection->members.empty()) return kCmdNothingSelected;
    objects = area.selection->members;
    return kNoErr;
  }
  if (reference < kReferAllObjects) return kCmdBadReference;
  DrawObject* object = FindObjectById(area.objects, searchGroups, reference);
  if (!object) return kCmdNoSuchObject;
  objects.push_back(object);
  return kNoErr;
}

// A reference to many objects is judged by its first one: if that has another type, the call fails
// even when a later one would match.
Error GetCommandObject(ChartArea& area, DrawObjectType type, int32_t reference,
                       DrawObject*& object) {
  object = nullptr;
  std::vector<DrawObject*> objects;
  if (const Error error = FindCommandObject(area, false, reference, objects)) return error;
  if (objects.front()->type != type) return kCmdWrongObjectType;
  object = objects.front();
  return kNoErr;
}

Error GetCommandTextObject(ChartArea& area, int32_t reference, DrawObject*& object) {
  if (reference != kReferEditedText)
    return GetCommandObject(area, DrawObjectType::kText, reference, object);
  object = area.editedText;
  return object ? kNoErr : kCmdNoEditedText;
}

void SetNoValueText(ChartCommandArguments& args, size_t i) {
  const Str255 text = TbxGetString(kChartNoValueText);
  args.SetText(i, text.View().empty() ? std::string_view("*****") : text.View());
}

DocPoint CommandOrigin(const ChartArea& area) {
  const AreaDocumentSettings& s = area.settings;
  return {int32_t(int64_t(s.documentRect.left) + s.rulerOriginH),
          int32_t(int64_t(s.documentRect.top) - s.rulerOriginV)};
}

// The finite test is needed because a NaN would pass the size comparison. With 7962624 units for
// 7776 pixels, a pixel is 1024 units and the limit 31104 pixels, so the marker -32000 gives
// nothing.
std::optional<int32_t> CommandLength(double pixels) {
  const double units = std::trunc(pixels * kDocUnitsPerPixel);
  if (!std::isfinite(units) || std::abs(units) > 4 * kLargestCommandLength) return std::nullopt;
  return int32_t(units);
}

void RectToCommandCoordinates(const ChartArea& area, const DocRect* rect, size_t first,
                              ChartCommandArguments& args) {
  if (!rect) {
    for (size_t i = 0; i < 4; ++i) args.SetNumber(first + i, kNoValue);
    return;
  }
  const DocPoint origin = CommandOrigin(area);
  const auto x = [&](int32_t h) { return (double(h) - origin.h) / kDocUnitsPerPixel; };
  const auto y = [&](int32_t v) { return (double(origin.v) - v) / kDocUnitsPerPixel; };
  args.SetNumber(first, x(rect->left));
  args.SetNumber(first + 1, y(rect->top));
  args.SetNumber(first + 2, x(rect->right));
  args.SetNumber(first + 3, y(rect->bottom));
}

}  // namespace zq
