// The first hour of a new user on a fresh embedded default: the screens open laid out, the broker's
// order is saved with one F2, the README's first order is asked for in its order, a province is taken for
// a typed place, a screen closed while its message is up goes quietly, and assistive technology hears what
// the user sees. VEROTAN_SCREENSHOT_DIR keeps
// pictures of the two order screens as they first open.
#include <QDateEdit>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <functional>

#include "NewUser.h"
#include "controls/OptionArray.h"
#include "controls/rButton.h"
#include "controls/rTextBox.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/grid/Spread.h"
#include "platform/ui/DTPicker.h"
#include "shell/Helpers.h"
#include "support/FakeHttpServer.h"
#include "support/GridMouse.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"


namespace app_test {
namespace {

// True when `inner` fills `outer` but for a margin of a few pixels on each side.
::testing::AssertionResult Fills(const QWidget* inner, const QWidget* outer) {
  const QSize gap = outer->size() - inner->size();
  if (gap.width() >= 0 && gap.width() <= 6 && gap.height() >= 0 && gap.height() <= 6)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << inner->objectName().toStdString() << " " << inner->width() << "x"
                                       << inner->height() << " in " << outer->width() << "x" << outer->height();
}

void Wait(int ms) {
  QEventLoop wait;
  QTimer::singleShot(ms, &wait, &QEventLoop::quit);
  wait.exec();
}

}  // namespace

TEST_F(NewUser, OrderScreensOpenLaidOutForTheirWindow) {
  // The shipper screen, as the sign-in shows it: its tabs' pages are filled, its lists reach its edges.
  ASSERT_TRUE(shipper->isVisible());
  for (int tab : {0, 1, 2}) {
    QWidget* page = shipper->SSTab1->widget(tab);
    QWidget* filling[] = {shipper->지도, shipper->sp1, shipper->하루메모};
    if (tab > 0) {
      shipper->SSTab1->setCurrentIndex(tab);
      QApplication::processEvents();
    }
    EXPECT_TRUE(Fills(filling[tab], page)) << "tab " << tab;
  }
  shipper->SSTab1->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_NEAR(shipper->SSTab1->geometry().right(), shipper->width() - ui::Px(135), 2);
  EXPECT_NEAR(shipper->sp->width(), shipper->width() - ui::Px(255), 2);
  testing_support::KeepScreenshot(shipper, "shipper-order-screen-first-open.png");

  // The broker's order entry from its command, in the main window's client area.
  auto* broker = Command<frm화물정보입력>(1801);
  ASSERT_NE(broker, nullptr);
  const QSize client = main->ClientArea()->viewport()->size();
  EXPECT_EQ(broker->size(), client);
  EXPECT_NEAR(broker->sp->width(), client.width() - ui::Px(255), 2);
  EXPECT_NEAR(broker->sp->height(), client.height() - ui::Px(5250), 2);
  EXPECT_NEAR(broker->SSTab1->width(), client.width() - ui::Px(12225), 2);
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  main->raise();
  main->activateWindow();
  testing_support::KeepScreenshot(main, "order-entry-first-open.png");
}

TEST_F(NewUser, TheBrokersOrderIsSavedWithOneF2OnAFreshInstallation) {
  auto* broker = Command<frm화물정보입력>(1801);
  ASSERT_NE(broker, nullptr);
  broker->상차지->SetText(QStringLiteral("서울 가산동"));
  broker->하차지->SetText(QStringLiteral("부산 녹산동"));
  broker->후불->SetText("150000");
  for (OptionArray* choice : {broker->톤수배열, broker->차종배열, broker->상하차배열, broker->적재구분})
    QTest::mouseClick((*choice)[0], Qt::LeftButton);
  broker->상차지->MyText1->setFocus();
  Press(broker, Qt::Key_F2);
  EXPECT_EQ(Orders(), 1);
  EXPECT_LE(dialogs.shown.size(), 1) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_FALSE(dialogs.Texts().join('|').contains(QStringLiteral("가상계좌"))) << dialogs.Texts().join('|').toStdString();
  // The panel is ready for the next order; one more F2 on it only says what is missing, once.
  dialogs.shown.clear();
  Press(broker, Qt::Key_F2);
  EXPECT_EQ(Orders(), 1);
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("상차지를 입력해 주십시오.")});
}

