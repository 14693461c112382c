#pragma once

#include <string>
#include <string_view>

namespace zq {

struct FieldArray;
struct RecordBuffer;

// Replaces each "<name>" or "<name;format>" by the value of that field ("[Table]Field", or one of
// `fields`) or variable. A value that holds a reference is expanded in its turn, within bounds.
std::string ExpandTextReferences(std::string_view text, const FieldArray* fields,
                                 const RecordBuffer* record);

}  // namespace zq
