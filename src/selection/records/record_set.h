#pragma once

#include <cstdint>
#include <vector>

#include "foundation/containers/record_bitset.h"
#include "storage/format/addresses.h"

namespace zq {

// Records of one table: those of the data file, and those that the open transaction created.
struct RecordSet {
  // Empty, and sized for the table.
  static RecordSet NoneOf(int table);
  // Every record that exists for the running process.
  static RecordSet AllOf(int table);

  // Inline, as the walks of an index ask it of each entry, and Remove of each record found.
  bool Contains(int32_t record) const {
    return record < kFirstTransactionRecord ? stored.Test(record)
                                            : transaction.Test(record - kFirstTransactionRecord);
  }
  void Prefetch(int32_t record) const {
    record < kFirstTransactionRecord ? stored.Prefetch(record)
                                     : transaction.Prefetch(record - kFirstTransactionRecord);
  }
  void Add(int32_t record);
  void Remove(int32_t record) {
    record < kFirstTransactionRecord ? stored.Clear(record)
                                     : transaction.Clear(record - kFirstTransactionRecord);
  }
  int32_t Count() const { return stored.Count() + transaction.Count(); }
  // The first record at or after the start, or -1.
  int32_t Next(int32_t start) const;

  void Intersect(const RecordSet& other);
  void Unite(const RecordSet& other);
  void Subtract(const RecordSet& other);

  bool operator==(const RecordSet&) const = default;

  RecordBitset stored;
  RecordBitset transaction;
};

// Whether the table has a record of this number, deleted or not, for the running process.
bool IsRecordNumberOf(int32_t record, int table);

// Bit sets sized for a table. A negative table stands for the records that the open transaction
// created in it. Each changing operation first brings the bits to that size.
void NewRecordBitSet(RecordBitset& bits, int table);
void ClearTableBitset(RecordBitset& bits, int table);
void FillTableBitset(RecordBitset& bits, int table);
void InvertTableBitset(RecordBitset& bits, int table);
void IntersectTableBitset(RecordBitset& bits, const RecordBitset& other, int table);
void UnionTableBitset(RecordBitset& bits, const RecordBitset& other, int table);
void SubtractTableBitset(RecordBitset& bits, const RecordBitset& other, int table);
int32_t CountTableBitset(const RecordBitset& bits, int table);
int32_t FindNextMarkedInBitset(const RecordBitset& bits, int32_t start, int table);

}  // namespace zq
