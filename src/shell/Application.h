#pragma once
// The program's application object: Korean Qt dialogs and calendars whatever the system's locale, the
// Windows font names of the screens mapped to the Korean fonts of this system, and errors that escape an
// event handler shown instead of ending the run.
#include <QApplication>

class VerotanApplication : public QApplication {
 public:
  VerotanApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// A request of the session to end the program (SIGTERM, and SIGHUP when the user logs out) ends it as
// its exit command does: without the closing questions, the connections closed, status 0.
void EndProgramOnSessionEnd();

// The program speaks Korean whatever the system's locale: month and day names of calendars and dates.
void UseKoreanLocale();
// Qt's own Korean texts (예/아니요/확인/취소); false when the translation file is missing.
bool LoadKoreanTranslations(QCoreApplication& app);
// What an error that escaped an event handler shows.
QString EscapedErrorMessage(const QString& what);
