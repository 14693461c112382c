#include "selection/search/search.h"

#include "foundation/settings/cust_settings.h"
#include "foundation/text/collation_tables.h"
#include "language/values/variables.h"
#include "platform/system/clock.h"
#include "platform/system/fault_seam.h"
#include "selection/records/named_sets.h"
#include "selection/search/relations.h"
#include "selection/search/search_request.h"
#include "selection/tables_fixture.h"
#include "storage/access/data_access.h"
#include "storage/access/index_requests.h"
#include "storage/access/transactions.h"
#include "storage/cache/cache_contents.h"
#include "storage/cache/flush.h"
#include "storage/cache/index_page_cache.h"
#include "storage/cache/record_cache.h"
#include "storage/format/addresses.h"
#include "storage/format/record_format.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"
#include "support/hex.h"
#include "support/scoped_fault.h"

namespace zq::test {
namespace {

using enum Comparator;
using enum Conjunction;
using Search = TablesTest;
using F = FieldValue;

std::vector<int32_t> Found(std::vector<CriteriaLine> lines, SearchOptions options = {},
                           int table = kItems) {
  EXPECT_TRUE(ExecuteSearch(table, std::move(lines), options));
  std::vector<int32_t> records = Selected(table);
  std::ranges::sort(records);
  return records;
}

// Runs the function while no index can be used.
auto WithoutIndexes(const auto& function) {
  for (DataIndex& index : DataFileInUse().file->indexes) index.markedForRebuild = true;
  const ScopeExit restore([] {
    for (DataIndex& index : DataFileInUse().file->indexes) index.markedForRebuild = false;
  });
  return function();
}

CriteriaLine RandomLine(std::mt19937& random) {
  CriteriaLine line{.conjunction = random() % 2 ? kAnd : Conjunction(random() % 4),
                    .field = int16_t(1 + random() % kOwner),
                    .comparator = Comparator(1 + random() % (random() % 4 ? 6 : 8))};
  if (line.field == kParts) line.subfields = {1};
  if (random() % 12 == 0) line = {line.conjunction, kOwners, kName, {}, line.comparator};
  const int table = line.table ? line.table : kItems;
  line.value =
      RandomValue(LocateField(table, line.field, line.subfields).Descriptor().type, random);
  std::string& text = line.value.bytes;
  if (random() % 2) text.insert(random() % 4 ? text.size() : text.size() / 2, "@");
  return line;
}

PROCESS_TEST(Search, FindsWhatTheLinesSay) {
  Open();
  Add({{kId, F::Longint(7)}, {kName, F::Alpha("Ann")}}, kOwners);
  Add({{kId, F::Longint(8)}, {kName, F::Alpha("Bob")}}, kOwners);
  Add({{kName, F::Alpha("\x8E"
                        "clair")},
       {kAmount, F::Real(10.00001)},
       {kOwner, F::Longint(8)}});
  Add({{kName, F::Alpha("Eclipse")}, {kAmount, F::Real(10)}, {kRank, F::Integer(-32768)}});
  Add({{kName, F::Alpha("gone")}});
  Add({{kName, F::Alpha("pear")}, {kNotes, F::Text("a Ripe one")}, {kOwner, F::Longint(7)}});
  Delete(2);

  const std::pair<std::vector<CriteriaLine>, std::vector<int32_t>> cases[] = {
      {{{kNone, 0, kName, {}, kEqual, F::Alpha("ecl@")}}, {0, 1}},
      {{{kNone, 0, kName, {}, kEqual, F::Alpha("e@r")}}, {0}},
      {{{kNone, 0, kName, {}, kNotEqual, F::Alpha("PEAR")}}, {0, 1}},
      {{{kNone, 0, kAmount, {}, kGreater, F::Real(10)}}, {0}},
      {{{kNone, 0, kRank, {}, kLess, F::Longint(0)}}, {1}},
      {{{kNone, 0, kNotes, {}, kContains, F::Alpha("ripe")}}, {3}},
      {{{kNone, kOwners, kName, {}, kEqual, F::Alpha("bob")}}, {0}},
      {{{kNone, 0, kName, {}, kEqual, F::Alpha("pear")},
        {kOr, 0, kAmount, {}, kGreaterOrEqual, F::Real(10)},
        {kExcept, 0, kOwner, {}, kEqual, F::Longint(7)}},
       {0, 1}},
  };
  for (const auto& [lines, records] : cases) {
    EXPECT_EQ(Found(lines), records) << lines[0].value.bytes;
    EXPECT_EQ(WithoutIndexes([&] { return Found(lines); }), records) << lines[0].value.bytes;
  }
  // A line on the items judges each owner by the items that relate to it, whichever item is
  // current: Ann (7) has the pear, Bob (8) the \x8Eclair, no one the Eclipse.
  const std::pair<CriteriaLine, std::vector<int32_t>> ownerCases[] = {
      {{kNone, kItems, kName, {}, kEqual, F::Alpha("pear")}, {0}},
      {{kNone, kItems, kAmount, {}, kGreater, F::Real(10)}, {1}},
      {{kNone, kItems, kName, {}, kEqual, F::Alpha("ecl@")}, {1}},
      {{kNone, kItems, kName, {}, kEqual, F::Alpha("gone")}, {}},
      {{kNone, kItems, kNotes, {}, kContains, F::Alpha("ripe")}, {0}},
      {{kNone, kItems, kNotes, {}, kContains, F::Alpha("raw")}, {}},
  };
  for (const auto& [line, owners] : ownerCases) {
    EXPECT_EQ(Found({line}, {}, kOwners), owners) << line.value.bytes;
    EXPECT_EQ(WithoutIndexes([&] { return Found({line}, {}, kOwners); }), owners)
        << line.value.bytes;
  }

  ReplaceSelection(kItems, RecordList(std::vector{0, 1}));
  ASSERT_EQ(RelateOneSelection(kItems, kOwners), kNoErr);
  EXPECT_EQ(Selected(kOwners), std::vector{1});
  ASSERT_EQ(RelateManyThroughIndex({kItems, kOwner}), kNoErr);
  EXPECT_EQ(Selected(), std::vector{0});
  EXPECT_EQ(RelateManyThroughIndex({kItems, kRank}), kErrFieldNotRelated);

  // Stopped after its first record, relating one keeps the records found so far and fails;
  // relating many, stopped, keeps the selection that there was.
  ReplaceSelection(kItems, RecordList(std::vector{0, 3}));
  user.onProgress = [steps = 0](int32_t, int32_t) mutable { return ++steps >= 2; };
  EXPECT_EQ(RelateOneSelection(kItems, kOwners), kErrUserCancelled);
  EXPECT_EQ(Selected(kOwners), std::vector{1});
  user.onProgress = [](int32_t, int32_t) { return true; };
  EXPECT_EQ(RelateManyThroughIndex({kItems, kOwner}), kErrUserCancelled);
  EXPECT_EQ(Selected(), (std::vector{0, 3}));
  user.onProgress = {};
}

// An alpha value counts as far as its field reaches, with an index or without one; a text counts
// whole.
PROCESS_TEST(Search, AnAlphaValueCountsByItsFirstEightyCharactersAndATextWhole) {
  Open();
  const std::string common(kMaxAlphaLength, 'n');
  Add({{kName, F::Alpha(common)}, {kNotes, F::Text(common + "a")}});
  Add({{kName, F::Alpha("other")}, {kNotes, F::Text(common + "b")}});
  const std::pair<CriteriaLine, std::vector<int32_t>> cases[] = {
      {{kNone, 0, kName, {}, kEqual, F::Alpha(common + "z")}, {0}},
      {{kNone, 0, kNotes, {}, kEqual, F::Text(common + "a")}, {0}},
      {{kNone, 0, kNotes, {}, kGreater, F::Text(common + "a")}, {1}},
  };
  for (const auto& [line, records] : cases) {
    EXPECT_EQ(Found({line}), records) << line.field;
    EXPECT_EQ(WithoutIndexes([&] { return Found({line}); }), records) << line.field;
  }
}

// People name their best pet, pets their keeper. A line on the pets judges a person by the pet
// that the person's own relation names, not by the pets that name the person.
PROCESS_TEST(Search, ALineOnATableRelatedBothWaysFollowsTheRelationToOne) {
  constexpr int16_t kPeople = 1, kPets = 2, kBest = 2, kPetName = 2, kKeeper = 3;
  const FieldDescriptor id = SampleField("Id", FieldType::kLongint, kFieldIndexed);
  FieldDescriptor best = SampleField("Best", FieldType::kLongint, kFieldIndexed);
  best.relatedTable = kPets;
  best.relatedField = kId;
  FieldDescriptor keeper = SampleField("Keeper", FieldType::kLongint, kFieldIndexed);
  keeper.relatedTable = kPeople;
  keeper.relatedField = kId;
  const std::filesystem::path structure = folder / "BothWays.ZQB";
  ASSERT_EQ(MakeSampleDatabase(structure,
                               {{"People", {id, best}},
                                {"Pets", {id, SampleField("Name", FieldType::kAlpha), keeper}}}),
            kNoErr);
  ASSERT_EQ(DatabaseTest::Open(structure), kNoErr);
  ASSERT_EQ(WaitForIndexRequests(), kNoErr);
  Add({{kId, F::Longint(1)}, {kBest, F::Longint(10)}}, kPeople);  // Ann
  Add({{kId, F::Longint(2)}, {kBest, F::Longint(11)}}, kPeople);  // Bob
  Add({{kId, F::Longint(10)}, {kPetName, F::Alpha("Rex")}, {kKeeper, F::Longint(2)}}, kPets);
  Add({{kId, F::Longint(11)}, {kPetName, F::Alpha("Tom")}, {kKeeper, F::Longint(2)}}, kPets);

  EXPECT_EQ(Found({{kNone, kPets, kPetName, {}, kEqual, F::Alpha("Rex")}}, {}, kPeople),
            std::vector{0});
  EXPECT_EQ(Found({{kNone, kPets, kPetName, {}, kEqual, F::Alpha("Tom")}}, {}, kPeople),
            std::vector{1});
}

PROCESS_TEST(Search, IndexesFindExactlyWhatReadingTheRecordsFinds) {
  Open(ByteOrder::kBig);
  for (const int id : {0, 1, 256})
    Add({{kId, F::Longint(id)}, {kName, RandomValue(FieldType::kAlpha, random)}}, kOwners);
  AddRandomRecords(90);
  for (int i = 0; i < 10; ++i) Delete(RandomLiveRecord());

  int telling = 0;
  for (int round = 0; round < 240; ++round) {
    if (round == 160) {
      StartTransaction();
      AddRandomRecords(8);
      for (int i = 0; i < 8; ++i) Change(RandomLiveRecord(), {{kName, F::Alpha("es")}});
      for (int i = 0; i < 4; ++i) Delete(RandomLiveRecord());
    }
    // Under this setting the index is in another order than the one in which patterns match.
    const ScopedValue collation(gCust.sortSetting, round % 4 == 0 ? kSortExpandingSharpS : 0);
    std::vector<CriteriaLine> lines(1 + random() % 3);
    for (CriteriaLine& line : lines) line = RandomLine(random);
    if (random() % 3 == 0) {
      CriteriaLine range = lines.front();
      range.comparator = Comparator(3 + random() % 4);
      range.value = RandomValue(range.value.type, random);
      lines.push_back(range);
    }
    const auto search = [&] {
      ReplaceSelection(kItems, RecordList(std::vector{70, 3, 5, 8, 13, 21, 34, 55, 89, 1, 2}));
      return Found(lines, {.inSelection = round % 5 == 0});
    };
    const std::vector<int32_t> expected = WithoutIndexes(search);
    ASSERT_EQ(search(), expected) << "round " << round;
    telling += !expected.empty() && expected.size() < 80;

    const std::vector<int32_t> few = round % 5 ? Found(lines, {.limit = 3}) : expected;
    ASSERT_TRUE(std::ranges::includes(expected, few));
    ASSERT_GE(few.size(), std::min<size_t>(3, expected.size()));
    ASSERT_TRUE(round % 5 == 0 || few.size() <= 3);
  }
  EXPECT_GT(telling, 100);
  CancelTransaction();
}

// A walk through an index stops at the limit: what is found are the records of the lowest keys
// that meet the line, whatever their numbers, for a line that the bounds decide as for one that
// each key is put to. A limit at or past the number that meet finds them all.
PROCESS_TEST(Search, ALimitedWalkFindsTheRecordsOfTheLowestKeys) {
  Open();
  std::vector<int32_t> records;
  for (const int id : {90, 80, 10, 70, 20, 5})
    records.push_back(Add({{kId, F::Longint(id)}, {kAmount, F::Real(id + 0.5)}}));
  const auto of = [&](std::vector<int> rows) {
    std::vector<int32_t> numbers;
    for (const int row : rows) numbers.push_back(records[size_t(row)]);
    std::ranges::sort(numbers);
    return numbers;
  };
  const CriteriaLine byId = {kNone, 0, kId, {}, kGreater, F::Longint(7)};
  const CriteriaLine byAmount = {kNone, 0, kAmount, {}, kGreater, F::Real(7)};
  for (const CriteriaLine& line : {byId, byAmount}) {
    EXPECT_EQ(Found({line}, {.limit = 2}), of({2, 4})) << int(line.field);
    EXPECT_EQ(Found({line}, {.limit = 5}), of({0, 1, 2, 3, 4})) << int(line.field);
    EXPECT_EQ(Found({line}, {.limit = 6}), of({0, 1, 2, 3, 4})) << int(line.field);
  }
}

// Pages that are not in the cache are read from the file, runs of them at once, and the keys on
// them are put to the bounds as the pages store them: in either byte order of the file, over
// pages of every kind of key, the walks still find what reading the records finds.
PROCESS_TEST(Search, IndexPagesReadFromTheFileFindWhatReadingTheRecordsFinds) {
  for (const ByteOrder order : {kNativeOrder, ByteOrder::kBig}) {
    Open(order);
    AddRandomRecords(900);
    for (int i = 0; i < 60; ++i) Delete(RandomLiveRecord());
    int telling = 0;
    for (int round = 0; round < 80; ++round) {
      std::vector<CriteriaLine> lines(1 + random() % 3);
      for (CriteriaLine& line : lines) {
        do line = RandomLine(random);
        while (line.table || line.field == kNotes || line.field == kParts);
      }
      const std::vector<int32_t> expected = WithoutIndexes([&] { return Found(lines); });
      ASSERT_EQ(FlushCache(), kNoErr);
      for (const int field : {kId, kName, kAmount, kDay, kRank, kOwner}) {
        UncacheIndexPages(IndexOf(field));
      }
      ASSERT_EQ(Found(lines), expected) << "round " << round;
      telling += !expected.empty() && expected.size() < 800;
    }
    EXPECT_GT(telling, 30);
  }
}

// A walk through an index fills what room the cache has with the pages that it reads, and pushes
// out of it nothing that was there, its own pages neither: with the cache full, the records in it
// stay, and the walks still find what reading the records finds.
PROCESS_TEST(Search, AWalkPushesNothingOutOfTheCache) {
  Open();
  AddRandomRecords(900);
  ASSERT_EQ(FlushCache(), kNoErr);
  for (const int field : {kId, kName, kAmount, kDay, kRank, kOwner}) {
    UncacheIndexPages(IndexOf(field));
  }
  const std::vector<int32_t> cached = CachedRecordsBetween(kItems, 0, kMaxRecords - 1);
  ASSERT_GT(cached.size(), 100);
  const ScopedValue full(gCacheBudget, gCache.size);
  for (const CriteriaLine& line : {CriteriaLine{kNone, 0, kId, {}, kGreater, F::Longint(-1)},
                                   CriteriaLine{kNone, 0, kName, {}, kLess, F::Alpha("m")}}) {
    const std::vector<int32_t> expected = WithoutIndexes([&] { return Found({line}); });
    ASSERT_EQ(Found({line}), expected);
    EXPECT_EQ(CachedRecordsBetween(kItems, 0, kMaxRecords - 1), cached);
  }
}

// A walk of a text index puts its bounds to every key it meets: under each way of comparing texts,
// bounds at the edges of the keys, shorter and longer than they, with a wildcard inside, at the end
// or as a last byte of its value alone, find what reading the records finds. The second pair of
// tables orders the index too, so the database is made under it.
PROCESS_TEST(Search, TextBoundsOfAWalkFindWhatReadingTheRecordsFinds) {
  const char* const edges[] = {"",   "m",         "M",      "ma",     "mz",   "lzz",
                               "n",  "\216clair", "eclair", "ecl@ir", "@",    "p@",
                               "pe", "pear",      "pears",  "PEAR",   "\247s"};
  const char* const bounds[] = {"",     "m",     "ma",     "ecl",       "e@r", "pe@", "@",
                                "pear", "pears", "ECLAIR", "\216clair", "ss",  "zz"};
  int telling = 0;
  for (const bool alternative : {false, true}) {
    const ScopedValue matching(gUseAltCollation, alternative);
    Open();
    for (const char* name : edges) Add({{kName, F::Alpha(name)}});
    // Enough keys for a tree of several pages, so that runs lie on leaves and between children.
    for (int i = 0; i < 300; ++i) Add({{kName, RandomValue(FieldType::kAlpha, random)}});
    for (const int16_t setting : {int16_t{0}, kSortExpandingSharpS, kSortBySystem}) {
      const ScopedValue collation(gCust.sortSetting, setting);
      for (const char* bound : bounds) {
        for (const Comparator comparator :
             {kEqual, kGreater, kGreaterOrEqual, kLess, kLessOrEqual}) {
          const std::vector<CriteriaLine> lines = {
              {kNone, 0, kName, {}, comparator, F::Alpha(bound)}};
          const std::vector<int32_t> expected = WithoutIndexes([&] { return Found(lines); });
          ASSERT_EQ(Found(lines), expected)
              << "setting " << setting << (alternative ? ", second pair" : "") << ", '" << bound
              << "', comparator " << int(comparator);
          telling += !expected.empty() && expected.size() < 300;
        }
      }
    }
  }
  EXPECT_GT(telling, 120);
}

// What a search leaves behind: its result, the selection in its order, the errors and the record.
struct Outcome {
  Error error;
  int32_t count;
  std::vector<int32_t> selected;
  std::vector<std::string> alerts;
  Error methodCode;
  bool recordLoaded;

