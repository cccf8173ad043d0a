// What assistive technology hears, walked through Qt's accessibility tree as a screen reader walks it, on
// the sign-in window and on every window the menu opens for a freshly signed-in demo account (each of its
// drop-down lists opened once); the daily dispatch report's boxes by their captions; a closed combo box's
// choice; the edits no user sees left out; and the main window's commands refused while a window it owns
// has disabled it, however they are invoked.
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "ShippedProgram.h"
#include "controls/rComboBox.h"
#include "controls/rTextBox.h"
#include "dispatch/frm배차일보.h"
#include "freight_entry/RegionPicker.h"
#include "freight_entry/frm화물정보입력.h"
#include "platform/sys/Sys.h"
#include "platform/ui/Dialogs.h"
#include "shell/CommandCatalogue.h"
#include "shell/frmLogin.h"
#include "shipper_orders/frm화주오더등록.h"
#include "statements/frm거래명세서.h"
#include "support/Accessible.h"
#include "support/LoadedMachine.h"
#include "support/Typing.h"

namespace app_test {
namespace {

using SpokenNames = ShippedProgram;

QString Spoken(QWidget* w) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
  return a ? a->text(QAccessible::Name) : QString();
}

// The control the focus goes to when it is given to `w`.
QWidget* Stop(QWidget* w) {
  while (w->focusProxy()) w = w->focusProxy();
  return w;
}

// The combo box a control belongs to, and the text it shows now.
bool ChoiceShown(QObject* o, QString* shown) {
  for (; o && !(o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()); o = o->parent()) {
    if (auto* c = qobject_cast<QComboBox*>(o)) return *shown = c->currentText(), true;
    if (auto* r = dynamic_cast<rComboBox*>(o)) return *shown = r->Text(), true;
  }
  return false;
}

// The names a control goes by in the program: its own and that of the frame whose focus it takes.
QStringList ObjectNames(QObject* o) {
  QStringList names{o->objectName()};
  for (auto* w = qobject_cast<QWidget*>(o); w && w->parentWidget() && w->parentWidget()->focusProxy() == w;)
    names << (w = w->parentWidget())->objectName();
  return names;
}

// The controls a screen reader moves to: focusable and showing.
void Stops(QAccessibleInterface* a, QList<QAccessibleInterface*>& out) {
  if (!a) return;
  const QAccessible::State s = a->state();
  if (s.focusable && !s.invisible && a->object() && a->object()->isWidgetType()) out << a;
  for (int i = 0; i < a->childCount(); ++i) Stops(a->child(i), out);
}

// The buttons presented as showing, stops or not (an arrow the mouse opens a list with).
void ShownButtons(QAccessibleInterface* a, QList<QAccessibleInterface*>& out) {
  if (!a) return;
  if (!a->state().invisible && qobject_cast<QAbstractButton*>(a->object())) out << a;
  for (int i = 0; i < a->childCount(); ++i) ShownButtons(a->child(i), out);
}

// What is wrong with the names a window's controls speak, one line each.
QStringList Faults(QWidget* window) {
  static const QRegularExpression indexed(R"(\w+\(\d+\))", QRegularExpression::UseUnicodePropertiesOption);
  // A field's name in the program that is a Korean word reads to a listener as it does on paper.
  static const QRegularExpression word(R"(^\p{Hangul}[\p{Hangul}\d ]*$)");
  auto internal = [&](QObject* o, const QString& name) {
    return (ObjectNames(o).contains(name) && !word.match(name).hasMatch()) || indexed.match(name).hasMatch();
  };
  QList<QAccessibleInterface*> stops, buttons;
  Stops(QAccessible::queryAccessibleInterface(window), stops);
  ShownButtons(QAccessible::queryAccessibleInterface(window), buttons);
  QStringList faults;
  for (QAccessibleInterface* a : buttons)
    if (!stops.contains(a) && internal(a->object(), a->text(QAccessible::Name)))
      faults << window->objectName() + " " + ObjectNames(a->object()).join('/') + ": shown under an internal name";
  QMap<QString, QStringList> byName;
  for (QAccessibleInterface* a : stops) {
    if (a->object() == window) continue;
    const QString name = a->text(QAccessible::Name);
    const QString where = window->objectName() + " " + ObjectNames(a->object()).join('/') + " '" + name + "': ";
    QString choice;
    if (name.trimmed().isEmpty()) faults << where + "no name";
    else if (internal(a->object(), name))
      faults << where + "an internal name";
    if (name != name.simplified()) faults << where + "layout blanks";
    if (ChoiceShown(a->object(), &choice) && !name.isEmpty() && name == choice) faults << where + "the choice, not the label";
    if (!name.trimmed().isEmpty()) byName[name.simplified()] << ObjectNames(a->object()).last();
  }
  for (auto it = byName.cbegin(); it != byName.cend(); ++it)
    if (it->size() > 1) faults << window->objectName() + " '" + it.key() + "' names " + it->join(", ");
  return faults;
}

// Every object assistive technology reaches walking down from `a`; a child it lists must know its own place.
void Reached(QAccessibleInterface* a, QSet<QObject*>& out, QStringList& faults) {
  if (!a) return;
  out.insert(a->object());
  for (int i = 0; i < a->childCount(); ++i) {
    QAccessibleInterface* c = a->child(i);
    if (c && a->indexOfChild(c) != i) faults << (c->object()->objectName() + " stands at " + QString::number(i));
    Reached(c, out, faults);
  }
}

// Opens each drop-down field shown on `window` with a click on its box, as a user opens it, and says what
// is wrong with what assistive technology finds while the list is open: the list under its window, showing
// and holding the focus, every entry with the text it shows, the entry the user moves to heard as chosen,
// and the window's names with the list open. Escape closes the list again.
QStringList OpenListFaults(ui::Form* window, QStringList& opened) {
  QStringList faults;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* field = dynamic_cast<rComboBox*>(w);
    if (!field || !field->isVisible() || !field->isEnabled() || field->window() != window->window()) continue;
    const QString where = window->objectName() + " " + field->objectName() + ": ";
    window->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(window->window(), testing_support::kPatienceMs)) {
      faults << where + "its window does not take the focus";
      continue;
    }
    QTest::mouseClick(field->MyText1, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    if (!field->IsListShown()) {
      faults << where + "a click on the box does not open the list";
      continue;
    }
    opened << window->objectName() + " " + field->objectName();
    QListWidget* list = field->List1;
    if (QAccessibleInterface* heard = testing_support::Reach(QAccessible::queryAccessibleInterface(window), list); !heard) {
      faults << where + "the open list is not reached from its window";
    } else {
      if (heard->state().invisible || !heard->state().focused) faults << where + "the open list is not heard as focused";
      QStringList texts, shown;
      for (int i = 0; i < heard->childCount(); ++i) texts << heard->child(i)->text(QAccessible::Name);
      for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
      if (texts != shown) faults << where + "entries heard as " + texts.join('|') + ", shown as " + shown.join('|');
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      for (int i = 0; i < heard->childCount(); ++i) {
        const QAccessible::State s = heard->child(i)->state();
        if ((s.selected && s.focused) != (i == list->currentRow()))
          faults << where + "entry " + QString::number(i) + (s.selected ? " heard as chosen" : " moved to, not heard as chosen");
      }
    }
    faults << Faults(window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (field->IsListShown()) faults << where + "Escape leaves the list open";
  }
  return faults;
}

// The entry of a menu of the main window, as assistive technology finds it in the menu bar.
QAccessibleInterface* MenuEntry(frmMain* main, const QString& menu, const QString& entry) {
  QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(main->menuBar());
  for (int i = 0; bar && i < bar->childCount(); ++i) {
    QAccessibleInterface* m = bar->child(i);
    if (m->text(QAccessible::Name) != menu || m->childCount() < 1) continue;
    QAccessibleInterface* popup = m->child(0);
    for (int k = 0; k < popup->childCount(); ++k)
      if (popup->child(k)->text(QAccessible::Name) == entry) return popup->child(k);
  }
  return nullptr;
}

TEST_F(SpokenNames, EveryWindowOfTheMenuAndTheSignInSpeaksWhatItShows) {
  QStringList faults, opened;
  QSet<QString> walked;
  auto walkShown = [&] {
    const QList<ui::Form*> open = ui::Forms::Loaded();
    for (ui::Form* f : open)
      if (f->isVisible()) {
        const bool first = !walked.contains(f->objectName());
        walked << f->objectName();
        faults << Faults(f);
        if (first) faults << OpenListFaults(f, opened);
      }
  };

  auto* login = new frmLogin();
  login->Show();
  QCoreApplication::processEvents();
  faults << Faults(login);
  login->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ChooseEachCommand([&](const CommandEntry&) { walkShown(); });

  // The new-place panel of both order screens, opened by a place the region list does not know.
  for (int id : {1806, 1801}) {
    main->CommandBars_Execute(id);
    QCoreApplication::processEvents();
    auto* screen = id == 1806 ? static_cast<ui::Form*>(ui::Forms::FindLoaded<frm화주오더등록>())
                              : static_cast<ui::Form*>(ui::Forms::FindLoaded<frm화물정보입력>());
    ASSERT_NE(screen, nullptr);
    freight::RegionPicker* regions = id == 1806 ? static_cast<frm화주오더등록*>(screen)->regions.get()
                                                : static_cast<frm화물정보입력*>(screen)->regions.get();
    rTextBox* place = id == 1806 ? static_cast<frm화주오더등록*>(screen)->상차지 : static_cast<frm화물정보입력*>(screen)->상차지;
    place->MyText1->setFocus();
    testing_support::TypeText(place->MyText1, QStringLiteral("없는마을"));
    QTest::keyClick(place->MyText1, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_TRUE(regions->noPanel->isVisible()) << id;
    EXPECT_EQ(Spoken(regions->noPanel), "새로운 지역 등록");
    faults << Faults(screen);
  }

  EXPECT_GE(walked.size(), 25) << QStringList(walked.values()).join(", ").toStdString();
  // The member screen's search criterion among the drop-down lists opened.
  EXPECT_TRUE(opened.contains("frm회원차량등록 검색구분")) << opened.join(", ").toStdString();
  EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

TEST_F(SpokenNames, TheShipperScreensLookAlikeControlsAreToldApart) {
  auto* s = ui::Forms::FindLoaded<frm화주오더등록>();
  ASSERT_NE(s, nullptr);
  QCoreApplication::processEvents();
  // The province box and the place box under one caption, the cargo memo and the day's memo, the
  // list's search and the map's, and the hidden contact and author boxes beside the cargo summary.
  const struct {
    QWidget* control;
    const char* spoken;
  } cases[] = {{Stop(s->상차권역), "상차권역"}, {Stop(s->상차지), "상차지"}, {Stop(s->하차권역), "하차권역"},
               {Stop(s->하차지), "하차지"},     {Stop(s->메모), "메모"},     {Stop(s->메모2), "메모2"},
               {s->cmdArr[0], "조회"},           {s->cmdArr[1], "지도 조회"}, {Stop(s->화물정보1), "화물정보"},
               {Stop(s->연락처), "연락처"},     {Stop(s->입력자), "입력자"}};
  for (const auto& c : cases) EXPECT_EQ(Spoken(c.control), QString::fromUtf8(c.spoken)) << c.spoken;
  // The focus holders are no stop of the keyboard's.
  for (QWidget* holder : {static_cast<QWidget*>(s->txtFocus), static_cast<QWidget*>(s->txtIME)})
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(holder)->state().focusable) << holder->objectName().toStdString();
}

TEST_F(SpokenNames, TheDispatchReportsBoxesSpeakTheirCaptions) {
  main->CommandBars_Execute(1001);
  QCoreApplication::processEvents();
  auto* report = ui::Forms::FindLoaded<frm배차일보>();
  ASSERT_NE(report, nullptr);
  QList<QAccessibleInterface*> stops;
  Stops(QAccessible::queryAccessibleInterface(report), stops);
  // Each caption is heard once, at the control the focus goes to in its box.
  auto heardAt = [&](const QString& caption) {
    QList<QObject*> at;
    for (QAccessibleInterface* a : stops)
      if (a->text(QAccessible::Name) == caption) at << a->object();
    return at;
  };
  // The captions that do not read as their box is called, then every caption of the entry panel.
  const struct {
    rTextBox* box;
    const char* caption;
  } differing[] = {{report->차량번호, "매입차량"}, {report->비고, "차량번호"}, {report->은행명, "비고"}};
  for (const auto& d : differing)
    EXPECT_EQ(heardAt(QString::fromUtf8(d.caption)), QList<QObject*>{Stop(d.box)}) << d.caption;
  int captions = 0;
  for (QLabel* l : report->findChildren<QLabel*>()) {
    if (!l->buddy()) continue;
    ++captions;
    EXPECT_EQ(heardAt(l->text()), QList<QObject*>{Stop(l->buddy())}) << l->objectName().toStdString();
  }
  EXPECT_GE(captions, 30);
}

TEST_F(SpokenNames, AClosedComboBoxOffersItsChoiceAsValueAndText) {
  main->CommandBars_Execute(1201);
  QCoreApplication::processEvents();
  auto* statement = ui::Forms::FindLoaded<frm거래명세서>();
  ASSERT_NE(statement, nullptr);
  QComboBox* month = statement->배차월;
  // What a screen reader reads of a box: its caption as the name, what it shows as value and as text.
  auto expectHeard = [](QComboBox* box, const QString& caption) {
    SCOPED_TRACE(caption.toStdString());
    ASSERT_FALSE(box->view()->isVisible());
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
    EXPECT_EQ(a->text(QAccessible::Name), caption);
    EXPECT_EQ(a->text(QAccessible::Value), box->currentText());
    QAccessibleTextInterface* text = a->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), box->currentText().size());
    EXPECT_EQ(text->text(0, text->characterCount()), box->currentText());
  };
  ASSERT_EQ(month->currentText(), sys::Today().toString("yyyy-MM"));
  expectHeard(month, "배차월");
  ASSERT_GT(statement->cboReport->count(), 0);
  expectHeard(statement->cboReport, "출력양식");

