/*
 * Scripts keys and clicks for the table choice dialog over fourteen sample tables, and checks the
 * table number that it returns, or none after Escape. Each script is queued before the call that
 * opens the dialog.
 */
#include "maintenance/dialogs/table_choice.h"

#include "foundation/dialogs/dialog_items.h"
#include "platform/ui/dialogs.h"
#include "support/engine/dialog_fixture.h"

namespace zq {
namespace {

using TableChoiceTest = DialogTest;

std::vector<SampleTable> ManyTables() {
  std::vector<SampleTable> tables;
  for (int table = 1; table <= 14; ++table) {
    tables.push_back({"Table " + std::to_string(table), {SampleField("N", FieldType::kLongint)}});
  }
  return tables;
}

// A point of the list, counted from its top right corner.
FormUser::Target InList(Point offset) {
  // Worked out when the click is due, since no dialog exists yet while the script is being
  // written.
  return [offset]() -> std::optional<Point> {
    const Window* dialog = TbxFrontWindow();
    if (!dialog) return std::nullopt;
    const Rect list = dialog->ToGlobal(GetDialogItemRect(dialog, 4));
    return Point{list.right, list.top} + offset;
  };
}

PROCESS_TEST(TableChoiceTest, WorksFromTheKeyboardAlone) {
  OpenSample(ManyTables());
  script.Key(kUpArrowKey).Key(kReturnKey);
  EXPECT_EQ(ChooseTableDialog(), 1);
  // Twenty steps overrun the fourteen tables and stop at the last, so one step up gives 13.
  for (int step = 0; step < 20; ++step) script.Key(kDownArrowKey);
  script.Key(kUpArrowKey).Screenshot("table_choice").Key(kReturnKey);
  EXPECT_EQ(ChooseTableDialog(), 13);
  script.Key(kDownArrowKey).Key(kEscapeKey);
  EXPECT_EQ(ChooseTableDialog(), std::nullopt);
}

PROCESS_TEST(TableChoiceTest, ADoubleClickAfterPagingChoosesTheTableUnderIt) {
  OpenSample(ManyTables());
  script.ClickAt(InList({-8, 155})).DoubleClickAt(InList({-100, 30}));
  EXPECT_EQ(ChooseTableDialog(), 7);
}

}  // namespace
}  // namespace zq
