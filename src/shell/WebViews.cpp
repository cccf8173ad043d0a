/*
 * Builds three windows that sit in the main window's frame: a remote-support browser window, a web
 * child window with a close band on top, and a frameless recalculation panel. Browser views come
 * from web::LoadEngine; with no engine the view pointers stay null and the layout code skips them.
 * Sizes follow the workspace's client area when there is one and the window's own size otherwise.
 * The panel disables the main window in Form_Load and enables it again in Form_Unload, so the two
 * must come in pairs.
 */
#include "shell/WebViews.h"

#include <QFrame>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScreen>

#include "platform/ui/Dialogs.h"
#include "shell/SearchList.h"
#include "shell/Startup.h"
#include "shell/Updater.h"
#include "shell/WebEngine.h"
#include "shell/Workspace.h"

namespace {

// Runs in every page and frame as soon as its document exists: no context menu, no text selection.
const char* kNoMenuNoSelect = R"JS(
(function () {
  var stop = function (e) { e.preventDefault(); return false; };
  document.addEventListener('contextmenu', stop, true);
  document.addEventListener('selectstart', stop, true);
  var style = document.createElement('style');
  style.textContent = '* { -webkit-user-select: none !important; user-select: none !important; }';
  (document.head || document.documentElement).appendChild(style);
})();
)JS";

// Sets a screen's frame (its MDI frame when it has one) to a size in pixels.
void ResizeScreen(QWidget* w, const QSize& size) {
  // A screen hosted in an MDI subwindow is laid out by that frame, so the frame takes the size and
  // the screen follows it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->resize(size);
  else w->resize(size);
}

// Converts the workspace's twip size to pixels. With no workspace it returns the fallback's
// current size, so resizing to it changes nothing.
QSize MainInnerSize(const QWidget* fallback) {
  if (shell::Workspace* m = shell::gWorkspace) return {ui::Px(m->ScaleWidth()), ui::Px(m->ScaleHeight())};
  return fallback->size();
}

}  // namespace

// When UpdateServer() has no scheme, say "host", the text parses as a relative path with an empty
// host, which Form_Load reports as a bad address.
QUrl SupportPageUrl() { return QUrl(UpdateServer() + "/support/default.html"); }

frmWebBrowser::frmWebBrowser(bool navigate) : ui::Form("frmWebBrowser", "원격지원요청"), navigate_(navigate) {
  KeyPreview = true;
  resize(ui::Px(9990), ui::Px(5655));
  SSPanel1 = new QFrame(this);
  SSPanel1->setObjectName("SSPanel1");
  if (web::Engine* engine = web::LoadEngine()) {
    const web::View v = engine->CreateView(SSPanel1);
    WB = v.view;
    wbWidget_ = v.widget;
    wbWidget_->setObjectName("WB");
    // The document script covers the page's own menu, while this policy also stops the widget's
    // native one.
    wbWidget_->setContextMenuPolicy(Qt::NoContextMenu);
    engine->AddDocumentScript(WB, QStringLiteral("noMenuNoSelect"), QString::fromUtf8(kNoMenuNoSelect));
  }
  auto* close = new QPushButton("  닫기", SSPanel1);
  close->setObjectName("cmdArr(3)");
  close->setAccessibleName("cmdArr(3)");
  close->setFont(QFont("Verdana", 9));
  // 16775408 as a Windows colour (blue-green-red): a very light blue.
  close->setStyleSheet("background-color: #f0f8ff;");
  close->resize(ui::Px(1200), ui::Px(420));
  // Only slot 3 is filled; Form_Resize relies on it being non-null.
  cmdArr[3] = close;
  connect(close, &QPushButton::clicked, this, [this] { cmdArr_Click(3); });
}

void frmWebBrowser::Form_Load() {
  const QSize inner = MainInnerSize(this);
  move(0, 0);
  ResizeScreen(this, inner);
  SSPanel1->move(0, 0);
  // Set before the navigate_ check, so a window built without navigating still exposes the address
  // it would load.
  requestedUrl = SupportPageUrl();
  if (!navigate_) return;
  if (UpdateServer().isEmpty()) {
    // Without the service's server there is no support page to show.
    ui::MsgBox(QStringLiteral("원격지원 서버가 설정되어 있지 않습니다.\r\n"
                              "Setting.ini [서버] 업데이트서버에 서비스 서버의 주소를 적어 주십시오."),
               ui::vbOKOnly | ui::vbInformation, ui::AppTitle());
    return;
  }
  // Catches an address that is syntactically valid but has no host, such as one built from a
  // server value without a scheme.
  if (!requestedUrl.isValid() || requestedUrl.host().isEmpty()) {
    ui::MsgBox(QStringLiteral("에러번호 : -2147467259\r\n에러내용 : 잘못된 주소입니다. ") + requestedUrl.toString(),
               ui::vbOKOnly, ui::AppTitle());
    return;
  }
  // WB is non-null only when the constructor got an engine, so LoadEngine is expected to return
  // one here too.
  if (WB) web::LoadEngine()->SetUrl(WB, requestedUrl);
}

