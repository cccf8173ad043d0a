#pragma once
// What every text box of the program shares: a length limit (a one-line box, a combo's edit, a memo box)
// and the paste into a memo box, which the program does itself: the toolkit's own paste has ended the
// program on an empty or unusual clipboard, and an endless text would hold the window for minutes.
#include <QWidget>

namespace ui {

// A memo box without a limit of its own takes at most this many characters.
constexpr int kMemoLimit = 32767;

// At most `n` characters in the box (0: no limit of its own); longer text already in it is cut.
void SetMaxLength(QWidget* box, int n);
// The limit SetMaxLength gave the box, 0 for none.
int MaxLength(const QWidget* box);

// From now on a paste key (Ctrl+V, Shift+Insert) in any memo box of the program inserts the clipboard's
// plain text, as much as the box has room for; an empty clipboard, or one without text, inserts nothing.
// The first form installs it.
void GuardTextBoxes();

}  // namespace ui
