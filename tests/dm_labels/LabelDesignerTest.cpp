// The label designer: its field panels dragged and resized with the mouse, the selection, the font,
// alignment and print check boxes, and what each writes to dm.ini.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include "controls/SkinButton.h"
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include "dm_labels/popDM.h"
#include "dm_labels/popDMLabel.h"
#include "platform/sys/Sys.h"
#include "support/ModalWindows.h"
#include "support/ScriptedDialogs.h"

namespace {

using dm::LabelPanel;
using testing_support::ScriptedDialogs;

// A mouse held down over the sample label, at a place in twips from the sample's corner; each event goes to
// the control it was pressed on, with X and Y measured from that control's current corner.
class Mouse {
 public:
  Mouse(LabelPanel* target, double x, double y) : target_(target), x_(x), y_(y) {}
  void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
    const QPointF local((x_ - target_->Left()) / 15.0, (y_ - target_->Top()) / 15.0);
    QMouseEvent e(type, local, target_->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target_, &e);
  }
  void Press(Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonPress, b, b); }
  void MoveBy(double dx, double dy) {
    x_ += dx;
    y_ += dy;
    Send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
  }
  void Release(Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, b, Qt::NoButton); }

 private:
  LabelPanel* target_;
  double x_, y_;
};

class LabelDesigner : public testing::Test {
 protected:
  void SetUp() override {
    qputenv("VEROTAN_HOME", home.path().toUtf8());
    path = home.filePath("dm.ini");
    dialog = new popDM(nullptr);
    dialog->Load();
    designer = dialog->Designer();
  }
  void TearDown() override {
    ui::Forms::UnloadAll();
    QCoreApplication::processEvents();
    qunsetenv("VEROTAN_HOME");
  }
  QString Read(const QString& section, const QString& key) { return sys::ReadIniValue(path, section, key); }
  LabelPanel* Panel(int f) { return designer->panels[f]; }
  // A press on the middle of a panel.
  Mouse On(int f) { return Mouse(Panel(f), Panel(f)->Left() + 300, Panel(f)->Top() + 150); }
  Mouse OnHandle(int f, int i) {
    LabelPanel* h = designer->handles[f][i];
    return Mouse(h, h->Left() + 30, h->Top() + 30);
  }
  void Select(int f) {
    Mouse m = On(f);
    m.Press();
    m.Release();
  }
  bool HandlesShown(int f) {
    for (LabelPanel* h : designer->handles[f])
      if (!h->Visible()) return false;
    return true;
  }

  QTemporaryDir home;
  QString path;
  ScriptedDialogs dialogs;
  popDM* dialog = nullptr;
  popDMLabel* designer = nullptr;
};

TEST_F(LabelDesigner, APanelIsDraggedInsideTheSampleLabelAndSavedWhenLetGo) {
  const double sampleWidth = designer->SSPanel2->Width();  // one A4 label of 2 x 7
  EXPECT_NEAR(sampleWidth, (210 - 12.5) / 2 * 1440 / 25.4, 0.01);
  Mouse m = On(dm::Address);  // 195 + 5175 wide: 228 twips of room on the right
  m.Press();
  m.MoveBy(150, 45);
  EXPECT_EQ(Panel(dm::Address)->Left(), 345);
  EXPECT_EQ(Panel(dm::Address)->Top(), 180);
  EXPECT_EQ(Read("라벨주소", "Left"), "195");  // nothing written while dragging
  // A step past the right edge is refused on that axis only.
  m.MoveBy(150, 30);
  EXPECT_EQ(Panel(dm::Address)->Left(), 345);
  EXPECT_EQ(Panel(dm::Address)->Top(), 210);
  m.MoveBy(300, 0);
  EXPECT_EQ(Panel(dm::Address)->Left(), 345);
  // Turning back moves it at once; the edges are never crossed, above either.
  m.MoveBy(-60, -400);
  EXPECT_EQ(Panel(dm::Address)->Left(), 285);
  EXPECT_EQ(Panel(dm::Address)->Top(), 210);
  m.MoveBy(0, -210);
  EXPECT_EQ(Panel(dm::Address)->Top(), 0);  // resting on the edge is allowed
  EXPECT_FALSE(HandlesShown(dm::Address));
  m.Release();
  EXPECT_TRUE(HandlesShown(dm::Address));
  EXPECT_EQ(designer->SelectedField(), dm::Address);
  EXPECT_EQ(Read("라벨주소", "Left"), "285");
  EXPECT_EQ(Read("라벨주소", "Top"), "0");
  // The handles stand around the panel: 90 twips out on the left and top, 15 on the right and bottom.
  EXPECT_EQ(designer->handles[dm::Address][0]->Left(), 195);
  EXPECT_EQ(designer->handles[dm::Address][0]->Top(), -90);
  EXPECT_EQ(designer->handles[dm::Address][7]->Left(), 285 + 5175 + 15);
  EXPECT_EQ(designer->handles[dm::Address][6]->Top(), 495 / 2.0 - 35);

  // Moving over a panel without a left-button press on it moves nothing.
  Mouse idle = On(dm::Company);
  idle.MoveBy(150, 0);
  EXPECT_EQ(Panel(dm::Company)->Left(), 1260);
  // A right-button press and release selects without moving, and writes the file.
  QFile::remove(path);
  Mouse right = On(dm::Company);
  right.Press(Qt::RightButton);
  right.MoveBy(150, 0);
  right.Release(Qt::RightButton);
  EXPECT_EQ(Panel(dm::Company)->Left(), 1260);
  EXPECT_EQ(designer->SelectedField(), dm::Company);
  EXPECT_FALSE(HandlesShown(dm::Address));
  EXPECT_EQ(Read("라벨회사", "Left"), "1260");
}

