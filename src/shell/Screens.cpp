/*
 * Keeps a name-to-maker registry of screens and a fixed caption table, and makes windows from
 * them. CreateScreen uses the registered maker and falls back to a PlaceholderScreen when the name
 * is unregistered, its maker is empty or the maker returns null. ScreenInstance reuses the loaded
 * form of that name before making a new one. A placeholder closes by its button or by Escape, and
 * on unload clears any transport-view holder that still points at it.
 */
#include "shell/Screens.h"

#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/SharedState.h"

namespace shell {

namespace {

// A function-local static is built on first use, so screens registered from other files' start-up
// code always find the table constructed.
QHash<QString, ScreenMaker>& Registry() {
  static QHash<QString, ScreenMaker> r;
  return r;
}

const QHash<QString, QString>& Captions() {
  static const QHash<QString, QString> c = {
      {"frm배차일보", "배차일보"},
      {"frm거래처등록", "거래처등록"},
      {"frm차량등록", "차량등록"},
      {"frm화물오더", "오더접수"},
      {"frm운송현황", "운송현황"},
      {"frm거래명세서", "거래명세서"},
      {"frm거래관리대장", "거래관리대장"},
      {"frm세금계산서", "세금계산서"},
      {"frm전자세금계산서", "전자세금계산서"},
      {"frm거래대금처리", "거래대금처리"},
      {"frm거래대금조회", "거래대금조회"},
      {"frm수불현황", "매출/매입현황"},
      {"frm일일재무현황", "운송료손익계산"},
      {"frm회선관리", "환경설정(CID등록)"},
      {"popCID큰창", "CID수신목록"},
      {"frm주선사등록", "자사등록"},
      {"frm사용자등록", "사용자등록"},
      {"pop전자세금계산서관리", "전자세금계산서 설정"},
      {"frm화물정보입력", "오더등록"},
      {"frm회원차량등록", "회원모집"},
      {"frm화주오더조회", "화주오더조회"},
      {"frm화주오더등록", "화주오더등록"},
      {"frm적립금관리", "포인트관리"},
      {"frm포인트조회", "포인트조회"},
  };
  return c;
}

}  // namespace

void RegisterScreen(const QString& name, ScreenMaker maker) { Registry().insert(name, std::move(maker)); }
void UnregisterScreen(const QString& name) { Registry().remove(name); }
bool IsScreenRegistered(const QString& name) { return Registry().contains(name); }

// A name with no entry is its own caption.
QString ScreenCaption(const QString& name) { return Captions().value(name, name); }

ui::Form* CreateScreen(const QString& name) {
  auto it = Registry().constFind(name);
  // An empty maker, or one that returns null, falls through to the placeholder rather than
  // failing.
  if (it != Registry().constEnd() && *it) {
    if (ui::Form* f = (*it)()) return f;
  }
  return new PlaceholderScreen(name, ScreenCaption(name));
}

ui::Form* ScreenInstance(const QString& name) {
  // Found by object name, so a registered maker whose form lacks the screen's name is never reused
  // here and gets a second window.
  if (ui::Form* f = ui::Forms::Find(name)) return f;
  return CreateScreen(name);
}

PlaceholderScreen::PlaceholderScreen(const QString& name, const QString& caption) : ui::Form(name, caption) {
  auto* layout = new QVBoxLayout(this);
  note_ = new QLabel(caption, this);
  note_->setObjectName("lblCaption");
  note_->setAlignment(Qt::AlignCenter);
  layout->addWidget(note_);
  // It can always be closed, wherever it stands: by its own button, by Escape, by its window's frame.
  auto* close = new QPushButton(QStringLiteral("닫기"), this);
  close->setObjectName("cmd닫기");
  layout->addWidget(close, 0, Qt::AlignHCenter);
  connect(close, &QPushButton::clicked, this, [this] { Unload(); });
  KeyPreview = true;
}

void PlaceholderScreen::Form_KeyDown(int& keyCode, int) {
  // Only Escape (27) closes; keyCode is zeroed first so the key goes no further once the form
  // unloads.
  if (keyCode != 27) return;
  keyCode = 0;
  Unload();
}

void PlaceholderScreen::Form_Load() {
  // A transport window takes its view from the caption its opener left.
  if (objectName() == "frm운송현황" && !gTransportViewTitle.isEmpty()) {
    SetCaption(gTransportViewTitle);
    note_->setText(gTransportViewTitle);
  }
}

void PlaceholderScreen::Form_Unload(int&) { ReleaseTransportHolder(this); }

// Only counts calls; nothing is laid out again.
void PlaceholderScreen::Form_Resize() { ++resizeCalls; }

void ReleaseTransportHolder(const QWidget* window) {
  // Holders are compared by pointer, so a holder showing another transport window keeps it.
  for (QPointer<QWidget>* h : {&gTransportAllView, &gTransportClientView, &gTransportForwarderView,
                               &gTransportVehicleView, &gTransportOtherView})
    if (h->data() == window) h->clear();
}

}  // namespace shell
