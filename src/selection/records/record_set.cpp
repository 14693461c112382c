/*
 * Sizes and combines bit sets by the number of records a table has at the moment. BitCount gives
 * that number for both halves of a RecordSet: stored records under the table number, and those of
 * the open transaction under its negative. In the transaction half, bit 0 stands for
 * kFirstTransactionRecord. AllOf starts from a full stored half, takes out the free chain and then
 * applies the transaction's changes.
 */
#include "selection/records/record_set.h"

#include "selection/records/selection.h"
#include "storage/access/data_access.h"
#include "storage/records/table_descriptor.h"

namespace zq {
namespace {

int32_t BitCount(int table) {
  if (table >= 0) return TableRecordCount(table);
  return InTransaction() ? TableState(-table).newRecordCount : 0;
}

// A chain that loops comes back to a record that is already cleared.
void ClearFreeChain(RecordBitset& bits, int table) {
  if (bits.Size() == 0) return;
  Result<int32_t> record = DataFileInUse().file->FirstFreeRecord(table);
  // The walk also ends at a failed read. A chain 7, 3, 7 clears 7 and 3 and stops at the second 7.
  while (record && bits.Test(*record)) {
    bits.Clear(*record);
    record = DataFileInUse().file->NextFreeRecord(table, *record);
  }
}

}  // namespace

RecordSet RecordSet::NoneOf(int table) {
  return {RecordBitset(BitCount(table)), RecordBitset(BitCount(-table))};
}

RecordSet RecordSet::AllOf(int table) {
  RecordSet all = NoneOf(table);
  all.stored.Fill();
  ClearFreeChain(all.stored, table);
  if (!InTransaction()) return all;
  for (const auto& [record, image] : TableState(table).transactionRecords) {
    // A record without an image is gone for this transaction. An image of a stored record leaves
    // its bit alone, while new records enter the set only here, as Fill touched just the stored
    // half.
    if (!image) all.Remove(record);
    if (image && record >= kFirstTransactionRecord) all.Add(record);
  }
  return all;
}

void RecordSet::Add(int32_t record) {
  record < kFirstTransactionRecord ? stored.Set(record)
                                   : transaction.Set(record - kFirstTransactionRecord);
}

int32_t RecordSet::Next(int32_t start) const {
  if (const int32_t record = stored.Next(start); record >= 0) return record;
  // Raising a negative start to 0 keeps the subtraction from overflowing.
  const int32_t bit = transaction.Next(std::max(start, 0) - kFirstTransactionRecord);
  return bit < 0 ? kNoRecord : kFirstTransactionRecord + bit;
}

void RecordSet::Intersect(const RecordSet& other) {
  stored.Intersect(other.stored);
  transaction.Intersect(other.transaction);
}

void RecordSet::Unite(const RecordSet& other) {
  stored.Unite(other.stored);
  transaction.Unite(other.transaction);
}

void RecordSet::Subtract(const RecordSet& other) {
  stored.Subtract(other.stored);
  transaction.Subtract(other.transaction);
}

bool IsRecordNumberOf(int32_t record, int table) {
  if (record < kFirstTransactionRecord) return record >= 0 && record < BitCount(table);
  // The difference cannot be negative here. Outside a transaction BitCount gives 0, so no such
  // number is accepted.
  return record - kFirstTransactionRecord < BitCount(-table);
}

void NewRecordBitSet(RecordBitset& bits, int table) {
  // Also fits the table's record marks to its present size; for a negative table this call does
  // nothing.
  SyncRecordBitsetSize(table);
  bits.Resize(BitCount(table));
}

void ClearTableBitset(RecordBitset& bits, int table) { bits = RecordBitset(BitCount(table)); }

void FillTableBitset(RecordBitset& bits, int table) {
  bits.Resize(BitCount(table));
  bits.Fill();
}

void InvertTableBitset(RecordBitset& bits, int table) {
  bits.Resize(BitCount(table));
  bits.Invert();
}

void IntersectTableBitset(RecordBitset& bits, const RecordBitset& other, int table) {
  bits.Intersect(other);
  // Resizing comes last, so the result has the table's size whatever the size of the other set.
  bits.Resize(BitCount(table));
}

void UnionTableBitset(RecordBitset& bits, const RecordBitset& other, int table) {
  bits.Unite(other);
  bits.Resize(BitCount(table));
}

void SubtractTableBitset(RecordBitset& bits, const RecordBitset& other, int table) {
  bits.Subtract(other);
  bits.Resize(BitCount(table));
}

int32_t CountTableBitset(const RecordBitset& bits, int table) {
  if (bits.Size() <= BitCount(table)) return bits.Count();
  // Bits past the table's end must not count, and the caller's set is const, so a copy is cut. For
  // 100 bits and a table of 90 records, a mark at 95 is left out.
  RecordBitset cut = bits;
  cut.Resize(BitCount(table));
  return cut.Count();
}

int32_t FindNextMarkedInBitset(const RecordBitset& bits, int32_t start, int table) {
  const int32_t bit = bits.Next(start);
  // A hit past the end becomes -1. Hits come in ascending order, so no later one could lie inside
  // the table.
  return bit < BitCount(table) ? bit : -1;
}

}  // namespace zq
