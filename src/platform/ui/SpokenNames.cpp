#include "platform/ui/SpokenNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QMap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/ui/Form.h"

namespace ui {

namespace {

// ---- the interfaces assistive technology reads ----

// A combo box speaks its name, and offers what it shows (its current choice, while it is closed too) as
// its value and as its text, which is where a screen reader on Linux reads a box's content (Qt's own
// interface speaks the current text as the name there, whatever name the box carries). Its edit, which
// hands the focus to the box, is no control of its own: the box's value is what it shows.
class ChoiceBox : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit ChoiceBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return box()->accessibleName();
    if (t == QAccessible::Value) return box()->currentText();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == box()->view() ? 0 : -1;
  }
  QStringList actionNames() const override {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) box()->showPopup();
    else QAccessibleWidget::doAction(action);
  }

  // The shown text, read only: no selection, the caret at its start.
  QString text(int start, int end) const override { return box()->currentText().mid(start, end - start); }
  int characterCount() const override { return int(box()->currentText().size()); }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
};

// Marks an edit the naming pass found the user never sees, and the arrow of its input; its window does not
// offer them.
const char* const kUnseen = "ui.neverSeen";

// The lists a control drops as windows of their own (the popups it owns; a menu is reached as the toolkit
// arranges). The toolkit offers no popup as anybody's child, so assistive technology would not find them.
QList<QWidget*> OwnedPopups(const QWidget* w) {
  QList<QWidget*> popups;
  for (QObject* o : w->children())
    if (auto* c = qobject_cast<QWidget*>(o); c && c->windowType() == Qt::Popup && !qobject_cast<QMenu*>(c)) popups << c;
  return popups;
}

// A plain widget: a screen, a panel, or the frame of a composite input (a framed text box, a date
// picker, a grid), which hands the focus to the control inside it, which is what assistive technology
// moves to; a plate that only takes a click (a caption) is no stop either. Neither a frame nor a plate is
// offered as a control of its own, and an edit the user never sees is no child of any of them. The list a
// field drops is its last child, open or closed (as a combo box's list is), and knows the field as its
// parent.
class Plain : public QAccessibleWidget {
 public:
  Plain(QWidget* w, bool frame) : QAccessibleWidget(w), frame_(frame) {}
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (frame_) s.focusable = s.focused = false;
    return s;
  }
  QAccessibleInterface* parent() const override {
    QWidget* owner = widget()->windowType() == Qt::Popup ? widget()->parentWidget() : nullptr;
    if (QAccessibleInterface* o = owner ? QAccessible::queryAccessibleInterface(owner) : nullptr; o && o->indexOfChild(this) >= 0)
      return o;
    return QAccessibleWidget::parent();
  }
  int childCount() const override { return Own() + int(OwnedPopups(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0) return nullptr;
    if (const int own = Own(); index >= own) {
      const QList<QWidget*> popups = OwnedPopups(widget());
      return index - own < popups.size() ? QAccessible::queryAccessibleInterface(popups[index - own]) : nullptr;
    }
    for (int skipped : Unseen())
      if (skipped <= index) ++index;
    return QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    if (const int popup = int(OwnedPopups(widget()).indexOf(child->object())); popup >= 0) return Own() + popup;
    const int index = QAccessibleWidget::indexOfChild(child);
    if (index < 0) return -1;
    int before = 0;
    for (int skipped : Unseen()) {
      if (skipped == index) return -1;
      if (skipped < index) ++before;
    }
    return index - before;
  }

 private:
  // The widget's own children that are offered.
  int Own() const { return QAccessibleWidget::childCount() - int(Unseen().size()); }
  // Where the edits left out stand among all the widget's children, in order.
  QList<int> Unseen() const {
    QList<int> at;
    for (QObject* o : widget()->children())
      if (o->isWidgetType() && o->property(kUnseen).toBool())
        if (QAccessibleInterface* c = QAccessible::queryAccessibleInterface(o))
          if (const int index = QAccessibleWidget::indexOfChild(c); index >= 0) at.append(index);
    std::sort(at.begin(), at.end());
    return at;
  }
  bool frame_;
};

bool IsFrame(const QWidget* w) {
  const QWidget* proxy = w->focusProxy();
  return (proxy && w->isAncestorOf(proxy)) || !(w->focusPolicy() & Qt::TabFocus);
}

