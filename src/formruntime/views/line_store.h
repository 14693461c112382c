#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/memory/bytes.h"
#include "platform/system/error.h"

// Lines of bytes of any length, held back to back in one byte array, with a second array of their
// start offsets: line i runs from offsets[i] to offsets[i + 1], the last one to the end of the
// text. Lines carry no terminator and may be empty. Both arrays grow in the steps given to the
// constructor, and a growth that cannot be had fails the call and leaves the store as it was.
//
// A sorted store keeps its lines in the order of CompareLines. A StableLineStore never renumbers:
// a deleted line stays as an empty line until AddLine takes its number again.

namespace zq::views {

class LineStore {
 public:
  enum Flags : uint16_t { kSorted = 1 };

  LineStore(int offsetGrow, int textGrow, uint16_t flags);
  virtual ~LineStore() = default;

  // The new line's number, or -1.
  virtual int AddLine(std::string_view text);
  virtual bool InsertLine(std::string_view text, int index);
  // The line's bytes, or nothing for a number outside the store.
  std::string_view GetLinePointer(int index) const;
  // A copy of at most `capacity` bytes of the line; empty for a line that is not there.
  std::string GetLineText(int index, size_t capacity) const;
  virtual void DeleteLine(int index);
  void DeleteLastLine();
  void DeleteLines(int first, int count);
  virtual void ClearLines();
  // On failure the line keeps its old bytes.
  bool ReplaceLine(int index, std::string_view text);
  virtual int GetLineCount() const { return OffsetCount(); }
  int GetTextByteCount() const { return static_cast<int>(text_.size()); }
  bool ReserveLines(int lines, int bytes);
  // Where the line is, or else where it belongs.
  bool FindLine(std::string_view text, int& index) const;
  virtual int CompareLines(std::string_view a, std::string_view b) const;
  int AppendLine(std::string_view text);

 protected:
  int OffsetCount() const { return static_cast<int>(offsets_.size()); }
  bool IsLine(int index) const { return index >= 0 && index < OffsetCount(); }
  int LineLength(int index) const;
  void ShiftOffsetsAfter(int index, int delta);
  void RemoveBytes(int index);

 private:
  bool RoomForBytes(size_t extra);
  bool RoomForLines(size_t extra);

  std::vector<int32_t> offsets_;
  Bytes text_;
  int offsetGrow_;
  int textGrow_;
  uint16_t flags_;
};

// Lines in the text order of the fixed comparison tables.
class TextLineStore : public LineStore {
 public:
  using LineStore::LineStore;
  int CompareLines(std::string_view a, std::string_view b) const override;
};

class StableLineStore : public TextLineStore {
 public:
  using TextLineStore::TextLineStore;

  int AddLine(std::string_view text) override;
  void DeleteLine(int index) override;
  int GetLineCount() const override { return OffsetCount() - static_cast<int>(freeLines_.size()); }
  void ClearAllLines();
  bool IsFree(int index) const;

 private:
  std::vector<int32_t> freeLines_;
};

}  // namespace zq::views
