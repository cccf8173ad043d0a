/*
 * Checks that OpenUrlInBrowser hands an https address, query string included, unchanged to
 * whatever handler is registered for the scheme, with no dialog. An empty address instead shows
 * one message box with the expected text, style and title.
 */
#include <QDesktopServices>
#include <gtest/gtest.h>

#include "support/UrlCatcher.h"
#include "shell/Browser.h"
#include "support/ScriptedDialogs.h"

TEST(Browser, OpensTheAddressOrSaysItCouldNot) {
  testing_support::ScriptedDialogs dialogs;
  UrlCatcher browser;
  QDesktopServices::setUrlHandler("https", &browser, "open");
  OpenUrlInBrowser(QStringLiteral("https://example.com/support/default.html?x=1"));
  QDesktopServices::unsetUrlHandler("https");
  ASSERT_EQ(browser.opened.size(), 1);
  EXPECT_EQ(browser.opened[0].toString(), "https://example.com/support/default.html?x=1");
  EXPECT_TRUE(dialogs.shown.isEmpty());

  // An empty address takes the failure path. The dialog list was empty before this call, so its
  // one entry comes from this call.
  OpenUrlInBrowser(QString());
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_EQ(dialogs.shown[0].text, "웹 페이지를 열지 못했습니다.");
  EXPECT_EQ(dialogs.shown[0].style, 32);
  EXPECT_EQ(dialogs.shown[0].title, "베로탄 도르벤");
}
