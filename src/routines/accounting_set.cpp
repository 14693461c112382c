/*
 * Keeps a set of accounting files open together and walks, appends to and letters the records in
 * them. Open reads the main file's header, opens the companion files and builds an in-memory
 * account index sorted by number, on which the rest depends. Three cursors, position_, auxiliary_
 * and entry_, mark the current account, auxiliary and entry; moving an outer one sets the inner
 * ones anew. Records are joined by stored indexes, and a link counts only while it lies below the
 * header's count. An append therefore writes records and links first and the header last, and puts
 * header_ back as it was when a step fails.
 */
#include "routines/accounting_set.h"

#include <algorithm>
#include <charconv>

#include "formruntime/printing/print_job.h"
#include "foundation/files/checked_files.h"
#include "foundation/resources/sibling_files.h"
#include "foundation/text/text_compare.h"
#include "platform/printing/print_record.h"
#include "platform/resources/resources.h"
#include "storage/access/data_access.h"

namespace zq {
namespace {

constexpr FourCC kSettingsType = "SE01"_cc;
constexpr ResourceId kSettingsId = 256;
constexpr size_t kAccountSize = AccountRecord::kSize;
constexpr size_t kLongestAccountLabel = 25;
constexpr size_t kLongestEntryLabel = 31;
constexpr size_t kLongestLettering = 3;
constexpr size_t kLongestAnalyticCode = 9;
// NextLetteringCode ignores stored codes that sort above this one.
constexpr std::string_view kHighestLettering = "ZZZ";
// The answer where lettering does not apply. It differs from the empty string, which
// NextLetteringCode gives when there is no current auxiliary or its record cannot be read.
constexpr std::string_view kNotLettering = "   ";
// The accounts that the lettering serves, whatever the settings say.
constexpr int32_t kLetteredAccountsFrom = 40'000'000;
// Both ends belong to the range: LetterCurrentEntry refuses only numbers below the first or above
// this one.
constexpr int32_t kLetteredAccountsTo = 41'999'999;

constexpr Error kErrDamagedSet{-39};  // a count or link that leads outside its file

// Works byte by byte, so the length stays the same. Codes go through it both before a comparison
// and before storing, which makes "aab" and "AAB" the same code.
std::string UpperStripped(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperCaseCharStrip(c);
  return upper;
}

// Keeps a record's latest date from moving back when an older entry is appended.
DateRecord Later(DateRecord a, DateRecord b) { return a < b ? b : a; }

// Indexes start at 0, so with a count of 5 the values 0 to 4 pass. A link of 5 fails; that is what
// an unfinished append leaves behind.
bool Counted(int16_t index, int count) { return index >= 0 && index < count; }

// Steps along a chain: none when the link leaves the counted records or the walk has taken more
// steps than there are records.
int16_t Step(int16_t link, int& steps, int count) {
  // A sound chain visits no record twice, so it cannot be longer than the count. With 3 records
  // the fourth step gives none, which ends a chain that loops back on itself. The caller starts
  // steps at 0 for each new walk.
  if (!Counted(link, count)) return kNoLink;
  return ++steps > count ? kNoLink : link;
}

}  // namespace

// Built on the first call; later calls get the same object, so its cursors and the running piece
// balance are shared by its callers.
AccountingFileSet& TheAccountingSet() {
  static AccountingFileSet set;
  return set;
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

Error AccountingFileSet::Open(std::string_view mainPath) {
  // Releases the files, index and cursors of a set that is still open before the members are
  // filled again.
  Close();
  mainPath_ = std::string(mainPath);
  // The balance covers only entries appended since the set was opened, not what the file already
  // holds.
  pieceBalance_ = 0;
  // These defaults stay in force when there is no resource file or no settings record in it;
  // neither case makes Open fail.
  settings_ = AccountingSettings();
  if (const ResFileRef resources =
          OpenRsrFile(mainPath_, VolumeRef::kDefault, FilePermission::kRead);
      resources != kNoResFile) {
    {
      // The inner block ends this object's life before the resource file it refers to is closed.
      const ScopedResFile use(resources);
      const RawHandle settings = TbxGet1Resource(kSettingsType, kSettingsId);
      if (settings) settings_ = AccountingSettings::Decode(settings.Span());
    }
    (void)TbxCloseResFile(resources);
  }
  // The order matters: the index needs the header's counts and the open accounts file. Each step
  // runs only if the one before it succeeded.
  Error error = ReadMainFile();
  if (!error) error = OpenCompanions();
  if (!error) error = BuildAccountIndex();
  if (error) {
    Close();
    return error;
  }
  open_ = true;
  // The global print record is replaced only if the file's own one could be decoded; otherwise it
  // keeps its value.
  if (printRecord_) gPrintRecord = *printRecord_;
  header_.MarkSeen();
  (void)FirstAccount();
  // FirstAccount's answer is dropped, so a set without accounts still opens.
  return kNoErr;
}

Error AccountingFileSet::ReadMainFile() {
  const Result<FileRef> main = OpenFileReadWrite(mainPath_, VolumeRef::kDefault);
  if (!main) return main.GetError();
  // Stored before the first read, so that Close can release the file if a read below fails.
  main_ = *main;
  if (const Error error = ReadFileAtWithRetry(*main_, 0, header_.Bytes())) return error;
  Bytes print(AccountingHeader::kPrintRecordSize);
  if (const Error error = ReadFileAtWithRetry(*main_, AccountingHeader::kPrintRecordAt, print))
    return error;
  // Drops the record of a set opened earlier, which would otherwise survive when this one does not
  // decode.
  printRecord_.reset();
  if (const Result<PrintRecord> record = DecodePrintRecord(print, ByteOrder::kLittle))
    printRecord_ = *record;
  // The item count comes from the header, so the header has to be read before this buffer is
  // sized.
  items_.assign(size_t(header_.ItemCount()) * AccountingHeader::kItemSize, 0);
  return ReadFileAtWithRetry(*main_, AccountingHeader::kItemsAt, items_);
}

// Stops at the first file that will not open. Those opened before it stay in companions_, where
// Open's call to Close finds and releases them.
Error AccountingFileSet::OpenCompanions() {
  for (CompanionFile& companion : companions_) {
    const Result<FileRef> file = OpenFileReadWrite(PathWith(companion.suffix), VolumeRef::kDefault);
    if (!file) return file.GetError();
    companion.file = *file;
  }
  return kNoErr;
}

// Slots 1 to accounts + free slots, in order; the header's counts follow from what they hold.
Error AccountingFileSet::BuildAccountIndex() {
  const int slots = header_.AccountCount() + header_.FreeSlotCount();
  for (const int count :
       {slots, header_.EntryCount(), header_.ClientSupplierCount(), header_.AuxiliaryCount()}) {
    // Slots and record indexes are carried as int16_t, so oversized counts are refused before any
    // cast or allocation relies on them.
    if (count > kMostRecords) return kErrDamagedSet;
  }
  // The whole slot area is fetched in one read and cut up in memory.
  Bytes all(size_t(slots) * kAccountSize);
  if (const Error error = ReadAt(kAccounts, 0, all)) return error;
  index_.clear();
  int free = 0;
  for (int slot = 1; slot <= slots; ++slot) {
    AccountRecord account;
    std::copy_n(all.begin() + (slot - 1) * kAccountSize, kAccountSize, account.Bytes().begin());
    // Number 0 marks a free slot. It stays out of the index but keeps its place in the file, so
    // the slots behind it do not shift.
    if (account.Number() == 0) {
      ++free;
      continue;
    }
    (void)InsertAccountIndexEntry(account.Number(), int16_t(slot));
  }
  // With 10 slots of which 2 hold number 0, the counts become 8 and 2. Their sum stays 10, which
  // ReadAccount's range check and AppendAccount's choice of slot depend on.
  header_.SetAccountCount(int(index_.size()));
  header_.SetFreeSlotCount(free);
  return kNoErr;
}

// May be called repeatedly or on a half-opened set, since only files that are held get closed.
// Errors from closing are dropped. The header, settings and piece balance keep their values until
// the next Open.
void AccountingFileSet::Close() {
  if (main_) (void)CloseFileChecked(*main_);
  main_.reset();
  for (CompanionFile& companion : companions_) {
    if (companion.file) (void)CloseFileChecked(*companion.file);
    companion.file.reset();
  }
  items_.clear();
  index_.clear();
  open_ = false;
  position_ = 0;
  auxiliary_ = entry_ = kNoLink;
}

// ---------------------------------------------------------------------------------------------
// Records

Error AccountingFileSet::ReadAt(Companion which, int64_t position, MutableByteSpan bytes) {
  const std::optional<FileRef>& file = companions_[which].file;
  if (!file) return kErrFileNotOpen;
  // An empty request succeeds without touching the file, as when BuildAccountIndex finds no slots
  // at all.
  return bytes.empty() ? kNoErr : ReadFileAtWithRetry(*file, position, bytes);
}

Error AccountingFileSet::WriteAt(Companion which, int64_t position, ByteSpan bytes) {
  const std::optional<FileRef>& file = companions_[which].file;
  if (!file) return kErrFileNotOpen;
  return WriteFileAtWithRetry(*file, position, bytes);
}

int AccountingFileSet::AuxiliaryCountFor(const AuxiliaryLayout& layout) const {
  // Layouts are told apart by address, not by content. Callers must pass one of the two shared
  // constants by reference; a copy of the client and supplier layout would get the other file's
  // count.
  return &layout == &kClientSupplierLayout ? header_.ClientSupplierCount()
                                           : header_.AuxiliaryCount();
}

Error AccountingFileSet::ReadAccount(int16_t slot, AccountRecord& account) {
  // Account slots count from 1, unlike auxiliary and entry indexes, which count from 0. Free slots
  // are within range too.
  if (slot < 1 || slot > header_.AccountCount() + header_.FreeSlotCount()) return kErrDamagedSet;
  return ReadAt(kAccounts, int64_t(slot - 1) * kAccountSize, account.Bytes());
}

// Does not check the slot, because AppendAccount writes one slot past the counted ones before
// raising the count. WriteAuxiliary and WriteEntry leave the index unchecked for the same reason.
Error AccountingFileSet::WriteAccount(int16_t slot, const AccountRecord& account) {
  return WriteAt(kAccounts, int64_t(slot - 1) * kAccountSize, account.Bytes());
}

// The account number alone decides which file an auxiliary index refers to, so an index means
// nothing without its account.
const AuxiliaryLayout& AccountingFileSet::AuxiliaryLayoutFor(int32_t accountNumber) const {
  return settings_.IsClientOrSupplierAccount(accountNumber) ? kClientSupplierLayout
                                                            : kOtherAuxiliaryLayout;
}

Error AccountingFileSet::ReadAuxiliary(const AuxiliaryLayout& layout, int16_t index,
                                       AuxiliaryRecord& auxiliary) {
  if (!Counted(index, AuxiliaryCountFor(layout))) return kErrDamagedSet;
  // The record takes on the requested layout before its bytes are filled, since the two layouts
  // differ in size and field positions.
  auxiliary = AuxiliaryRecord(layout);
  const Companion file = &layout == &kClientSupplierLayout ? kClientSuppliers : kAuxiliaries;
  return ReadAt(file, int64_t(index) * layout.size, auxiliary.Stored());
}

Error AccountingFileSet::WriteAuxiliary(int16_t index, const AuxiliaryRecord& auxiliary) {
  // The record's own layout picks the file and the stride, so a record must be converted to its
  // final layout before it is written.
  const Companion file = auxiliary.IsClientSupplier() ? kClientSuppliers : kAuxiliaries;
  return WriteAt(file, int64_t(index) * auxiliary.Size(), auxiliary.Stored());
}

Error AccountingFileSet::ReadEntry(int16_t index, EntryRecord& entry) {
  if (!Counted(index, header_.EntryCount())) return kErrDamagedSet;
  // Only the first entrySize bytes are read. Clearing the record first keeps values from an
  // earlier read out of the remainder.
  entry = EntryRecord();
  const size_t size = settings_.entrySize;
  return ReadAt(kEntries, int64_t(index) * size, MutableByteSpan(entry.Bytes()).first(size));
}

Error AccountingFileSet::WriteEntry(int16_t index, const EntryRecord& entry) {
  // Must be the same size that ReadEntry uses, as it is both the length written and the distance
  // between records.
  const size_t size = settings_.entrySize;
  return WriteAt(kEntries, int64_t(index) * size, ByteSpan(entry.Bytes()).first(size));
}

Error AccountingFileSet::WriteAccountingHeader() {
  header_.ClearWrittenMark();
  Error error = main_ ? WriteFileAtWithRetry(*main_, 0, header_.Bytes()) : kErrFileNotOpen;
  // The flush is tried even after a failed write; in that case the write's error is the one
  // returned.
  const Error flushed = FlushDatabaseVolumes();
  return error ? error : flushed;
}

int32_t AccountingFileSet::AccountNumberOfSlot(int16_t slot) const {
  // The index is sorted by number, not by slot, so this is a linear search. A slot that is not
  // indexed gives 0, the number that marks a free slot.
  for (const AccountIndexEntry& entry : index_) {
    if (entry.slot == slot) return entry.number;
  }
  return 0;
}

// Speaks of the account in account_ and reads nothing. A first link at or past the count, left by
// an unfinished append, means no auxiliaries.
bool AccountingFileSet::AccountHasAuxiliaries() const {
  return Counted(account_.FirstAuxiliary(),
                 AuxiliaryCountFor(AuxiliaryLayoutFor(account_.Number())));
}

// A chain's last record, or none for an empty chain. A stored last record past the counted ones
// (an append that failed part-way leaves it so) is found again by walking the chain.
Result<int16_t> AccountingFileSet::ChainEnd(int16_t first, int16_t last, int count,
                                            const NextLink& nextOf) {
  if (!Counted(first, count)) return kNoLink;
  // In the usual case the stored last record is good and no record is read.
  if (Counted(last, count)) return last;
  int steps = 0;
  int16_t end = first;
  // With 5 counted records, a chain 0, 3, 5 and a stored last of 5, the walk reads 0 and 3, finds
  // link 5 out of range and answers 3.
  for (int16_t index = Step(first, steps, count); index != kNoLink;) {
    end = index;
    const Result<int16_t> next = nextOf(index);
    if (!next) return next.GetError();
    index = Step(*next, steps, count);
  }
  return end;
}

// ---------------------------------------------------------------------------------------------
// Accounts

bool AccountingFileSet::LoadAccountAt(int position) {
  // Positions count from 1, and the caller must pass one within the index. The position is kept
  // even if the read fails, so NextAccount can step over an unreadable account.
  position_ = position;
  if (ReadAccount(index_[size_t(position - 1)].slot, account_)) {
    auxiliary_ = entry_ = kNoLink;
    return false;
  }
  // The listener is told before the inner cursors are set, so during this call they do not yet
  // belong to the new account.
  if (listener_) listener_->AccountLoaded(account_);
  // Only the cursor is set here; the auxiliary itself is read and reported by
  // LoadCurrentAuxiliary.
  auxiliary_ = AccountHasAuxiliaries() ? account_.FirstAuxiliary() : kNoLink;
  entry_ = Counted(account_.FirstEntry(), header_.EntryCount()) ? account_.FirstEntry() : kNoLink;
  auxiliarySteps_ = entrySteps_ = 0;
  return true;
}

int AccountingFileSet::FindAccountPosition(int32_t number) const {
  // Searching from the end makes the last of several equal numbers win, which is the one inserted
  // latest. 0 means not found.
  for (int position = int(index_.size()); position >= 1; --position) {
    if (index_[size_t(position - 1)].number == number) return position;
  }
  return 0;
}

int AccountingFileSet::FindAccountPositionAtLeast(int32_t number) const {
  // For the numbers 100, 200, 200, 300, asking for 150 or 200 gives position 2, and 301 gives 0.
  // FindAccountPosition would answer 3 for 200.
  const auto found = std::ranges::lower_bound(index_, number, {}, &AccountIndexEntry::number);
  return found == index_.end() ? 0 : int(found - index_.begin()) + 1;
}

int AccountingFileSet::InsertAccountIndexEntry(int32_t number, int16_t slot) {
  // Equal numbers go behind those already there, which keeps the index sorted for the binary
  // searches.
  const auto place = std::ranges::upper_bound(index_, number, {}, &AccountIndexEntry::number);
  // Worked out before the insert, which invalidates the iterator. Positions from here on move up
  // by one, so a position held elsewhere may then name another account.
  const int position = int(place - index_.begin()) + 1;
  index_.insert(place, {number, slot});
  return position;
}

bool AccountingFileSet::LoadAccountByNumber(int32_t number) {
  number = NormaliseAccountNumber(number);
  const int exact = FindAccountPosition(number);
  const int position = exact ? exact : FindAccountPositionAtLeast(number);
  // True only for an exact match. If there is none, the next higher account is still loaded and
  // becomes current, but the answer is false; past the highest number nothing is loaded.
  return position != 0 && LoadAccountAt(position) && exact != 0;
}

// By place rather than by number, so that an account whose number is not eight digits long,
// which a lookup would never find, does not send the walk back.
std::optional<bool> AccountingFileSet::NextAccount() {
  // Three answers are possible: no value when this step leaves the last account, true when an
  // account was loaded, and false when the read failed or the walk was already past the end.
  if (IsPastLastAccount()) return false;
  ++position_;
  if (IsPastLastAccount()) return std::nullopt;
  return LoadAccountAt(position_);
}

std::optional<bool> AccountingFileSet::FirstAccount() {
  // Position 0 stands before the first account, so one step leads to position 1.
  position_ = 0;
  return NextAccount();
}

// ---------------------------------------------------------------------------------------------
// Auxiliaries

Error AccountingFileSet::ReadAddresses(const AuxiliaryRecord& auxiliary,
                                       std::vector<std::string>& addresses) {
  // The list gets its full length at once, so a line without an address stays an empty string at
  // its own place.
  addresses.assign(AuxiliaryRecord::kAddressCount, {});
  const Result<FileRef> file = OpenFileReadWrite(PathWith(kAddressesSuffix), VolumeRef::kDefault);
  if (!file) return file.GetError();
  Error error = kNoErr;
  for (int line = 1; line <= AuxiliaryRecord::kAddressCount && !error; ++line) {
    const int32_t offset = auxiliary.AddressOffset(line);
    // -1 means that the line has no address; any other negative offset is treated as damage.
    if (offset == -1) continue;
    uint8_t length = 0;
    error = offset < 0 ? kErrDamagedSet : ReadFileAtWithRetry(*file, offset, {&length, 1});
    std::string& text = addresses[size_t(line - 1)];
    // An address is stored as a length byte followed by its text: with 12 at offset 100, the text
    // starts at 101. The length is capped at kLongestAddress, and the buffer's size then limits
    // the second read.
    text.resize(std::min<size_t>(length, kLongestAddress));
    if (!error)
      error = ReadFileAtWithRetry(
          *file, offset + 1, MutableByteSpan(reinterpret_cast<uint8_t*>(text.data()), text.size()));
  }
  // The loop ends on an error instead of returning, so the file is closed on that path too. The
  // first error takes precedence over one from closing.
  const Error closed = CloseFileChecked(*file);
  return error ? error : closed;
}

bool AccountingFileSet::LoadCurrentAuxiliary() {
  if (!HasCurrentAccount() || auxiliary_ == kNoLink) return false;
  AuxiliaryRecord auxiliary;
  std::vector<std::string> addresses;
  const AuxiliaryLayout& layout = AuxiliaryLayoutFor(account_.Number());
  Error error = ReadAuxiliary(layout, auxiliary_, auxiliary);
  // Only the client and supplier layout has addresses; for other auxiliaries the listener gets an
  // empty list.
  if (!error && auxiliary.IsClientSupplier()) error = ReadAddresses(auxiliary, addresses);
  if (error) return false;
  if (listener_)
    listener_->AuxiliaryLoaded(AccountNumberOfSlot(auxiliary.AccountSlot()), auxiliary, addresses);
  // Points at the auxiliary's first entry without reporting it. NextEntry would go straight to the
  // second, so a caller starts with FirstEntry or LoadCurrentEntry.
  entry_ = Counted(auxiliary.FirstEntry(), header_.EntryCount()) ? auxiliary.FirstEntry() : kNoLink;
  entrySteps_ = 0;
  return true;
}

std::optional<int16_t> AccountingFileSet::FindAuxiliaryIndex(std::string_view key) {
  // A byte above '9' makes the key a label: "12" is looked up as a number, "AB12" as a label. The
  // unsigned cast puts accented letters on the label side as well.
  const bool byLabel = std::ranges::any_of(key, [](char c) { return uint8_t(c) > '9'; });
  const std::string upper = UpperStripped(key);
  // Stays 0 when the key is empty or does not parse, and 0 matches no auxiliary.
  int32_t number = 0;
  if (!byLabel) std::from_chars(key.data(), key.data() + key.size(), number);
  const AuxiliaryLayout& layout = AuxiliaryLayoutFor(account_.Number());
  const int count = AuxiliaryCountFor(layout);
  int steps = 0;
  for (int16_t index = Step(account_.FirstAuxiliary(), steps, count); index != kNoLink;) {
    AuxiliaryRecord auxiliary;
    // A failed read looks the same to the caller as a key that was not found.
    if (ReadAuxiliary(layout, index, auxiliary)) return std::nullopt;
    const bool found = byLabel ? ContainsTextIgnoreCase(upper, auxiliary.Label())
                               : number != 0 && auxiliary.Number() == number;
    if (found) return index;
    index = Step(auxiliary.Next(), steps, count);
  }
  return std::nullopt;
}

bool AccountingFileSet::FindAuxiliary(std::string_view key) {
  if (!HasCurrentAccount()) return false;
  const std::optional<int16_t> found = FindAuxiliaryIndex(key);
  // A miss leaves the current auxiliary as it was.
  if (!found) return false;
  auxiliary_ = *found;
  auxiliarySteps_ = 0;
  return LoadCurrentAuxiliary();
}

bool AccountingFileSet::FirstAuxiliary() {
  if (!HasCurrentAccount()) return false;
  auxiliary_ = AccountHasAuxiliaries() ? account_.FirstAuxiliary() : kNoLink;
  auxiliarySteps_ = 0;
  return auxiliary_ != kNoLink && LoadCurrentAuxiliary();
}

// The link comes from the record as it is now, not as it was when it was last loaded.
bool AccountingFileSet::NextAuxiliary() {
  if (!HasCurrentAccount() || auxiliary_ == kNoLink) return false;
  const AuxiliaryLayout& layout = AuxiliaryLayoutFor(account_.Number());
  AuxiliaryRecord auxiliary;
  if (ReadAuxiliary(layout, auxiliary_, auxiliary)) {
    // Ends the walk, so that a repeated call does not try the same unreadable record again.
    auxiliary_ = kNoLink;
    return false;
  }
  auxiliary_ = Step(auxiliary.Next(), auxiliarySteps_, AuxiliaryCountFor(layout));
  // Reaching the end of the chain gives true with no current auxiliary, whereas FirstAuxiliary
  // gives false for an account that has none.
  return auxiliary_ == kNoLink || LoadCurrentAuxiliary();
}

// ---------------------------------------------------------------------------------------------
// Entries

bool AccountingFileSet::LoadCurrentEntry() {
  // Having no entry is a success without a call to the listener. FirstEntry and NextEntry thus
  // return true at the end of a chain.
  if (entry_ == kNoLink) return true;
  EntryRecord entry;
  if (ReadEntry(entry_, entry)) return false;
  // Taken from the entry rather than from account_, because LoadEntryAt may load an entry of
  // another account.
  const int32_t accountNumber = AccountNumberOfSlot(entry.AccountSlot());
  int32_t auxiliaryNumber = 0;
  if (entry.Auxiliary() != kNoLink) {
    AuxiliaryRecord auxiliary;
    if (ReadAuxiliary(AuxiliaryLayoutFor(accountNumber), entry.Auxiliary(), auxiliary))
      return false;
    auxiliaryNumber = auxiliary.Number();
  }
  if (listener_)
    listener_->EntryLoaded(accountNumber, auxiliaryNumber, entry, settings_.HasAnalyticCode());
  return true;
}

bool AccountingFileSet::LoadEntryAt(int32_t index) {
  entry_ = kNoLink;
  if (index < 0 || index >= header_.EntryCount()) return false;
  // The cursor is only borrowed for the load and cleared again, so NextEntry cannot carry on from
  // an entry reached by index.
  entry_ = int16_t(index);
  const bool loaded = LoadCurrentEntry();
  entry_ = kNoLink;
  return loaded;
}

bool AccountingFileSet::FirstEntry() {
  if (!HasCurrentAccount()) return false;
  int16_t first = account_.FirstEntry();
  // Where an account has auxiliaries, its entries are walked one auxiliary at a time, so a current
  // auxiliary is required.
  if (AccountHasAuxiliaries()) {
    AuxiliaryRecord auxiliary;
    if (auxiliary_ == kNoLink ||
        ReadAuxiliary(AuxiliaryLayoutFor(account_.Number()), auxiliary_, auxiliary))
      return false;
    first = auxiliary.FirstEntry();
  }
  entry_ = Counted(first, header_.EntryCount()) ? first : kNoLink;
  entrySteps_ = 0;
  return LoadCurrentEntry();
}

bool AccountingFileSet::NextEntry() {
  if (!HasCurrentAccount() || entry_ == kNoLink) return false;
  if (AccountHasAuxiliaries() && auxiliary_ == kNoLink) return false;
  EntryRecord entry;
  if (ReadEntry(entry_, entry)) {
    entry_ = kNoLink;
    return false;
  }
  // Must follow the same choice as FirstEntry; switching between the two chains midway would skip
  // or repeat entries.
  const int16_t link = AccountHasAuxiliaries() ? entry.NextOfAuxiliary() : entry.NextOfAccount();
  entry_ = Step(link, entrySteps_, header_.EntryCount());
  return LoadCurrentEntry();
}

// ---------------------------------------------------------------------------------------------
// Appending

bool AccountingFileSet::AppendAccount(const NewAccount& given) {
  if (FindAccountPosition(given.number)) return false;
  // With 8 accounts and 2 free slots the new record goes to slot 11.
  const int slot = header_.AccountCount() + header_.FreeSlotCount() + 1;
  if (slot > kMostRecords) return false;

  AccountRecord account;
  account.SetNumber(given.number);
  account.SetAmount(AccountRecord::kOpeningDebit, given.openingDebit);
  account.SetAmount(AccountRecord::kOpeningCredit, given.openingCredit);
  account.SetLabel(std::string_view(given.label).substr(0, kLongestAccountLabel));
  account.SetLatestDate(header_.NewRecordDate());
  account.SetAuxiliaries(kNoLink, kNoLink);
  account.SetEntries(kNoLink, kNoLink);
  // Behind every slot that the file counts, so that a free one in the middle keeps its place.
  if (WriteAccount(int16_t(slot), account)) return false;

  const AccountingHeader before = header_;
  // The total is credit minus debit: an opening debit of 100 with a credit of 30 lowers it by 70.
  header_.SetOpeningTotal(header_.OpeningTotal() + given.openingCredit - given.openingDebit);
  position_ = InsertAccountIndexEntry(given.number, int16_t(slot));
  header_.SetAccountCount(int(index_.size()));
  account_ = account;
  auxiliary_ = entry_ = kNoLink;
  if (!WriteAccountingHeader()) return true;
  // Not counted on the disk, so not here either: an append that is tried again is no double.
  header_ = before;
  // position_ still holds the place of the entry just inserted, so it has to be reset after the
  // erase, not before.
  index_.erase(index_.begin() + (position_ - 1));
  position_ = 0;
  return false;
}

Error AccountingFileSet::WriteAddresses(const NewAuxiliary& given, AuxiliaryRecord& auxiliary) {
  const std::string path = PathWith(kAddressesSuffix);
  Result<FileRef> file = OpenFileReadWrite(path, VolumeRef::kDefault);
  // The addresses file is created when the first address is written; other errors from opening are
  // returned.
  if (!file && file.GetError() == kErrFileNotFound) {
    if (const Error error = TbxCreate(path, VolumeRef::kDefault)) return error;
    file = OpenFileReadWrite(path, VolumeRef::kDefault);
  }
  if (!file) return file.GetError();
  Error error = kNoErr;
  // Writing starts at the end recorded in the header, not at the file's physical end, so text left
  // by a failed append is overwritten.
  uint32_t end = header_.AddressEnd();
  for (int line = 1; line <= AuxiliaryRecord::kAddressCount && !error; ++line) {
    std::string_view text;
    if (size_t(line) <= given.addresses.size()) text = given.addresses[size_t(line - 1)];
    // The first line falls back to the auxiliary's label, so it lacks an address only if the label
    // is empty too.
    if (line == 1 && text.empty()) text = auxiliary.Label();
    if (text.empty()) {
      auxiliary.SetAddressOffset(line, -1);
      continue;
    }
    const Bytes stored = EncodeAddressString(text);
    // Offsets are stored as int32_t, with negative values reserved. At 2147483640, a string of 10
    // stored bytes is refused, as the limit is then 2147483637.
    if (end > uint32_t(INT32_MAX) - stored.size()) error = kErrDamagedSet;
    if (!error) error = WriteFileAtWithRetry(*file, end, stored);
    auxiliary.SetAddressOffset(line, int32_t(end));
    end += uint32_t(stored.size());
  }
  const Error closed = CloseFileChecked(*file);
  if (!error) error = closed;
  // Moves the end only in memory and only after the file closed without error; AppendAuxiliary
  // writes the header later.
  if (!error) header_.SetAddressEnd(end);
  return error;
}

bool AccountingFileSet::AppendAuxiliary(const NewAuxiliary& given) {
  position_ = FindAccountPosition(given.account);
  if (!position_) return false;
  const int16_t slot = index_[size_t(position_ - 1)].slot;
  if (ReadAccount(slot, account_)) return false;
  // An account that already has entries of its own cannot gain a first auxiliary: FirstEntry and
  // NextEntry would then follow auxiliary chains only and no longer reach those entries.
  if (!AccountHasAuxiliaries() && Counted(account_.FirstEntry(), header_.EntryCount()))
    return false;
  const AuxiliaryKind kind = settings_.IsSupplier(given.account) ? AuxiliaryKind::kSupplier
                             : settings_.IsClient(given.account) ? AuxiliaryKind::kClient
                                                                 : AuxiliaryKind::kOther;
  const AuxiliaryLayout& layout =
      kind == AuxiliaryKind::kOther ? kOtherAuxiliaryLayout : kClientSupplierLayout;
  // Indexes start at 0, so the count is the new record's index.
  const int index = AuxiliaryCountFor(layout);
  if (index >= kMostRecords) return false;

  // Filled in the client and supplier layout whatever the kind, hence the amount positions from
  // that layout below. Other kinds are converted just before writing.
  AuxiliaryRecord auxiliary = AuxiliaryRecord::NewClientSupplier();
  auxiliary.SetKind(kind);
  auxiliary.SetAccountSlot(slot);
  auxiliary.SetNumber(int16_t(given.number));
  auxiliary.SetLabel(std::string_view(given.label).substr(0, AuxiliaryRecord::kLongestClientLabel));
  auxiliary.SetAmount(kClientSupplierLayout.openingDebit, given.openingDebit);
  auxiliary.SetAmount(kClientSupplierLayout.openingCredit, given.openingCredit);
  auxiliary.SetLatestDate(header_.NewRecordDate());
  // Taken before WriteAddresses, which may move the address end that a failure has to undo.
  const AccountingHeader before = header_;
  const auto fail = [&] {
    header_ = before;
    return false;
  };
  if (kind == AuxiliaryKind::kOther) {
    auxiliary = auxiliary.ClientSupplierToAuxiliary();
  } else if (WriteAddresses(given, auxiliary)) {
    return fail();
  }
  if (WriteAuxiliary(int16_t(index), auxiliary)) return fail();

  // The count passed is still the old one, so the record just written is not taken for part of the
  // chain.
  const Result<int16_t> end =
      ChainEnd(account_.FirstAuxiliary(), account_.LastAuxiliary(), index, [&](int16_t at) {
        AuxiliaryRecord record;
        const Error error = ReadAuxiliary(layout, at, record);
        return error ? Result<int16_t>(error) : Result<int16_t>(record.Next());
      });
  if (!end) return fail();
  if (*end == kNoLink) {
    account_.SetAuxiliaries(int16_t(index), int16_t(index));
  } else {
    AuxiliaryRecord last;
    if (ReadAuxiliary(layout, *end, last)) return fail();
    // If a later step fails, this link equals the count and walks stop at it. The next append to
    // that file reuses the index and overwrites the record.
    last.SetNext(int16_t(index));
    if (WriteAuxiliary(*end, last)) return fail();
    account_.SetAuxiliaries(account_.FirstAuxiliary(), int16_t(index));
  }
  if (WriteAccount(slot, account_)) return fail();

  header_.SetOpeningTotal(header_.OpeningTotal() + given.openingCredit - given.openingDebit);
  if (kind == AuxiliaryKind::kOther) {
    header_.SetAuxiliaryCount(index + 1);
  } else {
    header_.SetClientSupplierCount(index + 1);
  }
  auxiliary_ = int16_t(index);
  if (WriteAccountingHeader()) {
    auxiliary_ = kNoLink;
    return fail();
  }
  return true;
}

// The new entry at the end of its auxiliary's, its account's and its journal's chains: first the
// links from their last entries, then the records that carry the totals, so that a failure
// part-way leaves only links past the counted entries, which the walks and the next append pass
// over.
Error AccountingFileSet::AppendEntryLinks(const EntryRecord& entry, int16_t n,
                                          int16_t auxiliaryIndex) {
  const int count = header_.EntryCount();
  // One routine serves all three chains; the member pointers say which link field of the entry to
  // follow and set.
  const auto appendTo = [&](int16_t first, int16_t last, int16_t (EntryRecord::*nextOf)() const,
                            void (EntryRecord::*setNext)(int16_t)) -> Result<int16_t> {
    const Result<int16_t> end = ChainEnd(first, last, count, [&](int16_t at) {
      EntryRecord record;
      const Error error = ReadEntry(at, record);
      return error ? Result<int16_t>(error) : Result<int16_t>((record.*nextOf)());
    });
    if (!end || *end == kNoLink) return end;
    // Read afresh for each chain, since the same entry may be the last of all three. Writing back
    // an older copy would wipe out the link set just before.
    EntryRecord previous;
    if (const Error error = ReadEntry(*end, previous)) return error;
    (previous.*setNext)(n);
    if (const Error error = WriteEntry(*end, previous)) return error;
    return *end;
  };
  const auto firstAfter = [&](int16_t first, const Result<int16_t>& end) {
    // In an empty chain the new entry becomes the first as well as the last.
    return *end == kNoLink ? n : first;
  };

  const AuxiliaryLayout& layout = AuxiliaryLayoutFor(account_.Number());
  AuxiliaryRecord auxiliary;
  Result<int16_t> auxiliaryEnd = kNoLink;
  if (auxiliaryIndex != kNoLink) {
    if (const Error error = ReadAuxiliary(layout, auxiliaryIndex, auxiliary)) return error;
    auxiliaryEnd = appendTo(auxiliary.FirstEntry(), auxiliary.LastEntry(),
                            &EntryRecord::NextOfAuxiliary, &EntryRecord::SetNextOfAuxiliary);
    if (!auxiliaryEnd) return auxiliaryEnd.GetError();
  }
  const int16_t slot = entry.AccountSlot();
  // Leaves account_ holding the updated record, which stays the current account after the append.
  if (const Error error = ReadAccount(slot, account_)) return error;
  const Result<int16_t> accountEnd =
      appendTo(account_.FirstEntry(), account_.LastEntry(), &EntryRecord::NextOfAccount,
               &EntryRecord::SetNextOfAccount);
  if (!accountEnd) return accountEnd.GetError();
  const int j = entry.Journal();
  const Result<int16_t> journalEnd =
      appendTo(header_.JournalFirst(j), header_.JournalLast(j), &EntryRecord::NextOfJournal,
               &EntryRecord::SetNextOfJournal);
  if (!journalEnd) return journalEnd.GetError();

  const double amount = entry.Amount(50);
  if (auxiliaryIndex != kNoLink) {
    auxiliary.SetEntries(firstAfter(auxiliary.FirstEntry(), auxiliaryEnd), n);
    const size_t total = entry.IsDebit() ? layout.debitTotal : layout.creditTotal;
    auxiliary.SetAmount(total, auxiliary.Amount(total) + amount);
    auxiliary.SetLatestDate(Later(auxiliary.LatestDate(), entry.Date()));
    if (const Error error = WriteAuxiliary(auxiliaryIndex, auxiliary)) return error;
  }
  account_.SetEntries(firstAfter(account_.FirstEntry(), accountEnd), n);
  const size_t total = entry.IsDebit() ? AccountRecord::kDebitTotal : AccountRecord::kCreditTotal;
  account_.SetAmount(total, account_.Amount(total) + amount);
  account_.SetLatestDate(Later(account_.LatestDate(), entry.Date()));
  if (const Error error = WriteAccount(slot, account_)) return error;
  // Changes the header in memory only; AppendEntry writes it, or restores it on failure.
  header_.SetJournalFirst(j, firstAfter(header_.JournalFirst(j), journalEnd));
  header_.SetJournalLast(j, n);
  return kNoErr;
}

bool AccountingFileSet::AppendEntry(const NewEntry& given) {
  // A refused entry thus leaves neither a current entry nor a current auxiliary.
  entry_ = auxiliary_ = kNoLink;
  const int n = header_.EntryCount();
  if (n >= kMostRecords) return false;
  const int32_t number = NormaliseAccountNumber(given.account);
  position_ = FindAccountPosition(number);
  if (!position_) return false;
  const int16_t slot = index_[size_t(position_ - 1)].slot;
  if (ReadAccount(slot, account_)) return false;
  int16_t auxiliaryIndex = kNoLink;
  if (AccountHasAuxiliaries()) {
    const std::optional<int16_t> auxiliary = FindAuxiliaryIndex(given.auxiliaryKey);
    if (!auxiliary) return false;
    auxiliaryIndex = *auxiliary;
  }
  // A piece stays open until its entries balance: after 100 and -60 the balance is 40, and -40
  // closes it. Until then, new entries continue the piece of the file's last entry, in the same
  // journal and on the same date.
  const bool pieceOpen = !IsBalanced(pieceBalance_) && n > 0;
  EntryRecord previous;
  if (n > 0 && ReadEntry(int16_t(n - 1), previous)) return false;
  const int j = given.journal;
  if (j < 1 || j > kJournalCount) return false;
  if (pieceOpen && j != previous.Journal()) return false;
  if (pieceOpen && given.date != previous.Date()) return false;
  if (given.date < header_.EarliestEntryDate()) return false;

  EntryRecord entry;
  entry.SetAccountSlot(slot);
  entry.SetAuxiliary(auxiliaryIndex);
  entry.SetJournal(int16_t(j));
  entry.SetLettering(std::string_view(given.lettering).substr(0, kLongestLettering));
  entry.SetPiece(given.piece);
  entry.SetLabel(std::string_view(given.label).substr(0, kLongestEntryLabel));
  entry.SetSignedAmount(given.amount);
  entry.SetDate(given.date);
  entry.SetNextOfAccount(kNoLink);
  entry.SetNextOfJournal(kNoLink);
  entry.SetNextOfAuxiliary(kNoLink);
  if (settings_.HasAnalyticCode())
    entry.SetAnalyticCode(std::string_view(given.analyticCode).substr(0, kLongestAnalyticCode));
  if (pieceOpen) {
    if (previous.LineNumber() >= kMostRecords) return false;
    entry.SetPieceAndLine(previous.PieceNumber(), int16_t(previous.LineNumber() + 1));
  } else {
    if (header_.JournalPiece(j) >= kMostRecords) return false;
    entry.SetPieceAndLine(int16_t(header_.JournalPiece(j) + 1), 1);
  }

  const AccountingHeader before = header_;
  // Record n is written before anything points to it, and the links follow while n is still
  // uncounted.
  if (WriteEntry(int16_t(n), entry) || AppendEntryLinks(entry, int16_t(n), auxiliaryIndex)) {
    header_ = before;
    return false;
  }
  if (!pieceOpen) header_.SetJournalPiece(j, entry.PieceNumber());
  header_.SetLatestEntryDate(Later(header_.LatestEntryDate(), given.date));
  header_.SetEntryCount(n + 1);
  if (WriteAccountingHeader()) {
    header_ = before;
    return false;
  }
  // Updated only after the header is written, so a failed append leaves the piece open or closed
  // as it was.
  pieceBalance_ += entry.SignedAmount();
  entry_ = int16_t(n);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Lettering

// Only client and supplier auxiliaries letter: another account's auxiliary index would name a
// record of the other file.
std::string AccountingFileSet::NextLetteringCode() {
  if (auxiliary_ == kNoLink) return {};
  // Blanks rather than an empty string: there is a current auxiliary, but its kind takes no code.
  if (!settings_.IsClientOrSupplierAccount(account_.Number())) return std::string(kNotLettering);
  AuxiliaryRecord auxiliary;
  if (ReadAuxiliary(kClientSupplierLayout, auxiliary_, auxiliary)) return {};
  if (!auxiliary.Letters()) return std::string(kNotLettering);
  std::string highest;
  int steps = 0;
  const int count = header_.EntryCount();
  for (int16_t index = Step(auxiliary.FirstEntry(), steps, count); index != kNoLink;) {
    EntryRecord entry;
    if (ReadEntry(index, entry)) break;
    const std::string code = UpperStripped(entry.Lettering());
    // '@' comes just before 'A', so "AAA" is the lowest three-letter code to pass and blanks are
    // skipped. Stored codes AAB and AAD give AAD.
    if (code > (highest.empty() ? std::string("AA@") : highest) && code <= kHighestLettering)
      highest = code;
    if (index == auxiliary.LastEntry()) break;
    index = Step(entry.NextOfAuxiliary(), steps, count);
  }
  // The qualifier is needed because the plain name would find this member function. The argument
  // is empty when no entry carries a usable code.
  return zq::NextLetteringCode(highest);
}

bool AccountingFileSet::LetterCurrentEntry(std::string_view given) {
  if (entry_ == kNoLink) return true;
  const std::string code = UpperStripped(given.substr(0, kLongestLettering));
  EntryRecord current;
  if (ReadEntry(entry_, current)) return false;
  const int32_t account = AccountNumberOfSlot(current.AccountSlot());
  if (account < kLetteredAccountsFrom || account > kLetteredAccountsTo) return false;
  AuxiliaryRecord auxiliary;
  // The missing link is tested first, as ReadAuxiliary refuses an index outside the counted
  // records and Letters needs a record that was read.
  if (current.Auxiliary() == kNoLink ||
      ReadAuxiliary(kClientSupplierLayout, current.Auxiliary(), auxiliary) || !auxiliary.Letters())
    return false;

  // Entries are only collected during the walk, because the sum that decides whether to rewrite
  // them is known at its end.
  std::vector<int16_t> lettered;
  double sum = 0;
  int steps = 0;
  const int count = header_.EntryCount();
  for (int16_t index = Step(auxiliary.FirstEntry(), steps, count); index != kNoLink;) {
    EntryRecord entry;
    if (ReadEntry(index, entry)) return false;
    if (UpperStripped(entry.Lettering()) == code) {
      lettered.push_back(index);
      // Covers entries that already carry the code; the current one counts only if it is among
      // them.
      sum += entry.SignedAmount();
    }
    index = Step(entry.NextOfAuxiliary(), steps, count);
  }
  // The current entry always takes the code, balanced or not.
  if (!IsBalanced(sum)) lettered.clear();
  // Added only if absent, so the current entry is written once.
  if (std::ranges::find(lettered, entry_) == lettered.end()) lettered.push_back(entry_);
  for (const int16_t index : lettered) {
    EntryRecord entry;
    if (ReadEntry(index, entry)) return false;
    // In a balanced group this also brings the stored codes to one form, turning "aab" into "AAB".
    entry.SetLettering(code);
    if (WriteEntry(index, entry)) return false;
  }
  return true;
}

}  // namespace zq
