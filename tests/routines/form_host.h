#pragma once

#include "support/engine/dialog_fixture.h"
#include "support/engine/language_host.h"

namespace zq {

// Methods that open windows and dialogs, with someone in front of the frame to answer them.
class FormRoutineTest : public LanguageTest {
 protected:
  FormUser script;
};

}  // namespace zq
