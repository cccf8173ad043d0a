#include <gtest/gtest.h>

#include <QLineEdit>

#include "shell/Ime.h"

TEST(Ime, HangulModeOpensTheFieldToTheInputMethod) {
  SetHangulMode(nullptr);  // no control: nothing happens
  QLineEdit field;
  field.setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText);
  field.setAttribute(Qt::WA_InputMethodEnabled, false);
  SetHangulMode(&field);  // never shown: still works on the field's settings
  EXPECT_TRUE(field.testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_EQ(field.inputMethodHints(), Qt::ImhNoPredictiveText);
  bool want = true;
  SelectImeLayout(want);  // nothing focused: nothing changes, nothing raised
  EXPECT_TRUE(want);
}
