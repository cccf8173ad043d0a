#pragma once
// Input-method control for Korean fields. Qt speaks to the platform's input method through hints: the
// field is marked as one that takes native (Hangul) text; switching the keyboard layout of the whole
// process is the input method's own business on Linux and is not done here.
class QWidget;

void SetHangulMode(QWidget* control);
void SelectImeLayout(bool& wantIme);
