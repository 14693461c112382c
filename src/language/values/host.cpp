#include "language/values/host.h"

#include "language/values/variables.h"

namespace zq {
namespace {

using Base = DirectReference::Base;

constexpr size_t kDirectReferenceSize = 5;

std::optional<DirectReference> DirectReferenceOf(const VariableRef& variable) {
  return gCompiledMode ? DirectReference::FromName(variable.name) : std::nullopt;
}

std::optional<int32_t> HostAddress(std::string_view name, VariableScope scope) {
  if (!gCompiledMode || name.empty()) return std::nullopt;
  if (const auto direct = DirectReference::FromName(name)) return direct->Address();
  if (!gTraceHook) return std::nullopt;
  HostHookBlock query{.request = scope == VariableScope::kInterprocess
                                     ? HostRequest::kFindInterprocessVariable
                                     : HostRequest::kFindProcessVariable,
                      .name = name};
  gTraceHook(query);
  return query.answer;
}

int32_t BaseAddress(Base base) {
  return base == Base::kInterprocess ? gInterprocessBase
         : base == Base::kProcess    ? gProcessBase
                                     : 0;
}

int AskStringWidth(const VariableEntry& cell) {
  if (!gTraceHook) return cell.value.AsArray()->StringWidth();
  HostHookBlock query{.request = HostRequest::kStringArrayWidth,
                      .answer = static_cast<int32_t>(&cell - gHostCells.data())};
  gTraceHook(query);
  return query.answer.value_or(0);
}

}  // namespace

std::optional<DirectReference> DirectReference::FromName(std::string_view name) {
  if (name.size() != kDirectReferenceSize) return std::nullopt;
  const Base base = static_cast<Base>(name[0]);
  if (base != Base::kInterprocess && base != Base::kAbsolute && base != Base::kProcess) {
    return std::nullopt;
  }
  return DirectReference{base, LoadInteger<int32_t>(AsBytes(name).data() + 1, kNativeOrder)};
}

Str31 DirectReference::ToName() const {
  uint8_t bytes[kDirectReferenceSize] = {static_cast<uint8_t>(base)};
  StoreInteger<int32_t>(bytes + 1, offset, kNativeOrder);
  return AsText(bytes);
}

int32_t DirectReference::Address() const {
  return static_cast<int32_t>(int64_t{BaseAddress(base)} + offset);
}

VariableEntry* FindHostCell(std::string_view name, VariableScope scope) {
  const std::optional<int32_t> address = HostAddress(name, scope);
  if (!address || *address < 0 || *address >= std::ssize(gHostCells)) return nullptr;
  return &gHostCells[*address];
}

void StoreInHostCell(VariableEntry& cell, TypedValue value) {
  if (value.IsUndefined() && cell.value.IsArray()) {
    const int width = cell.value.Is(ValueKind::kStringArray) ? AskStringWidth(cell) : 0;
    return AssignValue(TypedValue::Undefined({cell.value.Kind(), width}), cell.value);
  }
  constexpr uint8_t kUnwatchedCell = 3;
  if (gViewCount < kChangeBitCount && cell.value.flag != kUnwatchedCell) {
    cell.changeMask = kAllChangeBits;
  }
  if (value.IsArray() || cell.value.IsArray()) return AssignValue(value, cell.value);
  ConvertValue(value, cell.value);
}

Str31 GetVariableRefName(const VariableRef& variable) {
  const std::optional<int32_t> address = HostAddress(variable.name, variable.scope);
  return address ? DirectReference{Base::kAbsolute, *address}.ToName() : variable.name;
}

VariableScope GetVariableRefScope(const VariableRef& variable) {
  if (const auto direct = DirectReferenceOf(variable)) {
    if (direct->base == Base::kAbsolute) return variable.scope;
    return direct->base == Base::kProcess ? VariableScope::kProcess : VariableScope::kInterprocess;
  }
  const bool sharedByHost = gCompiledMode && variable.scope == VariableScope::kProcess;
  return sharedByHost ? VariableScope::kInterprocess : variable.scope;
}

void NormalizeVariablePointer(VariableRef& variable) {
  const auto direct = DirectReferenceOf(variable);
  if (!direct || direct->base != Base::kAbsolute) return;
  const Base base =
      variable.scope == VariableScope::kInterprocess ? Base::kInterprocess : Base::kProcess;
  const int64_t offset = int64_t{direct->offset} - BaseAddress(base);
  variable.name = DirectReference{base, static_cast<int32_t>(offset)}.ToName();
}

void HandPointerToHook(TypedValue& value) {
  const ValuePointer* pointer = gCompiledMode ? value.AsPointer() : nullptr;
  const VariableRef* variable = pointer ? std::get_if<VariableRef>(pointer) : nullptr;
  // Locals are never the host's.
  if (!variable || variable->scope == VariableScope::kLocal) return;
  const std::optional<DirectReference> direct = DirectReferenceOf(*variable);
  if (direct && direct->base == Base::kAbsolute) return;
  const std::optional<int32_t> address = HostAddress(variable->name, variable->scope);
  if (!address) return;
  VariableRef cell = *variable;
  cell.name = DirectReference{Base::kAbsolute, *address}.ToName();
  const uint8_t flag = value.flag;
  value = TypedValue::Pointer(cell);
  value.flag = flag;
}

Str31 NameOfVariable(const VariableRef& variable) {
  const std::optional<DirectReference> direct = DirectReferenceOf(variable);
  if (!direct || !gTraceHook) return variable.name;
  HostHookBlock block{.request = HostRequest::kNameOfCell, .answer = direct->Address()};
  gTraceHook(block);
  return Str31(block.answerName);
}

}  // namespace zq
