/*
 * Builds a frameless notice window on one raised panel: a draggable title strip with a close
 * button, sender and receiver lines, a memo box and its store button. Each subclass adds its own
 * controls to that panel and gives the base a table name and a confirmation text. Clicks go
 * through the virtual cmdArr_Click, so the call notice can take index 1, while index 0 reaches
 * StoreMemo in both notices. StoreMemo writes to the row whose 일련번호 is 변수일련번호, which the opener or
 * FillNotice must set first.
 */
#include "messaging/CallerIdNotices.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include "platform/ui/Dialogs.h"
#include "platform/ui/MyText.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "shell/frmLogin.h"
#include "shell/frmMain.h"

namespace {
constexpr int kPanelHeight = 3000;
constexpr int kTitleWidth = 4200;
}  // namespace

CallerIdNotice::CallerIdNotice(const char* name, const QString& title, const char* table, const QString& confirm)
    : ui::Form(QString::fromUtf8(name), title, nullptr), table_(table), confirm_(confirm) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Escape closes the notice from whichever of its boxes has the focus.
  KeyPreview = true;
  SSPanel7 = ui::Named(new QFrame(this), "SSPanel7");
  SSPanel7->setFrameShape(QFrame::Panel);
  SSPanel7->setFrameShadow(QFrame::Raised);
  GradientLabel1 = ui::Named(new QLabel(title, SSPanel7), "GradientLabel1");
  GradientLabel1->setStyleSheet(
      "QLabel { color: white; font-weight: bold; padding-left: 6px;"
      " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f4e99, stop:1 #8fb3e8); }");
  ui::Place(GradientLabel1, 0, 0, kTitleWidth, 360);
  Command3 = ui::Named(new QPushButton(QStringLiteral("×"), SSPanel7), "Command3");
  // The close button sits at the title strip's right end: 4200 - 330 = 3870, and at 270 wide it
  // ends at 4140, 60 short of the strip's end.
  ui::Place(Command3, kTitleWidth - 330, 45, 270, 270);
  발신번호 = ui::Named(new QLabel(QStringLiteral("발신 : "), SSPanel7), "발신번호");
  ui::Place(발신번호, 120, 480, kTitleWidth - 240, 300);
  수신번호 = ui::Named(new QLabel(QStringLiteral("수신 : "), SSPanel7), "수신번호");
  ui::Place(수신번호, 120, 800, kTitleWidth - 240, 300);
  통화메모 = ui::Named(new ui::MyText(SSPanel7), "통화메모");
  // The memo box and 메모하기 share the bottom row: both start at 3000 - 540 = 2460 and end 120 above
  // the panel; the box spans 120 to 2880 and the button 2940 to 4080.
  ui::Place(통화메모, 120, kPanelHeight - 540, kTitleWidth - 1440, 420);
  cmdArr[0] = ui::Named(new QPushButton(QStringLiteral("메모하기"), SSPanel7), "cmdArr(0)");
  ui::Place(cmdArr[0], kTitleWidth - 1260, kPanelHeight - 540, 1140, 420);
  connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });
  connect(cmdArr[0], &QPushButton::clicked, this, [this] { cmdArr_Click(0); });
  GradientLabel1->installEventFilter(this);
  SSPanel7->installEventFilter(this);
}

void CallerIdNotice::Form_Load() {
  // The panel, and with it the fixed window size, takes the title strip's placed width, so the
  // window is exactly as wide as the strip.
  SSPanel7->setGeometry(0, 0, GradientLabel1->width(), ui::Px(kPanelHeight));
  setFixedSize(SSPanel7->size());
  clsOnTop().MakeTopMost(this);
}

void CallerIdNotice::Form_KeyDown(int& keyCode, int) {
  if (keyCode == 27) Unload();
}

bool CallerIdNotice::eventFilter(QObject* watched, QEvent* e) {
  // The title strip and the panel stand in for a caption: a left press drags the window.
  if ((watched == GradientLabel1 || watched == SSPanel7) && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && windowHandle()) {
    // The window system carries the drag, and returning true keeps the press from going further;
    // without a native window the press goes on to the base filter.
    windowHandle()->startSystemMove();
    return true;
  }
  return ui::Form::eventFilter(watched, e);
}

