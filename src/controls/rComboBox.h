#pragma once
// The drop-down choice field: the text box's rounded frame and typed edit with an arrow button, and a
// list that drops below the box as a popup. Entering the box opens the list with the focus in it; Enter
// or a click in the list copies the item into the box and moves the focus on (EnterToTab). The list
// closes by itself when the focus leaves (a click elsewhere, Tab, Escape), restoring the placement's
// colours; closePanel does the same for the screens that call it.
#include <QListWidget>

#include "controls/rFieldBase.h"

class QFrame;
class QToolButton;

class rComboBox : public rFieldBase {
 public:
  explicit rComboBox(QWidget* parent = nullptr);
  ~rComboBox() override;

  // Row height in pixels of a list box or of a combo box's list; any other control is left alone.
  static void SetListItemHeight(QWidget* oCtrl, int lngHeight);
  void closePanel();

  // Disables the whole control (box, arrow and list) when False.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);
  int Alignment() const { return alignment_; }
  void SetAlignment(int v);

  int ListCount() const { return List1->count(); }
  void AddItem(const QString& item, int index = -1);
  void Clear();
  int ListIndex() const;
  void SetListIndex(int index);

  bool IsListShown() const;
  QToolButton* cmdArrow = nullptr;
  QListWidget* List1 = nullptr;

  // The arrow button was clicked, after it opened or closed the list.
  std::function<void()> GetFocus;

  void ReadProperties(const QVariantMap& bag) override;
  QVariantMap WriteProperties() const override;

 protected:
  int FrameHeight() const override;
  void resizeEvent(class QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  friend class ComboPopup;
  void Layout();
  void OpenList();
  void ShowList();
  void RestoreColours();
  void Choose();
  void LeaveList(bool forward);
  void ArrowClicked();
  void ArrowClosedList();
  bool Owns(const QWidget* w) const;

  QFrame* popup_ = nullptr;
  bool closingFromList_ = false;
  bool choosing_ = false;
  bool quietList_ = false;
  bool enabled_ = true;
  int alignment_ = 0;
};
