#pragma once
// The main window's client area as the windows it opens see it: where a screen is placed, the area's
// size, and the window that stops taking input under a panel. The main window provides it; the web views
// and the transport views reach it here, so that neither they nor the main window build on the other.
class QWidget;
namespace ui {
class Form;
}

namespace shell {

class Workspace {
 public:
  // Puts a screen over the whole client area, shows it and brings it to the front.
  virtual void PlaceScreen(ui::Form* screen, bool showFirst = false) = 0;
  // The client area's inner size in twips.
  virtual int ScaleWidth() const = 0;
  virtual int ScaleHeight() const = 0;
  // The main window itself.
  virtual QWidget* Window() = 0;

 protected:
  ~Workspace() = default;
};

// The main window of the run as a workspace; nullptr while there is none.
inline Workspace* gWorkspace = nullptr;

}  // namespace shell
