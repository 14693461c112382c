// The routines of a loaded package, as methods call them. Each call goes through the package's
// entry with the routine's number and a call block: a slot a parameter, in the types that the
// routine declared, and one for the result. What the routine leaves in a parameter's slot comes
// back as for any plug-in routine, and a package that has been unloaded is never called.

#include <algorithm>

#include "language/interpreter/plugin_routines.h"
#include "shell/plugins/plugin_packages.h"
#include "shell/plugins/zq_modules.h"

namespace zq {
namespace {

constexpr size_t kMostSlotText = ZQ_TEXT_SLOT - 1;

// The types that a package may declare: those of PluginType.
bool IsDeclarable(uint8_t type) {
  using enum PluginType;
  switch (PluginType(type)) {
    case kNone:
    case kShort:
    case kLong:
    case kExtended:
    case kString:
    case kText:
    case kDate:
    case kPicture:
    case kVariable:
    case kPointer:
    case kInt64:
    case kExtendedAlso:
    case kDouble:
    case kRawVariable:
    case kBlob: return true;
  }
  return false;
}

ZqValueSlot ToSlot(const PluginBuffer& buffer) {
  ZqValueSlot slot{};
  slot.type = int32_t(buffer.type);
  using enum PluginType;
  switch (buffer.type) {
    case kShort: slot.whole = int16_t(buffer.whole); break;
    case kLong: slot.whole = buffer.whole; break;
    case kInt64: slot.wide = buffer.wide; break;
    case kExtended:
    case kExtendedAlso: slot.real = Extended80ToDouble(buffer.extended); break;
    case kDouble: slot.real = buffer.real; break;
    case kString:
    case kText: {
      const size_t length = std::min(buffer.text.size(), kMostSlotText);
      slot.text[0] = uint8_t(length);
      std::copy_n(buffer.text.begin(), length, slot.text + 1);
      break;
    }
    default: break;
  }
  return slot;
}

void FromSlot(const ZqValueSlot& slot, PluginBuffer& buffer) {
  using enum PluginType;
  switch (buffer.type) {
    case kShort: buffer.whole = int16_t(slot.whole); break;
    case kLong: buffer.whole = slot.whole; break;
    case kInt64: buffer.wide = slot.wide; break;
    case kExtended:
    case kExtendedAlso: buffer.extended = DoubleToExtended80(slot.real); break;
    case kDouble: buffer.real = slot.real; break;
    case kString:
    case kText:
      buffer.text.assign(reinterpret_cast<const char*>(slot.text + 1), slot.text[0]);
      break;
    default: break;
  }
}

PluginFunction CallThroughPackage(int package, int32_t selector) {
  return [package, selector](std::span<PluginBuffer> parameters, PluginBuffer& result) {
    std::vector<ZqValueSlot> slots;
    for (const PluginBuffer& parameter : parameters) slots.push_back(ToSlot(parameter));
    ZqValueSlot answer = ToSlot(result);
    ZqRoutineCall call{uint16_t(slots.size()), slots.data(), &answer};
    int32_t ignored = 0;
    // A package that is not loaded any more is reported, and changes nothing.
    if (CallPluginEntry(package, selector, &call, ignored) != kNoErr) return false;
    for (size_t i = 0; i < parameters.size(); ++i) FromSlot(slots[i], parameters[i]);
    FromSlot(answer, result);
    return true;
  };
}

}  // namespace

void RegisterLoadedPackage(const LoadedPackage& package) {
  const auto found = std::ranges::find_if(
      gLoadedPackages, [&](const LoadedPackage& loaded) { return &loaded == &package; });
  if (found == gLoadedPackages.end()) return;
  const int number = int(found - gLoadedPackages.begin()) + 1;
  std::vector<PluginRoutine> routines;
  for (const ZqRoutineEntry& entry : package.routines) {
    PluginRoutine routine{
        .name = std::string_view(reinterpret_cast<const char*>(entry.name + 1), entry.name[0])};
    const std::span<const uint8_t> types(entry.parameterTypes, entry.parameterCount);
    // A routine that declares a type of no kind is known by its name, and calls nothing.
    if (IsDeclarable(entry.resultType) && std::ranges::all_of(types, IsDeclarable)) {
      routine.result = PluginType(entry.resultType);
      for (const uint8_t type : types) routine.parameters.push_back(PluginType(type));
      routine.function = CallThroughPackage(number, entry.number);
    }
    routines.push_back(std::move(routine));
  }
  RegisterPluginRoutines(package.entry.packageId, package.entry.secondId, std::move(routines));
}

}  // namespace zq
