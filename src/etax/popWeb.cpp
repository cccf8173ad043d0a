/*
 * Hosts a browser view from the loaded web engine inside a dialog-flagged form and keeps it
 * filling the client area on load and on every resize. At load the window centres itself on the
 * primary screen's available area. When shown, it reapplies the outer height recorded by
 * SetHeight. Each activation navigates to vAddr. ShowServicePage builds, loads, sizes, navigates
 * and shows one such window.
 */
#include "etax/popWeb.h"

#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "platform/ui/Placing.h"
#include "shell/WebEngine.h"

popWeb::popWeb() : ui::Form("popWeb", QStringLiteral("자산 이미지 보기")) {
  // A window of its own that stays off the taskbar.
  setWindowFlags(Qt::Dialog);
  resize(ui::Px(12975), ui::Px(8295));
  if (web::Engine* engine = web::LoadEngine()) {
    const web::View v = engine->CreateView(this);
    WB = v.view;
    wbWidget_ = v.widget;
    ui::Named(wbWidget_, "WB");
    // A page that closes its own window closes this one; the browser itself stays.
    QPointer<popWeb> self(this);
    engine->OnCloseRequested(WB, [self] {
      // Unloading is deferred out of the engine's callback by a zero-delay timer. The QPointer
      // skips the unload when the window is already gone.
      QTimer::singleShot(0, [self] {
        if (self) self->Unload();
      });
    });
  }
}

void popWeb::Form_Load() {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect area = s->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  if (wbWidget_) wbWidget_->setGeometry(rect());
}

void popWeb::resizeEvent(QResizeEvent* e) {
  ui::Form::resizeEvent(e);
  if (wbWidget_) wbWidget_->setGeometry(rect());
}

void popWeb::SetHeight(int twips) {
  height_ = twips;
  Move(Left(), Top(), -1, twips);
}

void popWeb::showEvent(QShowEvent* e) {
  ui::Form::showEvent(e);
  // If the shown window's height differs from the recorded one, it is moved back to that height;
  // -1 leaves the width unchanged.
  if (height_ > 0 && Height() != height_) Move(Left(), Top(), -1, height_);
}

void popWeb::Form_Activate() {
  // Navigation happens on every activation, so the page reloads each time the window becomes
  // active again.
  if (!vAddr.isEmpty()) Navigate2(vAddr);
  if (wbWidget_) wbWidget_->setFocus();
}

void popWeb::Navigate2(const QString& address) {
  navigated_ = address;
  // navigated_ is recorded even when no engine was loaded.
  if (WB) web::LoadEngine()->SetUrl(WB, QUrl(address));
}

bool ShowServicePage(const QString& caption, const QString& address) {
  if (address.startsWith('-')) return false;
  auto* page = new popWeb();
  page->SetCaption(caption);
  page->Load();
  page->SetHeight(10000);
  page->Navigate2(address);
  page->Show(true);
  return true;
}
