#include "platform/ui/Form.h"
#include "platform/ui/TextBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>

#include "platform/ui/SpokenNames.h"

namespace ui {

namespace {

int gNestedLoops = 0;

// Screens closed while a nested loop ran, deleted once the outermost one has ended.
QList<QPointer<Form>>& DeletionsWaiting() {
  static QList<QPointer<Form>> waiting;
  return waiting;
}

// A key event climbs from the control it was sent to up through that control's parents while none of
// them accepts it, passing the application's event filters at every step; a screen previews it once,
// where it was sent. A few deliveries are remembered, since one may be suspended in a handler's message
// box while others start and end; an event is known by its address only while it is delivered, so a
// newer event at the same address replaces what was remembered of the older one.
struct KeyDelivery {
  const QEvent* event;
  QEvent::Type type;
  int key;
  QPointer<QWidget> receiver;
};

bool KeyIsClimbing(const QKeyEvent* e, QWidget* w) {
  static QList<KeyDelivery> deliveries;
  for (const KeyDelivery& d : deliveries)
    if (d.event == e && d.type == e->type() && d.key == e->key() && d.receiver && d.receiver != w &&
        w->isAncestorOf(d.receiver))
      return true;
  deliveries.removeIf([e](const KeyDelivery& d) { return d.event == e || !d.receiver; });
  deliveries.append({e, e->type(), e->key(), w});
  if (deliveries.size() > 8) deliveries.removeFirst();
  return false;
}

// A browser engine's view hands a key its page did not use back to the view's parent, later, as a new
// event the engine sends (not one from the window system): a copy of the key as it came, which may arrive
// while the key's own handler still waits in a message box. The screen previewed the key on its way into
// the page, so the copy is the same press. Keys are known by what the copy keeps of them; enough are
// remembered for the copies of a quick typist's keys still on their way.
struct KeyForPage {
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint64 timestamp;
  QPointer<QWidget> host;  // the view's parent, where the copy comes back
};

QList<KeyForPage>& KeysForPages() {
  static QList<KeyForPage> keys;
  return keys;
}

bool Same(const KeyForPage& k, const QKeyEvent* e) {
  return k.type == e->type() && k.key == e->key() && k.modifiers == e->modifiers() && k.timestamp == e->timestamp();
}

// Remembers a key sent into a view that hands unused keys back.
void NoteKeyForPage(const QKeyEvent* e, QWidget* w) {
  QWidget* view = w;
  while (view && !view->property(kHandsUnusedKeysBack).toBool()) view = view->parentWidget();
  if (!view || !view->parentWidget()) return;
  QList<KeyForPage>& keys = KeysForPages();
  const KeyForPage key{e->type(), e->key(), e->modifiers(), e->timestamp(), view->parentWidget()};
  keys.removeIf([&](const KeyForPage& k) { return !k.host || (k.host == key.host && Same(k, e)); });
  keys.append(key);
  if (keys.size() > 64) keys.removeFirst();
}

bool IsPageCopy(const QKeyEvent* e, const QWidget* w) {
  if (e->spontaneous()) return false;
  for (const KeyForPage& k : KeysForPages())
    if (k.host == w && Same(k, e)) return true;
  return false;
}

}  // namespace

NestedLoop::NestedLoop() { ++gNestedLoops; }

NestedLoop::~NestedLoop() {
  if (--gNestedLoops > 0) return;
  // Posted here, in the handler that opened the loop, the deletions wait until that handler returns.
  // A screen whose earlier deletion was held has had its one deletion event: it gets a new one, which
  // Qt would drop as a repeat while the screen has other events pending.
  const QList<QPointer<Form>> waiting = DeletionsWaiting();
  DeletionsWaiting().clear();
  for (const QPointer<Form>& f : waiting) {
    if (!f) continue;
    QCoreApplication::removePostedEvents(f);
    QCoreApplication::postEvent(f, new QDeferredDeleteEvent());
  }
}

bool NestedLoop::Running() { return gNestedLoops > 0; }

void DoEvents(QEventLoop::ProcessEventsFlags flags) {
  NestedLoop loop;
  QCoreApplication::processEvents(flags);
}

int KeyCodeOf(const QKeyEvent* e) {
  int k = e->key();
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;          // 65..90, as the classic codes
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;          // 48..57
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
  }
}

int ShiftOf(const QKeyEvent* e) {
  int s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= vbShiftMask;
  if (e->modifiers() & Qt::ControlModifier) s |= vbCtrlMask;
  if (e->modifiers() & Qt::AltModifier) s |= vbAltMask;
  return s;
}

int KeyAsciiOf(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 9;
    default: break;
  }
  QString t = e->text();
  if (t.isEmpty()) return 0;
  return t[0].unicode();
}

