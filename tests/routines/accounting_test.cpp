/*
 * Runs methods that open, extend and walk a set of accounting files, and compares the variables
 * they leave and the bytes they write. The set is a main file with counts and journals, companions
 * for accounts, clients, other auxiliaries and entries, and an address file. SetUp writes an empty
 * set, or a test writes its own bytes; OpenLine must run before other commands, which work on the
 * one open set. Commands take their input from variables such as CNUM or EVAL and report in OKGS.
 * Later tests damage the files or let system calls fail, then reopen the set to see what was
 * really stored.
 */
#include "routines/accounting_files.h"
#include "routines/accounting_set.h"

#include "formruntime/printing/print_job.h"

#include "language/values/variables.h"
#include "platform/files/paths.h"
#include "platform/memory/memory.h"
#include "platform/resources/resources.h"
#include "platform/system/fault_seam.h"
#include "routines/data_fixture.h"
#include "support/hex.h"
#include "support/scoped_fault.h"
#include "support/temp_folder.h"

// An accounting package's exchange files, read and extended by methods.

namespace zq {
namespace {

namespace fs = std::filesystem;

constexpr size_t kHeaderSize = AccountingHeader::kSize;

// A set as the package leaves it before its first account: every journal empty, accounts and
// entries from 1 January 2024.
Bytes EmptyMainFile() {
  // Dates are three little-endian numbers, day, month and year, so E807 is 0x07E8, 2024. Two of
  // them stand at 26 and 32.
  Bytes main(kHeaderSize + AccountingHeader::kPrintRecordSize, 0);
  const Bytes firstOfJanuary = test::Hex("0100 0100 E807");
  std::ranges::copy(firstOfJanuary, main.begin() + 26);
  std::ranges::copy(firstOfJanuary, main.begin() + 32);
  for (int j = 1; j <= kJournalCount; ++j) {
    // Journals count from 1 and take 44 bytes each, so journal 1 has its part at 1072. The four
    // bytes are its first and last entry, both -1 for none.
    std::fill_n(main.begin() + 1028 + 44 * j, 4, 0xFF);
  }
  return main;
}

// n bytes of 0, for Hex.
std::string Zeros(size_t n) { return " " + std::string(2 * n, '0') + " "; }

// Overwrites in place and never lengthens the bytes, so the caller must see that the patch fits.
void Patch(Bytes& bytes, size_t at, std::string_view hex) {
  std::ranges::copy(test::Hex(hex), bytes.begin() + at);
}

// Each test starts with an empty, unopened set named Books. OpenItems(0) comes after the base
// class has set itself up.
class AccountingRoutines : public DataRoutineTest {
 protected:
  void SetUp() override {
    DataRoutineTest::SetUp();
    OpenItems(0);
    WriteSet(EmptyMainFile(), {}, {}, {}, {});
  }
  fs::path File(std::string_view suffix = "") const {
    return folder / ("Books" + std::string(suffix));
  }
  // Writes five of the files. The address file is left out, so a test that needs one beforehand
  // writes it itself.
  void WriteSet(const Bytes& main, const Bytes& accounts, const Bytes& clients, const Bytes& others,
                const Bytes& entries) {
    test::WriteWholeFile(File(), main);
    test::WriteWholeFile(File(".CPT"), accounts);
    test::WriteWholeFile(File(".Cl-Fo"), clients);
    test::WriteWholeFile(File(".Aux"), others);
    test::WriteWholeFile(File(".ECR"), entries);
  }
  // Ends with a line break so that further commands can be joined to it.
  std::string OpenLine() const {
    return "Open an accounting file set(\"" + PathToText(File()) + "\")\n";
  }
  // 1 after a command that did its work, 0 after one that was refused or failed.
  double Outcome() const { return Real("OKGS"); }

