#pragma once

// Push buttons, check boxes and radio buttons, and the standard actions of buttons.

#include "formruntime/entry/entry_state.h"

namespace zq {

// What a click on an object has come to.
struct ClickRecord {
  EntryContext& context;
  bool tookEffect = false;   // the object's click event is due
  bool dataChanged = false;  // as a data change
};

// Each follows the mouse, at the present form offset, and sets the variable when the button is
// released inside. A click that a key has made is not followed.
void ClickButton(VariableObjectRecord& object, ClickRecord& click);
void ClickCheckBox(VariableObjectRecord& object, ClickRecord& click);
void ClickRadioButton(VariableObjectRecord& object, ClickRecord& click);

void DoButtonAction(VariableObjectRecord& object, ClickRecord& click);

// Disables the page's buttons whose action cannot apply now. True when any has changed.
bool UpdateButtonAvailability(EntryState& state);
// True when it changed. Nothing happens to a variable that does not exist.
bool SetVariableDisabled(std::string_view name, bool interprocess, bool disabled);

// The kinds of object that can carry a standard action.
bool IsActionButton(const FormObjectRecord& object);

}  // namespace zq
