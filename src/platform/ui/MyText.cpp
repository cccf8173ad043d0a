#include "platform/ui/MyText.h"

#include <algorithm>

#include <QApplication>
#include <QDate>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QValidator>

#include "platform/text/Phone.h"
#include "platform/text/Text.h"
#include "platform/ui/Form.h"

namespace ui {

namespace {

bool IsTyped(int t) {
  return t == kTextBusinessNumber || t == kTextCorporateNumber || t == kTextPostcode || t == kTextDate ||
         t == kTextAmount || t == kTextPhone;
}

int DigitCap(int t) {
  switch (t) {
    case kTextBusinessNumber: return 10;
    case kTextCorporateNumber: return 13;
    case kTextPostcode: return 6;
    case kTextDate: return 8;
    case kTextAmount: return text::kAmountDigits;  // the bound of every amount
    case kTextPhone: return 11;   // twelve would no longer format
    default: return 0;
  }
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A character of the shown text that stands for one typed character (dashes and separators do not).
bool Counts(int type, const QString& s, int i) {
  return IsDigit(s.at(i)) || (type == kTextAmount && ((i == 0 && s.at(0) == u'-') || s.at(i) == u'.'));
}

// A business number written as FormatTyped writes one ("114", "123-45", "123-45-67890"): lists show
// stored numbers on every row, and most are stored so.
bool IsWrittenAsBusinessNumber(const QString& s) {
  const qsizetype n = s.size();
  if (n == 0 || n == 4 || n == 7 || n > 12) return false;
  for (qsizetype i = 0; i < n; ++i) {
    const bool dash = (i == 3 && n >= 5) || (i == 6 && n >= 8);
    if (dash ? s.at(i) != u'-' : !IsDigit(s.at(i))) return false;
  }
  return true;
}

QString DateSeparator(int devider) {
  if (devider == 2) return QStringLiteral("/");
  if (devider == 3) return QStringLiteral(".");
  return QStringLiteral("-");
}

// Shows the password character chosen by the field instead of the style's own.
class PasswordStyle : public QProxyStyle {
 public:
  PasswordStyle(QChar ch) : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), ch_(ch) {}
  int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return ch_.unicode();
    return QProxyStyle::styleHint(hint, opt, w, ret);
  }

 private:
  QChar ch_;
};

}  // namespace

QString TypedDigits(int textType, const QString& input) {
  if (!IsTyped(textType)) return input;
  QString out;
  const int cap = DigitCap(textType);
  int digits = 0;
  bool negative = false;
  bool point = false;
  for (QChar c : input) {
    // An amount's minus counts wherever it stands before the first digit (a point typed in front of it
    // does not undo it).
    if (textType == kTextAmount && c == u'-' && digits == 0) {
      negative = true;
      continue;
    }
    if (textType == kTextAmount && c == u'.' && !point) {  // a decimal text written into an amount field
      out += c;
      point = true;
      continue;
    }
    if (!IsDigit(c) || digits >= cap) continue;
    out += c;
    ++digits;
  }
  return negative ? u'-' + out : out;
}

QString FormatTyped(int textType, const QString& input, int dateDevider) {
  if (!IsTyped(textType)) return input;
  if (textType == kTextBusinessNumber && IsWrittenAsBusinessNumber(input)) return input;
  const QString d = TypedDigits(textType, input);
  const int n = static_cast<int>(d.size());
  switch (textType) {
    case kTextBusinessNumber:
      if (n <= 3) return d;
      if (n <= 5) return d.left(3) + u'-' + d.mid(3);
      return d.left(3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5);
    case kTextCorporateNumber:
      return n <= 6 ? d : d.left(6) + u'-' + d.mid(6);
    case kTextPostcode:
      return (n <= 3 || n == 5) ? d : d.left(3) + u'-' + d.mid(3);
    case kTextDate: {
      const QString sep = DateSeparator(dateDevider);
      if (n <= 4) return d;
      if (n <= 6) return d.left(4) + sep + d.mid(4);
      return d.left(4) + sep + d.mid(4, 2) + sep + d.mid(6);
    }
    case kTextAmount: {
      const bool negative = d.startsWith(u'-');
      QString digits = negative ? d.mid(1) : d;
      const qsizetype point = digits.indexOf(u'.');
      const QString fraction = point >= 0 ? digits.mid(point) : QString();
      if (point >= 0) digits.truncate(point);
      if (digits.isEmpty() && fraction.isEmpty()) return negative ? QStringLiteral("-") : QString();
      while (digits.size() > 1 && digits.startsWith(u'0')) digits.remove(0, 1);
      if (digits.isEmpty()) digits = QStringLiteral("0");
      QString grouped = text::FormatThousands(digits.toLongLong());
      // The sign stays also before a zero: "-0" is on its way to "-0.5".
      if (negative) grouped.prepend(u'-');
      return grouped + fraction;
    }
    case kTextPhone:
      return text::FormatPhoneByLength(d);
    default:
      return input;
  }
}

