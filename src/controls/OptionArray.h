#pragma once
// A control array of option buttons (one handler receiving the index). Options placed in the same
// container are one choice: switching one on switches the others of that container off; options in
// different containers are independent, as the screens' tonnage rows are. An option switched by the
// program raises nothing; Click reports the user's change only, however it was made (mouse, keyboard,
// assistive technology).
#include <QObject>
#include <QRadioButton>
#include <QVector>
#include <functional>

class OptionArray : public QObject {
 public:
  explicit OptionArray(const QString& name, QObject* parent = nullptr) : QObject(parent), name_(name) {}

  // Makes option `index` (indexes in order from 0) with its caption in `container`.
  QRadioButton* Add(QWidget* container, const QString& caption);
  int Count() const { return options_.size(); }
  QRadioButton* operator[](int i) const { return options_.value(i); }

  bool Value(int i) const { return i >= 0 && i < options_.size() && options_[i]->isChecked(); }
  void SetValue(int i, bool on);
  void ClearAll();
  // The first option that is on, -1 when none.
  int Selected() const;
  // The caption of the first option that is on among first..last, empty when none.
  QString SelectedCaption(int first = 0, int last = -1) const;
  // Switches on the option whose caption is exactly `caption` and every other off; false (nothing
  // changed) when no caption is.
  bool SelectCaption(const QString& caption);

  std::function<void(int)> Click;
  std::function<void(int)> GotFocus;
  std::function<void(int)> LostFocus;
  std::function<void(int, int& keyCode, int shift)> KeyDown;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void UserClicked(int i);
  QString name_;
  QVector<QRadioButton*> options_;
  bool programSets_ = false;
};