  // An account of the client range and one auxiliary of it, "Dupont" (7), with two address lines.
  void AddClient() {
    // Opens the set as well and leaves it open, so AddEntry can follow directly.
    RunText(OpenLine() +
            "CNUM:=41100000\nCAND:=0\nCANC:=0\nCLIB:=\"Clients\"\nAdd an account to the set\n"
            "ACPT:=41100000\nANUM:=7\nALIB:=\"Dupont\"\nAAND:=0\nAANC:=0\n"
            "AADR1:=\"1 rue X\"\nAADR2:=\"Paris\"\nAADR3:=\"\"\nAADR4:=\"\"\nACOM:=\"\"\n"
            "Add an auxiliary to the set");
    ASSERT_EQ(Outcome(), 1);
  }
  // In journal 3 on 15 March 2024, to the client's auxiliary.
  void AddEntry(std::string_view amount, int journal = 3, std::string_view date = "03/15/2024") {
    // 411 stands for account 41100000, and the date is written month first.
    RunText("ECPT:=411\nEAUX:=7\nEJOUR:=" + std::to_string(journal) +
            "\nELIB:=\"Invoice\"\nEPIEC:=\"F1\"\nELET:=\"\"\nEDAT:=!" + std::string(date) +
            "!\nEVAL:=" + std::string(amount) + "\nAdd an entry to the set");
  }
};

PROCESS_TEST(AccountingRoutines,
             AnAccountItsClientAndABalancedPieceAreWrittenAsThePackageReadsThem) {
  AddClient();
  // A negative amount is a debit. It leaves the piece unbalanced, and until the amounts add up to
  // 0 the next entry must have the same journal and date.
  AddEntry("-120.5");
  EXPECT_EQ(Outcome(), 1);
  AddEntry("120.5", 4);
  EXPECT_EQ(Outcome(), 0) << "another journal in the middle of a piece";
  AddEntry("120.5", 3, "03/16/2024");
  EXPECT_EQ(Outcome(), 0) << "another date in the middle of a piece";
  AddEntry("120.5");
  EXPECT_EQ(Outcome(), 1);

  // An amount takes ten bytes: a little-endian double and two more. The sign is not in it, so
  // -120.5 and 120.5 share these bytes and differ in a flag.
  const std::string slot = " 0000000000205E40 0000 ";  // 120.5
  const std::string none = Zeros(10);
  // E0227302 is 0x027322E0, 41100000. Then come the first and last auxiliary, both 0, the label in
  // 26 bytes, the date of the last entry, the first and last entry, 0 and 1, and the amounts, with
  // the debit total at 84 and the credit total at 94.
  EXPECT_EQ(test::ReadWholeFile(File(".CPT")),
            test::Hex("E0227302 0000 0000 07'Clients'" + Zeros(18) + "0F00 0300 E807  0000 0100" +
                      none + none + none + none + slot + slot));
  // The two address lines are offsets into the address file: 0, and 8 because "1 rue X" takes a
  // length byte and seven characters. An empty line has no place there and is stored as FFFFFFFF.
  EXPECT_EQ(test::ReadWholeFile(File(".Cl-Fo")),
            test::Hex("0100 0100 0700 00000000 08000000 FFFFFFFF FFFFFFFF FFFFFFFF"
                      " FFFFFFFF FFFFFFFF 06'Dupont'" +
                      Zeros(25) + "01 00" + none + slot + slot + none + none + none + none + none +
                      "0000 0100 FFFF 0F00 0300 E807"));
  EXPECT_EQ(test::ReadWholeFile(File(".adr")), test::Hex("07'1 rue X' 05'Paris'"));
  // Accounts are counted from slot 1, while auxiliaries and entries count from 0, hence 0100
  // followed by 0000 for the only account and its only client.
  const std::string entry = "0100 0000 0300 00000000 02'F1'" + Zeros(5) + "07'Invoice'" +
                            Zeros(24) + slot + "0F00 0300 E807";
  // The three links lead to the next entry of the account, the auxiliary and the journal: 1 from
  // the first entry, and FFFF, the end, from the second. The last two numbers are the piece and
  // the line in it, 1 and 1, then 1 and 2.
  EXPECT_EQ(test::ReadWholeFile(File(".ECR")),
            test::Hex(entry + " 01 00 0100 0100 0100 0100 0100" +  // a debit, and its links
                      entry + " 00 00 FFFF FFFF FFFF 0100 0200"));

  Bytes header = EmptyMainFile();
  // One account, no free slot, two entries and one client; 0E is 14, the length of the address
  // file, 8 bytes for the first line and 6 for the second.
  Patch(header, 0, "0100 0000 0200 0100 0E000000 0000");
  Patch(header, 20, "0080 E8030000");
  Patch(header, 38, "0F00 0300 E807");
  // Journal 3 now has entry 0 as its first and entry 1 as its last.
  Patch(header, 1028 + 44 * 3, "0000 0100 00000000 0000 0100");
  EXPECT_EQ(test::ReadWholeFile(File()), header);

  // The walk along the chains reads the same.
  RunText(
      "Load the account with a number(41100000)\nc:=OKGS\nGo to the first auxiliary\n"
      "Go to the first entry\ne1:=ENUM\nv1:=EVAL\nGo to the next entry\ne2:=ENUM\nv2:=EVAL\n"
      "Go to the next entry\nend:=Without a current entry");
  EXPECT_EQ(Real("c"), 1);
  EXPECT_EQ(Real("CPERD"), 120.5);
  EXPECT_EQ(Real("CPERC"), 120.5);
  EXPECT_EQ(Real("CAUX"), 1);
  EXPECT_EQ(Text("ALIB"), "Dupont");
  EXPECT_EQ(Real("AGEN"), 1);
  EXPECT_EQ(Real("ACPT"), 41100000);
  EXPECT_EQ(Text("AADR1"), "1 rue X");
  EXPECT_EQ(Text("AADR2"), "Paris");
  EXPECT_EQ(Text("ACOM"), "");
  EXPECT_EQ(Real("APERD"), 120.5);
  // ENUM is the piece times 100 plus the line, so the two lines of piece 1 are 101 and 102.
  EXPECT_EQ(Real("e1"), 101);
  EXPECT_EQ(Real("v1"), -120.5);
  EXPECT_EQ(Real("e2"), 102);
  EXPECT_EQ(Real("v2"), 120.5);
  // The step past the last entry is no failure. A walk learns of its end from "Without a current
  // entry", and the variables still hold the last entry.
  EXPECT_EQ(Real("OKGS"), 1);
  EXPECT_TRUE(Variable("end").AsBoolean());
  EXPECT_EQ(Real("EAUX"), 7);
  // It was given as 411, so the full number shows that it came from the stored account.
  EXPECT_EQ(Real("ECPT"), 41100000);
  EXPECT_EQ(Variable("EDAT").AsDate(), (DateRecord{15, 3, 2024}));

  // A second client without a first address line has its label there; 124 finds it by number.
  RunText(
      "ACPT:=41100000\nANUM:=8\nALIB:=\"Martin\"\nAADR1:=\"\"\nAADR2:=\"\"\n"
      "Add an auxiliary to the set\nLoad the account with a number(41100000)\n"
      "Find an auxiliary account(8)\nfound:=OKGS\nGo to the next auxiliary\nlast:=OKGS\n"
      "noAux:=Without a current auxiliary");
  EXPECT_EQ(Real("found"), 1);
  EXPECT_EQ(Text("AADR1"), "Martin");
  EXPECT_EQ(Text("AADR2"), "");
  EXPECT_EQ(Real("last"), 1) << "also at the end of the chain";
  EXPECT_TRUE(Variable("noAux").AsBoolean());

  // The next piece of the journal.
  AddEntry("0");
  RunText("Load the entry at a place(2)\nnoEntry:=Without a current entry");
  EXPECT_EQ(Real("ENUM"), 201);
  EXPECT_EQ(Real("EVAL"), 0) << "0 is a debit, and reads back as 0";
  // Loading by place fills the variables without making the entry current, so a walk cannot go on
  // from it.
  EXPECT_TRUE(Variable("noEntry").AsBoolean());
}

PROCESS_TEST(AccountingRoutines, AFreeSlotLosesNoAccount) {
  // Slot 1 free, slot 2 account 40100000; the header's counts are wrong and are recounted.
  Bytes main = EmptyMainFile();
  // The first two numbers of the header are the used and the free account slots.
  Patch(main, 0, "0500 0000");
  Bytes accounts(2 * AccountRecord::kSize, 0);
  // A0E06302 is 0x0263E0A0, 40100000. The FFFF pairs here and at 40 say that the account has no
  // auxiliaries and no entries. Slot 1 stays all zero, and a number of 0 marks it as free.
  Patch(accounts, AccountRecord::kSize, "A0E06302 FFFF FFFF 04'Gone'");
  Patch(accounts, AccountRecord::kSize + 40, "FFFF FFFF");
  // Five slots claimed, two there: the open is refused rather than reading past the end.
  WriteSet(main, accounts, {}, {}, {});
  RunText(OpenLine());
  EXPECT_EQ(Outcome(), 0);

  Patch(main, 0, "0100 0100");
  WriteSet(main, accounts, {}, {}, {});
  RunText(OpenLine() + "CNUM:=41100000\nCLIB:=\"New\"\nAdd an account to the set");
  EXPECT_EQ(Outcome(), 1);
  // The free slot is not filled: the new record goes to the end as the third.
  EXPECT_EQ(fs::file_size(File(".CPT")), 3 * AccountRecord::kSize) << "written behind the slots";
  RunText("CNUM:=40100000\nAdd an account to the set\ntwice:=OKGS");
  EXPECT_EQ(Real("twice"), 0) << "an account that exists is refused";

  RunText("Close the accounting file set\n" + OpenLine() +
          "Go to the first account\na:=CNUM\nGo to the next account\nb:=CNUM\nk:=OKGS\n"
          "Go to the next account\nk2:=OKGS\npast:=Beyond the last account\n"
          "Go to the next account");
  // The walk skips the free slot 1 and begins with the account in slot 2.
  EXPECT_EQ(Real("a"), 40100000);
  EXPECT_EQ(Real("b"), 41100000);
  EXPECT_EQ(Real("k"), 1);
  EXPECT_EQ(Real("k2"), 1) << "unchanged by the step past the last account";
  EXPECT_TRUE(Variable("past").AsBoolean());
  EXPECT_EQ(Outcome(), 0) << "already past it";
  const Bytes header = test::ReadWholeFile(File());
  // Two accounts and one free slot, three in all, as many as the file has records.
  EXPECT_EQ(header[0], 2);
  EXPECT_EQ(header[2], 1);
}

PROCESS_TEST(AccountingRoutines, AccountsAreFoundByTheirNormalisedNumber) {
  RunText(OpenLine() +
          "CNUM:=40100000\nAdd an account to the set\nCNUM:=41200000\nAdd an account to the set");
  RunText(
      "Load the account with a number(401)\nexact:=OKGS\nn1:=CNUM\n"
      "Load the account with a number(41000000)\nbetween:=OKGS\nn2:=CNUM\n"
      "CNUM:=0\nLoad the account with a number(50000000)\nabove:=OKGS");
  EXPECT_EQ(Real("exact"), 1);
  EXPECT_EQ(Real("n1"), 40100000);
  EXPECT_EQ(Real("between"), 0);
  // A number that is not there gives OKGS 0 and still loads the next greater account, here
  // 41200000 for 41000000. Above the highest account there is nothing to load, so CNUM keeps the 0
  // it was given.
  EXPECT_EQ(Real("n2"), 41200000) << "the next greater account";
  EXPECT_EQ(Real("above"), 0);
  EXPECT_EQ(Real("CNUM"), 0) << "nothing loaded";

  RunText("CNUM:=123456789\nAdd an account to the set");
  EXPECT_EQ(Outcome(), 1) << "stored as given";

  // A nine-digit account, which no lookup finds exactly, does not send the walk back.
  RunText("Go to the first account\ncount:=0\nn:=0");
  // Limited to six steps, so that a walk sent back to an earlier account fails the count instead
  // of running on without end.
  for (int i = 0; i < 6 && !Variable("stop").AsBoolean(); ++i)
    RunText("count:=count+1\nGo to the next account\nstop:=Beyond the last account");
  EXPECT_EQ(Real("count"), 3);

  for (const auto& [number, normalised] :
       {std::pair{411, 41100000}, {12345678, 12345678}, {123456789, 12345678}, {0, 0}})
    EXPECT_EQ(NormaliseAccountNumber(number), normalised) << number;
}

PROCESS_TEST(AccountingRoutines, EntriesThatBreakTheRulesAreRefused) {
  AddClient();
  RunText("CNUM:=60100000\nAdd an account to the set");  // no auxiliaries
  // Each line is put behind a set of valid values and spoils just one of them, so the refusal can
  // have no other cause.
  const struct {
    const char* lines;
    const char* why;
  } cases[] = {
      {"EJOUR:=0", "journal 0"},
      {"EJOUR:=33", "journal 33"},
      {"EDAT:=!12/31/2023!", "before the earliest date"},
      {"ECPT:=42", "no such account"},
      {"EAUX:=8", "no such auxiliary"},
      {"EAUX:=\"nobody\"", "no auxiliary of that label"},
  };
  for (const auto& c : cases) {
    RunText(std::string("ECPT:=411\nEAUX:=7\nEJOUR:=3\nEDAT:=!03/15/2024!\nEVAL:=10\n") + c.lines +
            "\nAdd an entry to the set");
    EXPECT_EQ(Outcome(), 0) << c.why;
  }
  // The refusals wrote nothing, not even part of a record.
  EXPECT_EQ(fs::file_size(File(".ECR")), 0u);
  // An auxiliary is found by its label too, and an account without auxiliaries takes none.
  RunText(
      "ECPT:=411\nEAUX:=\"pon\"\nEJOUR:=3\nEDAT:=!03/15/2024!\nEVAL:=10\n"
      "Add an entry to the set\nok1:=OKGS\nECPT:=601\nEVAL:=-10\nAdd an entry to the set");
  // "pon" is found inside "Dupont", so a part of the label is enough.
  EXPECT_EQ(Real("ok1"), 1);
  EXPECT_EQ(Outcome(), 1);
  // An account with entries but no auxiliary takes none.
  RunText("ACPT:=60100000\nANUM:=1\nALIB:=\"Late\"\nAdd an auxiliary to the set");
  EXPECT_EQ(Outcome(), 0);
}

PROCESS_TEST(AccountingRoutines, LetteringCodesFollowOneAnotherAndBalancedItemsShareOne) {
  AddClient();
  RunText(
      "Load the account with a number(41100000)\nGo to the first auxiliary\n"
      "code:=Next free lettering code");
  EXPECT_EQ(Text("code"), "aaa");
  // The code counts like a number of three letters: z goes to a and carries into the letter before
  // it, so AAZ gives aba. With no code yet it starts at aaa, and after ZZZ it begins there again.
  // Upper and lower case count the same.
  for (const auto& [highest, next] :
       {std::pair{"", "aaa"}, {"AAZ", "aba"}, {"AZZ", "baa"}, {"ZZZ", "aaa"}, {"ABC", "abd"}})
    EXPECT_EQ(NextLetteringCode(highest), next) << highest;

  AddEntry("-50");
  AddEntry("50");
  AddEntry("-30");
  AddEntry("30");
  // Entry 0 and 1 balance under one code; 2 alone does not.
  RunText(
      "Load the account with a number(41100000)\nGo to the first auxiliary\n"
      "Go to the first entry\nLetter the current entry(\"abc\")\nGo to the next entry\n"
      "Letter the current entry(\"ABC\")\nGo to the next entry\n"
      "Letter the current entry(\"abd\")\nGo to the first auxiliary\n"
      "code:=Next free lettering code");
  EXPECT_EQ(Outcome(), 1);
  // The highest stored code is ABD, so abe follows. Codes are stored in capitals and offered in
  // small letters.
  EXPECT_EQ(Text("code"), "abe");
  RunText(
      "Load the entry at a place(0)\nl0:=ELET\nLoad the entry at a place(1)\nl1:=ELET\n"
      "Load the entry at a place(2)\nl2:=ELET\nLoad the entry at a place(3)\nl3:=ELET");
  EXPECT_EQ(Text("l0"), "ABC");
  EXPECT_EQ(Text("l1"), "ABC");
  // The code is stored even though its entries do not balance.
  EXPECT_EQ(Text("l2"), "ABD");
  EXPECT_EQ(Text("l3"), "");

  // An account outside the client and supplier ranges: its auxiliaries and entries do not letter.
  RunText(
      "CNUM:=60100000\nAdd an account to the set\nACPT:=60100000\nANUM:=3\nALIB:=\"Shelf\"\n"
      "Add an auxiliary to the set\nECPT:=601\nEAUX:=3\nEJOUR:=5\nEVAL:=1\n"
      "Add an entry to the set\nLoad the account with a number(60100000)\n"
      "Go to the first auxiliary\nother:=Next free lettering code\n"
      "Go to the first entry\nLetter the current entry(\"xyz\")");
  // Three spaces instead of a code for an auxiliary outside both ranges, and lettering its entry
  // is refused.
  EXPECT_EQ(Text("other"), "   ");
  EXPECT_EQ(Outcome(), 0);
}

PROCESS_TEST(AccountingRoutines, DamagedSetsAreRefusedAndWalksEnd) {
  // A count over 32767.
  Bytes main = EmptyMainFile();
  // 0080 is 0x8000, 32768, in the place of the entry count: one more than a set may hold.
  Patch(main, 4, "0080");
  WriteSet(main, {}, {}, {}, {});
  RunText(OpenLine());
  EXPECT_EQ(Outcome(), 0);
  // The refused open has left no set open, so a command raises error 34 as well as setting OKGS to
  // 0.
  EXPECT_EQ(RunForError("Go to the next account"), Error{34});
  EXPECT_EQ(Outcome(), 0);

  // An auxiliary whose chain comes back to itself, and an entry whose chains do too.
  Bytes accounts(AccountRecord::kSize, 0);
  Patch(accounts, 0, "E0227302 0000 0000 01'C'");
  Patch(accounts, 40, "0000 0000");
  AuxiliaryRecord client = AuxiliaryRecord::NewClientSupplier();
  client.SetAccountSlot(1);
  client.SetNumber(7);
  // The client is record 0, so this makes it its own successor. The entry does the same with both
  // of its chains, and the client's last entry, 5, does not exist.
  client.SetNext(0);
  client.SetEntries(0, 5);
  client.SetAddressOffset(1, 400);  // past the end of the address file
  EntryRecord entry;
  entry.SetAccountSlot(1);
  entry.SetAuxiliary(0);
  entry.SetNextOfAccount(0);
  entry.SetNextOfAuxiliary(0);
  entry.SetLettering("ABC");
  main = EmptyMainFile();
  Patch(main, 0, "0100 0000 0100 0100");
  WriteSet(main, accounts, Bytes(client.Stored().begin(), client.Stored().end()), {},
           Bytes(entry.Bytes().begin(), entry.Bytes().begin() + EntryRecord::kShortSize));
  test::WriteWholeFile(File(".adr"), test::Hex("01'x'"));
  RunText(OpenLine() + "n:=0\nGo to the first auxiliary\nfound:=OKGS");
  EXPECT_EQ(Real("found"), 0) << "an address outside its file";
  RunText("code:=Next free lettering code\nGo to the first entry");
  // The bad address gave OKGS 0, yet the client is current: its entry's ABC is seen and abd
  // offered. The search has to follow the circular chain, so it must also end.
  EXPECT_EQ(Text("code"), "abd");
  // Five steps are the limit here and below, so a walk that never ends fails the test and does not
  // hang it.
  for (int i = 0; i < 5 && !Variable("none").AsBoolean(); ++i)
    RunText("n:=n+1\nGo to the next entry\nnone:=Without a current entry");
  EXPECT_TRUE(Variable("none").AsBoolean()) << "a circular chain ends";
  for (int i = 0; i < 5 && !Variable("noAux").AsBoolean(); ++i)
    RunText("Go to the next auxiliary\nnoAux:=Without a current auxiliary");
  EXPECT_TRUE(Variable("noAux").AsBoolean()) << "a circular chain ends";
}

// A record that cannot be read is not taken: the step gives OKGS 0 and leaves the variables of the
// record before it, for an account, an auxiliary and an entry alike.
PROCESS_TEST(AccountingRoutines, ARecordThatCannotBeReadIsNotTaken) {
  AddClient();
  AddEntry("100");
  RunText(
      "CNUM:=40100000\nCLIB:=\"Other\"\nAdd an account to the set\n"
      "Close the accounting file set\n" +
      OpenLine());
  const std::string toClient = "Load the account with a number(41100000)\n";
  const struct {
    const char* file;
    std::string before, step;
    const char* kept;
  } cases[] = {{".CPT", "", "Go to the first account", "CNUM"},
               {".Cl-Fo", toClient, "Go to the first auxiliary", "ANUM"},
               {".ECR", toClient + "Go to the first auxiliary\n", "Go to the first entry", "EVAL"}};
  // The account or client that leads to the record is loaded while everything is still readable,
  // so only the tested step can fail. The -5 is a value that no record holds, so any change to the
  // variable shows.
  for (const auto& [file, before, step, kept] : cases) {
    SCOPED_TRACE(step);
    RunText(before + kept + ":=-5");
    {
      const test::ScopedFault unreadable(
          {.calls = {SystemCall::kRead}, .times = test::kForever, .pathHolds = file});
      IgnoreError(RunForError(step));
      // Without this a step that never read the file would pass unnoticed.
      EXPECT_TRUE(unreadable.Fired());
    }
    EXPECT_EQ(Outcome(), 0);
    EXPECT_EQ(Real(kept), -5);
  }
}

PROCESS_TEST(AccountingRoutines, AFileOf32767RecordsTakesNoMore) {
  // Account 41100000 in slot 1 and 32766 free slots; 32767 client records and entries claimed.
  Bytes accounts(size_t(kMostRecords) * AccountRecord::kSize, 0);
  Patch(accounts, 0, "E0227302 FFFF FFFF");
  Patch(accounts, 40, "FFFF FFFF");
  Bytes main = EmptyMainFile();
  // FE7F is 0x7FFE, 32766, and FF7F is 32767. One used slot and 32766 free ones make a full file
  // of 32767.
  Patch(main, 0, "0100 FE7F FF7F FF7F");
  WriteSet(main, accounts, {}, {}, {});
  RunText(OpenLine() +
          "CNUM:=40100000\nAdd an account to the set\nnewAccount:=OKGS\n"
          "ACPT:=41100000\nANUM:=1\nAdd an auxiliary to the set\nnewClient:=OKGS\n"
          "ECPT:=411\nEJOUR:=1\nEDAT:=!02/01/2024!\nEVAL:=1\nAdd an entry to the set");
  // Even 32766 free slots do not help, since a new account goes behind the existing slots and not
  // into one of them.
  EXPECT_EQ(Real("newAccount"), 0);
  EXPECT_EQ(Real("newClient"), 0);
  EXPECT_EQ(Outcome(), 0) << "the entry";
  EXPECT_EQ(fs::file_size(File(".CPT")), accounts.size());
  EXPECT_EQ(fs::file_size(File(".Cl-Fo")), 0u);
  EXPECT_EQ(fs::file_size(File(".ECR")), 0u);
}

PROCESS_TEST(AccountingRoutines, AFailedOpenOrWriteIsNoSuccess) {
  // A file that another program holds for writing, the main file or a companion.
  for (const std::string_view suffix : {"", ".ECR"}) {
    // Holding the file open for writing stands in for the other program; the set has to be refused
    // whichever of its files is held.
    const Result<FileRef> held = OpenFileReadWrite(PathToText(File(suffix)), VolumeRef::kDefault);
    ASSERT_TRUE(held);
    RunText(OpenLine());
    EXPECT_EQ(Outcome(), 0) << suffix;
    EXPECT_FALSE(TheAccountingSet().IsOpen());
    (void)TbxFSClose(*held);
  }
  // What was opened before it was closed again: the main file opens for writing.
  const Result<FileRef> main = OpenFileReadWrite(PathToText(File()), VolumeRef::kDefault);
  ASSERT_TRUE(main);
  (void)TbxFSClose(*main);

  RunText(OpenLine());
  ASSERT_EQ(Outcome(), 1);
  const Bytes before = test::ReadWholeFile(File());
  // Here every write fails, whatever the file. The hook is global, so it is taken away before the
  // files are read and compared.
  gFaultHook = [](SystemCall call, std::string_view) {
    return call == SystemCall::kWrite ? Error{-34} : kNoErr;
  };
  RunText("CNUM:=41100000\nAdd an account to the set");
  gFaultHook = nullptr;
  EXPECT_EQ(Outcome(), 0);
  EXPECT_EQ(test::ReadWholeFile(File()), before);
  // A lookup shows that the account is also absent from what the open set holds in memory, not
  // just from the files.
  RunText("Load the account with a number(41100000)");
  EXPECT_EQ(Outcome(), 0) << "the account that failed is not in the set";

  RunText("Close the accounting file set");
  EXPECT_EQ(RunForError("Add an account to the set"), Error{34});
  EXPECT_EQ(Outcome(), 0);
  EXPECT_EQ(RunForError("t:=Without a current entry"), Error{34});
}

PROCESS_TEST(AccountingRoutines, TheSettingsResourceMovesTheRangesAndAddsTheAnalyticCode) {
  const std::string resources = PathToText(File(".RSR"));
  ASSERT_EQ(TbxCreateResFile(resources), kNoErr);
  const ResFileRef file = TbxOpenResFile(resources);
  ASSERT_NE(file, kNoResFile);
  // Together these two bytes move the client range from the 41 accounts to the 21 accounts and
  // lengthen an entry from 78 to 88 bytes.
  Bytes settings(72, 0);
  settings[28] = 1;
  settings[70] = 1;
  {
    const ScopedResFile use(file);
    ASSERT_EQ(TbxAddResource(TbxNewHandleFrom(settings), "SE01"_cc, 256), kNoErr);
  }
  // Closed before the set is opened, so that opening finds the settings in the file.
  ASSERT_EQ(TbxCloseResFile(file), kNoErr);

  RunText(OpenLine() +
          "CNUM:=21100000\nAdd an account to the set\nCNUM:=41100000\nAdd an account to the set\n"
          "ACPT:=21100000\nANUM:=1\nALIB:=\"Client\"\nAdd an auxiliary to the set\n"
          "ACPT:=41100000\nANUM:=2\nALIB:=\"Another\"\nAdd an auxiliary to the set\n"
          "ECPT:=211\nEAUX:=1\nEJOUR:=1\nEDAT:=!02/01/2024!\nEVAL:=5\nEANA:=\"AN-1\"\n"
          "Add an entry to the set\nok:=OKGS\nLoad the entry at a place(0)\n"
          "Load the account with a number(41100000)\nGo to the first auxiliary");
  EXPECT_EQ(Real("ok"), 1);
  EXPECT_EQ(Text("EANA"), "AN-1");
  EXPECT_EQ(fs::file_size(File(".ECR")), 88u);
  // The sizes tell where each auxiliary went: a client record has 160 bytes, any other auxiliary
  // 104.
  EXPECT_EQ(fs::file_size(File(".Cl-Fo")), 160u) << "21100000 is a client";
  EXPECT_EQ(fs::file_size(File(".Aux")), 104u) << "41100000 is not";
  EXPECT_EQ(Text("ALIB"), "Another");
  // AGEN is 1 for an auxiliary among the clients and 0 for this one, which has no address lines
  // either.
  EXPECT_EQ(Real("AGEN"), 0);
  EXPECT_EQ(Text("AADR1"), "");
}

PROCESS_TEST(AccountingRoutines, AnEntryThatFailsPartWayCanBeAddedAgain) {
  AddClient();
  AddEntry("-120.5");
  ASSERT_EQ(Outcome(), 1);
  RunText("Close the accounting file set");
  std::vector<Bytes> saved;
  for (const char* suffix : {"", ".CPT", ".Cl-Fo", ".ECR"})
    saved.push_back(test::ReadWholeFile(File(suffix)));
  // Static, so that the hook, a lambda without captures, can reach them.
  static int writes;
  static int failing;
  // Lets the first write fail, then the second, and so on, each time from the same saved files,
  // until an append gets through without reaching the failing write.
  for (failing = 1; failing <= 12; ++failing) {
    int i = 0;
    for (const char* suffix : {"", ".CPT", ".Cl-Fo", ".ECR"})
      test::WriteWholeFile(File(suffix), saved[size_t(i++)]);
    writes = 0;
    RunText(OpenLine());
    gFaultHook = [](SystemCall call, std::string_view path) {
      const bool ours = path.find("Books") != std::string_view::npos;
      // The order of the conditions matters: the counter goes up only for writes to the set's own
      // files, so other writes do not shift which one fails.
      return ours && call == SystemCall::kWrite && ++writes == failing ? Error{-34} : kNoErr;
    };
    AddEntry("120.5");
    gFaultHook = nullptr;
    // Fewer writes than the number that was to fail means that the append finished undisturbed.
    const bool failed = writes >= failing;
    EXPECT_EQ(Outcome(), failed ? 0 : 1) << "failing write " << failing;
    if (failed) {
      AddEntry("120.5");
      EXPECT_EQ(Outcome(), 1) << "failing write " << failing;
    }
    // Closing and opening again makes the walk read what the files hold and not what is left in
    // memory.
    RunText("Close the accounting file set\n" + OpenLine() +
            "Load the account with a number(41100000)\nGo to the first auxiliary\n"
            "Go to the first entry\ne1:=ENUM\nGo to the next entry\ne2:=ENUM\n"
            "Go to the next entry\nend:=Without a current entry\n"
            "Load the account with a number(60100000)");
    EXPECT_EQ(Real("e1"), 101) << "failing write " << failing;
    EXPECT_EQ(Real("e2"), 201) << "failing write " << failing;  // a piece of its own
    EXPECT_TRUE(Variable("end").AsBoolean()) << "failing write " << failing;
    // Byte 4 is the low byte of the entry count, which must be 2 and not 3 after a failure and a
    // second attempt.
    EXPECT_EQ(test::ReadWholeFile(File()).at(4), 2) << "two entries, failing write " << failing;
    if (!failed) break;
  }
  EXPECT_GT(failing, 5) << "the append writes the entry, three links, two records and the header";
}

// An auxiliary, or an account, whose append fails at any of its writes is not counted: the set
// reads as it did, and the same append made again adds it once.
PROCESS_TEST(AccountingRoutines, AnAuxiliaryOrAccountThatFailsPartWayCanBeAddedAgain) {
  AddClient();
  RunText("Close the accounting file set");
  std::vector<Bytes> saved;
  const char* const suffixes[] = {"", ".CPT", ".Cl-Fo", ".Aux", ".ECR"};
  for (const char* suffix : suffixes) saved.push_back(test::ReadWholeFile(File(suffix)));
  const std::string addMartin =
      "ACPT:=41100000\nANUM:=8\nALIB:=\"Martin\"\nAAND:=0\nAANC:=0\nAADR1:=\"\"\nAADR2:=\"\"\n"
      "AADR3:=\"\"\nAADR4:=\"\"\nACOM:=\"\"\nAdd an auxiliary to the set";
  const std::string addAccount = "CNUM:=60100000\nCAND:=0\nCANC:=0\nCLIB:=\"Buying\"\n"
                                 "Add an account to the set";
  static int writes;
  static int failing;
  // Both appends go through the same series of failures; the checks at the end differ in which
  // chain has grown.
  for (const std::string* append : {&addMartin, &addAccount}) {
    for (failing = 1; failing <= 12; ++failing) {
      SCOPED_TRACE("failing write " + std::to_string(failing));
      // Puts the files back as they were before the append, so one round's damage cannot reach the
      // next.
      for (size_t i = 0; i < std::size(suffixes); ++i)
        test::WriteWholeFile(File(suffixes[i]), saved[i]);
      writes = 0;
      RunText(OpenLine());
      gFaultHook = [](SystemCall call, std::string_view path) {
        const bool ours = path.find("Books") != std::string_view::npos;
        return ours && call == SystemCall::kWrite && ++writes == failing ? Error{-34} : kNoErr;
      };
      RunText(*append);
      gFaultHook = nullptr;
      const bool failed = writes >= failing;
      EXPECT_EQ(Outcome(), failed ? 0 : 1);
      if (failed) {
        RunText(*append);
        EXPECT_EQ(Outcome(), 1);
      }
      RunText("Close the accounting file set\n" + OpenLine() +
              "Load the account with a number(41100000)\nGo to the first auxiliary\na1:=ANUM\n"
              "Go to the next auxiliary\na2:=ANUM\nGo to the next auxiliary\n"
              "end:=Without a current auxiliary\nGo to the first account\nc1:=CNUM\n"
              "Go to the next account\nc2:=CNUM\nGo to the next account\n"
              "past:=Beyond the last account\nClose the accounting file set");
      EXPECT_EQ(Real("a1"), 7);
      EXPECT_TRUE(Variable("end").AsBoolean());
      EXPECT_TRUE(Variable("past").AsBoolean());
      if (append == &addMartin) {
        EXPECT_EQ(Real("a2"), 8);
        // With a single account the step beyond it leaves CNUM as it was, so both values are
        // equal.
        EXPECT_EQ(Real("c2"), Real("c1")) << "one account only";
      } else {
        EXPECT_EQ(Real("c1"), 41100000);
        EXPECT_EQ(Real("c2"), 60100000);
      }
      if (!failed) break;
    }
    EXPECT_GT(failing, 2) << "the append writes the record, the links and the header";
  }
}

// A client whose address file cannot be opened is not added: the set stays as it was, and the
// same auxiliary is added once the file opens again.
PROCESS_TEST(AccountingRoutines, AClientWhoseAddressFileCannotBeOpenedIsNotAdded) {
  AddClient();
  RunText("Close the accounting file set");
  const char* const suffixes[] = {"", ".CPT", ".Cl-Fo", ".Aux", ".ECR", ".adr"};
  std::vector<Bytes> saved;
  for (const char* suffix : suffixes) saved.push_back(test::ReadWholeFile(File(suffix)));
  const std::string addMartin =
      "ACPT:=41100000\nANUM:=8\nALIB:=\"Martin\"\nAAND:=0\nAANC:=0\nAADR1:=\"2 rue Y\"\n"
      "AADR2:=\"\"\nAADR3:=\"\"\nAADR4:=\"\"\nACOM:=\"\"\nAdd an auxiliary to the set";
  RunText(OpenLine());
  gFaultHook = [](SystemCall call, std::string_view path) {
    // Only opening the address file fails; the set's other files open as usual.
    return call == SystemCall::kOpen && path.ends_with(".adr") ? Error{-54} : kNoErr;
  };
  RunText(addMartin);
  gFaultHook = nullptr;
  EXPECT_EQ(Outcome(), 0);
  RunText("Close the accounting file set");
  for (size_t i = 0; i < std::size(suffixes); ++i) {
    // All six files must be the same to the byte, so neither the record nor the counts in the
    // header may be written before the address file is open.
    EXPECT_EQ(test::ReadWholeFile(File(suffixes[i])), saved[i]) << suffixes[i];
  }
  RunText(OpenLine() + addMartin);
  EXPECT_EQ(Outcome(), 1);
  RunText("Close the accounting file set");
  // The new line stands there once, behind the two old ones: the failed attempt left nothing in
  // between.
  EXPECT_EQ(test::ReadWholeFile(File(".adr")), test::Hex("07'1 rue X' 05'Paris' 07'2 rue Y'"));
}

PROCESS_TEST(AccountingRoutines, RewrittenRecordsKeepTheBytesThatNoFieldNames) {
  AddClient();
  AddEntry("-1");
  RunText("Close the accounting file set");
  Bytes entries = test::ReadWholeFile(File(".ECR"));
  // The amount's slot runs from 50 to 59, and the double fills only its first eight bytes. Byte 67
  // follows the debit flag.
  Patch(entries, 58, "CDEF");  // the end of the amount's slot
  Patch(entries, 67, "AB");
  test::WriteWholeFile(File(".ECR"), entries);
  Bytes accounts = test::ReadWholeFile(File(".CPT"));
  // The label starts at 8 and "Clients" takes a length byte and seven characters, so 16 is the
  // first byte behind it.
  Patch(accounts, 8 + 8, "7777");  // behind the label's characters
  Patch(accounts, 92, "1122");     // the end of the debit total's slot
  test::WriteWholeFile(File(".CPT"), accounts);

  RunText(OpenLine());
  AddEntry("1");  // relinks entry 0 and rewrites the account
  ASSERT_EQ(Outcome(), 1);
  entries = test::ReadWholeFile(File(".ECR"));
  EXPECT_EQ(Bytes(entries.begin() + 58, entries.begin() + 60), test::Hex("CDEF"));
  EXPECT_EQ(entries[67], 0xAB);
  // The three links now lead to entry 1, which proves that the record was rewritten around the
  // bytes that were kept.
  EXPECT_EQ(Bytes(entries.begin() + 68, entries.begin() + 74), test::Hex("0100 0100 0100"));
  accounts = test::ReadWholeFile(File(".CPT"));
  EXPECT_EQ(Bytes(accounts.begin() + 16, accounts.begin() + 18), test::Hex("7777"));
  EXPECT_EQ(Bytes(accounts.begin() + 92, accounts.begin() + 94), test::Hex("1122"));
}

PROCESS_TEST(AccountingRoutines, AnOpenSetGivesItsPrintRecordToTheApplication) {
  PrintRecord record;
  record.style.pageHeight = 700;
  record.style.pageWidth = 500;
  Bytes main = EmptyMainFile();
  const Bytes stored = EncodePrintRecord(record, ByteOrder::kLittle);
  std::ranges::copy(stored, main.begin() + AccountingHeader::kPrintRecordAt);
  WriteSet(main, {}, {}, {}, {});
  // With one companion gone the open fails although the main file is sound, so the print record
  // may be taken over only once the companions are open too.
  std::filesystem::remove(File(".Aux"));
  RunText(OpenLine());
  EXPECT_EQ(Outcome(), 0) << "a companion is missing";
  EXPECT_NE(gPrintRecord.style.pageHeight, 700) << "a failed open changes nothing";
  WriteSet(main, {}, {}, {}, {});
  RunText(OpenLine());
  EXPECT_EQ(Outcome(), 1);
  EXPECT_EQ(gPrintRecord.style.pageHeight, 700);
  EXPECT_EQ(gPrintRecord.style.pageWidth, 500);
}

TEST(AccountingFiles, SettingsChooseTheRangesAndTheEntrySize) {
  // Without the resource the defaults hold: entries of 78 bytes, clients from 41000000, suppliers
  // just below that, and 42000000 in neither range.
  const AccountingSettings missing = AccountingSettings::Decode({});
  EXPECT_EQ(missing.entrySize, 78u);
  EXPECT_TRUE(missing.IsClient(41000000));
  EXPECT_TRUE(missing.IsSupplier(40999999));
  EXPECT_FALSE(missing.IsClientOrSupplierAccount(42000000));
  Bytes resource(72, 0);
  resource[28] = 1;
  resource[70] = 1;
  const AccountingSettings set = AccountingSettings::Decode(resource);
  EXPECT_EQ(set.entrySize, 88u);
  EXPECT_TRUE(set.IsClient(21000000));
  EXPECT_FALSE(set.IsClient(41000000));
  // An empty string is still one byte, its length of 0. A length of 3 with two characters behind
  // it gives no string at all, and 300 characters are cut to 200.
  EXPECT_EQ(EncodeAddressString(""), Bytes{0});
  EXPECT_EQ(DecodeAddressString(test::Hex("03'ab'")), std::nullopt);
  EXPECT_EQ(DecodeAddressString(EncodeAddressString(std::string(300, 'x')))->size(), 200u);
}

}  // namespace
}  // namespace zq
