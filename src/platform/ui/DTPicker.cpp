/*
 * A date edit with an optional check box in front, laid out side by side by resizeEvent. The box's
 * tick enables the edit and decides whether Value holds a date. Every change of the value, whether
 * by typing, the calendar, the box or SetValue, ends in Changed, which compares it with last_ and
 * calls Change only on a real difference. eventFilter passes focus entries of the edit to GotFocus
 * and key presses of both children to KeyDown.
 */
#include "platform/ui/DTPicker.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>

#include "platform/ui/Form.h"

namespace ui {

DTPicker::DTPicker(const QString& name, bool checkBox, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
  setAccessibleName(name);
  if (checkBox) {
    check_ = new QCheckBox(this);
    check_->setObjectName(name + ".check");
    check_->setChecked(true);
    connect(check_, &QCheckBox::toggled, this, [this](bool on) {
      edit_->setEnabled(on);
      Changed();
    });
    check_->installEventFilter(this);
  }
  edit_ = new QDateEdit(this);
  edit_->setObjectName(name + ".date");
  edit_->setDisplayFormat("yyyy-MM-dd");
  edit_->setCalendarPopup(true);
  edit_->setDate(QDate::currentDate());
  edit_->installEventFilter(this);
  last_ = edit_->date();
  connect(edit_, &QDateEdit::dateChanged, this, [this] { Changed(); });
  setFocusProxy(edit_);
}

QDate DTPicker::Value() const { return HasDate() ? edit_->date() : QDate(); }
bool DTPicker::HasDate() const { return !check_ || check_->isChecked(); }
QDate DTPicker::ShownDate() const { return edit_->date(); }

void DTPicker::SetValue(const QDate& d) {
  if (!d.isValid()) return;
  // quiet_ holds the change reports of the edit and the box until both are set, so Change fires at
  // most once, for the combined value.
  quiet_ = true;
  edit_->setDate(d);
  if (check_) check_->setChecked(true);
  quiet_ = false;
  Changed();
}

void DTPicker::SetNoDate() {
  if (!check_) return;
  check_->setChecked(false);
}

void DTPicker::Changed() {
  if (quiet_) return;
  const QDate now = Value();
  if (now == last_) return;
  last_ = now;
  if (Change) Change();
}

void DTPicker::resizeEvent(QResizeEvent*) {
  int x = 0;
  if (check_) {
    check_->setGeometry(0, 0, 18, height());
    x = 18;
  }
  edit_->setGeometry(x, 0, width() - x, height());
}

bool DTPicker::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && watched == edit_ && GotFocus) {
    auto* f = static_cast<QFocusEvent*>(e);
    if (f->reason() != Qt::PopupFocusReason) GotFocus();
  }
  if (e->type() == QEvent::KeyPress && KeyDown) {
    auto* k = static_cast<QKeyEvent*>(e);
    int code = KeyCodeOf(k);
    KeyDown(code, ShiftOf(k));
    // KeyDown can set the code to 0 to keep the key from the child.
    if (code == 0) return true;
  }
  return false;
}

}  // namespace ui
