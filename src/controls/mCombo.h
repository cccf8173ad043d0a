#pragma once
// The multi-select drop-down: a read-only text field showing the ticked items as one comma-separated
// text, an arrow button, and a check list under it whose first item switches all the others.
#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include "controls/ControlSupport.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class mCombo : public QWidget {
  Q_OBJECT
 public:
  explicit mCombo(QWidget* parent = nullptr);
  ~mCombo() override;

  // ---- members offered to the host ----
  void AddItem(const QString& item, int index = -1);
  void Clear();
  QFont Font() const { return font_; }
  void SetFont(const QFont& font);
  short Caption() const;
  void SetCaption(short value);
  QString CaptionText() const;
  void SetCaptionText(const QString& text);
  bool Show() const;
  void SetShow(bool shown);
  int ItemData(int index) const;
  void SetItemData(int index, int data);
  QString List(int index) const;
  void SetList(int index, const QString& text);
  short ListCount() const;
  short ListIndex() const;
  void SetListIndex(short index);
  short MultiSelect() const { return 0; }
  short SelCount() const;
  bool Selected(int index) const;
  void SetSelected(int index, bool ticked);
  QString Value() const;
  void SetValue(const QString& text);
  void ShowAbout();

  // ---- settings kept in the host screen's layout ----
  void ReadProperties(const controls::StoredSettings& s);
  void WriteProperties(controls::StoredSettings& s) const;
  QFont HostFont() const;

  // ---- the control's own logic (run by its parts' events; public so a host or test can drive it) ----
  void cmdMulti_Click();          // the button logic
  void lstMulti_ItemClick(int index);  // a click on a list item as the list reports it
  void lstMulti_Click();          // after the list has handled the click
  void lstMulti_LostFocus();
  void txtMulti_GotFocus();
  void txtMulti_LostFocus();

  bool Busy = false;
  bool TextMismatch = false;

  QLineEdit* txtMulti;
  QPushButton* cmdMulti;
  QListWidget* lstMulti;
  QLabel* lblCaption;

 signals:
  void DblClick();
  void GetFocus();
  // A property was written; the screen keeps its layout up to date.
  void PropertyChanged(const QString& name);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Notify(const QString& property);
  void Relayout();
  bool relayingOut_ = false;
  QFont font_;
};
