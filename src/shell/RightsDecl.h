#pragma once
#include <QString>

// True when the signed-in user (gLoginId) holds the right `action` ("조회", "저장", "삭제", "출력") on the
// menu item `screenKey` in 메뉴권한설정 of the company database.
bool HasRight(const QString& screenKey, const QString& action, bool flag = false);