TEST_F(LabelDesigner, HandlesResizeFromTheirSideAndSaveWhenLetGo) {
  Select(dm::Recipient);  // 1860, 1140, 2295 x 375
  Mouse right = OnHandle(dm::Recipient, 6);
  right.Press();
  right.MoveBy(150, 40);
  right.MoveBy(150, 0);
  EXPECT_EQ(Panel(dm::Recipient)->Width(), 2595);
  EXPECT_EQ(Panel(dm::Recipient)->Left(), 1860);
  EXPECT_EQ(Panel(dm::Recipient)->Height(), 375);
  EXPECT_EQ(Read("라벨수취인", "Width"), "2295");
  right.Release();
  EXPECT_EQ(Read("라벨수취인", "Width"), "2595");
  EXPECT_EQ(designer->handles[dm::Recipient][6]->Left(), 1860 + 2595 + 15);

  Mouse corner = OnHandle(dm::Recipient, 0);
  corner.Press();
  corner.MoveBy(-100, -100);
  corner.Release();
  EXPECT_EQ(Panel(dm::Recipient)->Left(), 1760);
  EXPECT_EQ(Panel(dm::Recipient)->Top(), 1040);
  EXPECT_EQ(Panel(dm::Recipient)->Width(), 2695);
  EXPECT_EQ(Panel(dm::Recipient)->Height(), 475);
  // The middle of the top edge ignores a sideways move and goes back to the middle.
  Mouse top = OnHandle(dm::Recipient, 3);
  top.Press();
  top.MoveBy(200, 0);
  top.Release();
  EXPECT_EQ(Panel(dm::Recipient)->Left(), 1760);
  EXPECT_EQ(Panel(dm::Recipient)->Width(), 2695);
  EXPECT_EQ(designer->handles[dm::Recipient][3]->Left(), 1760 + 2695 / 2.0 - 35);
  // A panel is never made smaller than one handle.
  Mouse shrink = OnHandle(dm::Recipient, 4);
  shrink.Press();
  shrink.MoveBy(0, -1000);
  shrink.Release();
  EXPECT_EQ(Panel(dm::Recipient)->Height(), 70);
  // A right-button press on a handle starts nothing.
  Mouse rightButton = OnHandle(dm::Recipient, 6);
  rightButton.Press(Qt::RightButton);
  rightButton.MoveBy(300, 0);
  EXPECT_EQ(Panel(dm::Recipient)->Width(), 2695);
}

