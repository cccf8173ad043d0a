/*
 * Groups option buttons under one owner that hands each handler the option's index, with exclusive
 * choice kept per container. Add makes each option non-exclusive and routes its toggles and its
 * focus and key events back here. SetValue and ClearAll raise programSets_ while they change
 * options, so the toggles they cause are not reported as clicks.
 */
#include "controls/OptionArray.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "platform/ui/Form.h"

QRadioButton* OptionArray::Add(QWidget* container, const QString& caption) {
  const int i = options_.size();
  auto* b = new QRadioButton(caption, container);
  // An array named "opt" gives its third option the object name "opt(2)".
  const QString name = QString("%1(%2)").arg(name_).arg(i);
  b->setObjectName(name);
  // Qt's own exclusivity is turned off because SetValue switches off the other options of the same
  // container.
  b->setAutoExclusive(false);
  b->installEventFilter(this);
  // Whatever changes an option besides the program counts as the user's click: the mouse, the space
  // key, and assistive technology, which presses or toggles the option without a click.
  connect(b, &QRadioButton::toggled, this, [this, i] {
    if (!programSets_) UserClicked(i);
  });
  options_ << b;
  return b;
}

void OptionArray::SetValue(int i, bool on) {
  if (i < 0 || i >= options_.size()) return;
  // The rollback restores the earlier value on return, so nested calls leave the flag raised until
  // the outermost call ends, as when SelectCaption calls ClearAll and then SetValue.
  const QScopedValueRollback<bool> byProgram(programSets_, true);
  if (on)
    for (QRadioButton* o : options_)
      if (o != options_[i] && o->parentWidget() == options_[i]->parentWidget()) o->setChecked(false);
  options_[i]->setChecked(on);
}

void OptionArray::ClearAll() {
  const QScopedValueRollback<bool> byProgram(programSets_, true);
  for (QRadioButton* o : options_) o->setChecked(false);
}

int OptionArray::Selected() const {
  for (int i = 0; i < options_.size(); ++i)
    if (options_[i]->isChecked()) return i;
  return -1;
}

QString OptionArray::SelectedCaption(int first, int last) const {
  // A negative or too large last means up to the final option.
  if (last < 0 || last >= options_.size()) last = options_.size() - 1;
  for (int i = first; i <= last; ++i)
    if (options_[i]->isChecked()) return options_[i]->text();
  return {};
}

bool OptionArray::SelectCaption(const QString& caption) {
  for (int i = 0; i < options_.size(); ++i) {
    if (options_[i]->text() == caption) {
      ClearAll();
      SetValue(i, true);
      return true;
    }
  }
  return false;
}

void OptionArray::UserClicked(int i) {
  // A click always leaves the clicked option on, like an option button.
  SetValue(i, true);
  if (Click) Click(i);
}

bool OptionArray::eventFilter(QObject* watched, QEvent* e) {
  // Objects that are not options of this array pass through untouched.
  const int i = options_.indexOf(static_cast<QRadioButton*>(watched));
  if (i < 0) return false;
  switch (e->type()) {
    case QEvent::FocusIn:
      if (GotFocus) GotFocus(i);
      break;
    case QEvent::FocusOut:
      if (LostFocus) LostFocus(i);
      break;
    case QEvent::KeyPress:
      if (KeyDown) {
        auto* k = static_cast<QKeyEvent*>(e);
        int code = ui::KeyCodeOf(k);
        KeyDown(i, code, ui::ShiftOf(k));
        // A KeyDown handler that sets the code to 0 consumes the key, so the option never sees it.
        if (code == 0) return true;
      }
      break;
    default:
      break;
  }
  return false;
}
