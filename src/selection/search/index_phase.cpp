// The bounds of a line only say which part of an index to walk. Each key met there is put to the
// very test that the sequential phase would put the field to, so both find the same records.

#include "foundation/text/collation_tables.h"
#include "selection/index/index_walk.h"
#include "selection/search/search.h"
#include "storage/structure/structure.h"
#include "storage/users/users.h"

namespace zq {
namespace {

using enum Comparator;
using Lines = std::span<const CriteriaLine>;

bool IsAnd(const CriteriaLine& line) { return line.conjunction <= Conjunction::kAnd; }
bool IsOr(const CriteriaLine& line) { return line.conjunction == Conjunction::kOr; }
bool IsRange(const CriteriaLine& line) {
  return line.comparator >= kGreater && line.comparator <= kLessOrEqual;
}

const FieldDescriptor& FieldOf(int table, const CriteriaLine& line) {
  return LocateField(table, line.field, line.subfields).Descriptor();
}

bool IsIndexable(int table, const CriteriaLine& line) {
  if (line.table != 0 || line.conjunction > Conjunction::kExcept) return false;
  if (line.comparator != kEqual && line.comparator != kNotEqual && !IsRange(line)) return false;
  const std::string& text = line.value.bytes;
  const size_t wildcard = text.find(gWildcardChar);
  return (wildcard == text.npos || wildcard + 1 == text.size()) &&
         HasUsableIndex(FieldOf(table, line));
}

// The number of leading lines that the indexes answer, after any reordering that gains some.
size_t ChooseIndexLines(int table, std::vector<CriteriaLine>& lines) {
  if (!UserInGroup(gTableAccess.tables[table].readGroup)) return 0;
  const auto indexable = [table](const CriteriaLine& line) { return IsIndexable(table, line); };
  if (std::ranges::all_of(lines, IsAnd)) std::ranges::stable_partition(lines, indexable);
  const auto rest = std::ranges::find_if_not(lines, indexable);
  // An "or" further on could bring back what the indexes have ruled out.
  return std::any_of(rest, lines.end(), IsOr) ? 0 : rest - lines.begin();
}

// Brings to the front the range lines that can share the walk of the first, and gives the number of
// lines in that walk. Lines on a subtable cannot: different subrecords may meet them.
size_t GatherWalk(std::span<CriteriaLine> lines) {
  const CriteriaLine& first = lines.front();
  if (!IsAnd(first) || !IsRange(first) || !first.subfields.empty()) return 1;
  const auto runEnd = std::ranges::find_if_not(lines, IsAnd);
  const auto shares = [&](const CriteriaLine& line) {
    return IsRange(line) && line.field == first.field;
  };
  return std::stable_partition(lines.begin() + 1, runEnd, shares) - lines.begin();
}

// The bounds of a walk, and which of its lines they alone decide. The last line that gives a bound
// on a side gives it; a strict one excludes its value, unless of reals, whose bounds take in the
// values within the epsilon while their strict lines do not.
struct WalkBounds {
  IndexRangeBounds bounds;
  std::optional<size_t> lowerLine;
  std::optional<size_t> upperLine;

