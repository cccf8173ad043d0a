#pragma once
// What assistive technology says of a window's controls is what the user sees: a button, an option or a
// caption speaks its own text (without the blanks that only place it), an input the caption that stands
// beside it, a combo box its caption, with its current choice as its value and text; no two controls of a
// window speak the same name, and a control the user never reaches (the frame around an input, a caption
// plate) is no stop. An edit the user never sees (a one-pixel focus holder, a key kept off the screen) is
// not offered at all. The object names (which tests and the program find controls by) stay as they are.
class QWidget;

namespace ui {

// Installs what the names need once per run: the accessible interfaces of the combo box and of plain
// widgets (screens, panels, the frames around inputs, which also offer the lists they drop), and the
// watch that names a screen again when some of its controls show or hide. Every screen's constructor
// calls it, before it names itself.
void SpeakAsShown();

// Replaces the technical names (the object name) that the window's controls carry as accessible names:
// controls with a text of their own speak it, inputs (and the edit inside a composite input) take the
// caption beside them, a list or grid the caption above it, and the list a field drops "<the field's name>
// 목록". A name a screen gave on purpose stays. Runs again harmlessly, and does whenever a control of the
// screen shows or hides.
void NameAsShown(QWidget* root);

}  // namespace ui
