#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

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

}  // namespace
