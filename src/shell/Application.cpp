#include "shell/Application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/db/Db.h"
#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/Startup.h"

VerotanApplication::VerotanApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("베로탄전국화물"));
  setApplicationVersion(QString::fromLatin1(kProgramVersion));
  UseKoreanLocale();
  LoadKoreanTranslations(*this);
  InstallFontSubstitutions();
}

QString EscapedErrorMessage(const QString& what) {
  return QStringLiteral("처리 중 오류가 발생했습니다.\r\n") + what;
}

bool VerotanApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const db::Error& e) {
    ui::MsgBox(ErrorRuleMessage(e.number(), e.description()), ui::vbQuestion, ui::kTitle);
  } catch (const std::exception& e) {
    ui::MsgBox(EscapedErrorMessage(QString::fromUtf8(e.what())), ui::vbQuestion, ui::kTitle);
  } catch (...) {
    ui::MsgBox(EscapedErrorMessage(QStringLiteral("알 수 없는 오류")), ui::vbQuestion, ui::kTitle);
  }
  return false;
}

void InstallFontSubstitutions() {
  const QString gothic = QStringLiteral("NanumGothic");
  const QString myeongjo = QStringLiteral("NanumMyeongjo");
  const QString coding = QStringLiteral("NanumGothicCoding");
  struct Map {
    const char* windows;
    const QString* nanum;
  };
  const Map maps[] = {
      {"굴림", &gothic},     {"Gulim", &gothic},       {"돋움", &gothic},      {"Dotum", &gothic},
      {"휴먼고딕", &gothic}, {"맑은 고딕", &gothic},   {"Malgun Gothic", &gothic},
      {"바탕", &myeongjo},   {"Batang", &myeongjo},    {"명조", &myeongjo},    {"휴먼명조", &myeongjo},
      {"굴림체", &coding},   {"GulimChe", &coding},    {"돋움체", &coding},    {"DotumChe", &coding},
      {"바탕체", &coding},   {"BatangChe", &coding},   {"궁서체", &coding},
  };
  for (const auto& m : maps) QFont::insertSubstitution(QString::fromUtf8(m.windows), *m.nanum);
}

void UseKoreanLocale() {
  // Calendars, date pickers and Qt's dialogs take the default locale, not the system's.
  QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
}

bool LoadKoreanTranslations(QCoreApplication& app) {
  auto* t = new QTranslator(&app);
  if (!t->load(QLocale(QLocale::Korean, QLocale::SouthKorea), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  app.installTranslator(t);
  return true;
}
