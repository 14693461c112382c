#include "platform/memory/bytes.h"

namespace zq {
namespace {

template <class T>
void SwapEach(MutableByteSpan values) {
  for (size_t at = 0; at + sizeof(T) <= values.size(); at += sizeof(T)) {
    uint8_t* place = values.data() + at;
    StoreInteger<T>(place, LoadInteger<T>(place, ByteOrder::kBig), ByteOrder::kLittle);
  }
}

}  // namespace

void TbxSwap16Array(MutableByteSpan values) { SwapEach<uint16_t>(values); }
void TbxSwap32Array(MutableByteSpan values) { SwapEach<uint32_t>(values); }

}  // namespace zq
