#pragma once
// The date input of the dispatch entry panel: a date with a calendar drop-down, and for an optional
// date a check box in front whose cleared state means "no date". Its value is 'yyyy-mm-dd', or empty
// text for an optional date that is not set.
#include <QDate>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDateEdit;

class DatePicker : public QWidget {
 public:
  DatePicker(QWidget* parent, const QString& name, bool optional);

  QString Value() const;
  // 'yyyy-mm-dd' sets that date (and ticks the box); any other text clears an optional date. A program
  // write raises no Change.
  void SetValue(const QString& value);
  QDate Date() const;
  bool HasDate() const;
  bool Optional() const { return check_ != nullptr; }

  QCheckBox* check() const { return check_; }
  QDateEdit* edit() const { return edit_; }

  // The user changed the date or the box.
  std::function<void()> Change;
  // A key pressed in the date; a handler that sets the code to 0 swallows it.
  std::function<void(int& keyCode)> KeyDown;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void UserChanged();
  QCheckBox* check_ = nullptr;
  QDateEdit* edit_ = nullptr;
  bool programWrite_ = false;
};
