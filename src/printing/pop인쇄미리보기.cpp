/*
 * Shows the shared print sheet gPrintGrid in a preview window laid over the main window, with
 * previous, next, print and close buttons and a page label. The constructor builds the controls,
 * Form_Load places the window and sets the sheet's margins, and Form_Activate attaches the grid
 * and refreshes the label. 페이지갱신 keeps the label and the two page buttons in step with the
 * preview's current page. Printing goes through pop출력범위설정, whose answer is read from the gPrint
 * globals as soon as its Show returns.
 */
#include "printing/pop인쇄미리보기.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "platform/grid/Spread.h"
#include "platform/print/GridPrint.h"
#include "printing/GridPrintPreview.h"
#include "printing/PrintRange.h"
#include "printing/pop출력범위설정.h"

namespace {

// Used for the bottom, left and right margins only; the top margin is left as the sheet has it.
constexpr int kPrintMargin = 432;  // 0.3 inch
constexpr int kButtonTop = 120, kButtonWidth = 1200, kButtonHeight = 450;
constexpr int kPreviewTop = 690;

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(ui::Px(left), ui::Px(top), ui::Px(width), ui::Px(height));
}

// The main window this preview sits on; without one, the screen's work area.
QRect HostGeometryTwips() {
  // The first visible top-level widget named frmMain wins. With neither such a window nor a
  // screen, the fallback is 12000 by 9000 twips at the origin.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain") && w->isVisible()) {
      const QRect g = w->frameGeometry();
      return QRect(ui::Twips(g.left()), ui::Twips(g.top()), ui::Twips(g.width()), ui::Twips(g.height()));
    }
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect a = screen->availableGeometry();
    return QRect(ui::Twips(a.left()), ui::Twips(a.top()), ui::Twips(a.width()), ui::Twips(a.height()));
  }
  return QRect(0, 0, 12000, 9000);
}

}  // namespace

pop인쇄미리보기::pop인쇄미리보기() : ui::Form(QStringLiteral("pop인쇄미리보기"), QStringLiteral("인쇄 미리보기")) {
  // Fixed border: closable, no minimise or maximise button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto named = [](QWidget* w, const QString& name) {
    w->setObjectName(name);
    w->setAccessibleName(name);
  };
  backPanel = new QFrame(this);
  named(backPanel, QStringLiteral("backPanel"));
  backPanel->setFrameShape(QFrame::Panel);
  backPanel->setFrameShadow(QFrame::Raised);

  struct Btn { int index; const char* caption; int left; };
  // Index 5 starts at left 0 because Form_Resize moves it 1350 twips from the right edge; indices
  // 3 and 4 are never made, so SSCmd stays null there.
  const Btn buttons[] = {{0, "이전", 120}, {1, "다음", 1380}, {2, "인쇄", 2640}, {5, "닫기", 0}};
  for (const auto& b : buttons) {
    auto* btn = new QPushButton(QString::fromUtf8(b.caption), backPanel);
    named(btn, QStringLiteral("SSCmd_%1").arg(b.index));
    btn->setGeometry(TwipsRect(b.left, kButtonTop, kButtonWidth, kButtonHeight));
    const int index = b.index;
    // The index is copied into the lambda so that each button reports its own slot to SSCmd_Click.
    QObject::connect(btn, &QPushButton::clicked, this, [this, index] { SSCmd_Click(index); });
    SSCmd[b.index] = btn;
  }
  Label1 = new QLabel(backPanel);
  named(Label1, QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);

  미리보기 = new print::GridPreview(backPanel);
  named(미리보기, QStringLiteral("미리보기"));
  // The page number the signal carries is ignored; 페이지갱신 reads the current page from the preview
  // itself.
  QObject::connect(미리보기, &print::GridPreview::PageChange, this, [this](int) { 페이지갱신(); });
}