QAccessibleInterface* SpeakingInterface(const QString& key, QObject* o) {
  if (key == QLatin1String("QComboBox")) return new ChoiceBox(static_cast<QComboBox*>(o));
  // The frame of a list a plain widget drops is plain too, so that it knows that widget as its parent.
  if (key == QLatin1String("QFrame") && o->isWidgetType()) {
    auto* w = static_cast<QWidget*>(o);
    if (w->windowType() == Qt::Popup && w->parentWidget() &&
        dynamic_cast<Plain*>(QAccessible::queryAccessibleInterface(w->parentWidget())))
      return new Plain(w, false);
  }
  // Plain widgets only (a widget class without an interface of the toolkit's own reaches this key).
  if (key == QLatin1String("QWidget") && o->isWidgetType()) {
    auto* w = static_cast<QWidget*>(o);
    return new Plain(w, !w->isWindow() && IsFrame(w));
  }
  return nullptr;
}

// Names a screen again, once the events that showed or hid its controls have run.
class Watch : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::Show || e->type() == QEvent::Hide) && o->isWidgetType()) Note(static_cast<QWidget*>(o));
    return false;
  }

 private:
  void Note(QWidget* w) {
    Form* form = nullptr;
    for (QWidget* p = w->parentWidget(); p && !form; p = p->parentWidget()) form = dynamic_cast<Form*>(p);
    if (!form || !form->isVisible() || waiting_.contains(form)) return;
    waiting_.append(form);
    if (waiting_.size() == 1) QTimer::singleShot(0, this, [this] { NameWaiting(); });
  }
  void NameWaiting() {
    const QList<QPointer<Form>> forms = waiting_;
    waiting_.clear();
    for (const QPointer<Form>& f : forms)
      if (f && f->isVisible()) NameAsShown(f);
  }

  QList<QPointer<Form>> waiting_;
};

// ---- the names ----

// Marks a name this pass gave, so that a later pass may give a better one.
const char* const kFromCaption = "ui.nameFromCaption";
// Farthest a caption may stand from its input, in pixels: to its left, to the right of a check box,
// above a list.
constexpr int kCaptionGap = 90;
constexpr int kRightGap = 40;
constexpr int kAboveGap = 40;

bool IsEdit(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w);
}

// A list or grid, or the frame around one.
bool HoldsList(const QWidget* w) {
  return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QAbstractItemView*>(w->focusProxy());
}

