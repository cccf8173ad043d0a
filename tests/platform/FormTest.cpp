#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace {

class Screen : public ui::Form {
 public:
  Screen() : ui::Form("frm시험", "시험화면") {
    auto* l = new QVBoxLayout(this);
    edit = new QLineEdit(this);
    edit->setObjectName("txt입력");
    l->addWidget(edit);
  }
  QLineEdit* edit;
  int loads = 0, resizes = 0, unloads = 0;
  bool refuseUnload = false;
  QList<int> keysDown;
  QList<int> keysPressed;
  void Form_Resize() override { ++resizes; }

 protected:
  void Form_Load() override { ++loads; }
  void Form_Unload(int& cancel) override {
    ++unloads;
    if (refuseUnload) cancel = 1;
  }
  void Form_KeyDown(int& keyCode, int shift) override {
    keysDown << keyCode;
    if (keyCode == 113) keyCode = 0;  // F2 belongs to the screen
  }
  void Form_KeyPress(int& keyAscii) override {
    keysPressed << keyAscii;
    if (keyAscii == 'x') keyAscii = 0;
  }
};

TEST(Form, LoadsOnceOnFirstUseAndJoinsTheRegistryInOrder) {
  auto* a = new Screen;
  EXPECT_EQ(ui::Forms::Find("frm시험"), nullptr);
  a->Show();
  a->Show();
  EXPECT_EQ(a->loads, 1);
  EXPECT_EQ(a->windowTitle(), QStringLiteral("시험화면"));
  EXPECT_EQ(ui::Forms::Find("frm시험"), a);
  EXPECT_EQ(ui::Forms::Get<Screen>(), a);
  a->refuseUnload = true;
  EXPECT_FALSE(a->Unload());
  EXPECT_EQ(ui::Forms::Find("frm시험"), a);
  a->refuseUnload = false;
  EXPECT_TRUE(a->Unload());
  EXPECT_EQ(ui::Forms::Find("frm시험"), nullptr);
  QApplication::processEvents();
}

TEST(Form, GeometryInTwipsAndResizeAfterLoad) {
  Screen s;
  s.Move(1500, 3000, 6000, 4500);  // 100,200 400x300 pixels
  EXPECT_EQ(s.resizes, 0);         // not loaded yet
  EXPECT_EQ(s.pos(), QPoint(100, 200));
  EXPECT_EQ(s.size(), QSize(400, 300));
  EXPECT_EQ(s.Width(), 6000);
  s.Show();
  s.Move(0, 0, 7500, 4500);
  QApplication::processEvents();
  EXPECT_GE(s.resizes, 1);
  EXPECT_EQ(s.Width(), 7500);  // the outer width; the inner width leaves the frame out
  EXPECT_LE(s.ScaleWidth(), 7500);
}

TEST(Form, KeyPreviewSeesKeysFirstAndCanSwallowThem) {
  Screen s;
  s.KeyPreview = true;
  s.Show();
  QApplication::setActiveWindow(&s);
  s.edit->setFocus();
  QTest::keyClick(s.edit, Qt::Key_A);
  QTest::keyClick(s.edit, Qt::Key_X);
  QTest::keyClick(s.edit, Qt::Key_F2);
  EXPECT_EQ(s.edit->text(), "a");
  EXPECT_EQ(s.keysDown, (QList<int>{65, 88, 113}));
  EXPECT_EQ(s.keysPressed, (QList<int>{'a', 'x'}));
  s.KeyPreview = false;
  QTest::keyClick(s.edit, Qt::Key_X);
  EXPECT_EQ(s.edit->text(), "ax");
  s.Unload();
}

// Answers the real message boxes as they come up: `onBox` gets each box and its number (from 1).
class BoxAnswerer {
 public:
  explicit BoxAnswerer(std::function<void(QMessageBox*, int)> onBox) : onBox_(std::move(onBox)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || box == last_) return;
      last_ = box;
      onBox_(box, ++count_);
    });
    timer_.start(10);
  }
  int count() const { return count_; }

 private:
  std::function<void(QMessageBox*, int)> onBox_;
  QTimer timer_;
  QPointer<QMessageBox> last_;
  int count_ = 0;
};

// Runs `body` as a handler of the program's event loop does (the program's handlers all run in one).
void InEventLoop(const std::function<void()>& body) {
  QEventLoop loop;
  QTimer::singleShot(0, &loop, [&] {
    body();
    loop.quit();
  });
  loop.exec();
}

// A screen whose save asks twice, working on the screen between the two questions.
class Asking : public ui::Form {
 public:
  struct Seen {
    bool aliveBetween = false, aliveAfter = false;
    QString captionBetween;
  };
  explicit Asking(Seen& seen) : ui::Form("frm물음", "물음"), seen_(seen) {
    auto* l = new QVBoxLayout(this);
    save = new QPushButton("저장", this);
    shut = new QPushButton("닫기", this);
    l->addWidget(save);
    l->addWidget(shut);
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    connect(shut, &QPushButton::clicked, this, [this] { Unload(); });
  }
  QPushButton *save, *shut;

 private:
  void Save() {
    Seen& seen = seen_;
    QPointer<Asking> self(this);
    ui::MsgBox("상차지를 입력해 주십시오.");
    seen.aliveBetween = self;
    if (self) seen.captionBetween = windowTitle();
    ui::MsgBox("하차지를 입력해 주십시오.");
    seen.aliveAfter = self;
  }
  Seen& seen_;
};

