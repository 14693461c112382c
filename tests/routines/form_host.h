#pragma once

#include <vector>

#include "platform/memory/memory.h"
#include "routines/data_fixture.h"
#include "support/engine/dialog_fixture.h"

namespace zq {

// Methods that open windows, dialogs and forms, with someone in front of the frame to answer them,
// and the test forms of support/engine/forms/.
class FormRoutineTest : public DataRoutineTest {
 public:
  void EnterProcess();

 protected:
  // Makes a test form the table's only one, with the project method of that id as its method.
  void InstallEntryForm(int table, int16_t formId, int16_t methodId);
  // The same for a subtable, or any other field array.
  void InstallEntryForm(FieldArray* fields, int16_t formId, int16_t methodId);

  // Of the form that the front window shows; null when it shows none.
  static FormObjectRecord* FrontFormObject(std::string_view name);

  FormUser script;

 private:
  std::vector<OwnedHandle> formLists_;
};

}  // namespace zq
