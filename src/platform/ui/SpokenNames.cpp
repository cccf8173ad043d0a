#include "platform/ui/SpokenNames.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

// Marks a name this pass took from a caption, so that a later pass may take a better one.
const char* const kFromCaption = "ui.nameFromCaption";
// Farthest a caption may stand from its input, in pixels.
constexpr int kCaptionGap = 90;

bool IsEdit(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w);
}

// Words a user reads (not a lone "~" between two dates).
bool HasWords(const QString& text) {
  for (QChar c : text)
    if (c.isLetterOrNumber()) return true;
  return false;
}

// The control that stands for an edit on the window: the composite whose focus it takes (a framed text
// box, a date picker), or the edit itself. The line of a combo box or date edit belongs to it.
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

// The caption standing left of the input on its row, nothing else between them. Among captions piled on
// one place (the screens keep alternatives there, one shown at a time) the one shown with the input wins,
// then the one whose name belongs to the input's.
QLabel* CaptionBeside(const Placed& input, const QList<Placed>& captions, const QList<Placed>& inputs) {
  const QRect r = input.rect;
  const QString name = input.widget->objectName();
  const QString index = IndexOf(name);
  QLabel* best = nullptr;
  int bestScore = 0;
  for (const Placed& c : captions) {
    const QRect lr = c.rect;
    if (lr.right() > r.left() + 2 || r.left() - lr.right() > kCaptionGap) continue;
    const bool sameRow = (lr.top() <= r.center().y() && r.center().y() <= lr.bottom()) ||
                         (r.top() <= lr.center().y() && lr.center().y() <= r.bottom());
    if (!sameRow) continue;
    auto between = [&](const Placed& o) {
      const int x = o.rect.center().x();
      return o.widget != c.widget && o.widget != input.widget && o.shown == input.shown && x > lr.right() &&
             x < r.left() && o.rect.top() <= r.bottom() && o.rect.bottom() >= r.top();
    };
    if (std::any_of(captions.begin(), captions.end(), between) || std::any_of(inputs.begin(), inputs.end(), between))
      continue;
    const QWidget* owner = c.widget->parentWidget();
    const QString captionName = c.widget->objectName() + " " + (owner ? owner->objectName() : QString());
    const bool related = (!name.isEmpty() && captionName.contains(name)) ||
                         (!index.isEmpty() && IndexOf(c.widget->objectName()) == index) ||
                         (!index.isEmpty() && owner && IndexOf(owner->objectName()) == index);
    const int score = (c.shown == input.shown ? 4000 : 0) + (related ? 2000 : 0) + (kCaptionGap - (r.left() - lr.right()));
    if (!best || score > bestScore) {
      best = static_cast<QLabel*>(c.widget);
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

void NameAsShown(QWidget* root) {
  if (!root) return;
  const QWidget* window = root->window();
  QList<Placed> captions;
  QHash<QWidget*, QList<QWidget*>> edits;  // input -> the edits it holds
  QList<QWidget*> order;
  const QList<QWidget*> all = root->findChildren<QWidget*>();
  for (QWidget* w : all) {
    if (w->window() != window) continue;  // a window of its own names its controls itself
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (IsTechnical(l)) l->setAccessibleName(QString());
      if (HasWords(l->text())) captions.append({l, RectIn(l, root), l->isVisibleTo(root)});
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (HasWords(b->text()) && IsTechnical(b)) b->setAccessibleName(QString());
    } else if (IsEdit(w)) {
      QWidget* input = InputOf(w);
      if (!edits.contains(input)) order.append(input);
      edits[input].append(w);
    }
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
  for (const Placed& input : inputs) {
    QList<QWidget*> named = edits.value(input.widget);
    named.prepend(input.widget);
    for (QAbstractButton* b : input.widget->findChildren<QAbstractButton*>())
      if (!HasWords(b->text())) named.append(b);  // a date's check box, a list's arrow
    if (!std::all_of(named.begin(), named.end(), [&](QWidget* w) { return IsTechnical(w, input.widget); })) continue;
    QLabel* caption = CaptionBeside(input, captions, inputs);
    // Without a caption the input keeps its name, and the edit inside it takes that name as well.
    const QString spoken = caption ? caption->text().simplified()
                                   : !input.widget->accessibleName().isEmpty() ? input.widget->accessibleName()
                                                                               : input.widget->objectName();
    if (spoken.isEmpty()) continue;
    for (QWidget* w : named) {
      w->setAccessibleName(spoken);
      w->setProperty(kFromCaption, true);
    }
  }
}

}  // namespace ui