TEST_F(LabelDesigner, FontAlignmentAndPrintBoxesActOnTheSelectedField) {
  // Nothing selected: no font dialog, no alignment, nothing written.
  QFile::remove(path);
  designer->cmdArr_Click(2);
  designer->cmdArr_Click(4);
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_FALSE(QFile::exists(path));

  Select(dm::Recipient);
  QFile::remove(path);
  QTest::mouseClick(designer->cmdArr[4], Qt::LeftButton);  // 중앙
  EXPECT_EQ(Panel(dm::Recipient)->Alignment(), dm::AlignCentre);
  EXPECT_EQ(Read("라벨수취인", "FontAlign"), "7");
  EXPECT_TRUE(Read("라벨수취인", "Top").isEmpty());  // no other key

  Select(dm::Honorific);
  QFont chosen("바탕체");
  chosen.setPointSizeF(12);
  chosen.setItalic(true);
  dialogs.fontAnswers << chosen;
  QTest::mouseClick(designer->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(Panel(dm::Honorific)->Font().name, "바탕체");
  EXPECT_EQ(Read("라벨존칭", "FontName"), "바탕체");
  EXPECT_EQ(Read("라벨존칭", "FontSize"), "12");
  EXPECT_EQ(Read("라벨존칭", "FontItalic"), "True");
  EXPECT_EQ(Read("라벨존칭", "FontBold"), "False");
  EXPECT_EQ(Read("라벨존칭", "FontCharset"), "129");
  // Cancelled: the same font, written again.
  QTest::mouseClick(designer->cmdArr[2], Qt::LeftButton);
  EXPECT_EQ(Read("라벨존칭", "FontName"), "바탕체");

  // Unchecking the postcode hides its panel, writes its key and clears the selection.
  QTest::mouseClick(designer->checks[dm::Postcode], Qt::LeftButton);
  EXPECT_TRUE(Panel(dm::Postcode)->isHidden());
  EXPECT_EQ(Read("옵션", "우편번호인쇄"), "0");
  EXPECT_EQ(designer->SelectedField(), -1);
  QTest::mouseClick(designer->checks[dm::Postcode], Qt::LeftButton);
  EXPECT_FALSE(Panel(dm::Postcode)->isHidden());
  EXPECT_EQ(Read("옵션", "우편번호인쇄"), "1");

  // A click on the empty sample label clears the selection.
  Select(dm::Company);
  Mouse empty(designer->SSPanel2, designer->SSPanel2->Left() + 30, designer->SSPanel2->Top() + 30);
  empty.Press();
  empty.Release();
  EXPECT_EQ(designer->SelectedField(), -1);
}

TEST_F(LabelDesigner, TheDialogsArrowsAndPapersResizeTheSampleLabel) {
  const double width = designer->SSPanel2->Width();
  QTest::mouseClick(dialog->가로라벨updown->down, Qt::LeftButton);
  EXPECT_EQ(dialog->가로라벨->text(), "2");
  QTest::mouseClick(dialog->가로라벨updown->up, Qt::LeftButton);
  EXPECT_EQ(dialog->가로라벨->text(), "3");
  EXPECT_LT(designer->SSPanel2->Width(), width);
  QTest::mouseClick(dialog->세로라벨updown->up, Qt::LeftButton);
  EXPECT_NEAR(designer->SSPanel2->Height(), (297 - 31) / 8.0 * 1440 / 25.4, 0.01);
  // The repeat count and the start position do not touch the sample label.
  const double height = designer->SSPanel2->Height();
  dialog->반복인쇄->setText("0");
  QTest::mouseClick(dialog->반복인쇄updown->down, Qt::LeftButton);
  EXPECT_EQ(dialog->반복인쇄->text(), "-1");
  dialog->인쇄시작위치->setText("");
  QTest::mouseClick(dialog->인쇄시작위치updown->up, Qt::LeftButton);
  EXPECT_EQ(dialog->인쇄시작위치->text(), "1");
  QTest::mouseClick(dialog->인쇄시작위치updown->down, Qt::LeftButton);
  EXPECT_EQ(dialog->인쇄시작위치->text(), "1");
  EXPECT_EQ(designer->SSPanel2->Height(), height);

  // Letter, then Custom keeps Letter's size; the orientation changes neither.
  dialog->용지선택->setCurrentIndex(5);
  dialog->용지선택_Click();
  EXPECT_EQ(dialog->용지길이->text(), "279.4");
  EXPECT_EQ(dialog->용지너비->text(), "215.9");
  dialog->용지선택->setCurrentIndex(7);
  dialog->용지선택_Click();
  EXPECT_EQ(dialog->용지길이->text(), "279.4");
  // A narrow label keeps the designer 5970 twips wide.
  dialog->가로라벨->setText("9");
  QTest::mouseClick(dialog->가로라벨updown->up, Qt::LeftButton);
  EXPECT_EQ(designer->width(), ui::Px(5970 - 90));
  // Counts that leave no room keep the sample label as it was.
  const double before = designer->SSPanel2->Width();
  dialog->세로라벨->setText("-3");
  QTest::mouseClick(dialog->세로라벨updown->up, Qt::LeftButton);
  EXPECT_EQ(designer->SSPanel2->Width(), before);
}

TEST_F(LabelDesigner, TheEditButtonShowsTheDesignerWhichKeepsItsStateWhenClosed) {
  Select(dm::Company);
  testing_support::WhenShown<popDMLabel>([](popDMLabel* d) {
    d->존칭->setText("님");
    QTest::mouseClick(d->cmdArr[0], Qt::LeftButton);  // 닫기 hides it
  });
  QTest::mouseClick(dialog->cmdArr[2], Qt::LeftButton);
  EXPECT_TRUE(designer->isHidden());
  EXPECT_EQ(designer->SelectedField(), dm::Company);
  EXPECT_EQ(designer->존칭->text(), "님");
  EXPECT_EQ(designer->panels[dm::Honorific]->text(), "귀하");  // the panel keeps its own caption
  EXPECT_EQ(Read("옵션", "존칭"), "귀하");                      // typing wrote nothing

  // "설정저장" writes everything as it stands; "닫  기" writes nothing.
  dialog->상단여백->setText("20");
  QTest::mouseClick(dialog->cmdArr[3], Qt::LeftButton);
  EXPECT_EQ(Read("옵션", "상단여백"), "20");
  EXPECT_EQ(Read("옵션", "존칭"), "님");
  dialog->상단여백->setText("25");
  QTest::mouseClick(dialog->cmdArr[1], Qt::LeftButton);
  EXPECT_EQ(Read("옵션", "상단여백"), "20");
  // The next opening starts again from repeat 1 and start 1.
  dialog = new popDM(nullptr);
  dialog->반복인쇄->setText("5");
  dialog->Load();
  EXPECT_EQ(dialog->반복인쇄->text(), "1");
  EXPECT_EQ(dialog->상단여백->text(), "20");
}

}  // namespace