  bool operator==(const Outcome&) const = default;
  friend void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "error " << outcome.error << ", " << outcome.count << " found:";
    for (const int32_t record : outcome.selected) *out << ' ' << record;
    for (const std::string& alert : outcome.alerts) *out << "; " << alert;
    *out << "; method code " << outcome.methodCode << (outcome.recordLoaded ? ", loaded" : "");
  }
};

Outcome SearchItems(const std::vector<CriteriaLine>& lines, const SearchOptions& options,
                    RecordingPresenter& user) {
  gCurrentProcess->errorMethodCode = kNoErr;
  const Result<int32_t> found = ExecuteSearch(kItems, lines, options);
  std::vector<std::string> alerts;
  // Without the action offered, which a transaction changes.
  for (const Question& error : user.errors) {
    alerts.push_back(std::string(error.TextOf("Mess0")) + ", " +
                     std::string(error.TextOf("Mess1")));
  }
  user.errors.clear();
  gLanguageError = kNoErr;
  return {found ? kNoErr : found.GetError(),
          found.ValueOr(-1),
          Selected(),
          alerts,
          gCurrentProcess->errorMethodCode,
          TableState(kItems).recordLoaded};
}

// Records on disk that are not in the cache are judged without being loaded where their packed
// form allows; records in every other state must still be loaded, in the order of the scan.
PROCESS_TEST(Search, RecordsJudgedOnDiskGiveWhatLoadingThemGives) {
  Open();
  EXPECT_EQ(WithoutIndexes([] {
              return Found({{kNone, 0, kId, {}, kLess, F::Longint(0)}});
            }),
            std::vector<int32_t>());
  AddRandomRecords(300);
  for (int i = 0; i < 20; ++i) Delete(RandomLiveRecord());
  ASSERT_EQ(FlushCache(), kNoErr);

  // A stored byte changed; values that share bytes under a right checksum; a number that leads to
  // another record's place; a record written in the other byte order; an address in a segment
  // that the data file does not have.
  std::vector<int32_t> odd;
  const auto isOdd = [&](int32_t record) { return std::ranges::count(odd, record) > 0; };
  const auto takeLive = [&] {
    int32_t record;
    do record = RandomLiveRecord();
    while (isOdd(record));
    odd.push_back(record);
    return record;
  };
  const AddressEntry changed = GetRecordAddress(takeLive(), kItems);
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(changed.address, Hex("ee"),
                                                       RecordHeader::kSize + 20),
            kNoErr);
  const int32_t sharing = takeLive();
  const BlockAddress sharingAddress = GetRecordAddress(sharing, kItems).address;
  Bytes data = *ReadRecordBlock(kItems, sharing, sharingAddress);
  const size_t entries = kPackedPrefixSize - PackedFieldEntry::kSize + 2;
  std::copy_n(&data[entries + PackedFieldEntry::kSize * kId], 2,
              &data[entries + PackedFieldEntry::kSize * kRank]);
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(
                sharingAddress, RecordHeader::For(kItems, sharing, 0, data).Encode()),
            kNoErr);
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(sharingAddress, data, RecordHeader::kSize),
            kNoErr);
  const AddressEntry elsewhere = GetRecordAddress(takeLive(), kItems);
  ASSERT_EQ(SetRecordAddress(takeLive(), kItems, elsewhere.address, elsewhere.length), kNoErr);
  MakeBigEndian(takeLive());
  ASSERT_EQ(SetRecordAddress(takeLive(), kItems, MakeBlockAddress(kMaxSegments, kFirstDataOffset),
                             elsewhere.length),
            kNoErr);

  int alerted = 0;
  const auto compare = [&](int round) {
    std::vector<CriteriaLine> lines(1 + random() % 3);
    for (CriteriaLine& line : lines) {
      do line = RandomLine(random);
      while (round % 10 && (line.table || line.field == kNotes || line.field == kParts));
    }
    const SearchOptions options = {.inSelection = round % 7 == 0, .limit = round % 5 == 1 ? 4 : 0};
    ReplaceSelection(kItems, RecordList(std::vector{70, 3, 5, 8, 13, 21, 34, 55, 89, 1, 2}));

    // Without an error method, the first damaged record ends the walk.
    gCurrentProcess->errorMethodInstalled = round % 2;
    ASSERT_EQ(FlushCache(), kNoErr);
    UncacheTableRecords(kItems);
    std::vector<int32_t> inCache;
    if (round % 4 == 3 && !options.limit) {
      gCurrentProcess->errorMethodInstalled = true;
      const int32_t record = RandomLiveRecord();
      if (!isOdd(record)) Change(record, {{kAmount, F::Real(7)}});
      if (!isOdd(record)) inCache.push_back(record);
      lines.push_back({kOr, 0, kAmount, {}, kEqual, F::Real(7)});
    }
    const Outcome read = WithoutIndexes([&] { return SearchItems(lines, options, user); });

    // In a transaction every candidate is loaded, in ascending order.
    ReplaceSelection(kItems, RecordList(std::vector{70, 3, 5, 8, 13, 21, 34, 55, 89, 1, 2}));
    StartTransaction();
    Outcome loaded = WithoutIndexes([&] { return SearchItems(lines, options, user); });
    CancelTransaction();
    std::ranges::stable_partition(
        loaded.selected, [&](int32_t record) { return std::ranges::count(inCache, record); });
    ASSERT_EQ(read, loaded) << "round " << round;
    alerted += !read.alerts.empty();
  };
  for (int round = 0; round < 60; ++round) compare(round);
  EXPECT_GT(alerted, 5);
  // Candidates beyond one batch of the reading ahead, with an error method to get past the damage.
  AddRandomRecords(4200);
  for (const int round : {61, 67, 71}) compare(round);
  gCurrentProcess->errorMethodInstalled = false;
}