  // Another month chosen from the keyboard: the box is heard with it.
  month->setFocus();
  QTest::keyClick(month, Qt::Key_Down);
  QCoreApplication::processEvents();
  ASSERT_EQ(month->currentText(), sys::Today().addMonths(1).toString("yyyy-MM"));
  expectHeard(month, "배차월");
}

TEST_F(SpokenNames, EditsNoUserSeesAreNotPresentedAndStillServeTheirScreens) {
  // The record key the dispatch report and the order intake keep off screen, and the order entry's
  // one-pixel focus and input-method holders.
  const struct {
    int command;
    const char* screen;
    QStringList edits;
  } screens[] = {{1001, "frm배차일보", {"txtSel"}},
                 {1004, "frm화물오더", {"txtSel"}},
                 {1801, "frm화물정보입력", {"txtFocus", "txtIME"}},
                 {1806, "frm화주오더등록", {"txtFocus", "txtIME"}}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.screen);
    ui::Form* screen = OpenByCommand(s.command, s.screen);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isVisible());
    QSet<QObject*> reached;
    QStringList misplaced;
    Reached(QAccessible::queryAccessibleInterface(screen->window()), reached, misplaced);
    EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(", ").toStdString();
    int shownEdits = 0;
    for (QLineEdit* e : screen->findChildren<QLineEdit*>())
      if (e->isVisible() && reached.contains(e)) ++shownEdits;
    EXPECT_GE(shownEdits, 5);
    for (const QString& name : s.edits) {
      auto* edit = screen->findChild<QLineEdit*>(name, Qt::FindDirectChildrenOnly);
      ASSERT_NE(edit, nullptr) << name.toStdString();
      EXPECT_TRUE(edit->isVisible()) << name.toStdString();
      EXPECT_FALSE(reached.contains(edit)) << name.toStdString();
      EXPECT_EQ(Spoken(edit), QString()) << name.toStdString();
    }
  }

  // The status board hands the focus to the holder, and the screen's keys still work from there: F5 reads
  // the list again and Escape goes back to the entry.
  auto* entry = ui::Forms::FindLoaded<frm화물정보입력>();
  entry->activateWindow();
  entry->상태판[0]->MyText1->setFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), entry->txtFocus);
  QTest::keyClick(entry->txtFocus, Qt::Key_Escape);
  QCoreApplication::processEvents();
  QWidget* now = QApplication::focusWidget();
  EXPECT_TRUE(now && (entry->상차지->isAncestorOf(now) || entry->하차지->isAncestorOf(now)))
      << (now ? now->objectName().toStdString() : "nothing");
}

