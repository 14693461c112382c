#include "forms/tip_table.h"

#include "forms/text_reference.h"
#include "foundation/resources/resource_manager.h"
#include "platform/memory/byte_reader.h"
#include "storage/structure/structure_files.h"

namespace zq {
namespace {

constexpr FourCC kTipTextType = "HEZQ"_cc;
constexpr size_t kTipNameFieldSize = 16;

// The tip's name, if that is a reference.
std::optional<Str31> FindTipReference(int16_t tipNumber) {
  if (tipNumber == 0) return std::nullopt;
  ByteReader table(StructureInUse().helpListTable.Span(), kNativeOrder);
  while (!table.AtEnd()) {
    const Str31 name = table.PTextField(kTipNameFieldSize);
    const int16_t number = table.I16();
    if (!table.Ok()) break;
    if (number == tipNumber && name.size() > 1 && name.View().starts_with(':')) return name;
  }
  return std::nullopt;
}

}  // namespace

Str255 GetTipText(int16_t tipNumber) {
  if (const auto reference = FindTipReference(tipNumber))
    return Str255(ResolveStringListReference(*reference));
  return AsText(GetResource(kTipTextType, tipNumber).Span());
}

std::optional<uint32_t> DialogExtraOfTip(int16_t tipNumber) {
  const std::optional<Str31> reference = FindTipReference(tipNumber);
  const std::optional<NumberPair> pair = reference ? ParseNumberPair(*reference) : std::nullopt;
  if (!pair) return std::nullopt;
  return uint32_t(pair->first) << 16 | uint16_t(pair->second);
}

}  // namespace zq