  // Whether every key inside the bounds meets the line, whose test is the very comparison that
  // the bounds make: then the keys are not put to it again.
  bool Decides(Lines walk, size_t i) const {
    const Comparator comparator = walk[i].comparator;
    const bool lower = lowerLine == i;
    const bool upper = upperLine == i;
    if (comparator == kEqual) return lower && upper;
    if (walk[i].value.type == FieldType::kReal) return false;
    return comparator == kGreater || comparator == kGreaterOrEqual ? lower : upper;
  }
};

WalkBounds BoundsOf(Lines walk) {
  WalkBounds walkBounds;
  IndexRangeBounds& bounds = walkBounds.bounds;
  for (size_t i = 0; i < walk.size(); ++i) {
    const CriteriaLine& line = walk[i];
    const Comparator comparator = line.comparator;
    const bool canExclude = line.value.type != FieldType::kReal;
    if (comparator == kEqual || comparator == kGreater || comparator == kGreaterOrEqual) {
      bounds.lower = line.value;
      bounds.lowerExclusive = canExclude && comparator == kGreater;
      walkBounds.lowerLine = i;
    }
    if (comparator == kEqual || comparator == kLess || comparator == kLessOrEqual) {
      bounds.upper = line.value;
      bounds.upperExclusive = canExclude && comparator == kLess;
      walkBounds.upperLine = i;
    }
  }
  return walkBounds;
}

// Where the bounds decide every line, each entry's record is met when it is yet to be: taking it
// out whether or not it is, and counting it only if it was, asks nothing that the processor must
// guess, since about half of the records are met in a typical walk. False once `limit` reaches 0.
bool TakeMet(std::span<const WalkedEntry> entries, RecordSet& unmet, int32_t& limit) {
  for (const WalkedEntry& entry : entries) {
    const int32_t record = entry.Record();
    const bool met = unmet.Contains(record);
    unmet.Remove(record);
    limit -= met;
    if (met && limit == 0) return false;
  }
  return true;
}

// The records of `among` that meet all the lines; with a limit above 0, no more than that many.
Result<RecordSet> FindThroughIndex(int table, Lines walk, const RecordSet& among, int32_t limit) {
  const ScopedIndexLock lock(FieldOf(table, walk.front()).indexNumber);
  // The index may have been withdrawn while the process waited.
  if (!lock || !HasUsableIndex(FieldOf(table, walk.front()))) return kErrIndexPageMissing;
  const WalkBounds bounds = BoundsOf(walk);
  std::vector<const CriteriaLine*> tests;
  for (size_t i = 0; i < walk.size(); ++i) {
    if (!bounds.Decides(walk, i)) tests.push_back(&walk[i]);
  }
  // Each record found is taken out of those yet to be met, so that one look at each entry's record
  // tells whether it is to be looked at, and the records taken out are those found.
  RecordSet unmet = among;
  const auto fetchAhead = [&](const IndexPage& page, int first, int end) {
    for (int entry = first; entry < end; ++entry) unmet.Prefetch(page.Record(entry));
  };
  IndexKey key;  // of the entry, when a line is to be put to it
  const Error error = WalkIndexRangeWithProgress(
      bounds.bounds, table,
      [&](std::span<const WalkedEntry> entries) {
        if (tests.empty()) return TakeMet(entries, unmet, limit);
        for (const WalkedEntry& entry : entries) {
          const int32_t record = entry.Record();
          if (!unmet.Contains(record)) continue;
          const IndexKey& value = entry.Key(key);
          const auto meets = [&](const CriteriaLine* line) {
            return CompareCriterionValue(*line, value) == true;
          };
          if (!std::ranges::all_of(tests, meets)) continue;
          unmet.Remove(record);
          if (--limit == 0) return false;
        }
        return true;
      },
      fetchAhead);
  if (error) return error;
  RecordSet found = among;
  found.Subtract(unmet);
  return found;
}

}  // namespace

Error CompileCriteria(int table, std::vector<CriteriaLine>& lines, RecordSet& candidates,
                      int32_t limit) {
  const size_t count = ChooseIndexLines(table, lines);
  const RecordSet all = candidates;
  for (size_t next = 0; next < count;) {
    const auto waiting = std::span(lines).subspan(next, count - next);
    const Lines walk = waiting.first(GatherWalk(waiting));
    next += walk.size();

    // Only the last line can stop early, and only when all that it finds is kept.
    const bool mayStop = next == lines.size() && IsAnd(walk.front());
    Result<RecordSet> found = FindThroughIndex(table, walk, IsOr(walk.front()) ? all : candidates,
                                               mayStop ? std::max(limit, 0) : 0);
    if (!found) return found.GetError();
    switch (walk.front().conjunction) {
      case Conjunction::kOr: candidates.Unite(*found); break;
      case Conjunction::kExcept: candidates.Subtract(*found); break;
      default: candidates = std::move(*found); break;
    }
  }
  lines.erase(lines.begin(), lines.begin() + count);
  return kNoErr;
}

}  // namespace zq
