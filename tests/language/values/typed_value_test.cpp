/*
 * Checks how typed values convert, copy and compare, and how the array functions read and change
 * elements. An array with a count of n holds elements 0 to n, so element 0 is there even in an
 * empty one. Element access reports failures through the shared gLanguageError, which is cleared
 * before each case of the access table.
 */
#include "language/values/typed_value.h"

#include <gtest/gtest.h>

#include "language/language_error.h"
#include "language/values/arrays.h"
#include "support/hex.h"

namespace zq {
namespace {

using enum ValueKind;
using V = TypedValue;

TEST(TypedValue, ConvertsOnlyBetweenRelatedKinds) {
  // No result means that the conversion is refused and the target stays as it was. Reals round to
  // the nearest whole number, -3.7 to -4. From Int64 to Real and from Longint to Int64 the
  // conversion succeeds but yields 0, not the number.
  const struct {
    V source, target;
    std::optional<V> result;
  } cases[] = {
      {V::Real(3.7), V::Longint(0), V::Longint(4)},
      {V::Real(-3.7), V::Time(0), V::Time(-4)},
      {V::Time(61), V::Real(0), V::Real(61)},
      {V::Int64(5), V::Real(1), V::Real(0)},
      {V::Longint(5), V::Int64(1), V::Int64(0)},
      {V::Int64(5), V::Int64(1), V::Int64(5)},
      {V::String("abcdef"), V::String("", 4), V::String("abcd", 4)},
      {V::String("abc", 3), V::Text("x"), V::Text("abc")},
      {V::Blob({1, 2}), V::Blob({}), V::Blob({1, 2})},
      {V::Text("1"), V::Real(7), {}},
      {V::Boolean(true), V::Longint(7), {}},
      {V::Picture({1}), V::Blob({2}), {}},
  };
  for (const auto& [source, target, result] : cases) {
    V converted = target;
    EXPECT_EQ(ConvertValue(source, converted), result.has_value());
    EXPECT_TRUE(converted == result.value_or(target)) << "from kind " << int(source.Kind());
  }
}

TEST(TypedValue, CopiesAreIndependentAtEveryDepth) {
  V grid(ValueArray(kValueArray, 1));
  SetArrayElement(grid, V(ValueArray(kBlobArray, 1)), 1);
  SetArrayElement(grid, V::Blob({1}), 1, 1);
  const V before = grid;

  V blob = GetArrayElement(grid, 1, 1);
  // A BLOB's bytes count from 0 and keep the low byte of a number: 0x109 is stored as 9. The BLOB
  // was read out as a copy, so the grid changes only when it is stored back.
  SetArrayElement(blob, V::Longint(0x109), 0);
  EXPECT_TRUE(grid == before);
  SetArrayElement(grid, blob, 1, 1);
  EXPECT_TRUE(GetArrayElement(grid, 1, 1) == V::Blob({9}));
  EXPECT_TRUE(GetArrayElement(before, 1, 1) == V::Blob({1}));

  // The grid is stored in itself as it was before the store, so element 0 of the inner copy is
  // still undefined.
  SetArrayElement(grid, grid, 0);
  EXPECT_TRUE(GetArrayElement(grid, 0, 0).IsUndefined());
  // The source is part of the target, so it must outlive the target's old content.
  AssignValue(*grid.AsArray()->MutableValueAt(1), grid);
  EXPECT_TRUE(grid.Is(kBlobArray));
  EXPECT_EQ(gLanguageError, kNoErr);
}

TEST(Arrays, ElementAccessFollowsTheLanguage) {
  // An integer array keeps the low 16 bits: 0x1FFFF becomes 0xFFFF, read back as -1. A string
  // array's width includes the length byte, so 6 leaves five characters.
  const struct {
    V array, value;
    int32_t index;
    Error error;
    V read;
  } cases[] = {
      {NewIntegerArray(), V::Longint(0x1FFFF), 0, kNoErr, V::Real(-1)},
      {NewIntegerArray(), V::Time(5), 0, kErrWrongValueKind, V::Real(0)},
      {NewLongintArray(), V::Time(5), 0, kNoErr, V::Real(5)},
      {NewStringArray(6), V::Text("abcdefgh"), 0, kNoErr, V::Text("abcde")},
      {V(ValueArray(kBooleanArray, 9)), V::Boolean(true), 9, kNoErr, V::Boolean(true)},
      {NewPictureArray(), V::Blob({1}), 0, kErrWrongValueKind, V::Picture({})},
      {NewRealArray(), V::Real(1), 1, kErrIndexOutOfRange, V()},
      {V::Blob({7}), V::Real(1), 1, kErrIndexOutOfRange, V()},
  };
  for (auto [array, value, index, error, read] : cases) {
    gLanguageError = kNoErr;
    SetArrayElement(array, value, index);
    EXPECT_EQ(gLanguageError, error) << int(array.Kind());
    EXPECT_TRUE(GetArrayElement(array, index) == read) << int(array.Kind());
  }

  // Reading past the end gives undefined without an error, while a negative index raises one.
  gLanguageError = kNoErr;
  EXPECT_TRUE(GetArrayElement(NewTextArray(), 1).IsUndefined());
  EXPECT_EQ(gLanguageError, kNoErr);
  GetArrayElement(NewRealArray(), -1);
  EXPECT_EQ(gLanguageError, kErrIndexOutOfRange);
}

TEST(Arrays, AreBuiltFromElementOne) {
  V texts = NewTextArray();
  for (const char* text : {"a", "b", "c"}) AppendTextElement(texts, text);
  AppendLongElement(texts, 4);
  // The longint was not added to the text array, so the count goes from 3 to 2 and back to 3: b,
  // an empty element, c.
  texts.AsArray()->Erase(1, 1);
  texts.AsArray()->Insert(2, 1);
  EXPECT_EQ(ArrayCount(texts), 3);
  std::string all;
  for (int i = 0; i <= 4; ++i) all += GetTextElement(texts, i).ToString() + "|";
  EXPECT_EQ(all, "|b||c||");
  // An erase that starts before element 0 or past the last element changes nothing.
  for (const int32_t first : {-1, 5}) {
    texts.AsArray()->Erase(first, 1);
    EXPECT_EQ(ArrayCount(texts), 3) << first;
    EXPECT_EQ(GetTextElement(texts, 3).ToString(), "c") << first;
  }
  // One from element 0 takes element 0 away, and the others move down.
  V letters = NewTextArray();
  for (const char* text : {"a", "b"}) AppendTextElement(letters, text);
  letters.AsArray()->Erase(0, 1);
  EXPECT_EQ(ArrayCount(letters), 1);
  EXPECT_EQ(GetTextElement(letters, 0).ToString(), "a");
  EXPECT_EQ(GetTextElement(letters, 1).ToString(), "b");

  V reals = NewRealArray();
  AppendRealElement(reals, -2.9);
  // This cuts the fraction off, where ConvertValue rounds.
  EXPECT_EQ(GetLongElement(reals, 1), -2);
  ResetNumericArray(reals);
  EXPECT_TRUE(reals == NewRealArray());
  ResetNumericArray(texts);
  EXPECT_TRUE(texts == NewLongintArray());
}

// A two-dimensional real array stored as extended reals: a row of 10-byte big-endian numbers for
// each row, element 0 included, and back to the same rows.
TEST(TypedValue, ATwoDimensionalRealArrayGoesToExtendedRealsAndBack) {
  ValueArray grid(kValueArray, 1);
  grid.Set(0, V(ValueArray(kRealArray, 0)));
  ValueArray row(kRealArray, 2);
  row.Set(1, V::Real(1));
  row.Set(2, V::Real(-2));
  grid.Set(1, V(std::move(row)));
  const V array(std::move(grid));
  const std::vector<Bytes> rows = RealArray2DToExtended(array);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], test::Hex("0000 0000 0000 0000 0000"));
  // The exponent bias is 3fff, so 2 has the exponent 4000, which the sign bit turns into c000; the
  // 8000 that follows is the explicit leading 1.
  EXPECT_EQ(rows[1], test::Hex("0000 0000 0000 0000 0000  3fff 8000 0000 0000 0000"
                               "c000 8000 0000 0000 0000"));
  EXPECT_TRUE(ExtendedArray2DToDoubles(rows) == array);
  EXPECT_TRUE(RealArray2DToExtended(V::Real(1)).empty());
}

}  // namespace
}  // namespace zq
