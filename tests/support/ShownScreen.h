#pragma once
// A screen loaded and shown at a given size, for tests that open it directly rather than by its command.
namespace testing_support {

template <class Screen>
Screen* ShowScreen(int width, int height) {
  auto* screen = new Screen();
  screen->Load();
  screen->resize(width, height);
  screen->show();
  return screen;
}

}  // namespace testing_support
