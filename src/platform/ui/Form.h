#pragma once
// The base of every screen and popup: loaded on first use, activated, resized and unloaded the way the
// screens expect, with positions and sizes in twips (15 to a pixel) and an optional key preview.
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace ui {

constexpr int kTwipsPerPixel = 15;
inline int Px(int twips) { return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel; }
inline int Twips(int px) { return px * kTwipsPerPixel; }

// Shift-state bits of the key events.
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Classic key codes of a key event (13 Enter, 27 Escape, 112 F1, 65 'A', ...); 0 for keys without one.
int KeyCodeOf(const QKeyEvent* e);
int ShiftOf(const QKeyEvent* e);
// The character code of a character-key event (13 Enter, 8 Backspace, 27 Escape, else the character).
int KeyAsciiOf(const QKeyEvent* e);

// Set (true) on a widget that hands the keys it does not use back to its parent as new events, later (a
// browser engine's view): a screen previews such a key once, on its way in.
inline constexpr const char* kHandsUnusedKeysBack = "handsUnusedKeysBack";

// A nested event loop of the program's own is running while one of these lives: a message box, an input
// box, a file dialog, a modal screen, DoEvents, and the handler of a window's activation. The handler
// that opened it still runs on its screen (and Qt, around an activation, still holds the window active
// before), so no screen is deleted while one runs, also one closed before it began: the deletion comes
// after the outermost such loop has ended and that handler has returned.
class NestedLoop {
 public:
  NestedLoop();
  ~NestedLoop();
  NestedLoop(const NestedLoop&) = delete;
  NestedLoop& operator=(const NestedLoop&) = delete;
  static bool Running();
};

// Lets the pending window events run (a nested loop of the program's own).
void DoEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

class Form : public QWidget {
 public:
  explicit Form(const QString& name, const QString& caption = {}, QWidget* parent = nullptr);
  ~Form() override;

  // Runs Form_Load once; every other member that needs the screen calls it first.
  void Load();
  bool IsLoaded() const { return loaded_; }
  // Loads and shows the screen; a modal show returns when the screen is hidden or unloaded.
  void Show(bool modal = false);
  // Asks Form_QueryUnload and Form_Unload; when neither cancels, the screen is hidden, leaves the
  // registry and is deleted later (after any nested loop that runs meanwhile). Returns false when the
  // unload was cancelled.
  bool Unload();
  bool IsModalShown() const { return modalLoop_ != nullptr; }
  // How many key presses the screen has previewed (Form_KeyDown runs), once each however far the key
  // travels up the controls.
  int KeyDownRuns() const { return keyDownRuns_; }

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  // Outer geometry and inner (client) size in twips.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void Move(int left, int top, int width = -1, int height = -1);
  int ScaleWidth() const { return Twips(width()); }
  int ScaleHeight() const { return Twips(height()); }

  bool KeyPreview = false;

  // Fits the screen to its host; screens that live in the main window's client area override it.
  virtual void Form_Resize() {}
  // The screen became the active one. A top-level screen is told by the window system; a screen in the
  // main window's client area is told by the main window when its frame there becomes active.
  void Activated() {
    if (loaded_) Form_Activate();
  }

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_QueryUnload(int& cancel, int unloadMode) {}
  virtual void Form_Unload(int& cancel) {}
  // Key preview: the screen sees keys before the control that has the focus; 0 swallows the key.
  virtual void Form_KeyDown(int& keyCode, int shift) {}
  virtual void Form_KeyUp(int& keyCode, int shift) {}
  virtual void Form_KeyPress(int& keyAscii) {}

  bool event(QEvent* e) override;
  void resizeEvent(class QResizeEvent* e) override;
  void closeEvent(class QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool loaded_ = false;
  bool unloading_ = false;
  QEventLoop* modalLoop_ = nullptr;
  int keyDownRuns_ = 0;
};

// The screens that are loaded, in the order they were loaded.
class Forms {
 public:
  static const QList<Form*>& Loaded();
  static Form* Find(const QString& name);
  // The single instance of a screen: the loaded one, or a new one.
  template <class T>
  static T* Get() {
    for (Form* f : Loaded())
      if (auto* t = dynamic_cast<T*>(f)) return t;
    return new T();
  }
  template <class T>
  static T* FindLoaded() {
    for (Form* f : Loaded())
      if (auto* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
  }
  // Unloads every screen (program end, tests).
  static void UnloadAll();

 private:
  friend class Form;
  static QList<Form*>& List();
};

}  // namespace ui
