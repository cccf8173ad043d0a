/*
 * Runs the transfer progress window of an upload. TransferProgressWindow creates the window on
 * first use, keeps it in a guarded pointer and loads it on every call. ShowTransferProgress is
 * called for each progress event: it gets the window, fills the bar and the labels from the
 * UploadProgress figures, and pumps events between steps so the cancel button can set gUploadState
 * to 2. After each pump it checks the pointer again, because the window may have been unloaded or
 * destroyed meanwhile.
 */
#include "shell/frmProg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <limits>

#include "platform/ui/Form.h"
#include "platform/ui/Placing.h"
#include "shell/MainWindowLayout.h"
#include "shell/SharedState.h"

// The clock starts on the first call, so ticks count from the first use, not from program start;
// gUploadStartTime has to be read from this same clock.
qint64 TickCount() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

namespace {

// QPointer reads null once the window object is destroyed; ShowTransferProgress relies on this
// after each DoEvents.
QPointer<frmProg> gProgressWindow;
// The speed of the last event, kept for an event that comes in the same millisecond.
double gLastSpeed = 0;

// Sized to its text first, then moved to the twip position converted to pixels.
QLabel* CaptionLabel(QWidget* parent, const QString& name, const QString& text, int left, int top) {
  auto* l = ui::Named(new QLabel(text, parent), name);
  l->adjustSize();
  l->move(ui::Px(left), ui::Px(top));
  return l;
}

// A value right-aligned up to `right` (twips), in blue.
QLabel* Value(QWidget* parent, const QString& name, int left, int right, int top) {
  auto* l = ui::Named(new QLabel(parent), name);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setStyleSheet("color: #0000ff;");
  // Fixed height of 255 twips, width right minus left: 1200 to 3240 gives 2040 twips.
  ui::Place(l, left, top, right - left, 255);
  return l;
}

}  // namespace

frmProg::frmProg() : ui::Form("frmProg", QStringLiteral(" 데이타 전송")) {
  // With CustomizeWindowHint and only the title hint, the frame has a title bar but no close,
  // minimise or maximise buttons, so cancelling goes through Command1.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Nothing else takes input while an upload runs on this thread, only the cancel button here.
  setWindowModality(Qt::ApplicationModal);
  setFixedSize(ui::Px(5550), ui::Px(2175));
  CaptionLabel(this, "Label3", QStringLiteral("총 용량(KB) :"), 240, 120);
  CaptionLabel(this, "Label4", QStringLiteral("보낸용량 :"), 240, 360);
  CaptionLabel(this, "Label5", QStringLiteral("남은용량 :"), 240, 600);
  CaptionLabel(this, "Label6", QStringLiteral("경과시간 :"), 3360, 120);
  CaptionLabel(this, "Label9", QStringLiteral("남은시간 :"), 3360, 360);
  CaptionLabel(this, "Label7", QStringLiteral("전송속도 :"), 3360, 600);
  lbCelkem = Value(this, "lbCelkem", 1200, 3240, 120);
  lbFar = Value(this, "lbFar", 1200, 3240, 360);
  lbLeft = Value(this, "lbLeft", 1200, 3240, 600);
  lbTime = Value(this, "lbTime", 4200, 5295, 120);
  lbTimeLeft = Value(this, "lbTimeLeft", 4200, 5295, 360);
  lbSpeed = Value(this, "lbSpeed", 4200, 5295, 600);
  Label1 = ui::Named(new QLabel(QStringLiteral("전송파일 :"), this), "Label1");
  ui::Place(Label1, 240, 855, 5055, 255);
  ProgressBar1 = ui::Named(new QProgressBar(this), "ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ui::Place(ProgressBar1, 240, 1200, 5055, 255);
  Command3 = ui::Named(new QPushButton(QStringLiteral("자료전송"), this), "Command3");
  ui::Place(Command3, 1395, 1620, 1215, 375);
  Command1 = ui::Named(new QPushButton(QStringLiteral("취  소"), this), "Command1");
  ui::Place(Command1, 2955, 1620, 1215, 375);
  List1 = ui::Named(new QListWidget(this), "List1");
  List2 = ui::Named(new QListWidget(this), "List2");
  List1->hide();
  List2->hide();
  // Pending events are handled before the flag is set; the running upload reads gUploadState 2 as
  // a request to stop.
  connect(Command1, &QPushButton::clicked, this, [] {
    ui::DoEvents();
    gUploadState = 2;
  });
  connect(Command3, &QPushButton::clicked, this, [this] { Command3->setEnabled(false); });
}

void frmProg::Form_Load() {
  // The bar and the file caption are reset on each load, because the same window object serves
  // later uploads.
  ProgressBar1->setValue(0);
  ProgressBar1->setMinimum(0);
  Label1->setText(QStringLiteral("전송파일 : "));
  // Centres the window on the usable area of the screen it is on; with no screen it keeps its
  // position.
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  show();
  Command3->setEnabled(false);
}

// Only List1 is emptied on unload; List2 keeps its items.
void frmProg::Form_Unload(int&) { List1->clear(); }

frmProg* TransferProgressWindow() {
  // A new window is built when none exists yet or the last one was destroyed; Load runs on every
  // call.
  if (!gProgressWindow) gProgressWindow = new frmProg();
  gProgressWindow->Load();
  return gProgressWindow;
}

void UnloadTransferProgressWindow() {
  if (gProgressWindow) gProgressWindow->Unload();
  // Cleared in every case, so the next TransferProgressWindow call builds a fresh window.
  gProgressWindow = nullptr;
}

void ShowTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes) {
  // Milliseconds since the upload started, both read from TickCount.
  const qint64 elapsed = TickCount() - qint64(gUploadStartTime);
  // The previous speed is passed in for an event that comes in the same millisecond as the last
  // one.
  const ProgressFigures f = UploadProgress(lCurrentBytes, lTotalBytes, elapsed, gLastSpeed);
  gLastSpeed = f.speedKbps;
  frmProg* p = TransferProgressWindow();
  // The bar holds int values; large files are shown in kilobytes so the bar does not overflow.
  const bool kb = lTotalBytes > std::numeric_limits<int>::max();
  // For a 3 GB total of 3221225472 bytes, which is over 2147483647, the maximum becomes 3145728
  // and the value below is divided by 1024 too, so the bar's fraction stays the same.
  p->ProgressBar1->setMaximum(int(kb ? lTotalBytes / 1024 : lTotalBytes));
  p->ProgressBar1->setMinimum(0);
  ui::DoEvents();
  // The pumped events may have run a cancel or an unload; when the window is gone, nothing more is
  // written to it.
  if (!gProgressWindow) return;
  p->ProgressBar1->setValue(int(kb ? lCurrentBytes / 1024 : lCurrentBytes));
  ui::DoEvents();
  if (!gProgressWindow) return;
  p->lbCelkem->setText(f.total);
  p->lbFar->setText(f.done);
  p->lbLeft->setText(f.left);
  // Repainted at once, without waiting for the next event pump.
  p->lbLeft->repaint();
  p->lbSpeed->setText(f.speed);
  p->lbTime->setText(f.time);
  p->lbTimeLeft->setText(f.timeLeft);
  // The cancel button is served here, between two blocks.
  ui::DoEvents();
}
