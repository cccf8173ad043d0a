// On a fresh embedded default the demo account's menus hold every command of the catalogue, and each
// command, chosen from its menu, does its work without an error: the screens it opens show their lists
// with their columns (the default layouts of a new company).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>

#include "ShippedProgram.h"
#include "platform/ui/Dialogs.h"
#include "shell/CommandCatalogue.h"
#include "transport/frm운송현황.h"

namespace app_test {
namespace {

using DemoCommands = ShippedProgram;

// The lists of a screen that a user sees and that show no column.
QStringList ListsWithoutColumns(ui::Form* screen) {
  QStringList out;
  for (grid::Spread* g : screen->findChildren<grid::Spread*>())
    if (g->isVisibleTo(screen) && g->MaxCols() < 1) out << screen->objectName() + "." + g->objectName();
  return out;
}

TEST_F(DemoCommands, EveryCommandOfTheCatalogueIsShownAndOpensWithItsLists) {
  // What a command may say on a fresh embedded default: the update asks first (answered no here); the
  // remote-support view and the home page need a server that Setting.ini does not name yet.
  const QMap<int, QString> expectedMessage = {
      {1705, "도르벤을 최신 버전으로 업데이트 하시겠습니까?"},
      {1704, "원격지원 서버가 설정되어 있지 않습니다."},
      {1706, "웹 페이지를 열지 못했습니다."},
  };
  ChooseEachCommand([&](const CommandEntry& c) {
    if (expectedMessage.contains(c.id)) {
      ASSERT_FALSE(dialogs.shown.isEmpty());
      EXPECT_TRUE(dialogs.shown[0].text.startsWith(expectedMessage.value(c.id))) << dialogs.shown[0].text.toStdString();
      EXPECT_EQ(dialogs.shown.size(), 1) << dialogs.Texts().join(" | ").toStdString();
    } else {
      EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
    }
    for (ui::Form* f : ui::Forms::Loaded()) {
      if (!f->isVisible() || dynamic_cast<shell::PlaceholderScreen*>(f)) continue;
      EXPECT_EQ(ListsWithoutColumns(f), QStringList());
    }
  });
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(started.isEmpty());

  // Each transport view is a real transport window with the columns of its view's default layout.
  for (QPointer<QWidget>* holder : {&gTransportAllView, &gTransportClientView, &gTransportForwarderView,
                                    &gTransportVehicleView, &gTransportOtherView}) {
    auto* view = dynamic_cast<frm운송현황*>(holder->data());
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->sp->MaxCols(), 5) << view->Caption().toStdString();
    EXPECT_EQ(view->cboReport->currentText(), "기본출력폼");
  }
}

// The controls a window shows that have no width or no height, each by its names from the window down.
QStringList ShownWithoutRoom(ui::Form* window) {
  QStringList out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || (w->width() > 0 && w->height() > 0)) continue;
    QStringList path;
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
      path.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    out << QString("%1 %2: %3 x %4").arg(window->objectName(), path.join('/')).arg(w->width()).arg(w->height());
  }
  return out;
}

// At the size of a usual screen every window the menus open shows each of its controls with room for it.
TEST_F(DemoCommands, EveryControlTheMenusWindowsShowHasAWidthAndAHeight) {
  main->resize(1600, 1000);
  QCoreApplication::processEvents();
  QSet<QString> looked;
  QStringList faults;
  ChooseEachCommand([&](const CommandEntry&) {
    for (ui::Form* f : ui::Forms::Loaded()) {
      if (!f->isVisible() || dynamic_cast<shell::PlaceholderScreen*>(f)) continue;
      looked << f->objectName();
      faults << ShownWithoutRoom(f);
    }
  });
  EXPECT_GE(looked.size(), 20) << QStringList(looked.values()).join(", ").toStdString();
  faults.removeDuplicates();
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

}  // namespace
}  // namespace app_test
