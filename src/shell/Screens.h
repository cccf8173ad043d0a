#pragma once
// The screens the main window opens, found by name. Each subsystem registers the screens it builds
// (at start-up, before the main window opens them); a screen nobody registered yet is a placeholder
// window with the screen's name and caption, so every command works before its screen exists.
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/ui/Form.h"

class QLabel;

namespace shell {

using ScreenMaker = std::function<ui::Form*()>;

// Replaces whatever was registered under the name before. The screen made must carry the name as its
// object name (ui::Form's name), which is how its single instance is found while it is loaded.
void RegisterScreen(const QString& name, ScreenMaker maker);
void UnregisterScreen(const QString& name);
bool IsScreenRegistered(const QString& name);

// A new window of the screen: the registered one, or a placeholder.
ui::Form* CreateScreen(const QString& name);
// The single instance of the screen: the loaded one, or a new one.
ui::Form* ScreenInstance(const QString& name);

// The caption of a screen the main window opens, as its placeholder shows it.
QString ScreenCaption(const QString& name);

// A screen that is not built yet: a window of the screen's name and caption offering Form_Resize, with a
// 닫기 button (and Escape) that closes it.
class PlaceholderScreen : public ui::Form {
 public:
  PlaceholderScreen(const QString& name, const QString& caption);
  void Form_Resize() override;
  int resizeCalls = 0;

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Form_KeyDown(int& keyCode, int shift) override;

 private:
  QLabel* note_ = nullptr;
};

// Empties every transport-view holder that refers to the window (and only those): a transport window
// calls it when it closes.
void ReleaseTransportHolder(const QWidget* window);

}  // namespace shell