// A record too long for the bytes that are read ahead at once, on the other threads or on this
// one, is loaded to be judged, and found as loading every record finds it.
PROCESS_TEST(Search, ARecordLongerThanWhatIsReadAheadIsLoaded) {
  Open();
  AddRandomRecords(40);
  std::vector<int32_t> longOnes;
  for (const size_t length : {size_t{40} << 10, size_t{300} << 10}) {
    longOnes.push_back(RandomLiveRecord());
    Change(longOnes.back(), {{kRank, F::Integer(-7)}, {kNotes, F::Text(std::string(length, 'n'))}});
  }
  ASSERT_EQ(FlushCache(), kNoErr);
  for (const Comparator comparator : {kEqual, kLessOrEqual}) {
    const std::vector<CriteriaLine> lines = {{kNone, 0, kRank, {}, comparator, F::Integer(-7)}};
    UncacheTableRecords(kItems);
    const Outcome read = WithoutIndexes([&] { return SearchItems(lines, {}, user); });
    StartTransaction();
    const Outcome loaded = WithoutIndexes([&] { return SearchItems(lines, {}, user); });
    CancelTransaction();
    EXPECT_EQ(read, loaded);
    for (const int32_t record : longOnes) EXPECT_EQ(std::ranges::count(read.selected, record), 1);
  }
}

