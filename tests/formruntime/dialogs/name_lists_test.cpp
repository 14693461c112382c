// The editors' lists: names in order, names to numbers, pairs, and the relation between tables.

#include "formruntime/dialogs/name_lists.h"

#include <gmock/gmock.h>

#include "storage/structure/structure.h"
#include "support/engine/database_fixture.h"

namespace zq {
namespace {

using testing::ElementsAre;

constexpr int kInvoices = 1;
constexpr int kCustomers = 2;
constexpr int kCountries = 3;

FieldDescriptor Related(std::string_view name, FieldType type, int table, unsigned flags = 0) {
  FieldDescriptor field = SampleField(name, type, flags);
  field.relatedTable = int16_t(table);
  field.relatedField = 1;
  return field;
}

// Invoices lead to countries only through their customer: the note and the scan, which name
// countries too, are a text and a BLOB. Customers lead back to invoices as well.
class NameListsTest : public DatabaseTest {
 public:
  void EnterProcess() {
    OpenSample({{"Invoices",
                 {SampleField("Number", FieldType::kLongint, kFieldIndexed),
                  Related("Note", FieldType::kText, kCountries),
                  Related("Scan", FieldType::kBlob, kCountries),
                  Related("Customer", FieldType::kLongint, kCustomers, kFieldIndexed)}},
                {"Customers",
                 {SampleField("Number", FieldType::kLongint, kFieldIndexed),
                  Related("Last invoice", FieldType::kLongint, kInvoices),
                  Related("Country", FieldType::kAlpha, kCountries, kFieldIndexed),
                  SampleField("Age", FieldType::kInteger)}},
                {"Countries", {SampleField("Code", FieldType::kAlpha, kFieldIndexed)}}});
  }

 protected:
  static int PathFrom(int table, int target, bool skipMarked = false) {
    ShortNumberList visited;
    return FindRelationPath(*TableFields(table), target, skipMarked, visited);
  }
};

PROCESS_TEST(NameListsTest, RelationPathsFollowOnlyRelationsOfValues) {
  struct Case {
    int from, to, field;
  } const cases[] = {
      {kInvoices, kCountries, 4},  // through the customer, not the note or the scan
      {kInvoices, kCustomers, 4},  {kCustomers, kInvoices, 2},
      {kCustomers, kCountries, 3}, {kCountries, kInvoices, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PathFrom(c.from, c.to), c.field) << c.from << "->" << c.to;

  // A field that saves its related records is passed over on the first level only.
  (*TableFields(kInvoices))[4].Set(kFieldSavesRelated);
  EXPECT_EQ(PathFrom(kInvoices, kCountries, true), -1);
  (*TableFields(kInvoices))[4].Set(kFieldSavesRelated, false);
  (*TableFields(kCustomers))[3].Set(kFieldSavesRelated);
  EXPECT_EQ(PathFrom(kInvoices, kCountries, true), 4);

  // Each (table, field) is reached from invoices through the customer; a field beyond the table's
  // count, and the target itself, count for nothing.
  TableFieldList pairs;
  pairs.AddTableField(kCountries, 1);
  pairs.AddTableField(kCustomers, 9);
  pairs.AddTableField(kInvoices, 1);
  pairs.AddTableField(kCustomers, 4);
  ShortNumberList through;
  pairs.CollectRelationFields(*TableFields(kInvoices), through);
  EXPECT_THAT(through.Numbers(), ElementsAre(4));
  EXPECT_EQ(pairs.AddTableFields(kCustomers, true), 4);
  EXPECT_EQ(pairs.GetTableField(7), std::optional(std::pair(kCustomers, 4)));
  EXPECT_EQ(pairs.GetTableField(8), std::nullopt);
}

PROCESS_TEST(NameListsTest, NamesKeepTheirOrderAndTheirFirstNumber) {
  FieldNameOrderList fields;
  fields.FillWithAllFields(kCustomers);
  EXPECT_THAT(fields.Fields(), ElementsAre(4, 3, 2, 1));  // Age, Country, Last invoice, Number
  TableNameOrderList tables;
  tables.FillWithAllTables();
  EXPECT_THAT(tables.Tables(), ElementsAre(kCountries, kCustomers, kInvoices));

  NameNumberMap names;
  names.AddName(7, "Price");
  names.AddName(8, "price");  // the same name in the collation
  names.AddName(9, "");
  EXPECT_EQ(names.FindName("PRICE"), std::optional(7));
  EXPECT_EQ(names.AddAlias("Cost", "Charge"), 0);
  EXPECT_EQ(names.FindName("Charge"), std::nullopt);
  EXPECT_EQ(names.AddAlias("Price", "Cost"), 7);
  int index = 1;
  std::string name;
  EXPECT_TRUE(names.FindNumber(7, index, &name));
  EXPECT_EQ(name, "Cost");
  index = 2;
  EXPECT_FALSE(names.FindNumber(7, index));
  EXPECT_EQ(names.RemoveName("price"), 7);
  EXPECT_EQ(names.RemoveName("price"), 0);

  ValuePairList pairs;
  for (const auto& [a, b] : {std::pair(1, 2), std::pair(3, 4), std::pair(1, 2)})
    pairs.AddPair(a, b);
  pairs.RemovePair(5, 6);
  pairs.RemovePair(1, 2);
  EXPECT_THAT(pairs.Pairs(), ElementsAre(std::pair(3, 4)));
  EXPECT_EQ(CompareUnsignedUp(0xFFFFFFFF, 1), 1);
  EXPECT_EQ(CompareUnsignedDown(0xFFFFFFFF, 1), -1);
  EXPECT_EQ(CompareUnsignedUp(5, 5), 0);
}

}  // namespace
}  // namespace zq