TEST(FormClose, ClosedWhileItsMessageBoxIsUpGoesOnlyAfterTheHandlerEnds) {
  // The screen is closed the way assistive technology closes it (its 닫기 pressed) while the first box
  // is up; the box is answered and the handler asks again.
  Asking::Seen seen;
  auto* screen = new Asking(seen);
  screen->Show();
  QPointer<Asking> guard(screen);
  BoxAnswerer answer([&](QMessageBox* box, int n) {
    if (n == 1 && guard) {
      QAccessibleInterface* close = QAccessible::queryAccessibleInterface(guard->shut);
      close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      // The press lands while the box is still up.
      QEventLoop wait;
      QTimer::singleShot(300, &wait, &QEventLoop::quit);
      wait.exec();
    }
    box->button(QMessageBox::Ok)->click();
  });
  InEventLoop([&] { QTest::mouseClick(screen->save, Qt::LeftButton); });
  EXPECT_EQ(answer.count(), 2);
  EXPECT_TRUE(seen.aliveBetween);
  EXPECT_EQ(seen.captionBetween, "물음");
  EXPECT_TRUE(seen.aliveAfter);
  EXPECT_EQ(ui::Forms::Find("frm물음"), nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(guard.isNull());
}

TEST(FormClose, ClosedDuringDoEventsOrItsOwnModalShowGoesAfterwards) {
  Asking::Seen seen;
  QPointer<Asking> screen = new Asking(seen);
  screen->Show();
  // A handler that lets events run twice; the screen is closed during the first.
  bool aliveAfter = false;
  QObject::connect(screen->save, &QPushButton::pressed, [&] {
    QTimer::singleShot(0, screen.data(), [&] { screen->close(); });
    ui::DoEvents();
    ui::DoEvents();
    aliveAfter = !screen.isNull();
  });
  InEventLoop([&] { QTest::mousePress(screen->save, Qt::LeftButton); });
  EXPECT_TRUE(aliveAfter);
  QApplication::processEvents();
  EXPECT_TRUE(screen.isNull());

  // A modal screen that unloads itself is still there for its opener to read.
  QPointer<Asking> popup = new Asking(seen);
  QTimer::singleShot(0, popup.data(), [&] { popup->Unload(); });
  popup->Show(true);
  ASSERT_FALSE(popup.isNull());
  EXPECT_EQ(popup->windowTitle(), "물음");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull());
}

// A window whose activation lets events run (as the seal window's does) while a window closed before its
// own activation arrived is still Qt's active one: that window is deleted only once Qt has handed the
// activation over, not under its feet.
TEST(FormClose, AWindowClosedBeforeItsActivationArrivedOutlivesTheNextActivation) {
  struct LetsEventsRun : ui::Form {
    LetsEventsRun() : ui::Form("frm사이", "사이") {}
    int activations = 0;
    bool closedWindowAlive = false;
    QPointer<ui::Form> closed;
    void Form_Activate() override {
      ++activations;
      // It leaves a step for the next event pass (as a picture it shows does) and lets events run.
      QMetaObject::invokeMethod(this, [] {}, Qt::QueuedConnection);
      ui::DoEvents();
      closedWindowAlive = !closed.isNull();
    }
  };
  QPointer<Screen> first = new Screen();
  first->Show();
  first->Unload();
  QApplication::processEvents();
  ASSERT_FALSE(first.isNull());
  auto* second = new LetsEventsRun();
  second->closed = first.data();
  second->Show();
  // Told of its activation before the window system's arrives (as the main window tells a screen in its
  // client area): the window system's one comes inside the events that the first one lets run.
  second->Activated();
  EXPECT_EQ(second->activations, 2);
  EXPECT_TRUE(second->closedWindowAlive);
  EXPECT_EQ(QApplication::activeWindow(), second);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull()) << "deleted once the activation is over";
  second->Unload();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A screen whose F3 asks, with the focus deep in its panels.
class Previewing : public ui::Form {
 public:
  Previewing() : ui::Form("frm미리보기", "미리보기") {
    auto* outer = new QWidget(this);
    auto* inner = new QWidget(outer);
    edit = new QLineEdit(inner);
    (new QVBoxLayout(this))->addWidget(outer);
    (new QVBoxLayout(outer))->addWidget(inner);
    (new QVBoxLayout(inner))->addWidget(edit);
    KeyPreview = true;
  }
  QLineEdit* edit;
  int asked = 0;

 protected:
  void Form_KeyDown(int& keyCode, int) override {
    if (keyCode == 114) {
      ++asked;
      ui::MsgBox("저장되었습니다.");
    }
  }
};

TEST(Form, KeyPreviewRunsOncePerKeyPressHoweverFarTheKeyClimbs) {
  Previewing s;
  s.Show();
  QApplication::setActiveWindow(&s);
  s.edit->setFocus();
  // The box is answered with Enter, a key of its own, while the F3 that opened it waits to climb on.
  BoxAnswerer answer([](QMessageBox* box, int) { QTest::keyClick(box, Qt::Key_Return); });
  for (int i = 1; i <= 2; ++i) {
    QTest::keyClick(s.edit, Qt::Key_F3);
    EXPECT_EQ(s.asked, i);
    EXPECT_EQ(answer.count(), i);
  }
  const int runs = s.KeyDownRuns();
  QTest::keyClick(s.edit, Qt::Key_F7);
  QTest::keyClick(&s, Qt::Key_F7);
  EXPECT_EQ(s.KeyDownRuns(), runs + 2);
  s.Unload();
}

}  // namespace
