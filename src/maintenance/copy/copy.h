#pragma once

#include "maintenance/copy/structure_copy.h"

namespace zq {

// Copies the open structure to that file, asks for a new data file and copies the data into it. The
// copy then is the open database. The original is only read, a file that is in the way is replaced
// only by a complete copy, and a stop or a failure leaves nothing behind. A failure has been
// reported, and what the copy came to stands as the last outcome.
Error CopyDatabase(const FileSpec& structure, const CopyMessageSink& show);

// The same for the data alone; the new data file is offered a name to go with `structure`.
Error CopyDataOnly(const FileSpec& structure);

// The command: asks where the copy shall go.
void CopyStructureFile();

}  // namespace zq
