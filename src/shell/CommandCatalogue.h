#pragma once
// The commands of the main window's menu bar: ids, captions, menus, order and the rights key under
// which each is shown.
#include <QList>
#include <QString>

struct CommandEntry {
  int id;
  QString caption;
  QString rightsKey;
};

struct MainMenuEntry {
  int id;  // 1..9, the id of the menu's own popup
  QString caption;
  QList<CommandEntry> commands;
};

// The nine main menus with their commands, left to right and top to bottom.
const QList<MainMenuEntry>& CommandCatalogue();

constexpr int kExitCommandId = 999;
inline const QString kExitCaption = QStringLiteral(" 프로그램종료 ");

// The rights key a command is shown and opened under; empty for the exit command, the placeholders and
// ids outside the catalogue.
QString CommandRightsKey(int id);