// A line on a field of each type, with each comparator and values at the edges of the type, judges
// the records on disk as loading them judges them.
PROCESS_TEST(Search, EachTypeAndComparatorJudgesRecordsOnDiskAsLoadingThem) {
  Open();
  AddRandomRecords(200);
  for (int i = 0; i < 10; ++i) Delete(RandomLiveRecord());
  const auto search = [](const std::vector<CriteriaLine>& lines) {
    return WithoutIndexes([&] { return Found(lines); });
  };
  int telling = 0;
  for (const int16_t field : {kId, kName, kAmount, kDay, kRank}) {
    const FieldType type = LocateField(kItems, field, {}).Descriptor().type;
    for (int comparator = 1; comparator <= 8; ++comparator) {
      for (int pick = 0; pick < 6; ++pick) {
        const std::vector<CriteriaLine> lines = {
            {kNone, 0, field, {}, Comparator(comparator), RandomValue(type, random)}};
        ASSERT_EQ(FlushCache(), kNoErr);
        UncacheTableRecords(kItems);
        const std::vector<int32_t> onDisk = search(lines);
        // In a transaction every record is loaded.
        StartTransaction();
        const std::vector<int32_t> loaded = search(lines);
        CancelTransaction();
        ASSERT_EQ(onDisk, loaded) << "field " << field << ", comparator " << comparator;
        telling += !onDisk.empty() && onDisk.size() < 180;
      }
    }
  }
  EXPECT_GT(telling, 60);
}

