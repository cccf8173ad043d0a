/*
 * Builds a date field from a QDateEdit, preceded for an optional date by a check box that switches
 * the edit on and off. User changes to either widget pass through UserChanged to the Change
 * callback. SetValue sets programWrite_ for its duration to keep its own writes silent. An event
 * filter on the edit hands key presses to the KeyDown callback. The edit is enabled only while the
 * picker is enabled and, for an optional date, the box is ticked.
 */
#include "dispatch/DatePicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Form.h"

DatePicker::DatePicker(QWidget* parent, const QString& name, bool optional) : QWidget(parent) {
  setObjectName(name);
  setAccessibleName(name);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  if (optional) {
    check_ = new QCheckBox(this);
    check_->setObjectName(name + "_check");
    check_->setAccessibleName(name);
    row->addWidget(check_);
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
      edit_->setEnabled(on && isEnabled());
      UserChanged();
    });
  }
  edit_ = new QDateEdit(this);
  edit_->setObjectName(name + "_date");
  edit_->setAccessibleName(name);
  edit_->setDisplayFormat("yyyy-MM-dd");
  edit_->setCalendarPopup(true);
  // The edit starts at today's date. An optional picker also starts unticked, with the edit
  // disabled.
  edit_->setDate(sys::Today());
  edit_->installEventFilter(this);
  row->addWidget(edit_, 1);
  setFocusProxy(edit_);
  if (check_) edit_->setEnabled(false);
  connect(edit_, &QDateEdit::dateChanged, this, [this] { UserChanged(); });
}

// An unticked optional date yields empty text, never the date still held by the edit.
QString DatePicker::Value() const { return HasDate() ? text::DateText(edit_->date()) : QString(""); }

QDate DatePicker::Date() const { return HasDate() ? edit_->date() : QDate(); }

bool DatePicker::HasDate() const { return !check_ || check_->isChecked(); }

void DatePicker::SetValue(const QString& value) {
  programWrite_ = true;
  // Unparsable text on a mandatory picker leaves its current date unchanged, because only an
  // optional picker can be cleared.
  const QDate d = text::ParseDate(value.trimmed());
  if (d.isValid()) {
    edit_->setDate(d);
    if (check_) check_->setChecked(true);
  } else if (check_) {
    check_->setChecked(false);
  }
  if (check_) edit_->setEnabled(check_->isChecked() && isEnabled());
  programWrite_ = false;
}

void DatePicker::UserChanged() {
  if (!programWrite_ && Change) Change();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_ && e->type() == QEvent::KeyPress && KeyDown) {
    int code = ui::KeyCodeOf(static_cast<QKeyEvent*>(e));
    KeyDown(code);
    // A handler that zeroes the code swallows the key. Any other code it sets is not written back
    // into the event.
    if (code == 0) return true;
  }
  return QWidget::eventFilter(watched, e);
}

void DatePicker::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Enabling the picker leaves a cleared date's edit disabled.
  if (e->type() == QEvent::EnabledChange && check_) edit_->setEnabled(isEnabled() && check_->isChecked());
}
