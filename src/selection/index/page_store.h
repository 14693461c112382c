#pragma once

#include <memory>

#include "selection/index/index.h"
#include "selection/index/index_page.h"

// The pages of an index that the running process holds. A page in the cache is never changed: a
// change is made on a copy, which takes its place once it has blocks to be written to. Every
// failure has been reported when it is returned.

namespace zq {

class RunReader;

// No sound tree comes near this depth; one that loops reaches it.
inline constexpr int kMaxIndexDepth = 20;

// Letting go of the pointer releases the page. A page that is not in the cache is read through the
// window when one is given: only while nothing can write the pages of the index. A page read for a
// walk enters the cache only where the cache has room for it.
using IndexPageRef = std::shared_ptr<const IndexPage>;
Result<IndexPageRef> LoadIndexPage(const HeldIndex& index, int32_t number,
                                   RunReader* window = nullptr, bool forWalk = false);

// Stores a page under the first free number, or a new one, and gives that number.
Result<int32_t> NewIndexPage(const HeldIndex& index, IndexPage page);
// Takes a changed copy of a loaded page, moving it if it needs more or fewer blocks.
Error StoreIndexPage(const HeldIndex& index, int32_t number, IndexPage page);
Error FreeIndexPage(const HeldIndex& index, int32_t number, const IndexPage& page);

// Room for pages. When there is none the user may add a segment.
Result<BlockAddress> AllocateIndexBlocks(const HeldIndex& index, int32_t size);

// Tells the user what is wrong with the index that the process locked last and gives the error
// back.
Error ReportIndexFailure(Error error);

}  // namespace zq
