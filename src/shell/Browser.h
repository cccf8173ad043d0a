#pragma once
#include <QString>

// Opens a web address in the user's default browser; "웹 페이지를 열지 못했습니다." when it cannot.
void OpenUrlInBrowser(const QString& url);
