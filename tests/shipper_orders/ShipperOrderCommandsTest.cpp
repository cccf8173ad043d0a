// The command buttons and shortcut keys of the shipper order screen.
#include "ShipperOrderFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "controls/rTextBox.h"

using testing_support::EngineName;
using testing_support::TestEngine;

namespace shipper_test {
namespace {

using Commands = ShipperScreen;

// Orders inserted while the screen is open appear only after a reload. After the second reload, K2
// comes before K1; K2 was recorded an hour later.
TEST_P(Commands, F5AndTheSearchButtonReloadTheListAndCloseUnloadsTheScreen) {
  Open();
  screen->Show();
  EXPECT_EQ(screen->sp->MaxRows(), 0);
  ClientOrder("K1", "2026-03-15 09:00:00", "2026-03-15 16:00");
  QTest::keyClick(screen->sp, Qt::Key_F5);
  EXPECT_EQ(ListedKeys(), (QStringList{"K1"}));
  ClientOrder("K2", "2026-03-15 10:00:00", "2026-03-15 16:00");
  screen->cmdArr[0]->click();
  EXPECT_EQ(ListedKeys(), (QStringList{"K2", "K1"}));
  // The caller-id search and the hidden delete button do nothing; the place search only on its tab.
  screen->버튼_Click(4);
  screen->cmdArr_Click(2);
  screen->SSTab1->setCurrentIndex(1);
  screen->cmdArr_Click(1);
  // If any of these three commands shows a dialog, the check fails and prints the dialog texts
  // joined by bars.
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join('|').toStdString();
  screen->버튼[3]->click();
  // The closed form is only gone once the posted DeferredDelete events are handled, so they are
  // flushed before looking for a loaded form.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ui::Forms::FindLoaded<frm화주오더등록>(), nullptr);
}

// Tab 0 shows 지도검색, tab 1 shows 버튼[4] and tab 2 shows 버튼[10]. Leaving tab 0 empties the text typed
// into 지도검색.
TEST_P(Commands, TabsShowTheirOwnSearchRowAndEmptyThePlaceSearch) {
  Open();
  screen->Show();
  screen->지도검색->SetText("서울역");
  screen->SSTab1->setCurrentIndex(2);
  EXPECT_FALSE(screen->지도검색->isVisible());
  EXPECT_TRUE(screen->버튼[10]->isVisible());
  EXPECT_EQ(screen->지도검색->Text(), "");
  screen->SSTab1->setCurrentIndex(1);
  EXPECT_TRUE(screen->버튼[4]->isVisible());
  EXPECT_FALSE(screen->버튼[10]->isVisible());
  screen->SSTab1->setCurrentIndex(0);
  EXPECT_TRUE(screen->지도검색->isVisible());
  EXPECT_FALSE(screen->버튼[4]->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, Commands, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

}  // namespace
}  // namespace shipper_test