Form::Form(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent) {
  // First: naming the screen may already ask for its accessible interface, which is kept once made.
  SpeakAsShown();
  setObjectName(name);
  setAccessibleName(name);
  if (!caption.isEmpty()) setWindowTitle(caption);
  qApp->installEventFilter(this);
  GuardTextBoxes();
}

Form::~Form() {
  Forms::List().removeAll(this);
  if (modalLoop_) modalLoop_->quit();
}

void Form::Load() {
  // A screen on its way out is not loaded again by a handler that still runs on it.
  if (loaded_ || unloading_) return;
  loaded_ = true;
  Forms::List().append(this);
  Form_Load();
}

void Form::Show(bool modal) {
  Load();
  if (!modal) {
    show();
    raise();
    activateWindow();
    return;
  }
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  modalLoop_ = &loop;
  QPointer<Form> self(this);
  {
    NestedLoop nested;
    loop.exec();
  }
  if (self) {
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
  }
}

bool Form::Unload() {
  if (unloading_) return true;
  int cancel = 0;
  Form_QueryUnload(cancel, 1);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  unloading_ = true;
  loaded_ = false;
  Forms::List().removeAll(this);
  hide();
  if (modalLoop_) {
    modalLoop_->quit();
    modalLoop_ = nullptr;
  }
  if (NestedLoop::Running()) DeletionsWaiting().append(this);
  else deleteLater();
  return true;
}

int Form::Left() const { return Twips(isWindow() ? frameGeometry().x() : x()); }
int Form::Top() const { return Twips(isWindow() ? frameGeometry().y() : y()); }
int Form::Width() const { return Twips(isWindow() ? frameGeometry().width() : width()); }
int Form::Height() const { return Twips(isWindow() ? frameGeometry().height() : height()); }

void Form::Move(int left, int top, int width, int height) {
  int w = width < 0 ? this->width() : Px(width) - (isWindow() ? frameGeometry().width() - this->width() : 0);
  int h = height < 0 ? this->height() : Px(height) - (isWindow() ? frameGeometry().height() - this->height() : 0);
  move(Px(left), Px(top));
  resize(std::max(w, 0), std::max(h, 0));
}

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::DeferredDelete && NestedLoop::Running()) {
    // Not while a nested loop runs: that may be the one an activation handler runs, and Qt, which
    // delivered that activation, still holds the window active before and sends it its deactivation
    // once the handler returns. The outermost loop's end asks again.
    if (!DeletionsWaiting().contains(this)) DeletionsWaiting().append(this);
    return true;
  }
  // Qt passes a window's activation on to every visible child, so each screen in the main window's client
  // area would hear of it, the hidden ones too, each time the main window is activated again (after a
  // message box, say), and one of them could take the focus; the main window tells those screens itself.
  if (e->type() == QEvent::WindowActivate && isWindow() && !unloading_) {
    // The activation counts as a nested loop of its own: whatever its handler lets run, no screen is
    // deleted before the handler has returned to Qt.
    NestedLoop activation;
    Activated();
  }
  if (e->type() == QEvent::Show) NameAsShown(this);
  if (e->type() == QEvent::Hide && modalLoop_) {
    modalLoop_->quit();
  }
  return QWidget::event(e);
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (loaded_) Form_Resize();
}

void Form::closeEvent(QCloseEvent* e) {
  if (unloading_) {
    e->accept();
    return;
  }
  if (Unload()) e->accept();
  else e->ignore();
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
  if (!KeyPreview || !loaded_) return false;
  auto type = e->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || (w != this && !isAncestorOf(w))) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  if (type == QEvent::ShortcutOverride) return false;
  if (KeyIsClimbing(ke, w) || IsPageCopy(ke, w)) return false;
  // Before the handler runs: the copy may come back while it waits in a message box.
  NoteKeyForPage(ke, w);
  if (type == QEvent::KeyPress) {
    int code = KeyCodeOf(ke);
    int shift = ShiftOf(ke);
    if (code) {
      ++keyDownRuns_;
      Form_KeyDown(code, shift);
      if (code == 0) return true;
    }
    int ascii = KeyAsciiOf(ke);
    if (ascii) {
      Form_KeyPress(ascii);
      if (ascii == 0) return true;
    }
  } else {
    int code = KeyCodeOf(ke);
    if (code) {
      Form_KeyUp(code, ShiftOf(ke));
      if (code == 0) return true;
    }
  }
  return false;
}

QList<Form*>& Forms::List() {
  static QList<Form*> list;
  return list;
}

const QList<Form*>& Forms::Loaded() { return List(); }

Form* Forms::Find(const QString& name) {
  for (Form* f : List())
    if (f->objectName() == name) return f;
  return nullptr;
}

void Forms::UnloadAll() {
  const QList<Form*> all = List();
  for (Form* f : all) f->Unload();
}

}  // namespace ui
