#include <gtest/gtest.h>

#include "controls/rPanel.h"

TEST(Panel, InnerPanelKeepsAHundredTwipMarginAndThePlateColour) {
  QWidget screen;
  screen.resize(400, 300);
  rPanel panel(&screen);
  screen.show();
  panel.resize(300, 200);  // 4500 x 3000 twips
  EXPECT_EQ(panel.Shape1()->geometry(), QRect(0, 0, 300, 200));
  // 100 twips is 6.7 pixels; the inner panel is 4300 x 2800 twips.
  EXPECT_EQ(panel.SSPanel1()->geometry(), QRect(7, 7, 287, 187));
  EXPECT_EQ(panel.SSPanel1()->palette().color(QPalette::Window), QColor(Qt::white));

  panel.resize(10, 10);  // smaller than the margins
  EXPECT_EQ(panel.SSPanel1()->width(), 0);
  EXPECT_EQ(panel.SSPanel1()->height(), 0);
}
