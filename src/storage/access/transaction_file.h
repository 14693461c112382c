#pragma once

#include <map>
#include <string>

#include "platform/files/files.h"

namespace zq {

// The scratch file in which a process keeps the records of a transaction that has outgrown its
// share of memory. It is made at the first write and deleted with this object.
class TransactionFile {
 public:
  explicit TransactionFile(int processNumber);
  ~TransactionFile();
  TransactionFile(const TransactionFile&) = delete;

  // Replaces what the file holds for the record; after a failure it holds nothing for it.
  Error Write(int table, int32_t record, ByteSpan packed);
  // kErrDamagedRecord unless the bytes are the ones that were written.
  Result<Bytes> Read(int table, int32_t record) const;

 private:
  struct Place {
    int32_t position = 0;
    size_t room = 0;
    size_t size = 0;
    size_t hash = 0;
  };

  Error OpenTransactionFile();

  const std::string name_;
  OwnedFile file_;
  int64_t end_ = 0;
  std::map<std::pair<int, int32_t>, Place> places_;  // by table and record
};

}  // namespace zq