// The small sample of regions the embedded default comes with, on the broker's order entry: a town (or the
// start of its district) and Enter list it, a double click takes it, province and all; a text that names
// no town, such as a whole address, opens the panel that registers a new place.
TEST_F(NewUser, APlaceOfTheSampleIsPickedOnTheBrokersOrderEntry) {
  auto* broker = Command<frm화물정보입력>(1801);
  ASSERT_NE(broker, nullptr);
  freight::RegionPicker& regions = *broker->regions;
  const auto enter = [&](rTextBox* field, const QString& typed) {
    field->SetText(QString());
    field->MyText1->setFocus();
    testing_support::TypeText(field->MyText1, typed);
    Press(broker, Qt::Key_Return);
    QStringList rows;
    for (int r = 1; regions.fSP->isVisible() && r <= regions.fSP->MaxRows(); ++r)
      rows << regions.fSP->GetText(1, r) + " " + regions.fSP->GetText(2, r) + " " + regions.fSP->GetText(3, r);
    return rows;
  };
  const struct {
    rTextBox *province, *field;
    const char* typed;
    const char* listed;
    const char *takenProvince, *taken;
  } cases[] = {{broker->상차권역, broker->상차지, "역삼동", "서울 강남구 역삼동", "서울", "강남구 역삼동"},
               {broker->하차권역, broker->하차지, "우동", "부산 해운대구 우동", "부산", "해운대구 우동"},
               {broker->하차권역, broker->하차지, "해운대", "부산 해운대구 우동", "부산", "해운대구 우동"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    c.province->SetText(QString());
    ASSERT_EQ(enter(c.field, QString::fromUtf8(c.typed)), QStringList{QString::fromUtf8(c.listed)});
    ASSERT_TRUE(testing_support::DoubleClickCell(*regions.fSP, 3, 1));
    EXPECT_EQ(c.province->Text(), QString::fromUtf8(c.takenProvince));
    EXPECT_EQ(c.field->Text(), QString::fromUtf8(c.taken));
    EXPECT_FALSE(regions.fSP->isVisible());
  }
  EXPECT_TRUE(enter(broker->하차지, QStringLiteral("부산 해운대구 우동")).isEmpty());
  EXPECT_TRUE(regions.noPanel->isVisible());
  EXPECT_TRUE(regions.등록버튼->isVisible());
  EXPECT_EQ(regions.등록버튼->text(), QStringLiteral("새로운 지역으로 등록"));
  EXPECT_EQ(regions.지역명->Text(), QStringLiteral("부산 해운대구 우동"));
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
}

// The README's first order on the broker's order entry names the fields in the order 저장(F2) asks for
// them, with the screen's own answers; filled as it says, the order is saved.
TEST_F(NewUser, TheReadmesFirstOrderIsAskedForInItsOrderAndSaved) {
  QFile file(QStringLiteral(VEROTAN_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString readme = QString::fromUtf8(file.readAll());
  const qsizetype from = readme.indexOf(QStringLiteral("A first order on 오더등록"));
  ASSERT_GE(from, 0) << "the README's first order";
  const QString paragraph = readme.mid(from, readme.indexOf("\n\n", from) - from).simplified();

  auto* broker = Command<frm화물정보입력>(1801);
  ASSERT_NE(broker, nullptr);
  const auto pick = [&](rTextBox* field, const QString& town) {
    field->MyText1->setFocus();
    testing_support::TypeText(field->MyText1, town);
    Press(broker, Qt::Key_Return);
    ASSERT_TRUE(testing_support::DoubleClickCell(*broker->regions->fSP, 3, 1));
  };
  const auto choose = [](OptionArray* group) { QTest::mouseClick((*group)[0], Qt::LeftButton); };
  const struct {
    const char* field;
    const char* asked;
    std::function<void()> fill;
  } steps[] = {
      {"상차지", "상차지를 입력해 주십시오.", [&] { pick(broker->상차지, QStringLiteral("역삼동")); }},
      {"하차지", "하차지를 입력해 주십시오.", [&] { pick(broker->하차지, QStringLiteral("우동")); }},
      {"운송료", "운송료를 입력하세요.", [&] { testing_support::TypeText(broker->후불->MyText1, "150000"); }},
      {"차량톤수", "차량톤수를 선택하세요.", [&] { choose(broker->톤수배열); }},
      {"차종", "차종을 선택하세요.", [&] { choose(broker->차종배열); }},
      {"상,하차", "상,하차구분을 선택하세요.", [&] { choose(broker->상하차배열); }},
  };
  broker->상차지->MyText1->setFocus();
  qsizetype named = -1;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.field);
    const qsizetype at = paragraph.indexOf(QString::fromUtf8(step.field));
    EXPECT_GT(at, named) << "the README names it after the field before";
    named = at;
    EXPECT_TRUE(paragraph.contains('"' + QString::fromUtf8(step.asked) + '"')) << "the README quotes the answer";
    dialogs.shown.clear();
    Press(broker, Qt::Key_F2);
    EXPECT_EQ(dialogs.Texts(), QStringList{QString::fromUtf8(step.asked)});
    EXPECT_EQ(Orders(), 0);
    step.fill();
  }
  testing_support::TypeText(broker->수수료->MyText1, "5000");
  QTest::mouseClick((*broker->적재구분)[1], Qt::LeftButton);
  dialogs.shown.clear();
  Press(broker, Qt::Key_F2);
  EXPECT_EQ(Orders(), 1);
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(gCentralDb->Scalar("select 상차권역 || ' ' || 상차지 || ' / ' || 하차권역 || ' ' || 하차지 from 화물오더").text(),
            QStringLiteral("서울 강남구 역삼동 / 부산 해운대구 우동"));

  // The panel after the save is as the README says: the places and the amounts emptied, 적재구분 독차 again;
  // the provinces and the three choices kept, 화물정보 written again from the kept 상,하차 choice.
  const auto chosen = [](OptionArray* group) {
    const int i = group->Selected();
    return i < 0 ? QString() : (*group)[i]->text();
  };
  const struct {
    const char* said;  // as the README writes it
    QString shown;
    QString expected;
  } after[] = {
      {"상차지", broker->상차지->Text(), ""},
      {"하차지", broker->하차지->Text(), ""},
      {"운송료", broker->후불->Text(), ""},
      {"수수료", broker->수수료->Text(), ""},
      {"`독차`", chosen(broker->적재구분), QStringLiteral("독차")},
      {"`서울`", broker->상차권역->Text(), QStringLiteral("서울")},
      {"`부산`", broker->하차권역->Text(), QStringLiteral("부산")},
      {"차량톤수", chosen(broker->톤수배열), "1t"},
      {"차종", chosen(broker->차종배열), QStringLiteral("카고")},
      {"상,하차", chosen(broker->상하차배열), QStringLiteral("지게차")},
      {"`지게차`", broker->화물정보1->Text(), QStringLiteral("지게차")},
  };
  const qsizetype savedAt = paragraph.indexOf(QStringLiteral("저장(F2) then saves"));
  ASSERT_GE(savedAt, 0);
  const QString saved = paragraph.mid(savedAt, paragraph.indexOf(QStringLiteral("While something"), savedAt) - savedAt);
  for (const auto& a : after) {
    SCOPED_TRACE(a.said);
    EXPECT_EQ(a.shown.toStdString(), a.expected.toStdString());
    EXPECT_TRUE(saved.contains(QString::fromUtf8(a.said))) << "the README says what the save did to it";
  }
}

// 오더등록 opens with the caret in 상차지, also once its map page has loaded (a page that takes the focus
// for itself), so that the README's first town, typed at once, goes there. F2 on the empty panel, pressed
// there or on the map, says once what is missing (in the real message box, answered with Enter) and leaves
// the caret in 상차지 when the window system gives the main window back.
TEST_F(NewUser, TheOrderEntryKeepsTheCaretInItsLoadingPlace) {
  testing_support::FakeHttpServer maps(
      "<html><body><input autofocus><script>document.querySelector('input').focus();"
      "new Image().src = '/shown';</script></body></html>");
  WriteIni("서버", "지도서버", maps.Url(""), gSettingsPath);
  auto* broker = Command<frm화물정보입력>(1801);
  ASSERT_NE(broker, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return maps.Asked("/shown"); }, testing_support::kPatienceMs)) << "the map page";
  QApplication::processEvents();
  const auto focus = [] {
    QWidget* f = QApplication::focusWidget();
    return f ? (f->parentWidget() ? f->parentWidget()->objectName() + "/" : QString()) + f->objectName() : QString("-");
  };
  EXPECT_EQ(QApplication::focusWidget(), broker->상차지->MyText1) << focus().toStdString();

  RealBoxAnsweredWithEnter box;
  ui::SetDialogService(&box);
  const struct {
    const char* where;
    std::function<void()> go;
  } presses[] = {
      {"in 상차지", [] {}},
      {"on the map", [&] { ASSERT_TRUE(ClickPage(broker->지도)); }},
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(press.where);
    press.go();
    box.shown.clear();
    EXPECT_TRUE(PressAndAwaitPage(broker, Qt::Key_F2)) << "the map's page did not answer";
    EXPECT_EQ(box.shown.join(" | ").toStdString(), "상차지를 입력해 주십시오.");
    QApplication::setActiveWindow(main);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), broker->상차지->MyText1) << focus().toStdString();
    if (QWidget* f = QApplication::focusWidget()) testing_support::TypeText(f, QStringLiteral("역삼동"));
    EXPECT_EQ(broker->상차지->Text(), QStringLiteral("역삼동"));
    broker->상차지->SetText(QString());
  }
  ui::SetDialogService(&dialogs);
}