QString TypedValue(int textType, const QString& shown) {
  if (!IsTyped(textType)) return shown;
  if (textType == kTextAmount) {
    QString v = TypedDigits(textType, shown);
    if (v == QStringLiteral("-") || v == QStringLiteral(".") || v == QStringLiteral("-.")) return QString();
    // A minus before nothing but zeros ("-0", "-0.00" on the way to a number) is no negative value.
    if (v.startsWith(u'-') && !v.contains(QRegularExpression(QStringLiteral("[1-9]")))) v.remove(0, 1);
    return v;
  }
  return TypedDigits(textType, shown);
}

bool AllDigits(const QString& v, int length) {
  return v.size() == length && std::all_of(v.begin(), v.end(), IsDigit);
}

bool IsValidBusinessNumber(const QString& value) {
  if (!AllDigits(value, 10)) return false;
  static const int weights[9] = {1, 3, 7, 1, 3, 7, 1, 3, 5};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += value[i].digitValue() * weights[i];
  sum += value[8].digitValue() * 5 / 10;
  return (10 - sum % 10) % 10 == value[9].digitValue();
}

bool IsValidResidentNumber(const QString& value) {
  if (!AllDigits(value, 13)) return false;
  static const int centuries[10] = {1800, 1900, 1900, 2000, 2000, 1900, 1900, 2000, 2000, 1800};
  const int year = centuries[value[6].digitValue()] + value.left(2).toInt();
  return QDate(year, value.mid(2, 2).toInt(), value.mid(4, 2).toInt()).isValid();
}

// Rewrites every edit (typing, paste, deletion, text set from code) into the type's shown form and keeps
// the cursor behind the same typed character.
class TypedValidator : public QValidator {
 public:
  explicit TypedValidator(MyText* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int& pos) const override {
    const int type = edit_->textType_;
    if (!IsTyped(type)) return Acceptable;
    // The cursor stays behind the same typed character. What lies before it is counted in its own shown
    // form, so that a "0" the format puts before a leading point, or a leading zero it drops, moves the
    // cursor with it.
    const QString before = FormatTyped(type, TypedDigits(type, input.left(pos)), edit_->dateDevider_);
    int typedBefore = 0;
    for (int i = 0; i < before.size(); ++i)
      if (Counts(type, before, i)) ++typedBefore;
    QString digits = TypedDigits(type, input);
    QString shown = FormatTyped(type, digits, edit_->dateDevider_);
    while (edit_->maxLength_ > 0 && shown.size() > edit_->maxLength_ && !digits.isEmpty()) {
      digits.chop(1);
      shown = FormatTyped(type, digits, edit_->dateDevider_);
    }
    int newPos = 0;
    if (typedBefore > 0) {
      int seen = 0;
      newPos = static_cast<int>(shown.size());
      for (int i = 0; i < shown.size(); ++i) {
        if (Counts(type, shown, i) && ++seen == typedBefore) {
          newPos = i + 1;
          break;
        }
      }
    }
    input = shown;
    pos = newPos;
    return Acceptable;
  }

 private:
  MyText* edit_;
};

MyText::MyText(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setFont(QFont(QStringLiteral("굴림"), 9));
  validator_ = new TypedValidator(this);
  setValidator(validator_);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (Change) Change();
  });
  // The focus set elsewhere in this window while another window was active ends the turn too.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (inTurn_ && now && now != this && now->window() == window()) LeaveTurn();
  });
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (autoMove_ && IsFull()) focusNextPrevChild(true);
  });
  ApplyColors();
  ApplyInputHints();
}

MyText::~MyText() = default;

void MyText::SetText(const QString& t) {
  setText(t);
  committed_ = text();
}

