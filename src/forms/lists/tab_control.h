#pragma once

namespace zq {

struct VariableObjectRecord;

// Lays a tab control out for the present contents of its array.
void UpdateArrayListObject(VariableObjectRecord& object);

}  // namespace zq
