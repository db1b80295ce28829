/// @brief The dialog that asks for the user's name and the test's name
/// before a profile is saved.
#pragma once

#include "platform/gui.hpp"

namespace vantorin {

/// Runs the dialog until its OK button or any window's close box, then frees
/// it. OK is enabled once each field has had four changes (edits, not
/// characters: a paste counts once). Each change of a field stores its text
/// in userName or testName at once; the fields always start empty, so a
/// field left untouched keeps the name of the last save.
void UserTestDialog();
/// userName = the field's current text.
void SetUserName(platform::Gadget* field);
/// testName = the field's current text.
void SetTestName(platform::Gadget* field);

}  // namespace vantorin
