#pragma once

#include "foundation/byte_order/swap_templates.h"
#include "platform/resources/flip_cursor.h"

// The resource layouts that a template cannot describe. flip_resource.cpp picks among them by type.

namespace zq {

// Walks a template at the cursor.
void FlipByTemplate(FlipCursor& cursor, SwapTemplateId id);
// The same for a structure of a known size, of which the template may cover just the start.
void FlipRecordByTemplate(FlipCursor& cursor, SwapTemplateId id, int64_t size);

void FlipFormResource(FlipCursor& cursor);
void FlipResourceLayout(FlipCursor& cursor);
void FlipOpcodeRecords(FlipCursor& cursor);
void SwapTypedItemList(FlipCursor& cursor);

void FlipUsersResource(FlipCursor& cursor);
void FlipCounted34ByteRecords(FlipCursor& cursor);
void FlipHeaderedWordList(FlipCursor& cursor);
void FlipFourWordHeaderList(FlipCursor& cursor);
void FlipLongHeaderedList(FlipCursor& cursor);
void FlipLongCountedList(FlipCursor& cursor);
void FlipWordCountedRecords(FlipCursor& cursor);
void SwapCountedLongArray(FlipCursor& cursor);
void SwapCountedWordArray(FlipCursor& cursor);
void SwapNestedCountedArrays(FlipCursor& cursor);
void FlipSyntaxResource(FlipCursor& cursor);
void FlipSettingsResource(FlipCursor& cursor);
void FlipSoundHeader(FlipCursor& cursor);
void FlipExtraFileTypes(FlipCursor& cursor);

}  // namespace zq
