#pragma once
// The typed edit: a one-line input that formats what is typed or pasted by its text type, colours
// itself for focus, lock and disable, and reports its notifications through callbacks.
//
// Notifications are std::function members (empty ones are skipped). Arguments the handler may change
// are references, read back after the handler returns: a KeyDown/KeyUp whose KeyCode is set to 0 or a
// KeyPress whose KeyAscii is set to 0 swallows the key (another KeyAscii types that character instead);
// a Changed handler that sets Cancel puts the old text back.
//
// Text types: 0 free text; 1 business number 000-00-00000; 2 corporate registration number
// 000000-0000000; 3 postcode 000-000 or the five-digit form 00000; 4 date yyyy-mm-dd (separator by
// DateDevider); 5 amount with thousands separators; 9 telephone dashed by FormatPhoneByLength.
// For a typed field Text is the shown text and TextVal the value behind it: the bare digits, and for
// amounts the number without separators (a leading minus and a decimal point kept). For free text both are the same.
//
// Changed reports a committed value: when the focus leaves with a text other than the last committed
// one, or when code puts a text in as if typed (SetTextAsTyped). Change reports every change of the
// shown text, typed or set from code. GotFocus/LostFocus mark the field's turn: a popup or another
// window (a message box) taking the focus for a while does not end it.
#include <QColor>
#include <QLineEdit>
#include <QString>
#include <functional>

namespace ui {

enum TextTypes : int {
  kTextFree = 0,
  kTextBusinessNumber = 1,
  kTextCorporateNumber = 2,
  kTextPostcode = 3,
  kTextDate = 4,
  kTextAmount = 5,
  kTextPhone = 9,
};

// What a text type keeps of a typed or pasted text: its digits up to the type's length (an amount also
// a leading minus). Free text comes back as it is.
QString TypedDigits(int textType, const QString& input);
// The shown form of a text or value of a text type; partial input is dashed as far as it goes.
// dateDevider: 2 "/", 3 ".", anything else "-".
QString FormatTyped(int textType, const QString& input, int dateDevider = 1);
// The value behind a shown text.
QString TypedValue(int textType, const QString& shown);

// The validity checks the edit offers for its number types, on a value (its digits):
// a business registration number is ten digits whose last is the check digit of the other nine;
// a resident registration number is thirteen digits that begin with a birth date which the seventh digit
// places in its century (newer numbers carry no check digit, so none is asked).
bool IsValidBusinessNumber(const QString& value);
// Whether the text is exactly `length` digits 0-9.
bool AllDigits(const QString& value, int length);
bool IsValidResidentNumber(const QString& value);

class MyText : public QLineEdit {
 public:
  explicit MyText(QWidget* parent = nullptr);
  ~MyText() override;

  QString Text() const { return text(); }
  void SetText(const QString& t);          // formatted by the text type; no Changed
  QString TextVal() const;
  void SetTextVal(const QString& v);       // shown formatted; no Changed
  // Puts a text in as though the user had typed it: Change, then Changed with its cancel.
  void SetTextAsTyped(const QString& t);
  int TextType() const { return textType_; }
  void SetTextType(int t);
  int DateDevider() const { return dateDevider_; }
  void SetDateDevider(int d);

  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& c);
  QColor ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& c);
  QColor EditColor() const { return editColor_; }
  void SetEditColor(const QColor& c);
  QColor LockColor() const { return lockColor_; }
  void SetLockColor(const QColor& c);
  QColor DisableColor() const { return disableColor_; }
  void SetDisableColor(const QColor& c);
  // The background the field shows while its window is active (disabled, locked, focused or normal); while
  // another window is active a focused field shows its back colour.
  QColor ShownBackColor() const;

  bool Locked() const { return isReadOnly(); }
  void SetLocked(bool on);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool on) { setEnabled(on); }

  int Maxlength() const { return maxLength_; }  // 0: no limit
  void SetMaxlength(int n);
  QString PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(const QString& c);
  int SelStart() const;
  void SetSelStart(int pos);
  int SelLength() const;
  void SetSelLength(int n);
  // 0 no control, 1 on, 2 off, 3 disabled, 8 Latin, 10 Hangul (as Qt input-method hints).
  int IMEMode() const { return imeMode_; }
  void SetIMEMode(int mode);
  // Non-zero: the focus moves on to the next field once the field is full.
  int AutoMove() const { return autoMove_; }
  void SetAutoMove(int on) { autoMove_ = on; }

  // Notifications.
  std::function<void(QString& oldText, QString& newText, bool& cancel)> Changed;
  std::function<void()> Change;
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(int& keyCode, int& shift)> KeyDown;
  std::function<void(int& keyAscii)> KeyPress;
  std::function<void(int& keyCode, int& shift)> KeyUp;
  // Button 1 left, 2 right, 4 middle; x and y in twips of the field.
  std::function<void(int& button, int& shift, float& x, float& y)> MouseDown;
  std::function<void(int& button, int& shift, float& x, float& y)> MouseUp;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;

  // Reports a changed value now when the text differs from the last committed one.
  void CommitValue();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  friend class TypedValidator;
  void ApplyColors();
  void ApplyInputHints();
  void ApplyMaxLength();
  void Reformat();
  bool IsFull() const;
  void LeaveTurn();

  int textType_ = kTextFree;
  int dateDevider_ = 0;
  QColor backColor_{Qt::white};
  QColor foreColor_{Qt::black};
  QColor editColor_{0xE4, 0xEC, 0xF8};
  QColor lockColor_{0xE0, 0xE0, 0xE0};
  QColor disableColor_{0xC0, 0xC0, 0xC0};
  int maxLength_ = 0;
  QString passwordChar_;
  int imeMode_ = 0;
  int autoMove_ = 0;
  QString committed_;
  bool inTurn_ = false;     // has the focus, or had it when a popup or another window took it
  bool committing_ = false;
  class QValidator* validator_ = nullptr;
  class QStyle* passwordStyle_ = nullptr;
};

}  // namespace ui
