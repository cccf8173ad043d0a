#pragma once
// The list of suggestions that floats under an input while the user types (clients, vehicles, places).
#include <QString>
#include <QVariantList>
#include <functional>

class QListWidget;
class QWidget;

inline bool gSearchListShown = false;
inline short gSearchListIndex = 0;

// Fills the list from the statement (run on the company database with its bound values; each row has a
// text field vName) and shows it under the input as a floating list that takes no focus. text comes back
// in upper case ("ALLCOMP", the whole-list call, comes back empty). An empty text hides the list; a text
// that starts with a bare Hangul consonant or vowel leaves the list as it is. offsetX/offsetY are the
// position of the input's panel in its window (offsetY including the input's height), width the list's
// width, all in twips.
void ShowSearchList(QString& text, QWidget* input, QListWidget* list, int offsetX, int offsetY, int width,
                    const QString& sql, const QVariantList& params = {});
void HideSearchList(QListWidget* list);
// The row under a vertical position in twips within the list: at most the last row, -1 for an empty list.
short SearchListRowAt(QListWidget* list, double yTwips);

// The key handling of an input while its list is shown. Down and Up walk the rows; Enter hands the
// selected row's text (or the first row's) to choose, hides the list and leaves keyCode as 13 so the
// caller moves the focus on; Escape hides the list. Returns true when the key was the list's, and then
// sets keyCode to 0 for Down/Up (swallowed).
bool SearchListKeyDown(QListWidget* list, int& keyCode, const std::function<void(const QString&)>& choose);
// Down and Up on a shown list: the selection moves one row (Down from none to the first) and stops at
// either end; the key is swallowed. False for any other key.
bool SearchListWalk(QListWidget* list, int& keyCode);
// The mouse of a field's list: the row under the pointer becomes the selected row and gSearchListIndex;
// a press selects the row last pointed at, runs the field's Enter handling and hides the list.
void ConnectSearchListMouse(QListWidget* list, QObject* context, const std::function<void()>& enter);
// Mouse over the list: the row under it becomes the selected row and gSearchListIndex.
void SearchListMouseMove(QListWidget* list, double yTwips);
// A click on the list: the hovered row is chosen as with Enter, then the list hides.
void SearchListClick(QListWidget* list, const std::function<void(const QString&)>& choose);

// Screens inside the main window call these when they are activated and unloaded; nothing to do.
void TabActivateHook(QWidget* screen);
void TabUnloadHook();
