#include "formruntime/views/dialog_item_list.h"

#include "formruntime/views/dialog_item.h"

namespace zq::views {

DialogItemList::~DialogItemList() { DeleteAllElements(); }

DialogItem* DialogItemList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? items_[index].get() : nullptr;
}

int DialogItemList::Add(std::unique_ptr<DialogItem> item) {
  items_.push_back(std::move(item));
  return GetCount() - 1;
}

int DialogItemList::ReplaceAt(int index, std::unique_ptr<DialogItem> item) {
  if (index < 0 || index >= GetCount()) return Add(std::move(item));
  std::swap(items_[index], item);
  return index;
}

void DialogItemList::DynamicArrayRemoveAt(int index) { DynamicArrayRemoveRange(index, 1); }

void DialogItemList::DynamicArrayRemoveRange(int first, int count) {
  if (first < 0 || count < 1 || first >= GetCount()) return;
  const int end = std::min(first + count, GetCount());
  for (int i = end - 1; i >= first; --i) DisposeElement(i, std::move(items_[i]));
  items_.erase(items_.begin() + first, items_.begin() + end);
}

void DialogItemList::DynamicArrayClear() {
  DeleteAllElements();
  items_.clear();
}

std::unique_ptr<DialogItem> DialogItemList::Release(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return std::move(items_[index]);
}

void DialogItemList::DeleteAllElements() {
  for (int i = GetCount() - 1; i >= 0; --i) DisposeElement(i, std::move(items_[i]));
}

std::unique_ptr<DialogItem> DialogItemList::CreateElement(int32_t) { return nullptr; }

bool DialogItemList::StreamFormatVersion(int32_t& version) const {
  version = kStreamVersion;
  return true;
}

Error DialogItemList::ReadFromStream(StreamBase& stream) {
  DynamicArrayClear();
  Result<uint32_t> marker = stream.StreamReadLong();
  if (!marker) return marker.GetError();
  int32_t version = -static_cast<int32_t>(*marker);
  if (static_cast<int32_t>(*marker) >= 0 || !StreamFormatVersion(version)) {
    return kErrNoVersionMarker;
  }
  Result<uint32_t> count = stream.StreamReadLong();
  if (!count) return count.GetError();
  // Each element takes at least its class number or some data: a count that the stream cannot
  // hold is not believed.
  Error error = static_cast<int64_t>(*count) > stream.Remaining() ? kErrEndOfFile : kNoErr;
  for (uint32_t i = 0; i < *count && error == kNoErr; ++i) {
    int32_t classNumber = 0;
    if (streamsClassIds_) {
      Result<uint32_t> number = stream.StreamReadLong();
      if (!number) {
        error = number.GetError();
        break;
      }
      classNumber = static_cast<int32_t>(*number);
    }
    std::unique_ptr<DialogItem> element = CreateElement(classNumber);
    if (!element) {
      error = kErrMemoryFull;
      break;
    }
    error = element->ReadFromStream(stream);
    if (error == kNoErr) Add(std::move(element));
  }
  if (error != kNoErr) DynamicArrayClear();
  return error;
}

Error DialogItemList::WriteToStream(StreamBase& stream) const {
  int32_t version = kStreamVersion;
  if (!StreamFormatVersion(version)) version = kStreamVersion;
  Error error = stream.StreamWriteLong(static_cast<uint32_t>(-version));
  if (error == kNoErr) error = stream.StreamWriteLong(static_cast<uint32_t>(GetCount()));
  for (const auto& element : items_) {
    if (error != kNoErr) break;
    if (streamsClassIds_)
      error = stream.StreamWriteLong(static_cast<uint32_t>(ClassNumberOf(*element)));
    if (error == kNoErr) error = element->WriteToStream(stream);
  }
  return error;
}

}  // namespace zq::views