QString MyText::TextVal() const { return TypedValue(textType_, text()); }

void MyText::SetTextVal(const QString& v) { SetText(v); }

void MyText::SetTextAsTyped(const QString& t) {
  setText(t);
  CommitValue();
}

void MyText::CommitValue() {
  if (committing_ || text() == committed_) return;
  QScopedValueRollback<bool> guard(committing_, true);  // a handler that opens a window re-enters
  QString oldText = committed_;
  QString newText = text();
  bool cancel = false;
  if (Changed) Changed(oldText, newText, cancel);
  if (cancel) setText(committed_);
  committed_ = text();
}

void MyText::SetTextType(int t) {
  textType_ = t;
  ApplyMaxLength();
  ApplyInputHints();
  Reformat();
}

void MyText::SetDateDevider(int d) {
  dateDevider_ = d;
  Reformat();
}

void MyText::Reformat() {
  const bool wasCommitted = text() == committed_;
  setText(FormatTyped(textType_, text(), dateDevider_));
  if (wasCommitted) committed_ = text();
}

void MyText::SetBackColor(const QColor& c) { backColor_ = c; ApplyColors(); }
void MyText::SetForeColor(const QColor& c) { foreColor_ = c; ApplyColors(); }
void MyText::SetEditColor(const QColor& c) { editColor_ = c; ApplyColors(); }
void MyText::SetLockColor(const QColor& c) { lockColor_ = c; ApplyColors(); }
void MyText::SetDisableColor(const QColor& c) { disableColor_ = c; ApplyColors(); }

QColor MyText::ShownBackColor() const {
  if (!isEnabled()) return disableColor_;
  if (isReadOnly()) return lockColor_;
  if (inTurn_) return editColor_;
  return backColor_;
}

void MyText::ApplyColors() {
  QPalette p = palette();
  const QColor bg = ShownBackColor();
  // The edit colour marks the box with the caret in the active window only: while a window it opened (a
  // dialog, a popup window) is active, the box shows its own colour, though its turn goes on.
  const QColor inactive = isEnabled() && !isReadOnly() && inTurn_ ? backColor_ : bg;
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const QColor shown = group == QPalette::Inactive ? inactive : bg;
    p.setColor(group, QPalette::Base, shown);
    p.setColor(group, QPalette::Window, shown);
    p.setColor(group, QPalette::Text, foreColor_);
  }
  setPalette(p);
}

void MyText::SetLocked(bool on) {
  setReadOnly(on);
  ApplyColors();
}

void MyText::SetMaxlength(int n) {
  maxLength_ = n > 0 ? n : 0;
  ApplyMaxLength();
}

void MyText::ApplyMaxLength() {
  // A typed field counts its length in the shown form: the validator cuts the digits, so that a longer
  // raw text (blanks, brackets, other separators) set or pasted in is not cut before it is formatted.
  setMaxLength(maxLength_ > 0 && !IsTyped(textType_) ? maxLength_ : 32767);
}

void MyText::SetPasswordChar(const QString& c) {
  passwordChar_ = c.left(1);
  if (passwordStyle_) {
    setStyle(QApplication::style());
    delete passwordStyle_;
    passwordStyle_ = nullptr;
  }
  if (passwordChar_.isEmpty()) {
    setEchoMode(Normal);
    return;
  }
  passwordStyle_ = new PasswordStyle(passwordChar_.at(0));
  passwordStyle_->setParent(this);
  setStyle(passwordStyle_);
  setEchoMode(Password);
}

int MyText::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
void MyText::SetSelStart(int pos) { setCursorPosition(pos); }
int MyText::SelLength() const { return static_cast<int>(selectedText().size()); }
void MyText::SetSelLength(int n) {
  const int start = SelStart();
  if (n <= 0) setCursorPosition(start);
  else setSelection(start, n);
}

void MyText::SetIMEMode(int mode) {
  imeMode_ = mode;
  ApplyInputHints();
}

void MyText::ApplyInputHints() {
  Qt::InputMethodHints hints = Qt::ImhNone;
  setAttribute(Qt::WA_InputMethodEnabled, imeMode_ != 3);
  if (imeMode_ == 2 || imeMode_ == 8) hints |= Qt::ImhPreferLatin | Qt::ImhLatinOnly;
  if (textType_ == kTextAmount) hints |= Qt::ImhFormattedNumbersOnly;
  else if (textType_ == kTextPhone) hints |= Qt::ImhDialableCharactersOnly;
  else if (IsTyped(textType_)) hints |= Qt::ImhDigitsOnly;
  if (textType_ == kTextDate) hints |= Qt::ImhDate;
  setInputMethodHints(hints);
}