// Text lines are judged ahead of the scan, on other threads, under the settings that the search
// began with. A change of those settings during the search, here at a step of the thermometer,
// must leave each record judged under the settings of its turn, as loading every record does.
PROCESS_TEST(Search, ATextSettingChangedDuringAScanJudgesAsLoadingEachRecord) {
  Open();
  AddRandomRecords(3000);
  ASSERT_EQ(FlushCache(), kNoErr);
  const std::function<void()> changes[] = {[] { gCust.sortSetting = kSortBySystem; },
                                           [] { gUseAltCollation = !gUseAltCollation; }};
  const auto search = [&](const std::vector<CriteriaLine>& lines, int32_t changeAt,
                          const std::function<void()>& change) {
    const ScopedValue setting(gCust.sortSetting, gCust.sortSetting);
    const ScopedValue matching(gUseAltCollation, gUseAltCollation);
    user.onProgress = [&](int32_t count, int32_t) {
      if (count == changeAt) change();
      return false;
    };
    UncacheTableRecords(kItems);
    std::vector<int32_t> found = WithoutIndexes([&] { return Found(lines); });
    user.onProgress = nullptr;
    return found;
  };
  int telling = 0;
  for (const char* value : {"e", "\x8E", "CUSTOMER nr. e"}) {
    for (const Comparator comparator : {kEqual, kGreaterOrEqual}) {
      const std::vector<CriteriaLine> lines = {{kNone, 0, kId, {}, kGreater, F::Longint(-1)},
                                               {kAnd, 0, kName, {}, comparator, F::Alpha(value)}};
      for (const std::function<void()>& change : changes) {
        for (const int32_t changeAt : {1, 1500}) {
          const std::vector<int32_t> ahead = search(lines, changeAt, change);
          StartTransaction();
          const std::vector<int32_t> loaded = search(lines, changeAt, change);
          CancelTransaction();
          ASSERT_EQ(ahead, loaded) << "'" << value << "', comparator " << int(comparator)
                                   << " changed from step " << changeAt;
          telling += ahead != search(lines, -1, change);
        }
      }
    }
  }
  EXPECT_GT(telling, 5);
}