TEST_F(SpokenNames, CommandsAreRefusedWhileAWindowHasDisabledTheMainWindow) {
  QAccessibleInterface* settings = MenuEntry(main, "기초정보", "전자세금계산서 설정");
  ASSERT_NE(settings, nullptr);
  settings->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  ASSERT_FALSE(main->isEnabled());
  ASSERT_NE(ui::Forms::Find("pop전자세금계산서관리"), nullptr);
  dialogs.shown.clear();

  // Pressed as assistive technology presses a menu entry, or triggered as its action: nothing runs.
  const struct {
    const char* menu;
    const char* entry;
    const char* window;
  } commands[] = {{"화물오더", "오더등록", "frm화물정보입력"},
                  {"기초정보", "원격지원", "frmWebBrowser"},
                  {"기초정보", "CID수신목록", "popCID큰창"}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.entry);
    QAccessibleInterface* entry = MenuEntry(main, c.menu, c.entry);
    ASSERT_NE(entry, nullptr);
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    qobject_cast<QAction*>(entry->object())->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(ui::Forms::Find(c.window), nullptr);
  }
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.Texts().join(" | ").toStdString();

  // Once the settings window is closed the same press opens the screen.
  CloseWindowsDisablingTheMainWindow();
  ASSERT_TRUE(main->isEnabled());
  MenuEntry(main, "화물오더", "오더등록")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCoreApplication::processEvents();
  EXPECT_NE(ui::Forms::Find("frm화물정보입력"), nullptr);
}

}  // namespace
}  // namespace app_test
