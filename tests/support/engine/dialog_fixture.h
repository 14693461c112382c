#pragma once

#include "formruntime/dialogs/dialog_record.h"
#include "support/engine/database_fixture.h"
#include "support/scripted_user.h"

namespace zq {

// The global rectangle of the visible object with that variable or object name in a window's form.
std::optional<Rect> FindFormObjectRect(Window* window, std::string_view name);

// A scripted user who finds the objects of forms by name, as in Click("bOK").
class FormUser : public test::ScriptedUser {
 public:
  // A point of an object in the front window, counted from its top left corner.
  static Target At(std::string name, Point offset);
  // The close box in the title bar of the front window.
  static Target FrontCloseBox();
  // A point of the title bar of `window`, away from its boxes.
  static Target TitleBarOf(Window* window);

 private:
  ScopedValue<test::ObjectResolver> resolver_{test::gObjectResolver, FindFormObjectRect};
};

// For PROCESS_TEST: a frame with someone in front of it, and the forms of support/engine/forms/.
// Alerts and errors still go to the recording `user`.
class DialogTest : public DatabaseTest {
 public:
  void EnterProcess();

 protected:
  FormUser script;
};

}  // namespace zq