void frmWebBrowser::Form_Activate() { TabActivateHook(this); }

void frmWebBrowser::Form_Resize() {
  const QSize inner = MainInnerSize(this);
  ResizeScreen(this, inner);
  SSPanel1->setGeometry(0, 0, inner.width(), inner.height());
  // The browser's own 30-twip frame lies outside the panel.
  if (wbWidget_) wbWidget_->setGeometry(-ui::Px(30), -ui::Px(30), inner.width() + ui::Px(60), inner.height() + ui::Px(60));
  QPushButton* close = cmdArr[3];
  // Places the button's right edge Px(400) in from the panel's right edge and Px(160) down; raise
  // keeps it above the enlarged browser widget.
  close->move(inner.width() - (close->width() + ui::Px(400)), ui::Px(160));
  close->raise();
}

void frmWebBrowser::cmdArr_Click(int index) {
  if (index == 3) Unload();
}

frmWebMDIChild::frmWebMDIChild() : ui::Form("frmWebMDIChild", "Form1") {
  resize(ui::Px(15270), ui::Px(10800));
  SSPanel4 = new QFrame(this);
  SSPanel4->setObjectName("SSPanel4(0)");
  SSPanel4->setGeometry(0, 0, width(), ui::Px(435));
  종료버튼 = new QPushButton("종료", this);
  종료버튼->setObjectName("종료버튼");
  QFont f("굴림", 9);
  f.setBold(true);
  종료버튼->setFont(f);
  종료버튼->resize(ui::Px(1185), ui::Px(435));
  if (web::Engine* engine = web::LoadEngine()) {
    const web::View v = engine->CreateView(this);
    WebBrowser = v.view;
    browserWidget_ = v.widget;
    browserWidget_->setObjectName("WebBrowser");
  }
  connect(종료버튼, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmWebMDIChild::Form_Unload(int&) { TabUnloadHook(); }

void frmWebMDIChild::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int band = ui::Px(435), button = ui::Px(1185);
  // A window lower than the band leaves the browser with no height rather than a negative one.
  if (browserWidget_) browserWidget_->setGeometry(0, band, width(), std::max(0, height() - band));
  // The close button lines up with the browser's right edge, or with the form's when there is no
  // browser.
  const int w = browserWidget_ ? browserWidget_->width() : width();
  종료버튼->move(w - button, 0);
  // The band stops where the button starts, and it gets zero width when the form is narrower than
  // the button.
  SSPanel4->setGeometry(0, 0, std::max(0, w - button), band);
}

pop재계산판넬::pop재계산판넬() : ui::Form("pop재계산판넬", "Form1") {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
  SSPanel7 = new QLabel("재계산 진행표시", this);
  SSPanel7->setObjectName("SSPanel7");
  SSPanel7->setFont(QFont("굴림"));
  SSPanel7->setAlignment(Qt::AlignCenter);
  SSPanel7->setFrameShape(QFrame::Panel);
  SSPanel7->setGeometry(0, 0, ui::Px(4905), ui::Px(825));
}

void pop재계산판넬::Form_Load() {
  // The frame margins are taken before resizing, so the window's outer frame, not just its client
  // area, is centred.
  const QSize frame = frameGeometry().size() - size();
  resize(SSPanel7->size());
  // Falls back to the primary screen; with no screen at all the panel stays where it is.
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect area = s->geometry();
    move(area.center() - QPoint((width() + frame.width()) / 2, (height() + frame.height()) / 2));
  }
  // Blocks input to the main window while the panel is shown; Form_Unload undoes this.
  if (shell::Workspace* m = shell::gWorkspace) m->Window()->setEnabled(false);
}

void pop재계산판넬::Form_Unload(int&) {
  if (shell::Workspace* m = shell::gWorkspace) m->Window()->setEnabled(true);
}
