// placeholder
#include <gtest/gtest.h>
#include "platform/print/Printer.h"
TEST(Printer, Builds) { auto p = print::Printer::Recording(); EXPECT_EQ(p->Page(), 1); }
