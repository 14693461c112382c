#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/printing/print_record.h"
#include "routines/accounting_files.h"

// An accounting package's exchange files, open as one set: the main file with its header and the
// companion files of accounts, auxiliary accounts and entries, with a current account, auxiliary
// and entry that the walks move. Appending keeps the chains, totals, pieces and dates in step.
//
// Nothing read is trusted: counts above 32767 refuse the open, every record index is checked
// against its file's count before it is read, and a walk along a chain takes at most as many
// steps as the file has records, so that a damaged or circular chain ends. A failed read or write
// makes the operation fail. A new record is written behind the counted ones before any chain
// points at it, and the header, which counts it, last.

namespace zq {

struct AccountIndexEntry {
  int32_t number;
  int16_t slot;
};

// What the set tells its user each time it loads a record.
class AccountingListener {
 public:
  virtual ~AccountingListener() = default;
  virtual void AccountLoaded(const AccountRecord& account) = 0;
  // `addresses` are the four lines and the comment; empty for the other kind.
  virtual void AuxiliaryLoaded(int32_t accountNumber, const AuxiliaryRecord& auxiliary,
                               const std::vector<std::string>& addresses) = 0;
  virtual void EntryLoaded(int32_t accountNumber, int32_t auxiliaryNumber, const EntryRecord& entry,
                           bool hasAnalyticCode) = 0;
};

struct NewAccount {
  int32_t number = 0;
  double openingDebit = 0;
  double openingCredit = 0;
  std::string label;
};

struct NewAuxiliary {
  int32_t account = 0;
  int32_t number = 0;
  std::string label;
  double openingDebit = 0;
  double openingCredit = 0;
  std::vector<std::string> addresses;  // up to four lines and the comment
};

struct NewEntry {
  int32_t account = 0;
  std::string auxiliaryKey;  // a label to look for, or the decimal text of a number
  int32_t journal = 0;
  std::string label, piece, lettering, analyticCode;
  DateRecord date;
  double amount = 0;  // 0 and below are debits
};

class AccountingFileSet {
 public:
  // The companions' names: the main file's path and one of these.
  static constexpr std::string_view kEntriesSuffix = ".ECR";
  static constexpr std::string_view kAccountsSuffix = ".CPT";
  // The package's own suffix, ".Cl/Fo", holds a separator; this one names the same file here.
  static constexpr std::string_view kClientSupplierSuffix = ".Cl-Fo";
  static constexpr std::string_view kAuxiliariesSuffix = ".Aux";
  static constexpr std::string_view kAddressesSuffix = ".adr";

  AccountingFileSet() = default;
  AccountingFileSet(const AccountingFileSet&) = delete;
  AccountingFileSet& operator=(const AccountingFileSet&) = delete;
  ~AccountingFileSet() { Close(); }

  void SetListener(AccountingListener* listener) { listener_ = listener; }

  // Closes the set that is open first. On failure nothing stays open.
  [[nodiscard]] Error Open(std::string_view mainPath);
  void Close();
  bool IsOpen() const { return open_; }
  const AccountingSettings& Settings() const { return settings_; }
  const AccountingHeader& Header() const { return header_; }
  const std::vector<AccountIndexEntry>& Index() const { return index_; }

  // Accounts, by their place in the index from 1; 0 is before the first.
  // The account with this number normalised, else the next greater one: true on an exact match.
  bool LoadAccountByNumber(int32_t number);
  // No value when the step goes past the last account.
  std::optional<bool> NextAccount();
  std::optional<bool> FirstAccount();
  bool IsPastLastAccount() const { return int(index_.size()) < position_; }

  bool HasCurrentAuxiliary() const { return auxiliary_ != kNoLink; }
  bool FindAuxiliary(std::string_view key);
  bool FirstAuxiliary();
  bool NextAuxiliary();

  bool HasCurrentEntry() const { return entry_ != kNoLink; }
  bool LoadEntryAt(int32_t index);  // and leaves no entry current
  bool FirstEntry();
  bool NextEntry();

  bool AppendAccount(const NewAccount& account);
  bool AppendAuxiliary(const NewAuxiliary& auxiliary);
  bool AppendEntry(const NewEntry& entry);

