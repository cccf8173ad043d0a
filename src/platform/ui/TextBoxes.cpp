/*
 * Gives every text box a length limit and replaces the toolkit's paste in memo boxes with the
 * program's own. SetMaxLength stores the limit as a property on the widget, then hands it to that
 * box kind's own mechanism: MyText, a line edit, or a combo's edit. A memo box instead gets a
 * textChanged watch that cuts any excess. GuardTextBoxes installs one application-wide event
 * filter that catches paste keys aimed at memo boxes and routes them to PasteInto, which inserts
 * the clipboard's plain text only up to the room left.
 */
#include "platform/ui/TextBoxes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/ui/MyText.h"

namespace ui {
namespace {

// The limit lives on the widget itself, so MaxLength can read it back for any kind of box; a box
// never given one reads as 0.
const char* const kLimitProperty = "verotanMaxLength";

// Any widget that is not a memo box yields an empty string.
QString PlainText(const QWidget* box) {
  if (auto* p = qobject_cast<const QPlainTextEdit*>(box)) return p->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(box)) return t->toPlainText();
  return {};
}

QTextCursor Cursor(QWidget* box) {
  if (auto* p = qobject_cast<QPlainTextEdit*>(box)) return p->textCursor();
  // Only memo boxes reach this, so anything that is not a QPlainTextEdit is taken as a QTextEdit.
  return static_cast<QTextEdit*>(box)->textCursor();
}

bool IsMemo(const QObject* o) { return qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QTextEdit*>(o); }

int MemoLimit(const QWidget* box) {
  const int n = MaxLength(box);
  // A box without a limit of its own, where MaxLength is 0, gets kMemoLimit.
  return n > 0 ? n : kMemoLimit;
}

// Cuts what lies beyond the limit (typed, dropped or set from code).
void CutToLimit(QWidget* box) {
  const int limit = MemoLimit(box);
  if (PlainText(box).size() <= limit) return;
  QTextCursor c = Cursor(box);
  c.movePosition(QTextCursor::Start);
  // The anchor sits after `limit` characters and the selection runs to the end. With limit 10 and
  // 14 characters, characters 10 to 13 are removed; that removal fires textChanged again, which
  // re-enters here and stops at the size check.
  c.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, limit);
  c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  c.removeSelectedText();
}

void WatchMemo(QWidget* box) {
  // The flag keeps a box from being connected twice when SetMaxLength or a paste runs on it again.
  if (box->property("verotanWatched").toBool()) return;
  box->setProperty("verotanWatched", true);
  if (auto* p = qobject_cast<QPlainTextEdit*>(box))
    QObject::connect(p, &QPlainTextEdit::textChanged, p, [p] { CutToLimit(p); });
  else if (auto* t = qobject_cast<QTextEdit*>(box))
    QObject::connect(t, &QTextEdit::textChanged, t, [t] { CutToLimit(t); });
}

void PasteInto(QWidget* box) {
  const bool readOnly = qobject_cast<QPlainTextEdit*>(box) ? static_cast<QPlainTextEdit*>(box)->isReadOnly()
                                                         : static_cast<QTextEdit*>(box)->isReadOnly();
  if (readOnly) return;
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasText()) return;
  QString text = data->text();
  QTextCursor c = Cursor(box);
  // The selection counts as free room because insertText replaces it: limit 100, text 95 and 3
  // selected gives room 8.
  const int room = MemoLimit(box) - static_cast<int>(PlainText(box).size()) + (c.selectionEnd() - c.selectionStart());
  if (room <= 0) return;
  if (text.size() > room) text.truncate(room);
  if (text.isEmpty()) return;
  // Watching from the first paste on keeps the limit enforced on later edits too.
  WatchMemo(box);
  c.insertText(text);
  if (auto* p = qobject_cast<QPlainTextEdit*>(box)) {
    p->setTextCursor(c);
    p->ensureCursorVisible();
  } else {
    static_cast<QTextEdit*>(box)->setTextCursor(c);
  }
}

class TextBoxGuard : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    if (!IsMemo(o) || !static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) return false;
    // Accepting the override has the key delivered to the box as a KeyPress; the true returned on
    // that KeyPress keeps the toolkit's own paste from running.
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();  // the key is the box's, not a shortcut's
      return true;
    }
    PasteInto(static_cast<QWidget*>(o));
    return true;
  }
};

}  // namespace

void SetMaxLength(QWidget* box, int n) {
  if (!box) return;
  // A negative count is stored as 0, no limit of its own.
  n = std::max(0, n);
  box->setProperty(kLimitProperty, n);
  if (auto* m = dynamic_cast<MyText*>(box)) {
    m->SetMaxlength(n);
  } else if (auto* l = qobject_cast<QLineEdit*>(box)) {
    // 32767 stands for no limit on a one-line box.
    l->setMaxLength(n > 0 ? n : 32767);
  } else if (auto* cb = qobject_cast<QComboBox*>(box)) {
    if (cb->lineEdit()) cb->lineEdit()->setMaxLength(n > 0 ? n : 32767);
  } else if (IsMemo(box)) {
    WatchMemo(box);
    CutToLimit(box);
  } else if (auto* inner = box->findChild<QLineEdit*>(QStringLiteral("MyText1"), Qt::FindDirectChildrenOnly)) {
    // A composite field (a rounded frame around its edit) takes the limit on its edit.
    SetMaxLength(inner, n);
  }
}

int MaxLength(const QWidget* box) { return box ? box->property(kLimitProperty).toInt() : 0; }

void GuardTextBoxes() {
  // The static pointer makes each later call return at once; without an application object nothing
  // is installed, so a later call can still do it.
  static TextBoxGuard* guard = nullptr;
  if (guard || !qApp) return;
  guard = new TextBoxGuard;
  // Parenting to the application deletes the filter together with it.
  guard->setParent(qApp);
  qApp->installEventFilter(guard);
}

}  // namespace ui
