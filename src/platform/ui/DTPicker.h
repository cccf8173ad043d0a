#pragma once
// The date picker of the screens: a date shown "yyyy-mm-dd" with a drop-down calendar and, when made
// with a check box, the state "no date" (the box cleared). Change reports every change of the value,
// chosen by the user or set by the program; setting the value it already holds reports nothing.
#include <QDate>
#include <QWidget>
#include <functional>

class QCheckBox;
class QDateEdit;

namespace ui {

class DTPicker : public QWidget {
 public:
  DTPicker(const QString& name, bool checkBox, QWidget* parent = nullptr);

  // The date, or an invalid date while the picker holds no date.
  QDate Value() const;
  bool HasDate() const;
  void SetValue(const QDate& d);  // also ticks the check box
  void SetNoDate();               // only with a check box
  // The date part shown even while no date is held (what ticking the box would give).
  QDate ShownDate() const;

  QDateEdit* edit() const { return edit_; }
  QCheckBox* checkBox() const { return check_; }

  std::function<void()> Change;
  std::function<void()> GotFocus;
  std::function<void(int& keyCode, int shift)> KeyDown;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void resizeEvent(class QResizeEvent* e) override;

 private:
  void Changed();
  QCheckBox* check_ = nullptr;
  QDateEdit* edit_ = nullptr;
  QDate last_;
  bool quiet_ = false;
};

}  // namespace ui