bool MyText::IsFull() const {
  if (maxLength_ > 0 && text().size() >= maxLength_) return true;
  switch (textType_) {
    case kTextBusinessNumber:
    case kTextCorporateNumber:
    case kTextPostcode:
    case kTextDate:
      return TypedValue(textType_, text()).size() == DigitCap(textType_);
    default:
      return false;
  }
}

void MyText::keyPressEvent(QKeyEvent* e) {
  int code = KeyCodeOf(e);
  int shift = ShiftOf(e);
  if (code && KeyDown) {
    KeyDown(code, shift);
    if (code == 0) return e->accept();
  }
  const int original = KeyAsciiOf(e);
  int ascii = original;
  if (ascii && KeyPress) {
    KeyPress(ascii);
    if (ascii == 0) return e->accept();
    if (ascii != original && ascii >= 32) {
      insert(QString(QChar(ascii)));
      return e->accept();
    }
  }
  QLineEdit::keyPressEvent(e);
}

void MyText::inputMethodEvent(QInputMethodEvent* e) {
  // What an input method commits is typed as surely as a key is (with one running, every key may arrive
  // so): KeyPress sees each character, and one it swallows is not typed.
  if (!KeyPress || e->commitString().isEmpty()) return QLineEdit::inputMethodEvent(e);
  QString kept;
  for (const QChar c : e->commitString()) {
    int ascii = c.unicode();
    KeyPress(ascii);
    if (ascii != 0) kept += QChar(char16_t(ascii));
  }
  QInputMethodEvent typed(e->preeditString(), e->attributes());
  typed.setCommitString(kept, e->replacementStart(), e->replacementLength());
  QLineEdit::inputMethodEvent(&typed);
  e->setAccepted(typed.isAccepted());
}

void MyText::keyReleaseEvent(QKeyEvent* e) {
  int code = KeyCodeOf(e);
  int shift = ShiftOf(e);
  if (code && KeyUp) {
    KeyUp(code, shift);
    if (code == 0) return e->accept();
  }
  QLineEdit::keyReleaseEvent(e);
}

namespace {
int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}
int ShiftOfMouse(const QMouseEvent* e) {
  int s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= vbShiftMask;
  if (e->modifiers() & Qt::ControlModifier) s |= vbCtrlMask;
  if (e->modifiers() & Qt::AltModifier) s |= vbAltMask;
  return s;
}
}  // namespace

void MyText::mousePressEvent(QMouseEvent* e) {
  QLineEdit::mousePressEvent(e);
  if (MouseDown) {
    int button = ButtonOf(e->button()), shift = ShiftOfMouse(e);
    float x = static_cast<float>(Twips(1) * e->position().x()), y = static_cast<float>(Twips(1) * e->position().y());
    MouseDown(button, shift, x, y);
  }
}

void MyText::mouseReleaseEvent(QMouseEvent* e) {
  QLineEdit::mouseReleaseEvent(e);
  if (MouseUp) {
    int button = ButtonOf(e->button()), shift = ShiftOfMouse(e);
    float x = static_cast<float>(Twips(1) * e->position().x()), y = static_cast<float>(Twips(1) * e->position().y());
    MouseUp(button, shift, x, y);
  }
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && Click) Click();
}

void MyText::mouseDoubleClickEvent(QMouseEvent* e) {
  QLineEdit::mouseDoubleClickEvent(e);
  if (DblClick) DblClick();
}

void MyText::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  if (inTurn_) return;  // back from a popup or another window: it never left
  inTurn_ = true;
  ApplyColors();
  if (GotFocus) GotFocus();
}

void MyText::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // A popup (a context menu, a drop-down list) or another window (a message box) does not take the
  // field's turn away; the turn ends when the focus moves on inside the field's own window.
  if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
  LeaveTurn();
}

void MyText::LeaveTurn() {
  if (!inTurn_) return;
  inTurn_ = false;
  CommitValue();
  ApplyColors();
  if (LostFocus) LostFocus();
}

void MyText::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange) ApplyColors();
}

}  // namespace ui