// Inputs whose caption may stand above them.
bool IsTall(const QWidget* w) {
  return HoldsList(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// A part of a list (its header), which the list speaks for.
bool InsideList(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

// Words a user reads (not a lone "~" between two dates).
bool HasWords(const QString& text) {
  for (QChar c : text)
    if (c.isLetterOrNumber()) return true;
  return false;
}

// A check box or option.
bool IsOption(const QWidget* w) {
  auto* b = qobject_cast<const QAbstractButton*>(w);
  return b && b->isCheckable();
}

// A check box or option that shows no text: its caption stands beside it.
bool IsBareMark(const QWidget* w) {
  auto* b = qobject_cast<const QAbstractButton*>(w);
  return b && b->isCheckable() && !HasWords(b->text());
}

// An object name a listener understands as it stands: Hangul words, perhaps with a number.
bool IsWordName(const QString& name) {
  static const QRegularExpression word(R"(^\p{Hangul}[\p{Hangul}\d]*$)");
  return word.match(name).hasMatch();
}

// What a window's title-bar glyph on a button does; empty for other texts.
QString GlyphMeaning(const QString& text) {
  const QString t = text.trimmed();
  if (t == QStringLiteral("×") || t == QStringLiteral("✕")) return QStringLiteral("닫기");
  if (t == QStringLiteral("_")) return QStringLiteral("최소화");
  if (t == QStringLiteral("□")) return QStringLiteral("최대화");
  return {};
}

// A text as words: without the blanks that only place it, and a word spaced out letter by letter
// ("닫  기") read as the word.
QString Words(const QString& text) {
  const QString t = text.simplified();
  const QStringList parts = t.split(QLatin1Char(' '));
  const bool spacedOut = parts.size() > 1 && std::all_of(parts.begin(), parts.end(), [](const QString& p) {
    return p.size() == 1 && p[0].script() == QChar::Script_Hangul;
  });
  return spacedOut ? parts.join(QString()) : t;
}

// The text a button shows, as words, without the mnemonic marks; a title-bar glyph says what it does.
QString ShownText(const QAbstractButton* b) {
  if (const QString glyph = GlyphMeaning(b->text()); !glyph.isEmpty()) return glyph;
  if (!HasWords(b->text())) return {};
  QString t = b->text();
  t.replace(QLatin1String("&&"), QString(QChar(0x1)));
  t.remove(QLatin1Char('&'));
  t.replace(QChar(0x1), QLatin1Char('&'));
  return Words(t);
}

// An edit the user never sees: one of a pixel or two, one placed wholly left of or above its parent
// (where nothing scrolls it into view), or one lowered beneath all its siblings and covered wholly by a
// panel among them or lying outside its parent. The program keeps a key there or puts the focus there
// when no input should have it.
bool NeverSeen(const QWidget* w) {
  if (!qobject_cast<const QLineEdit*>(w)) return false;
  if (w->width() <= 2 && w->height() <= 2) return true;
  const QWidget* parent = w->parentWidget();
  if (!parent || w->isWindow()) return false;
  if (w->geometry().right() < 0 || w->geometry().bottom() < 0) return true;
  bool lowest = true, covered = false;
  for (QObject* o : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(o);
    if (!sibling || sibling->isWindow()) continue;
    if (sibling == w) break;
    lowest = false;
  }
  for (QObject* o : parent->children()) {
    auto* sibling = qobject_cast<QWidget*>(o);
    if (sibling && sibling != w && !sibling->isWindow() && !qobject_cast<QAbstractScrollArea*>(sibling) &&
        sibling->isVisibleTo(parent) && sibling->geometry().contains(w->geometry()))
      covered = true;
  }
  return lowest && (covered || !parent->rect().intersects(w->geometry()));
}

// The control that stands for an edit on the window: the composite whose focus it takes (a framed text
// box, a date picker, a grid), or the edit itself. The line of a combo box or date edit belongs to it.
QWidget* InputOf(QWidget* edit) {
  QWidget* outer = edit;
  for (QWidget* p = edit->parentWidget(); p && !outer->isWindow(); p = p->parentWidget()) {
    if (p->focusProxy() != outer && !IsEdit(p)) break;
    outer = p;
  }
  return outer;
}

// A name given for the program's own use rather than for a listener: none, the control's object name, the
// name of the input it belongs to, or one this pass gave.
bool IsTechnical(const QWidget* w, const QWidget* input = nullptr) {
  const QString name = w->accessibleName();
  return name.isEmpty() || name == w->objectName() || (input && name == input->objectName()) ||
         w->property(kFromCaption).toBool() || name == QLatin1String("MyText1");
}

void Give(QWidget* w, const QString& name) {
  w->setAccessibleName(name);
  w->setProperty(kFromCaption, true);
}

QRect RectIn(const QWidget* w, const QWidget* root) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); }

// "상태판(3)" -> "3"; empty without an index.
QString IndexOf(const QString& name) {
  static const QRegularExpression re(R"(\((\d+)\)$)");
  const auto m = re.match(name);
  return m.hasMatch() ? m.captured(1) : QString();
}

struct Placed {
  QWidget* widget;
  QRect rect;
  bool shown;
};

bool SameRow(const QRect& a, const QRect& b) {
  return (a.top() <= b.center().y() && b.center().y() <= a.bottom()) ||
         (b.top() <= a.center().y() && a.center().y() <= b.bottom());
}

// The caption of an input: the label that names it as its buddy, else the one standing left of it on its
// row (right of a bare check box), nothing else between them but the options it heads; else one set
// exactly above it as a column's header (above a list or a memo, one standing over its left edge). A
// shown input takes a shown caption, else the caption its screen keeps hidden at its place; a hidden
// input only a hidden one. Among captions piled on one place (the screens keep alternatives there, one
// shown at a time) the one whose name belongs to the input's wins. `gap` tells how far it stands.
QLabel* CaptionOf(const Placed& input, const QList<Placed>& captions, const QList<Placed>& inputs,
                  const QList<Placed>& options, int* gap) {
  for (const Placed& c : captions)
    if (QWidget* buddy = static_cast<QLabel*>(c.widget)->buddy();
        buddy && (buddy == input.widget || input.widget->isAncestorOf(buddy))) {
      *gap = 0;
      return static_cast<QLabel*>(c.widget);
    }
  const QRect r = input.rect;
  const QString name = input.widget->objectName();
  const QString index = IndexOf(name);
  const bool mark = IsBareMark(input.widget);
  QLabel* best = nullptr;
  int bestScore = 0;
  auto consider = [&](const Placed& c, int distance, const QRect& between) {
    auto inBetween = [&](const Placed& o) {
      return o.widget != c.widget && o.widget != input.widget && o.shown == input.shown &&
             between.contains(o.rect.center());
    };
    if (std::any_of(captions.begin(), captions.end(), inBetween) || std::any_of(inputs.begin(), inputs.end(), inBetween))
      return;
    const QWidget* owner = c.widget->parentWidget();
    const QString captionName = c.widget->objectName() + " " + (owner ? owner->objectName() : QString());
    const bool related = (!name.isEmpty() && captionName.contains(name)) ||
                         (!index.isEmpty() && IndexOf(c.widget->objectName()) == index) ||
                         (!index.isEmpty() && owner && IndexOf(owner->objectName()) == index);
    const int score = (c.shown == input.shown ? 4000 : 0) + (related ? 2000 : 0) + (kCaptionGap - distance);
    if (!best || score > bestScore) {
      best = static_cast<QLabel*>(c.widget);
      bestScore = score;
      *gap = distance;
    }
  };
  // How far right a caption reaches: over the options that follow it on its row.
  auto reach = [&](const Placed& c) {
    int right = c.rect.right();
    for (bool grew = true; grew;) {
      grew = false;
      for (const Placed& o : options)
        if (o.shown == c.shown && SameRow(o.rect, c.rect) && o.rect.left() >= right - 2 &&
            o.rect.left() - right <= kCaptionGap && o.rect.right() < r.left() && o.rect.right() > right) {
          right = o.rect.right();
          grew = true;
        }
    }
    return right;
  };
  const bool tall = IsTall(input.widget);
  for (const Placed& c : captions) {
    if (c.shown != input.shown && !input.shown) continue;
    const QRect lr = c.rect;
    // Beside a list a caption stands at its top, and heads no options on its way.
    if (!SameRow(lr, r) || (tall && std::abs(lr.top() - r.top()) > 10)) continue;
    if (lr.right() <= r.left() + 2) {
      const int right = tall ? lr.right() : reach(c);
      if (r.left() - right <= kCaptionGap)
        consider(c, r.left() - right, QRect(QPoint(right + 1, r.top()), QPoint(r.left() - 1, r.bottom())));
    } else if (mark && lr.left() >= r.right() - 2 && lr.left() - r.right() <= kRightGap) {
      consider(c, lr.left() - r.right(), QRect(QPoint(r.right() + 1, r.top()), QPoint(lr.left() - 1, r.bottom())));
    }
  }
  if (best && (bestScore >= 4000 || !input.shown)) return best;
  // A title over a list stands alone on its row (a caption with an input or another caption beside it
  // heads a row of its own).
  auto alone = [&](const Placed& c) {
    auto beside = [&](const Placed& o) {
      return o.widget != c.widget && o.shown == c.shown && SameRow(o.rect, c.rect) && o.rect.left() > c.rect.right() &&
             o.rect.left() < r.right();
    };
    return std::none_of(captions.begin(), captions.end(), beside) && std::none_of(inputs.begin(), inputs.end(), beside) &&
           std::none_of(options.begin(), options.end(), beside);
  };
  for (const Placed& c : captions) {
    const QRect lr = c.rect;
    if (c.shown != input.shown || lr.bottom() > r.top() + 2 || r.top() - lr.bottom() > (tall ? kAboveGap : 10)) continue;
    const bool header = std::abs(lr.left() - r.left()) <= 4 && std::abs(lr.width() - r.width()) <= 8;
    if (!header && (!tall || lr.left() < r.left() - 10 || lr.left() > r.left() + 30 || !alone(c))) continue;
    consider(c, r.top() - lr.bottom(), QRect(QPoint(r.left(), lr.bottom() + 1), QPoint(r.right(), r.top() - 1)));
  }
  return best;
}

// The second of two inputs of a range ("조회기간 [..] ~ [..]"): the input standing left of the "~"
// that stands left of this one, or, without a "~", the input of the same name and the index before
// standing just left of it.
QWidget* RangeStart(const Placed& input, const QList<Placed>& tildes, const QList<Placed>& inputs) {
  auto leftOf = [&](const QRect& r, const Placed& o) {
    return o.widget != input.widget && o.shown == input.shown && SameRow(o.rect, r) && o.rect.right() <= r.left() + 2 &&
           r.left() - o.rect.right() <= 30;
  };
  for (const Placed& t : tildes) {
    if (!leftOf(input.rect, t)) continue;
    for (const Placed& o : inputs)
      if (leftOf(t.rect, o)) return o.widget;
  }
  const QString name = input.widget->objectName();
  const QString index = IndexOf(name);
  if (index.isEmpty() || index.toInt() == 0) return nullptr;
  const QString before = name.left(name.size() - index.size() - 2) + QString("(%1)").arg(index.toInt() - 1);
  for (const Placed& o : inputs)
    if (o.widget->objectName() == before && leftOf(input.rect, o)) return o.widget;
  return nullptr;
}

// The control as the window places it: the frame whose focus it takes, if any.
QWidget* PlacedControl(QWidget* w) {
  while (w->parentWidget() && w->parentWidget()->focusProxy() == w) w = w->parentWidget();
  return w;
}
QString OwnName(QWidget* w) { return PlacedControl(w)->objectName(); }

// The caption a control stands under besides its own: the page of the tab it is shown with, the caption
// heading its row in its panel, or the caption beside that panel.
QString ContextOf(QWidget* control, QWidget* root, const QList<Placed>& captions, const QList<Placed>& inputs) {
  QWidget* w = PlacedControl(control);
  for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) return Words(tabs->tabText(tabs->currentIndex()));
  QWidget* panel = w->parentWidget();
  if (!panel) return {};
  const QRect r = RectIn(w, root);
  const Placed* heading = nullptr;
  for (const Placed& c : captions)
    if (c.widget->parentWidget() == panel && SameRow(c.rect, r) && c.rect.right() <= r.left() &&
        (!heading || c.rect.right() > heading->rect.right()))
      heading = &c;
  if (heading) return Words(static_cast<QLabel*>(heading->widget)->text());
  if (panel == root) return {};
  int gap = 0;
  QLabel* c = CaptionOf({panel, RectIn(panel, root), panel->isVisibleTo(root)}, captions, inputs, {}, &gap);
  return c ? Words(c->text()) : QString();
}

