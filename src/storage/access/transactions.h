#pragma once

#include "platform/system/error.h"
#include "storage/records/table_descriptor.h"

// A transaction keeps the records that a process saves and deletes to itself until it is
// validated: in memory up to the cache's budget, and beyond that in the process's transaction file.
// InTransaction() tells whether the running process has one.

namespace zq {

// With `takeLock`, other processes that start or validate a transaction wait for this one's end.
void StartTransaction(bool takeLock = false);
// Saves and deletes for real. A record that fails is reported and the others are still done; the
// first error is returned and left in gLanguageError.
Error ValidateTransaction();
void CancelTransaction();
// Drops the transaction without a word, when its process ends or the database closes.
void AbandonTransaction();

enum class TransactionEntry : uint8_t { kNone, kDeleted, kSaved };
// What the running process's transaction has done to a record.
TransactionEntry GetTransactionRecord(int32_t number, int table);
// `packed` is nothing for a deleted record.
void PutTransactionRecord(int32_t number, int table, std::optional<Bytes> packed);
// The bytes of a record that the transaction has saved. One that lies in the transaction file has
// empty bytes in the table's TransactionMap.
Result<Bytes> ReadTransactionRecord(int32_t number, int table);

// While set, transactions wait before they start.
inline bool gTransactionsHeld = false;

}  // namespace zq
