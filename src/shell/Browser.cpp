/*
 * Opens a user-typed address in the default browser; an invalid or empty one, or a failed open,
 * shows a message.
 */
#include "shell/Browser.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ui/Dialogs.h"

void OpenUrlInBrowser(const QString& url) {
  const QUrl target = QUrl::fromUserInput(url.trimmed());
  if (!target.isValid() || target.isEmpty() || !QDesktopServices::openUrl(target))
    ui::MsgBox(QStringLiteral("웹 페이지를 열지 못했습니다."), ui::vbQuestion);
}