void pop인쇄미리보기::Form_Load() {
  const QRect host = HostGeometryTwips();
  Move(host.left(), host.top(), host.width(), host.height());
  if (gPrintGrid) {
    auto& ps = gPrintGrid->Print();
    ps.marginBottom = ps.marginLeft = ps.marginRight = kPrintMargin;
  }
  // Lays the controls out once for the geometry just set.
  Form_Resize();
}

void pop인쇄미리보기::Form_Activate() {
  // The grid is handed over on every activation, so the preview shows whatever gPrintGrid holds at
  // that moment.
  미리보기->SetGrid(gPrintGrid);
  페이지갱신();
  미리보기->setFocus();
}

void pop인쇄미리보기::Form_Resize() {
  // Each step stands on its own; none of them depends on another having worked.
  if (resizing_) return;
  // A call nested inside the Move below returns at once instead of moving and laying out the
  // window a second time.
  resizing_ = true;
  const QRect host = HostGeometryTwips();
  // Moves only when the host has a size and differs from the window's twips geometry, so an
  // aligned window is not moved again.
  if (host.width() > 0 && host.height() > 0 && (Left() != host.left() || Top() != host.top() ||
                                                Width() != host.width() || Height() != host.height()))
    Move(host.left(), host.top(), host.width(), host.height());
  const int w = Width(), h = Height();
  if (backPanel) backPanel->setGeometry(0, 0, width(), height());
  // The preview sits 120 twips in and 690 down, 375 twips narrower and 1620 shorter than the
  // window; max(0, …) keeps a very small window from giving negative sizes.
  if (미리보기) 미리보기->setGeometry(TwipsRect(120, kPreviewTop, std::max(0, w - 375), std::max(0, h - 1620)));
  if (SSCmd[5]) SSCmd[5]->move(ui::Px(w - 1350), ui::Px(kButtonTop));
  if (Label1) {
    Label1->adjustSize();
    // Label1 is centred in pixels on the window's width and placed 90 twips below the buttons'
    // top.
    Label1->move(std::max(0, width() / 2 - Label1->width() / 2), ui::Px(kButtonTop + 90));
  }
  resizing_ = false;
}

void pop인쇄미리보기::페이지갱신() {
  const int current = 미리보기->PageCurrent();
  const int count = gPrintGrid ? print::PrintPageCount(*gPrintGrid) : 0;
  Label1->setText(QStringLiteral("페이지 : (현재) ") + QString::number(current) + QStringLiteral("페이지 / (전체) ") +
                  QString::number(count) + QStringLiteral("페이지"));
  Label1->adjustSize();
  Label1->move(std::max(0, width() / 2 - Label1->width() / 2), Label1->y());
  Label1->repaint();
  // '이전' is off on page 1; '다음' is off only when the current page equals the count, so with no
  // grid (count 0) it stays on.
  SSCmd[0]->setEnabled(current != 1);
  SSCmd[1]->setEnabled(current != count);
}

void pop인쇄미리보기::SSCmd_Click(int index) {
  switch (index) {
    case 0:
      미리보기->SetPageCurrent(미리보기->PageCurrent() - 1);
      페이지갱신();
      break;
    case 1:
      미리보기->SetPageCurrent(미리보기->PageCurrent() + 1);
      페이지갱신();
      break;
    case 2: {
      // Show(true) returns only after the dialog has closed, and the globals then hold what
      // cmdOK_Click or cmdCancel_Click left.
      ui::Forms::Get<pop출력범위설정>()->Show(true);
      if (gPrintCancelled == 1 || !gPrintGrid) return;
      auto& ps = gPrintGrid->Print();
      if (gPrintAllPages == 1) {
        // printType 0 is used for all pages, 3 together with pageStart and pageEnd for the
        // dialog's range.
        ps.printType = 0;
      } else {
        ps.printType = 3;
        ps.pageStart = gPrintFromPage;
        ps.pageEnd = gPrintToPage;
      }
      print::PrintSheet(*gPrintGrid);
      // Set back to 0 after printing, so that a later print of the same sheet does not inherit the
      // range.
      ps.printType = 0;
      페이지갱신();
      break;
    }
    case 5:
      Unload();
      break;
    default:
      break;
  }
}