TEST_F(NewUser, AProvinceIsTakenForATypedPlaceOnFirstUse) {
  shipper->상차지->SetText(QStringLiteral("경기새공단"));
  shipper->regions->지역검색대상 = QStringLiteral("상차지");
  QTest::mouseClick(shipper->버튼배열[4]->isButton1(), Qt::LeftButton);
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();
  EXPECT_EQ(shipper->상차권역->Text(), QStringLiteral("경기"));
  EXPECT_EQ(shipper->상차지->Text(), QStringLiteral("새공단"));
}

TEST_F(NewUser, AScreenClosedWhileItsMessageIsUpGoesQuietly) {
  // F2 on an empty panel says what is missing; while it is up, assistive technology presses 닫기.
  QPointer<frm화주오더등록> screen = shipper;
  QPushButton* close = shipper->버튼[3];
  int shown = 0;
  dialogs.whileShown = [&](const QString&) {
    if (++shown > 1) return;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(close);
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Wait(300);  // the press lands while the box is up, as with a real box
  };
  shipper->상차지->MyText1->setFocus();
  Press(shipper, Qt::Key_F2);
  EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("상차지를 입력해 주십시오.")});
  EXPECT_EQ(ui::Forms::FindLoaded<frm화주오더등록>(), nullptr);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(screen.isNull());
  // The program goes on: the screen opens again from its command.
  dialogs.whileShown = nullptr;
  EXPECT_NE(Command<frm화주오더등록>(1806), nullptr);
}