// A selection in its paging file that cannot be read back is told, and what needs all of it does
// not take a part for the whole: no set is made of it, and a search in it finds nothing.
PROCESS_TEST(Search, ASelectionThatCannotBeReadBackIsSearchedInForNothing) {
  Open();
  AddRandomRecords(3);
  ReplaceSelection(kItems, RecordList(std::vector{2, 0, 1}));
  ASSERT_EQ(PageOutSelection(kItems), kNoErr);
  {
    const ScopedFault unreadable(
        {.calls = {SystemCall::kRead}, .times = kForever, .pathHolds = ".sel"});
    EXPECT_EQ(CreateSetFromSelection("made", kItems, 0), kErrIo);
    EXPECT_FALSE(ExecuteSearch(kItems, {{kNone, 0, kRank, {}, kNotEqual, F::Integer(-1)}},
                               {.inSelection = true}));
    EXPECT_TRUE(unreadable.Fired());
  }
  EXPECT_EQ(FindSet("made"), nullptr);
  EXPECT_EQ(Selected(), std::vector<int32_t>());
  EXPECT_EQ(TakeErrors(), (std::vector{kErrIo, kErrIo}));
}

// One who may not read the table finds through its indexes only what reading its records finds,
// and is told the same.
PROCESS_TEST(Search, OneWhoMayNotReadTheTableFindsThroughAnIndexWhatReadingFinds) {
  Open();
  AddRandomRecords(20);
  ASSERT_EQ(FlushCache(), kNoErr);
  const ScopedValue everyone(gAllAccess, false);
  const ScopedValue readers(gTableAccess.tables[kItems].readGroup, int16_t{7});
  const std::vector<CriteriaLine> lines = {{kNone, 0, kRank, {}, kNotEqual, F::Integer(-1)}};
  const Outcome read = WithoutIndexes([&] { return SearchItems(lines, {}, user); });
  EXPECT_EQ(SearchItems(lines, {}, user), read);
  EXPECT_TRUE(read.selected.empty());
}

