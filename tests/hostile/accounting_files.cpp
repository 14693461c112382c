/*
 * Runs the accounting file set over damaged copies of a small valid set. Sound() builds that set
 * once and keeps its bytes in memory; each call patches a copy, writes it to a temporary folder of
 * its own and opens it there. The walks over accounts, auxiliaries and entries come first, and the
 * appends follow, since they change the set. Step limits turn an endless chain into a test
 * failure.
 */
#include "hostile/accounting_files.h"

#include <gtest/gtest.h>

#include "platform/files/paths.h"
#include "routines/accounting_set.h"
#include "support/temp_folder.h"

namespace zq::hostile {
namespace {

// The place in this list is also the index into the file arrays and the number that a patch
// selects. The empty suffix must stay first, because Sound() puts the header into files[0].
constexpr std::string_view kSuffixes[] = {"",
                                          AccountingFileSet::kEntriesSuffix,
                                          AccountingFileSet::kAccountsSuffix,
                                          AccountingFileSet::kClientSupplierSuffix,
                                          AccountingFileSet::kAuxiliariesSuffix,
                                          AccountingFileSet::kAddressesSuffix};
constexpr size_t kFileCount = std::size(kSuffixes);
constexpr size_t kPatchBytes = 4;
// More steps than the longest chain that the counts allow.
constexpr int kMostSteps = kMostRecords + 2;

struct SoundSet {
  test::TempFolder folder;
  std::string main;
  Bytes files[kFileCount];
};

std::string MainPath(const test::TempFolder& folder) { return PathToText(folder / "Books"); }

void ReadFiles(const std::string& main, Bytes (&files)[kFileCount]) {
  for (size_t i = 0; i < kFileCount; ++i)
    files[i] = test::ReadWholeFile(main + std::string(kSuffixes[i]));
}

void WriteFiles(const std::string& main, const Bytes (&files)[kFileCount]) {
  for (size_t i = 0; i < kFileCount; ++i)
    test::WriteWholeFile(main + std::string(kSuffixes[i]), files[i]);
}

// Built through the set itself, from an empty header.
const SoundSet& Sound() {
  // Built on the first call and never deleted, so no destructor runs for it at exit. Callers share
  // it and must copy the bytes before changing them.
  static SoundSet* sound = [] {
    auto* made = new SoundSet;
    made->main = MainPath(made->folder);
    Bytes header(AccountingHeader::kItemsAt, 0);
    // Sets four bytes for each journal, 1072 to 1075 for the first; the rest of the header stays
    // zero. kItemsAt must lie beyond the last of these groups, or the fill would run past the
    // header.
    for (int j = 1; j <= kJournalCount; ++j) std::fill_n(header.begin() + 1028 + 44 * j, 4, 0xFF);
    made->files[0] = header;
    WriteFiles(made->main, made->files);
    AccountingFileSet set;
    EXPECT_EQ(set.Open(made->main), kNoErr);
    EXPECT_TRUE(set.AppendAccount({.number = 41100000, .label = "Clients"}));
    EXPECT_TRUE(set.AppendAccount({.number = 60100000, .label = "Stock"}));
    EXPECT_TRUE(set.AppendAuxiliary(
        {.account = 41100000, .number = 7, .label = "Dupont", .addresses = {"", "Paris"}}));
    EXPECT_TRUE(set.AppendAuxiliary({.account = 60100000, .number = 2, .label = "Shelf"}));
    // The first auxiliary is addressed once by number and once by label, and the amounts of each
    // account add up to zero.
    for (const auto& [account, key, amount] : {std::tuple{41100000, "7", -10.0},
                                               {41100000, "Dupont", 10.0},
                                               {60100000, "2", 5.0},
                                               {60100000, "2", -5.0}}) {
      EXPECT_TRUE(set.AppendEntry({.account = account,
                                   .auxiliaryKey = key,
                                   .journal = 2,
                                   .lettering = "AB",
                                   .date = {2, 1, 2024},
                                   .amount = amount}));
    }
    // Closed before the files are read back, so that the bytes kept are those of a finished set.
    set.Close();
    ReadFiles(made->main, made->files);
    return made;
  }();
  return *sound;
}

// The chain walks end by themselves; this only keeps a failure from hanging the run.
template <typename Step>
void Walk(bool started, Step step, const char* what) {
  // When started is false, step is never called. Otherwise it runs at most kMostSteps times, and
  // reaching that number counts as a failure.
  int steps = 0;
  while (started && step() && ++steps < kMostSteps) {
  }
  EXPECT_LT(steps, kMostSteps) << what << " did not end";
}

}  // namespace

bool TryAccountingFiles(ByteSpan input) {
  const SoundSet& sound = Sound();
  const test::TempFolder folder;
  const std::string main = MainPath(folder);
  Bytes files[kFileCount];
  for (size_t i = 0; i < kFileCount; ++i) files[i] = sound.files[i];
  // The patch 81 10 00 FF selects file 3, as 0x81 is 129 and 129 % 6 is 3. The offset is low byte
  // first, here 16, and the high bit of the first byte then cuts the file to 16 bytes. The min
  // keeps a cut from lengthening a file, and one to three bytes left over at the end are ignored.
  for (size_t at = 0; at + kPatchBytes <= input.size(); at += kPatchBytes) {
    Bytes& file = files[input[at] % kFileCount];
    const size_t offset = size_t(input[at + 1]) | size_t(input[at + 2]) << 8;
    if (offset < file.size()) file[offset] = input[at + 3];
    if (input[at] & 0x80) file.resize(std::min(file.size(), offset));
  }
  WriteFiles(main, files);

  AccountingFileSet set;
  // Refusing a damaged set is a valid outcome, not a failure.
  if (set.Open(main)) return false;
  int accounts = 0;
  // The loop goes on while the optional holds a value, even false; an empty one ends it.
  for (std::optional<bool> more = set.FirstAccount(); more && accounts < kMostSteps;
       more = set.NextAccount(), ++accounts) {
    Walk(
        set.FirstAuxiliary(), [&] { return set.NextAuxiliary() && set.HasCurrentAuxiliary(); },
        "an auxiliary chain");
    (void)set.NextLetteringCode();
    Walk(
        set.FirstEntry(), [&] { return set.NextEntry() && set.HasCurrentEntry(); },
        "an entry chain");
    (void)set.FirstEntry();
    (void)set.LetterCurrentEntry("xy");
    (void)set.FindAuxiliary("Dup");
    (void)set.FindAuxiliary("7");
  }
  EXPECT_LT(accounts, kMostSteps) << "the accounts did not end";
  // Starts at -1, below the first entry, and goes up to the count itself. The header may be
  // damaged, so the count need not match the entries present.
  for (int n = -1; n <= set.Header().EntryCount(); ++n) (void)set.LoadEntryAt(n);
  (void)set.AppendAccount({.number = 40100000});
  (void)set.AppendAuxiliary({.account = 41100000, .number = 8, .label = "Martin"});
  (void)set.AppendEntry(
      {.account = 411, .auxiliaryKey = "8", .journal = 3, .date = {3, 1, 2024}, .amount = 1});
  (void)set.LoadAccountByNumber(41100000);
  // The results above are dropped, because a damaged set may turn down any of these calls.
  set.Close();
  return true;
}

}  // namespace zq::hostile