TEST_F(NewUser, AssistiveTechnologyHearsWhatTheUserSees) {
  shipper->SSTab1->setCurrentIndex(0);
  QApplication::processEvents();
  // Buttons by their captions, inputs by the captions beside them, the edit inside a framed box too.
  EXPECT_EQ(Spoken(shipper->버튼[1]), "저장[F2]");
  EXPECT_EQ(Spoken(shipper->버튼[0]), "신규[F4]");
  EXPECT_EQ(Spoken(shipper->버튼배열[4]->isButton1()), "입력한 명칭 사용");
  EXPECT_EQ(Spoken(shipper->상차지->MyText1), "상차지");
  EXPECT_EQ(Spoken(shipper->하차지주소->MyText1), "하차지 주소");
  EXPECT_EQ(Spoken(shipper->화물중량->MyText1), "중량");
  EXPECT_EQ(Spoken(shipper->상차희망일->edit()), "상차일시");
  EXPECT_EQ(Spoken(shipper->지도검색->MyText1), "검색어");
  EXPECT_EQ(Spoken((*shipper->톤수배열)[3]), "3.5t");
  // The status counts read as they show.
  EXPECT_EQ(Spoken(shipper->일반오더상태).rfind("일반오더 (", 0), 0u) << Spoken(shipper->일반오더상태);
  // The object names stay what the program and its tests find the controls by.
  EXPECT_EQ(shipper->버튼[1]->objectName(), "버튼(1)");
  EXPECT_EQ(shipper->상차지->objectName(), "상차지");

  // An option changed through the accessibility interface runs the rules of a click: 3.5t and 다마스
  // are never on together.
  OptionArray& tonnage = *shipper->톤수배열;
  QTest::mouseClick(tonnage[12], Qt::LeftButton);
  ASSERT_EQ(tonnage[12]->text(), QStringLiteral("다마스"));
  ASSERT_TRUE(tonnage.Value(12));
  QAccessible::queryAccessibleInterface(tonnage[3])->actionInterface()->doAction(
      QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(tonnage.Value(3));
  EXPECT_FALSE(tonnage.Value(12));
  QAccessible::queryAccessibleInterface(tonnage[12])->actionInterface()->doAction(
      QAccessibleActionInterface::pressAction());
  Wait(300);  // a press is an animated click
  EXPECT_TRUE(tonnage.Value(12));
  EXPECT_FALSE(tonnage.Value(3));
}

}  // namespace app_test