  // Empty without a current auxiliary; three spaces when it does not letter.
  std::string NextLetteringCode();
  bool LetterCurrentEntry(std::string_view code);

  // 0 when no account of the index has the slot.
  int32_t AccountNumberOfSlot(int16_t slot) const;

 private:
  struct CompanionFile {
    std::string_view suffix;
    std::optional<FileRef> file;
  };
  enum Companion { kEntries, kAccounts, kClientSuppliers, kAuxiliaries, kCompanionCount };

  std::string PathWith(std::string_view suffix) const { return mainPath_ + std::string(suffix); }
  Error ReadMainFile();
  Error OpenCompanions();
  Error BuildAccountIndex();

  Error ReadAt(Companion which, int64_t position, MutableByteSpan bytes);
  Error WriteAt(Companion which, int64_t position, ByteSpan bytes);
  Error ReadAccount(int16_t slot, AccountRecord& account);
  Error WriteAccount(int16_t slot, const AccountRecord& account);
  // Of the file that the account's number chooses.
  const AuxiliaryLayout& AuxiliaryLayoutFor(int32_t accountNumber) const;
  int AuxiliaryCountFor(const AuxiliaryLayout& layout) const;
  Error ReadAuxiliary(const AuxiliaryLayout& layout, int16_t index, AuxiliaryRecord& auxiliary);
  Error WriteAuxiliary(int16_t index, const AuxiliaryRecord& auxiliary);
  Error ReadEntry(int16_t index, EntryRecord& entry);
  Error WriteEntry(int16_t index, const EntryRecord& entry);
  Error WriteAccountingHeader();

  // Places from 1; 0 for none. The last account with the number; the first whose number is at
  // least it.
  int FindAccountPosition(int32_t number) const;
  int FindAccountPositionAtLeast(int32_t number) const;
  // Behind the accounts of the same number; gives its place.
  int InsertAccountIndexEntry(int32_t number, int16_t slot);

  bool HasCurrentAccount() const { return position_ >= 1 && position_ <= int(index_.size()); }
  bool LoadAccountAt(int position);
  bool LoadCurrentAuxiliary();
  bool LoadCurrentEntry();
  // The first auxiliary of the current account whose label holds the key, or whose number it is.
  std::optional<int16_t> FindAuxiliaryIndex(std::string_view key);
  // Of the current account, through a first link among the counted records.
  bool AccountHasAuxiliaries() const;
  using NextLink = std::function<Result<int16_t>(int16_t index)>;
  Result<int16_t> ChainEnd(int16_t first, int16_t last, int count, const NextLink& nextOf);
  Error ReadAddresses(const AuxiliaryRecord& auxiliary, std::vector<std::string>& addresses);
  Error WriteAddresses(const NewAuxiliary& given, AuxiliaryRecord& auxiliary);
  Error AppendEntryLinks(const EntryRecord& entry, int16_t n, int16_t auxiliaryIndex);

  bool open_ = false;
  std::string mainPath_;
  std::optional<FileRef> main_;
  CompanionFile companions_[kCompanionCount] = {{kEntriesSuffix, {}},
                                                {kAccountsSuffix, {}},
                                                {kClientSupplierSuffix, {}},
                                                {kAuxiliariesSuffix, {}}};
  AccountingSettings settings_;
  AccountingHeader header_;
  Bytes items_;  // behind the print record: read, kept and never interpreted
  // Made the application's print settings once the set is open.
  std::optional<PrintRecord> printRecord_;
  std::vector<AccountIndexEntry> index_;
  AccountingListener* listener_ = nullptr;

  int position_ = 0;
  int16_t auxiliary_ = kNoLink;
  int16_t entry_ = kNoLink;
  int auxiliarySteps_ = 0;
  int entrySteps_ = 0;
  AccountRecord account_;
  double pieceBalance_ = 0;  // debits negative, since the set was opened
};

// Whether the signed total of a piece is zero to within a cent.
inline bool IsBalanced(double total) { return total < 0.01 && total > -0.01; }

// The set that the accounting routines share, open or not.
AccountingFileSet& TheAccountingSet();

}  // namespace zq
