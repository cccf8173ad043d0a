#pragma once
// What assistive technology says of a window's controls is what the user sees: a button, an option or a
// caption speaks its own text, an input the caption that stands to its left. The object names (which
// tests and the program find controls by) stay as they are.
class QWidget;

namespace ui {

// Replaces the technical names (the object name) that the window's controls carry as accessible names:
// controls with a text of their own speak it, inputs (and the edit inside a composite input) take the
// caption beside them. An input without a caption keeps its name. Runs again harmlessly.
void NameAsShown(QWidget* root);

}  // namespace ui
