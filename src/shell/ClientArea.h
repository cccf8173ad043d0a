#pragma once
// Keeping a screen's frame over the whole of the main window's client area, for the screens that fill
// it and follow its size.
class QWidget;

namespace shell {

// Sets the frame of the screen to the whole client area where it is not there already; nothing when
// there is no main window or the screen has no frame in it.
void FitFrameToClientArea(QWidget* screen);

}  // namespace shell
