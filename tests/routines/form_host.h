#pragma once

#include <vector>

#include "platform/memory/memory.h"
#include "routines/data_fixture.h"
#include "support/engine/dialog_fixture.h"

namespace zq {

// Where a form shown in a subform ends its header, its row and its footer; all 0 by default,
// which gives rows of one point.
struct FormZones {
  int16_t headerBottom = 0;
  int16_t rowBottom = 0;
  int16_t footerBottom = 0;
};

// Methods that open windows, dialogs and forms, with someone in front of the frame to answer them,
// and the test forms of support/engine/forms/.
class FormRoutineTest : public DataRoutineTest {
 public:
  void EnterProcess();

 protected:
  // Makes a test form the table's only one, with the project method of that id as its method.
  void InstallEntryForm(int table, int16_t formId, int16_t methodId, FormZones zones = {});
  // The same for a subtable, or any other field array.
  void InstallEntryForm(FieldArray* fields, int16_t formId, int16_t methodId, FormZones zones = {});

  // Of the form that the front window shows; null when it shows none.
  static FormObjectRecord* FrontFormObject(std::string_view name);

  FormUser script;

 private:
  std::vector<OwnedHandle> formLists_;
};

}  // namespace zq
