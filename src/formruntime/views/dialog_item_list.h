#pragma once

#include <memory>
#include <vector>

#include "foundation/streams/object_stream.h"

// The items of a view, which the list owns: removing one, clearing the list or destroying it
// deletes them, last to first.
//
// Its stream: a 32-bit version marker (minus the version, so -1), the 32-bit count, then for each
// element a 32-bit class number when the list streams them, and the element's own data. A stream
// that fails anywhere leaves the list empty.

namespace zq::views {

class DialogItem;

inline constexpr Error kErrNoVersionMarker{-1};

class DialogItemList {
 public:
  static constexpr int32_t kStreamVersion = 1;

  explicit DialogItemList(bool streamsClassIds = false) : streamsClassIds_(streamsClassIds) {}
  virtual ~DialogItemList();

  int GetCount() const { return static_cast<int>(items_.size()); }
  DialogItem* GetAt(int index) const;
  int Add(std::unique_ptr<DialogItem> item);
  // Replaces the entry at `index`, deleting the old item; gives the index.
  int ReplaceAt(int index, std::unique_ptr<DialogItem> item);
  void DynamicArrayRemoveAt(int index);
  void DynamicArrayRemoveRange(int first, int count);
  void DynamicArrayClear();
  // Hands the item out of the list without deleting it.
  std::unique_ptr<DialogItem> Release(int index);

  virtual Error ReadFromStream(StreamBase& stream);
  virtual Error WriteToStream(StreamBase& stream) const;

 protected:
  // The class numbers of a list that streams them. No element can be made in this list itself:
  // nothing says how a view's items are stored.
  virtual std::unique_ptr<DialogItem> CreateElement(int32_t classNumber);
  virtual int32_t ClassNumberOf(const DialogItem&) const { return 0; }
  virtual bool StreamFormatVersion(int32_t& version) const;
  // Each element that leaves the list by a removal or a clear passes here, last to first; the
  // list's own way deletes it.
  virtual void DisposeElement(int /*index*/, std::unique_ptr<DialogItem> /*item*/) {}

 private:
  void DeleteAllElements();

  std::vector<std::unique_ptr<DialogItem>> items_;
  bool streamsClassIds_;
};

}  // namespace zq::views
