#pragma once
// Driving a modal window from a test: the window opens inside its own event loop, so the test hands
// over what to do with it before the call that shows it.
#include <QApplication>
#include <QObject>
#include <QTimer>
#include <functional>

#include "platform/ui/Form.h"

namespace testing_support {

// Runs body once the modal window of type T is up and active (polling, since it opens inside a modal
// loop; a window may fill itself when it becomes active).
template <class T>
void WhenShown(std::function<void(T*)> body) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, body] {
    T* w = ui::Forms::FindLoaded<T>();
    if (!w || !w->IsModalShown() || QApplication::activeWindow() != w) return;
    timer->stop();
    timer->deleteLater();
    body(w);
  });
  timer->start();
}

}  // namespace testing_support
