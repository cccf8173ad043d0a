#include "messaging/frmFaxReady.h"

#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "messaging/Fax.h"
#include "messaging/xroshotMain.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

const QString kPreparing = QStringLiteral("팩스로 보낼 내용을 준비중입니다...");

}  // namespace

frmFaxReady::frmFaxReady() : ui::Form("frmFaxReady") {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
  SSPanel1 = ui::Named(new QLabel(kPreparing, this), "SSPanel1");
  SSPanel1->setAlignment(Qt::AlignCenter);
  SSPanel1->setFrameShape(QFrame::Panel);
  SSPanel1->setFrameShadow(QFrame::Raised);
  ui::Place(SSPanel1, 0, 0, 5415, 855);
  setFixedSize(SSPanel1->size());
}

void frmFaxReady::Open(std::function<void(const QString& mode)> print) {
  auto* ready = ui::Forms::Get<frmFaxReady>();
  ready->frm = std::move(print);
  ready->Show(true);
}

void frmFaxReady::Form_Load() {
  if (auto* s = screen()) move(s->availableGeometry().center() - rect().center());
  QString id, password;
  RunWithErrorRule([&] {
    db::Recordset rs = gCompanyDb->Query("select xroshotid, xroshotpw from codeuser where defuser = 1");
    if (!rs.IsEOF()) {
      id = rs["xroshotid"].text();
      password = rs["xroshotpw"].text();
    }
  });
  if (id.isEmpty() || password.isEmpty()) {
    id = gXroshotIdDefault;
    password = gXroshotPasswordDefault;
  }
  account_ = !id.trimmed().isEmpty() && !password.trimmed().isEmpty();
}

void frmFaxReady::Form_Activate() {
  if (started_) return;
  started_ = true;
  // The preparation runs inside the window's modal loop, not inside the activation's own event.
  QTimer::singleShot(0, this, [this] { Prepare(); });
}

void frmFaxReady::showEvent(QShowEvent* e) {
  ui::Form::showEvent(e);
  // A borderless window the desktop does not activate still prepares, once shown.
  QTimer::singleShot(0, this, [this] { Activated(); });
}

void frmFaxReady::Status(const QString& text) {
  SSPanel1->setText(text);
  // The opener is still printing: its windows repaint, but take no input meanwhile.
  ui::DoEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmFaxReady::Prepare() {
  if (!account_) {
    Unload();
    ui::DoEvents();
    ui::MsgBox("팩스를 보내시려면 먼저 크로샷에 가입하신 후 가입하신 아이디를\r\n"
               "[코드관리]-[사용자관리]에서 저장해 주셔야 합니다.",
               ui::vbQuestion);
    return;
  }
  ui::DoEvents();
  messaging::DeleteFaxPageFiles();
  // The opener prints on page images of the fax's resolution in place of the current printer, which is
  // put back however the print ends; each page is written as soon as it is finished.
  messaging::FaxPageWriter writer;
  auto surface = print::Printer::ForImages(kFaxDpi);
  surface->SetPageSink([&](const QImage& page) {
    if (writer.Taken() < messaging::kMaxFaxPages) Status(kPreparing + "(" + QString::number(writer.Taken() + 1) + ")");
    writer.Add(page);
  });
  print::Printer* before = print::ReplaceCurrentPrinter(surface.get());
  try {
    if (frm) frm(QStringLiteral("fax"));
  } catch (const std::exception&) {
    // A print that broke off leaves the pages it finished; the fax window sends those.
  }
  print::ReplaceCurrentPrinter(before);
  // A print that ended without closing its job still has its last page open.
  surface->EndDoc();
  Unload();
  ui::DoEvents();
  (new xroshotMain())->Show(true);
}
