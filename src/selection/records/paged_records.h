#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/files/files.h"

namespace zq {

// "3$2.sel" for table 3 of process 2.
std::string MakeSelectionFileName(int table, int process);

// Record numbers in a temporary file, in native order, read back a page at a time. The file is
// deleted with the object.
class PagedRecords {
 public:
  static constexpr int32_t kPageEntries = 1024;

  // Replaces a file of that name.
  static Result<std::shared_ptr<PagedRecords>> Create(const std::string& fileName,
                                                      std::span<const int32_t> records);
  explicit PagedRecords(std::string fileName) : name_(std::move(fileName)) {}
  ~PagedRecords();

  int32_t Count() const { return count_; }
  // The position must be below the count.
  Result<int32_t> At(int32_t position);
  Error Set(int32_t position, int32_t record);
  Error Resize(int32_t count);

  // Writes the changed pages back and frees the memory of all.
  Error DropPages();
  Error Rename(const std::string& fileName);

 private:
  struct SelectionPage {
    std::array<int32_t, kPageEntries> records;
    bool dirty = false;
  };

  Result<FileRef> ReopenSelectionFile();
  Error Write(int32_t position, std::span<const int32_t> records);
  Error WriteTail(int32_t added);
  Result<SelectionPage*> PageOf(int32_t position);

  std::string name_;
  OwnedFile file_;  // open only while the list is in use
  int32_t count_ = 0;
  std::map<int32_t, SelectionPage> pages_;
};

}  // namespace zq