PROCESS_TEST(Search, OtherDestinationsLeaveTheSelectionAlone) {
  Open();
  for (int i = 0; i < 4; ++i) Add({{kId, F::Longint(i)}});
  const std::vector<CriteriaLine> lines = {{kNone, 0, kId, {}, kGreater, F::Longint(1)}};
  SelectSingleRecord(kItems, 0);
  using enum SearchDestination;
  for (const SearchDestination destination : {kSet, kNamedSelection, kCount}) {
    EXPECT_EQ(Found(lines, {destination, "hits", VariableRef{"n"}}), std::vector{0});
  }
  EXPECT_EQ(CountRecordsInSet("hits"), 2);
  EXPECT_EQ(FindVariableInProcess("n").AsLong(), 2);
  EXPECT_EQ(UseNamedSelection("hits"), kItems);
  EXPECT_EQ(Selected(), (std::vector{2, 3}));
}

PROCESS_TEST(Search, ADamagedIndexFailsTheSearch) {
  Open();
  Add({{kId, F::Longint(1)}});
  Reopen();
  const BlockAddress page = DataFileInUse().file->IndexPageAddress(IndexOf(kId), 0)->address;
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(page, Hex("0c00 4100")), kNoErr);
  SelectSingleRecord(kItems, 0);
  EXPECT_FALSE(ExecuteSearch(kItems, {{kNone, 0, kId, {}, kEqual, F::Longint(2)}}));
  EXPECT_EQ(gCurrentProcess->okValue, 0);
  EXPECT_EQ(SelectionCount(kItems), 0);
  EXPECT_EQ(TakeErrors(), std::vector{kErrDamagedIndexPage});
}

// A line on the records that relate to the one judged finds them through the index of the relating
// field: a damaged page of that index fails the search too.
PROCESS_TEST(Search, ADamagedIndexOfTheRelatingFieldFailsTheSearch) {
  Open();
  const int32_t owner = Add({{kId, F::Longint(1)}}, kOwners);
  Add({{kName, F::Alpha("kept")}, {kOwner, F::Longint(1)}});
  Reopen();
  const BlockAddress page = DataFileInUse().file->IndexPageAddress(IndexOf(kOwner), 0)->address;
  ASSERT_EQ(DataFileInUse().file->WriteAtRecordAddress(page, Hex("0c00 4100")), kNoErr);
  SelectSingleRecord(kOwners, owner);
  EXPECT_FALSE(ExecuteSearch(kOwners, {{kNone, kItems, kName, {}, kEqual, F::Alpha("kept")}}));
  EXPECT_EQ(SelectionCount(kOwners), 0);
  EXPECT_EQ(TakeErrors(), std::vector{kErrDamagedIndexPage});
}

