// The progress window's bar and percentage, and the service-page window with its browser.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "etax/popWeb.h"
#include "etax/pop진행중.h"
#include "shell/frmMain.h"
#include "support/FakeHttpServer.h"
#include "support/LoadedMachine.h"
#include "support/ModalWindows.h"
#include "support/ShownMainWindow.h"

using testing_support::FakeHttpServer;
using testing_support::HttpRequest;
using testing_support::HttpResponse;

namespace {

// Fixture that shows the main window for each test and, in TearDown, unloads every form before
// deleting that main window.
class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override { main = testing_support::ShowMainWindow(); }
  void TearDown() override {
    ui::Forms::UnloadAll();
    // Flushes the deletions queued by unloading, so those windows are gone before the main window
    // they were shown over is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete main;
  }
  // Shows a new progress window owned by the main window and modal over it, which is why the tests
  // find the main window disabled. The picture's scale width is set to the number of steps that
  // make a full bar.
  pop진행중* Begin(int total) {
    auto* p = new pop진행중();
    main->ShowOwned(p, true);
    p->Picture1->SetScaleWidth(total);
    return p;
  }
  frmMain* main = nullptr;
};

TEST_F(ProgressWindow, ShowsThePercentageOfTheStepsDoneAndNeverRunsPastTheEnd) {
  pop진행중* p = Begin(8);
  EXPECT_FALSE(main->isEnabled());
  EXPECT_EQ(p->size(), p->Picture1->size());
  const QColor fore(74, 84, 184);
  const QImage& img = p->Picture1->Image();
  const int w = img.width();
  // Each row adds that many steps and expects the text after them. 1/8 is 12.5 and 5/8 is 62.5,
  // which round to the even 12 and 62, while 3/8 is 37.5 and rounds to 38. The last row is a ninth
  // step past the end.
  const struct {
    int steps;
    const char* shown;
  } expected[] = {{1, "12%"}, {2, "38%"}, {2, "62%"}, {3, "100%"}, {1, "100%"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.shown);
    for (int i = 0; i < e.steps; ++i) p->UpdateStatus(1);
    EXPECT_EQ(p->Percentage(), e.shown);
    // The filled part is Count() eighths of the image width. The leftmost pixel of row 1 is bar
    // colour from the first step on, and while the bar is short of the right edge the last pixel
    // stays white.
    const int bar = p->Count() * w / 8;
    EXPECT_EQ(QColor(img.pixel(0, 1)), fore);
    if (bar < w) {
      EXPECT_EQ(QColor(img.pixel(w - 1, 1)), QColor(Qt::white));
    }
  }
  EXPECT_EQ(p->Count(), 8) << "a ninth step leaves the bar full";
  // Under the bar the text is white; with the whole bar filled no pixel is left white but the text's.
  int white = 0;
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < img.height(); ++y) white += QColor(img.pixel(x, y)) == QColor(Qt::white);
  // With the bar full, a white pixel can only be part of the percentage text.
  EXPECT_GT(white, 0);
  p->Unload();
  // Unloading the progress window ends its modal hold on the main window.
  EXPECT_TRUE(main->isEnabled());

  // The next batch is a new window from 0%.
  pop진행중* again = Begin(4);
  EXPECT_NE(again, p);
  again->UpdateStatus(1);
  EXPECT_EQ(again->Percentage(), "25%");
}

TEST_F(ProgressWindow, OneStepInAllFillsTheBarWithoutText) {
  pop진행중* p = Begin(1);
  p->UpdateStatus(1);
  EXPECT_EQ(p->Percentage(), "100%");
  const QImage& img = p->Picture1->Image();
  for (int x = 0; x < img.width(); x += 7)
    for (int y = 0; y < img.height(); y += 3) ASSERT_EQ(QColor(img.pixel(x, y)), QColor(74, 84, 184)) << x << "," << y;
}

TEST(ProgressText, StartsAtTheRoundedHalfOfWhatIsLeft) {
  EXPECT_EQ(CentredStart(10, 0.6), 4);  // 9.4 rounds to 9, halved to 4
  EXPECT_EQ(CentredStart(10, 0.5), 5);  // 9.5 rounds to the even 10
  EXPECT_EQ(CentredStart(10, 1.5), 4);  // 8.5 rounds to the even 8
  // 375 - 180 = 195, and halving drops the fraction to 97.
  EXPECT_EQ(CentredStart(375, 180), 97);
}

TEST(ServicePage, AnErrorCodeOpensNothingAndAPageThatClosesItselfClosesTheWindow) {
  // A negative code given in place of an address is refused: the call returns false and no page
  // window is loaded.
  EXPECT_FALSE(ShowServicePage("잔액 충전", "-10003"));
  EXPECT_EQ(ui::Forms::FindLoaded<popWeb>(), nullptr);

  FakeHttpServer site([](const HttpRequest&) {
    return HttpResponse{200, "text/html; charset=utf-8",
                        "<html><body>결제<script>setTimeout(function(){ window.close(); }, 50);</script></body></html>"};
  });
  // QPointer lets the test tell whether the page window still exists after it has closed.
  QPointer<popWeb> page;
  bool fills = false;
  testing_support::WhenShown<popWeb>([&](popWeb* p) {
    page = p;
    auto* view = p->findChild<QWidget*>("WB");
    // The browser child named WB must cover the whole client area of the window.
    fills = view && view->geometry() == p->rect();
    // The page's own script closes the window; should it not, the test ends it after a while.
    QTimer::singleShot(testing_support::kPatienceMs, p, [p] { p->close(); });
  });
  // ShowServicePage is timed because it returns once the window closes. Staying under the fallback
  // delay shows that the page's own script closed the window, not the timer.
  QElapsedTimer t;
  t.start();
  EXPECT_TRUE(ShowServicePage("잔액 충전", site.Url("/charge")));
  EXPECT_LT(t.elapsed(), testing_support::kPatienceMs) << "the page's window.close() did not close the window";
  // The closed window still exists until deferred deletion runs, which the last line flushes.
  ASSERT_FALSE(page.isNull());
  EXPECT_EQ(page->windowTitle(), "잔액 충전");
  EXPECT_EQ(page->NavigatedTo(), site.Url("/charge"));
  EXPECT_TRUE(fills);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