// A control assistive technology stops at, with the parts that speak its name.
struct Speaker {
  QWidget* control;       // the input (or the button) as the window places it
  QList<QWidget*> parts;  // what carries its name
  QList<QWidget*> marks;  // a date's check box: "<name> 사용"
  QString name;
  bool ours;              // given by this pass; a screen's own name stays
  int gap;                // how far its caption stands; INT_MAX without one
  bool shown;
};

// A name a screen gave one part of an input is spoken by its other parts as well.
void Apply(const Speaker& s) {
  for (QWidget* w : s.parts)
    if (s.ours || IsTechnical(w, s.control)) Give(w, s.name);
  for (QWidget* w : s.marks)
    if (s.ours || IsTechnical(w, s.control)) Give(w, s.name + QStringLiteral(" 사용"));
}

// No two controls of a window speak one name. A name a screen gave goes first, a shown control before a
// hidden one, a button that
// shows the name as its text before an input captioned so, then the control whose own name is that
// word, then the one nearest its caption. The others speak, the first that no other control speaks: a
// check box "<name> 사용" (it switches the input of that name on); their own name when it is a word; a
// list "<name> 목록"; the name under the tab or caption they stand under; an option the name of its set
// before its text; else the name with a number.
void Distinguish(QList<Speaker>& speakers, QWidget* root, const QList<Placed>& captions, const QList<Placed>& inputs) {
  QSet<QString> used;
  for (const Speaker& s : speakers) used.insert(s.name);
  QMap<QString, QList<int>> byName;
  for (int i = 0; i < speakers.size(); ++i)
    if (!speakers[i].name.isEmpty()) byName[speakers[i].name].append(i);
  for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
    const QList<int>& group = it.value();
    if (group.size() < 2) continue;
    const QString& name = it.key();
    auto rank = [&](int i) {
      const Speaker& s = speakers[i];
      const bool ownText = qobject_cast<QAbstractButton*>(s.control) && s.gap == INT_MAX;
      return std::make_tuple(s.ours, !s.shown, !ownText, OwnName(s.control) != name, s.gap, i);
    };
    int keeper = group.first();
    for (int i : group)
      if (rank(i) < rank(keeper)) keeper = i;
    for (int i : group) {
      Speaker& s = speakers[i];
      if (i == keeper || !s.ours) continue;
      const QString own = OwnName(s.control);
      QStringList choices;
      if (IsBareMark(s.control)) choices << name + QStringLiteral(" 사용");
      if (IsWordName(own)) choices << own;
      if (HoldsList(s.control) && !name.endsWith(QStringLiteral("목록"))) choices << name + QStringLiteral(" 목록");
      if (const QString context = ContextOf(s.control, root, captions, inputs); !context.isEmpty() && context != name)
        choices << context + " " + name;
      if (const QString set = own.left(own.size() - IndexOf(own).size() - 2);
          IsOption(s.control) && !IndexOf(own).isEmpty() && IsWordName(set))
        choices << set + " " + name;
      QString other;
      for (const QString& c : choices)
        if (c != name && !used.contains(c)) {
          other = c;
          break;
        }
      for (int number = 2; other.isEmpty(); ++number)
        if (!used.contains(name + " " + QString::number(number))) other = name + " " + QString::number(number);
      used.insert(other);
      s.name = other;
    }
  }
}

}  // namespace