// A walk through an index that takes long enough shows the thermometer, whose stop button ends
// the search: it fails without an error to tell, and OK is 0.
PROCESS_TEST(Search, AStopDuringAnIndexWalkEndsTheSearch) {
  Open();
  for (int i = 0; i < 2000; ++i) Add({{kId, F::Longint(i)}});
  Reopen();
  SelectSingleRecord(kItems, 0);
  constexpr int64_t kMillisecondsAPage = 1000;
  const ScopedValue slowDisk(gFaultHook, [](SystemCall call, std::string_view) {
    if (call == SystemCall::kRead) AdvanceVirtualClock(kMillisecondsAPage);
    return kNoErr;
  });
  bool shown = false;
  user.onProgress = [&](int32_t, int32_t) { return shown = true; };
  EXPECT_FALSE(ExecuteSearch(kItems, {{kNone, 0, kId, {}, kGreaterOrEqual, F::Longint(0)}}));
  EXPECT_TRUE(shown);
  EXPECT_EQ(gCurrentProcess->okValue, 0);
  EXPECT_TRUE(TakeErrors().empty());
}

// A record whose bytes on the disk no longer give its checksum is not judged from the bytes read
// ahead: it is loaded as any other, which tells the damage, and that error ends the search.
// A stored search may go through the table's subtable; a line through no subtable is refused.
PROCESS_TEST(Search, AStoredLineThroughTheSubtableIsRead) {
  Open();
  const auto stored = [](int16_t field) {
    return EncodeCriteriaFile(
        std::vector<CriteriaLine>{{.field = field, .subfields = {1}, .value = F::Alpha("Nut")}});
  };
  const Result<std::vector<CriteriaLine>> read = DecodeCriteriaFile(stored(kParts), kItems);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].field, kParts);
  EXPECT_EQ((*read)[0].subfields, std::vector<int16_t>{1});
  EXPECT_FALSE(DecodeCriteriaFile(stored(kName), kItems));
}

PROCESS_TEST(Search, ADamagedRecordOnDiskIsToldAndEndsTheSearch) {
  Open();
  for (int i = 0; i < 5; ++i) Add({{kNotes, F::Text(i % 2 ? "odd" : "even")}});
  Reopen();
  ASSERT_NO_FATAL_FAILURE(DamageOnDisk(2));
  SelectSingleRecord(kItems, 0);
  EXPECT_FALSE(ExecuteSearch(kItems, {{kNone, 0, kNotes, {}, kEqual, F::Text("even")}}));
  EXPECT_EQ(TakeErrors(), std::vector{kErrDamagedRecord});
  EXPECT_EQ(gCurrentProcess->okValue, 0);
  EXPECT_EQ(std::ranges::count(Selected(), 2), 0);
}

// The words follow the file's byte order; a real is stored most significant byte first in both.
TEST(Criteria, HaveAStoredFormInEitherByteOrder) {
  const std::vector<CriteriaLine> lines = {{kExcept, 2, 7, {1, 3}, kLess, F::Real(1)},
                                           {kAnd, 0, 3, {}, kEqual, F::Longint(0x01020304)}};
  const std::string real = "3fff80" + std::string(162, '0') + "03 000000";
  const std::string rest = std::string(160, '0') + "01 000000";
  const std::string noLinks = " 0000 0000 0000 0000 0000 0000";
  const struct {
    ByteOrder order;
    std::string lines, links;
  } cases[] = {
      {ByteOrder::kBig, "fff9 0002 05 00 01 00 " + real + "0003 0000 01 00 09 00 01020304" + rest,
       "0002 0001 0003 0000 0000 0000" + noLinks},
      {ByteOrder::kLittle,
       "f9ff 0200 05 00 01 00 " + real + "0300 0000 01 00 09 00 04030201" + rest,
       "0200 0100 0300 0000 0000 0000" + noLinks},
  };
  for (const auto& [order, bytes, links] : cases) {
    const StoredCriteria stored = EncodeCriteria(lines, order);
    EXPECT_EQ(stored.lines, Hex(bytes)) << int(order);
    EXPECT_EQ(stored.links, Hex(links)) << int(order);
    const auto decoded = DecodeCriteria({Hex(bytes), Hex(links)}, order);
    ASSERT_TRUE(decoded) << int(order);
    EXPECT_TRUE(*decoded == lines) << int(order);
    EXPECT_FALSE(DecodeCriteria({stored.lines, {}}, order));
  }
}

}  // namespace
}  // namespace zq::test