void CallerIdNotice::cmdArr_Click(int index) {
  if (index == 0) StoreMemo();
}

void CallerIdNotice::StoreMemo() {
  const QString memo = 통화메모->text();
  if (memo.isEmpty()) {
    ui::MsgBox(QStringLiteral("메모할 내용을 입력하세요."), ui::vbQuestion, ui::kTitle);
    통화메모->setFocus();
    return;
  }
  // Stays -1 when no company database is open, so the return below shows nothing; an error
  // reported by RunWithErrorRule also returns.
  int changed = -1;
  if (!RunWithErrorRule([&] {
        if (!gCompanyDb) return;
        // The table name is set into the text, while the memo and the key are bound values; the
        // result counts the changed rows.
        changed = gCompanyDb->Execute(
            QStringLiteral("update %1 set 메모 = ? where 일련번호 = ?").arg(QString::fromUtf8(table_)),
            {memo, 변수일련번호});
      }) ||
      changed < 0)
    return;
  // A key that matches no record stored nothing: no confirmation for it.
  if (changed == 0)
    ui::MsgBox(QStringLiteral("메모를 저장할 기록이 없습니다."), ui::vbQuestion, ui::kTitle);
  else if (!confirm_.isEmpty())
    ui::MsgBox(confirm_, ui::vbQuestion, ui::kTitle);
}

popCID알림::popCID알림()
    : CallerIdNotice("popCID알림", QStringLiteral("전화가 왔습니다."), "cid번호리스트",
                     QStringLiteral("메모를 저장하였습니다.")) {
  // Five caption labels stack 260 apart from 1120: the last ends at 1120 + 4 * 260 + 260 = 2420,
  // just above the memo row at 2460.
  const char* names[] = {"회사명", "담당", "차량번호", "톤수", "활동상태"};
  const char* captions[] = {"회사 :", "담당 :", "차량번호 :", "톤수 :", "활동상태 :"};
  std::array<QLabel**, 5> labels = {&회사명, &담당, &차량번호, &톤수, &활동상태};
  for (int i = 0; i < 5; ++i) {
    *labels[i] = ui::Named(new QLabel(QString::fromUtf8(captions[i]), SSPanel7), QString::fromUtf8(names[i]));
    ui::Place(*labels[i], 120, 1120 + i * 260, 2700, 260);
  }
  cmdArr[1] = ui::Named(new QPushButton(QStringLiteral("화물오더입력창 가기"), SSPanel7), "cmdArr(1)");
  ui::Place(cmdArr[1], 2880, 1120, 1200, 1020);
  connect(cmdArr[1], &QPushButton::clicked, this, [this] { cmdArr_Click(1); });
}

void popCID알림::cmdArr_Click(int index) {
  if (index == 1)
    GoToOrderEntry();
  else
    CallerIdNotice::cmdArr_Click(index);
}

void popCID알림::GoToOrderEntry() {
  // The notice unloads first. The order entry screen goes into the main window when there is one,
  // or else stands alone, and is raised and activated either way.
  Unload();
  ui::Form* entry = shell::ScreenInstance("frm화물정보입력");
  if (frmMain* main = frmMain::Instance())
    main->PlaceScreen(entry);
  else
    entry->Show();
  entry->raise();
  entry->activateWindow();
}

popSMS알림::popSMS알림()
    : CallerIdNotice("popSMS알림", QStringLiteral("문자가 왔습니다."), "sms수발신내역", QString()) {
  문자내용 = ui::Named(new QPlainTextEdit(SSPanel7), "문자내용");
  문자내용->setReadOnly(true);
  ui::Place(문자내용, 120, 1120, kTitleWidth - 240, 1260);
}

void popSMS알림::FillNotice(const QString& senderLine, const QString& receiverLine, const QString& text,
                           const QString& key) {
  발신번호->setText(senderLine);
  수신번호->setText(receiverLine);
  문자내용->setPlainText(text);
  // StoreMemo uses this key on sms수발신내역, and a later FillNotice replaces it, so a memo goes to the
  // last message filled in.
  변수일련번호 = key;
}
