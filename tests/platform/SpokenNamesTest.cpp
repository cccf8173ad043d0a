// The naming pass on a small window laid out as the screens lay theirs out: what assistive technology
// hears of each control, read through Qt's accessibility interface, and which edits it never finds.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

#include "platform/ui/Form.h"
#include "platform/ui/Placing.h"

namespace {

QString Spoken(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

class Window : public ui::Form {
 public:
  Window() : ui::Form("frm이름", "이름시험") { resize(800, 300); }
  template <class W>
  W* Add(W* w, const QString& name, int x, int y, int width = 100) {
    w->setParent(this);
    ui::Named(w, name)->setGeometry(x, y, width, 24);
    return w;
  }
  QLabel* Caption(const QString& text, int x, int y, int width = 60) {
    return Add(new QLabel(text), "lbl" + text, x, y, width);
  }
};

TEST(SpokenNames, ControlsSpeakWhatTheWindowShowsThemAs) {
  Window w;
  w.Caption("조회기간", 10, 10);
  auto* from = w.Add(new QLineEdit, "조회기간(0)", 80, 10);
  w.Caption("~", 185, 10, 15);
  auto* to = w.Add(new QLineEdit, "조회기간(1)", 205, 10);
  w.Caption("배차월", 320, 10);
  auto* month = w.Add(new QComboBox, "배차월", 390, 10);
  month->addItems({"2026-11", "2026-12"});
  month->setCurrentIndex(1);
  // One caption before two boxes: the province box and the place box.
  w.Caption("상차지", 10, 50);
  auto* province = w.Add(new QLineEdit, "상차권역", 80, 50, 50);
  auto* place = w.Add(new QLineEdit, "상차지", 135, 50);
  auto* search = w.Add(new QPushButton("    조회"), "cmdArr(0)", 10, 90);
  auto* spaced = w.Add(new QPushButton("  닫  기"), "cmdArr(3)", 120, 90);
  auto* glyph = w.Add(new QPushButton("_"), "Command1", 230, 90, 24);
  // A focus holder of a pixel, lowered under the rest.
  auto* holder = w.Add(new QLineEdit, "txtFocus", 0, 0, 1);
  holder->resize(1, 1);
  holder->lower();
  // A record key kept off the window, left of and above it.
  auto* key = w.Add(new QLineEdit, "txtSel", -2000, -2000);
  w.Show();
  QApplication::processEvents();

  const struct {
    QWidget* control;
    const char* spoken;
  } cases[] = {{from, "조회기간"},       {to, "조회기간 까지"},      {month, "배차월"},
               {province, "상차권역"}, {place, "상차지"},          {search, "조회"},
               {spaced, "닫기"},        {glyph, "최소화"}};
  for (const auto& c : cases) EXPECT_EQ(Spoken(c.control), QString::fromUtf8(c.spoken)) << c.spoken;
  // The box speaks its caption and shows its choice as its value.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(month)->text(QAccessible::Value), "2026-12");
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(holder)->state().focusable);
  // Neither the holder nor the key is a child of the window; the others keep their places among them.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
  QList<QObject*> children;
  for (int i = 0; i < window->childCount(); ++i) {
    children << window->child(i)->object();
    EXPECT_EQ(window->indexOfChild(window->child(i)), i);
  }
  EXPECT_EQ(children.size(), w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size() - 2);
  EXPECT_FALSE(children.contains(holder));
  EXPECT_FALSE(children.contains(key));
  EXPECT_TRUE(children.contains(month));
  EXPECT_EQ(window->indexOfChild(QAccessible::queryAccessibleInterface(key)), -1);
  // The object names stay what the program finds the controls by.
  EXPECT_EQ(to->objectName(), "조회기간(1)");
}

TEST(SpokenNames, ABoxSpeaksTheCaptionShownBesideItNow) {
  Window w;
  // Two captions piled on one place before one box, one shown at a time.
  auto* fee = w.Caption("수수료", 10, 10);
  auto* day = w.Caption("날짜", 10, 10);
  auto* box = w.Add(new QLineEdit, "txt값", 80, 10);
  day->hide();
  w.Show();
  QApplication::processEvents();
  EXPECT_EQ(Spoken(box), "수수료");
  fee->hide();
  day->show();
  QApplication::processEvents();
  EXPECT_EQ(Spoken(box), "날짜");
}

// A drop-down field as the program builds one: a frame that hands the focus to its edit, and an arrow the
// mouse opens the list with, both carrying their names in the program. The arrow speaks the field's
// caption; a field given no room shows neither, and its arrow is not offered under its program name.
TEST(SpokenNames, AFieldsArrowSpeaksItsCaptionAndGoesWithAnEditNoUserSees) {
  Window w;
  auto field = [&](const QString& name, int x, int y, int width) {
    auto* frame = w.Add(new QWidget, name, x, y, width);
    auto* edit = ui::Named(new QLineEdit(frame), "MyText1");
    edit->setGeometry(1, 2, std::max(0, width - 2), 20);
    frame->setFocusProxy(edit);
    frame->setFocusPolicy(Qt::StrongFocus);
    auto* arrow = ui::Named(new QToolButton(frame), "cmdArrow");
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setGeometry(std::max(0, width - 20), 2, 17, 20);
    return std::pair{frame, arrow};
  };
  w.Caption("톤수", 10, 10);
  auto [tons, tonsArrow] = field("톤수", 80, 10, 120);
  w.Caption("조회조건", 10, 50);
  auto [criterion, criterionArrow] = field("검색구분", 80, 50, 0);
  w.Show();
  QApplication::processEvents();

  EXPECT_EQ(Spoken(tonsArrow), "톤수");
  EXPECT_EQ(Spoken(tons->focusProxy()), "톤수");
  EXPECT_NE(Spoken(criterionArrow), "cmdArrow");
  // The empty field offers no part of its own to assistive technology.
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(criterion);
  EXPECT_EQ(frame->childCount(), 0);
  EXPECT_EQ(frame->indexOfChild(QAccessible::queryAccessibleInterface(criterionArrow)), -1);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(tons)->childCount(), 2);
}

}  // namespace