void SpeakAsShown() {
  static bool installed = false;
  if (installed || !qApp) return;
  installed = true;
  // Installed once the application's own factories are: the one installed last is asked first.
  QAccessible::installFactory(&SpeakingInterface);
  qApp->installEventFilter(new Watch);
}

void NameAsShown(QWidget* root) {
  if (!root) return;
  SpeakAsShown();
  const QWidget* window = root->window();
  QList<Placed> captions, tildes, options;
  QHash<QWidget*, QList<QWidget*>> edits;  // input -> the edits it holds
  QList<QWidget*> order;
  QList<QAbstractButton*> buttons;
  QSet<QWidget*> leftOut;  // inputs holding an edit no user sees
  const QList<QWidget*> all = root->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (w->window() != window) continue;  // a window of its own names its controls itself
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (IsTechnical(l)) l->setAccessibleName(QString());
      if (HasWords(l->text())) captions.append({l, RectIn(l, root), l->isVisibleTo(root)});
      else if (l->text().trimmed() == QLatin1String("~")) tildes.append({l, RectIn(l, root), l->isVisibleTo(root)});
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      buttons.append(b);
      if (b->isCheckable() && HasWords(b->text())) options.append({b, RectIn(b, root), b->isVisibleTo(root)});
    } else if (IsEdit(w) || (qobject_cast<QAbstractItemView*>(w) && !InsideList(w))) {
      if (!w->property(kUnseen).toBool() && NeverSeen(w)) {
        // Nor does it speak its name in the program when the focus is parked there.
        w->setFocusPolicy(Qt::NoFocus);
        w->setAccessibleName(QString());
        w->setProperty(kUnseen, true);
      }
      QWidget* input = InputOf(w);
      if (w->property(kUnseen).toBool()) {
        if (input != w) leftOut.insert(input);
        continue;
      }
      if (!edits.contains(input)) order.append(input);
      edits[input].append(w);
    }
  }
  // The arrow of an input whose edits no user sees is not seen either (it lies in the same frame), and
  // its name is not spoken: it would be the program's own, as no caption names it.
  for (QWidget* input : leftOut) {
    if (edits.contains(input)) continue;
    for (QAbstractButton* b : input->findChildren<QAbstractButton*>())
      if (!HasWords(b->text()) && !b->isCheckable()) {
        b->setAccessibleName(QString());
        b->setProperty(kUnseen, true);
      }
  }
  // A bare check box or option outside an input is an input of its own, captioned beside it.
  auto partOfInput = [&](QWidget* w) {
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
      if (edits.contains(p)) return true;
    return false;
  };
  for (QAbstractButton* b : buttons)
    if (IsBareMark(b) && !partOfInput(b) && !edits.contains(b)) {
      order.append(b);
      edits[b] = {};
    }
  // A plate around a caption or a button speaks through it.
  for (QWidget* w : all) {
    if (w->window() != window || edits.contains(w) || !IsTechnical(w) || w->accessibleName().isEmpty()) continue;
    const auto speaking = [](QObject* o) {
      if (auto* l = qobject_cast<QLabel*>(o)) return HasWords(l->text());
      if (auto* b = qobject_cast<QAbstractButton*>(o)) return HasWords(b->text());
      return false;
    };
    if (std::any_of(w->children().begin(), w->children().end(), speaking)) w->setAccessibleName(QString());
  }

  QList<Placed> inputs;
  for (QWidget* input : order) inputs.append({input, RectIn(input, root), input->isVisibleTo(root)});
  QList<Speaker> speakers;
  QHash<QWidget*, int> speakerOf;
  for (const Placed& input : inputs) {
    Speaker s{input.widget, edits.value(input.widget), {}, {}, true, INT_MAX, input.shown};
    s.parts.prepend(input.widget);
    for (QAbstractButton* b : input.widget->findChildren<QAbstractButton*>()) {
      if (HasWords(b->text())) continue;
      if (b->isCheckable() && b->focusPolicy() != Qt::NoFocus) s.marks.append(b);  // a date's check box
      else s.parts.append(b);                                                      // a list's arrow
    }
    QList<QWidget*> named = s.parts + s.marks;
    const auto given = std::find_if(named.begin(), named.end(), [&](QWidget* w) { return !IsTechnical(w, input.widget); });
    s.ours = given == named.end();
    if (!s.ours) {
      s.name = (*given)->accessibleName().simplified();
    } else if (QLabel* caption = CaptionOf(input, captions, inputs, options, &s.gap)) {
      s.name = Words(caption->text());
    }
    speakerOf.insert(input.widget, int(speakers.size()));
    speakers.append(s);
  }
  // The second input of a range speaks the first one's name "까지"; an input without a caption keeps a
  // name that is a word, as the program calls it; a list without one is the window's list.
  for (int i = 0; i < speakers.size(); ++i) {
    Speaker& s = speakers[i];
    if (!s.ours || !s.name.isEmpty()) continue;
    if (QWidget* start = RangeStart(inputs[i], tildes, inputs); start && !speakers[speakerOf.value(start)].name.isEmpty())
      s.name = speakers[speakerOf.value(start)].name + QStringLiteral(" 까지");
    else if (IsWordName(s.control->objectName()))
      s.name = s.control->objectName();
    else if (HoldsList(s.control) && !Words(root->windowTitle()).isEmpty())
      s.name = Words(root->windowTitle()) + QStringLiteral(" 목록");
  }
  // Buttons speak their text as words; they take part in keeping the names apart.
  for (QAbstractButton* b : buttons) {
    if (ShownText(b).isEmpty() || partOfInput(b)) continue;
    const bool ours = IsTechnical(b);
    speakers.append({b, {b}, {}, ours ? ShownText(b) : b->accessibleName().simplified(), ours, INT_MAX, b->isVisibleTo(root)});
  }
  Distinguish(speakers, root, captions, inputs);
  for (const Speaker& s : speakers) {
    auto* button = qobject_cast<QAbstractButton*>(s.control);
    if (button && s.ours && s.name == button->text()) {
      button->setAccessibleName(QString());  // read from the text, which may change
    } else if (!s.name.isEmpty()) {
      Apply(s);
    } else if (s.ours) {
      // Without a caption the input keeps its name, and the edit inside it takes that name as well.
      const QString kept = s.control->accessibleName().isEmpty() ? s.control->objectName() : s.control->accessibleName();
      for (QWidget* w : s.parts) w->setAccessibleName(kept);
    }
    // The list a field drops speaks as that field's list.
    const QString name = s.name.isEmpty() ? s.control->accessibleName() : s.name;
    if (name.isEmpty()) continue;
    for (QWidget* popup : OwnedPopups(s.control))
      for (QAbstractItemView* list : popup->findChildren<QAbstractItemView*>())
        if (IsTechnical(list)) Give(list, name.endsWith(QStringLiteral("목록")) ? name : name + QStringLiteral(" 목록"));
  }
}

}  // namespace ui
