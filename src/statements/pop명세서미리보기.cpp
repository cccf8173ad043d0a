/*
 * Shows one statement page at a time on a picture surface inside a grey page area, sized to the
 * main window. Every redraw builds a StatementRun from gStatementScreen, the global totals and the
 * txtPage and txtnoSogye fields, then asks the engine to draw that page on surface_. pb paints the
 * surface's last image. When the engine writes the page count into txtAllPage, the page label and
 * the previous and next buttons refresh. A left click on the page switches between the fitted
 * scale and full scale, and printing sends the same run to the current printer.
 */
#include "statements/pop명세서미리보기.h"

#include <QApplication>
#include <QBitmap>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "platform/ui/Placing.h"
#include "shell/frmMain.h"
#include "statements/StatementPrint.h"
#include "statements/frm거래명세서.h"

using ui::Named;
using ui::Place;

namespace {

// 1440 twips to the inch over 25.4 mm, about 56.69 twips a millimetre.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
using statements::kSheetHeight;
using statements::kSheetWidth;
constexpr double kFullWidth = 11905.5;                          // 210 mm in twips

// A magnifying glass, its hot spot at the lens centre.
QCursor MagnifierCursor() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(255, 255, 255, 160));
  p.drawEllipse(QPointF(9, 8), 7, 7);
  p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 13), QPointF(24, 23));
  return QCursor(pm, 9, 8);
}

// The page: shows what the engine drew on the picture surface, follows the mouse in page units and
// switches the size on a click.
class PagePicture : public QWidget {
 public:
  explicit PagePicture(pop명세서미리보기* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setMouseTracking(true);
    setCursor(MagnifierCursor());
    setAutoFillBackground(true);
  }

 protected:
  // The last image is stretched to the widget's size, so the drawing follows the current scale.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QList<QImage>& pages = owner_->Surface().Pages();
    if (!pages.isEmpty()) p.drawImage(QRect(QPoint(0, 0), size()), pages.last());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    // In landscape the sheet's width and height swap, so the mouse maps onto the turned page.
    const bool portrait = owner_->pbOrient == 1;
    const double w = portrait ? kSheetWidth : kSheetHeight, h = portrait ? kSheetHeight : kSheetWidth;
    if (width() > 0 && height() > 0) {
      // For example, a portrait page 400 px wide with the mouse at x 200 gives mouseX 5953.5.
      owner_->mouseX = e->position().x() * w / width();
      owner_->mouseY = e->position().y() * h / height();
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_->ToggleFullSize();
  }

 private:
  pop명세서미리보기* owner_;
};

QRect HostTwips() {
  if (frmMain* main = frmMain::Instance()) {
    const QRect g = main->frameGeometry();
    return {ui::Twips(g.left()), ui::Twips(g.top()), ui::Twips(g.width()), ui::Twips(g.height())};
  }
  // Without a main window the preview falls back to 15360 by 11520 twips at the origin.
  return {0, 0, 15360, 11520};
}

// Holds the window's painting while it is laid out or redrawn.
class PaintLock {
 public:
  // The earlier state is restored on exit. A nested lock, as when Form_Activate calls Form_Resize,
  // does not turn painting back on early.
  explicit PaintLock(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
  ~PaintLock() { w_->setUpdatesEnabled(was_); }

 private:
  QWidget* w_;
  bool was_;
};

}  // namespace

pop명세서미리보기::pop명세서미리보기() : ui::Form("pop명세서미리보기", QStringLiteral("미 리 보 기")) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  backPanel = Named(new QFrame(this), "backPanel");
  backPanel->setFrameShape(QFrame::Panel);
  backPanel->setFrameShadow(QFrame::Raised);
  Picture1 = Named(new QFrame(backPanel), "Picture1");
  Picture1->setAutoFillBackground(true);
  QPalette grey = Picture1->palette();
  grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
  Picture1->setPalette(grey);
  Place(Picture1, 120, 660, 4000, 4000);
  pb = Named(new PagePicture(this, Picture1), "pb");
  // A first size at 0.4 scale, used until Form_Resize works out the fitted one.
  SizePicture(0.4);

  VScroll1 = Named(new QScrollBar(Qt::Vertical, backPanel), "VScroll1");
  HScroll1 = Named(new QScrollBar(Qt::Horizontal, backPanel), "HScroll1");
  // Both bars run 0 to 50. The vertical step moves the page 200 twips and the horizontal step 100,
  // so at most 10000 down and 5000 across.
  for (QScrollBar* bar : {VScroll1, HScroll1}) bar->setRange(0, 50);
  HScroll1->hide();
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { pb->move(pb->x(), ui::Px(-200 * v)); });
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { pb->move(ui::Px(-100 * v), pb->y()); });

  const struct {
    int index, left;
    const char* caption;
  } buttons[] = {{0, 120, "이전"}, {1, 960, "다음"}, {2, 1800, "인쇄"}};
  for (const auto& b : buttons) {
    SSCmd[b.index] = Named(new QPushButton(QString::fromUtf8(b.caption), backPanel), QString("SSCmd(%1)").arg(b.index));
    Place(SSCmd[b.index], b.left, 120, 855, 405);
    connect(SSCmd[b.index], &QPushButton::clicked, this, [this, i = b.index] { SSCmd_Click(i); });
  }
  SSCmd5 = Named(new QPushButton(QStringLiteral("닫기"), backPanel), "SSCmd5");
  Place(SSCmd5, 0, 120, 1215, 405);
  connect(SSCmd5, &QPushButton::clicked, this, [this] { SSCmd5_Click(); });
  Label1 = Named(new QLabel(backPanel), "Label1");
  Label1->setAutoFillBackground(true);
  QPalette light = Label1->palette();
  light.setColor(QPalette::Window, QColor(0xF8, 0xFF, 0xF8));
  Label1->setPalette(light);
  Label1->move(0, ui::Px(240));

  const struct {
    QLineEdit** field;
    const char* name;
    int left;
  } fields[] = {{&txtPage, "txtPage", 120}, {&txtnoSogye, "txtnoSogye", 2280}, {&txtScale, "txtScale", 5160},
                {&txtAllPage, "txtAllPage", 6120}};
  for (const auto& f : fields) {
    *f.field = Named(new QLineEdit(backPanel), f.name);
    Place(*f.field, f.left, 9600, 975, 270);
  }
  // The page picture covers the fields once it is laid out.
  Picture1->raise();
  // The engine writes the page count here while drawing a preview page, and that refreshes the
  // label and buttons.
  connect(txtAllPage, &QLineEdit::textChanged, this, [this] { Page_Refresh(); });
}

pop명세서미리보기::~pop명세서미리보기() = default;

void pop명세서미리보기::SizePicture(double scale) {
  const bool portrait = pbOrient == 1;
  // The page is 210 by 295 mm times the scale, swapped in landscape. At 0.4 that is about 4762 by
  // 6690 twips.
  const double w = scale * 210 * kTwipsPerMm, h = scale * 295 * kTwipsPerMm;
  const QSize px(ui::Px(static_cast<int>(std::lround(portrait ? w : h))),
                 ui::Px(static_cast<int>(std::lround(portrait ? h : w))));
  // A fresh surface on every size change, so the page is blank until it is drawn again.
  surface_ = print::Printer::ForPicture(px, portrait ? kSheetWidth : kSheetHeight,
                                        portrait ? kSheetHeight : kSheetWidth);
  pb->resize(px);
  CentrePicture();
  pb->update();
}

void pop명세서미리보기::ClearPicture() {
  surface_->ClearPicture();
  pb->update();
}

// The run starts without a target; callers fill it in. With no screen handed over, the grid is
// null as well.
statements::StatementRun pop명세서미리보기::Run() const {
  frm거래명세서* screen = statements::gStatementScreen;
  statements::StatementRun run;
  run.pageToDraw = static_cast<int>(text::Val(txtPage->text()));
  run.screen = screen;
  run.grid = screen ? screen->sp : nullptr;
  run.totalAmount = statements::gStatementTotalAmount;
  run.totalWeightText = statements::gStatementTotalWeight;
  run.noSums = static_cast<int>(text::Val(txtnoSogye->text()));
  return run;
}

void pop명세서미리보기::DrawCurrentPage() {
  statements::StatementRun run = Run();
  run.target = surface_.get();
  run.onPrinter = false;
  run.surfaceMode = statements::SurfaceMode::Preview;
  statements::PrintStatement(run);
  pb->update();
}

void pop명세서미리보기::CentrePicture() {
  pb->move((Picture1->width() - pb->width()) / 2, (Picture1->height() - pb->height()) / 2);
}

void pop명세서미리보기::FitViewBars() {
  VScroll1->setFixedWidth(ui::Px(255));
  VScroll1->resize(ui::Px(255), Picture1->height());
  VScroll1->setRange(0, 50);
  VScroll1->setEnabled(false);
}

void pop명세서미리보기::Form_Load() {
  activated_ = false;
  const QRect host = HostTwips();
  Move(host.left(), host.top(), host.width(), host.height());
  backPanel->setGeometry(0, 0, width(), height());
}

void pop명세서미리보기::Form_Resize() {
  // laying_ stops resizes caused by this layout from running it again.
  if (laying_) return;
  laying_ = true;
  PaintLock lock(this);
  // Each step on its own: a window too small for one leaves what that step would have placed.
  const QRect host = HostTwips();
  if (Left() != host.left() || Top() != host.top() || Width() != host.width() || Height() != host.height())
    Move(host.left(), host.top(), host.width(), host.height());
  backPanel->setGeometry(0, 0, width(), height());
  const int panelW = ui::Twips(backPanel->width()), panelH = ui::Twips(backPanel->height());
  if (panelW - 465 > 0 && panelH - 1020 > 0) Place(Picture1, 120, 660, panelW - 465, panelH - 1020);
  Label1->adjustSize();
  Label1->move(backPanel->width() / 2 - Label1->width() / 2, Label1->y());
  const double fitHeight = ui::Twips(Picture1->height()) - 525;
  if (fitHeight > 0) {
    // The fit scale comes from the page area's height. For a 7000 twip high area: (7000 - 525) *
    // 4592 / 6450 / 11905.5 is about 0.387.
    const double s = fitHeight * 4592.0 / 6450.0 / kFullWidth;
    txtScale->setText(QString::number(s, 'g', 7));
    (pbOrient == 1 ? fitPortrait_ : fitLandscape_) = s;
    SizePicture(s);
  }
  CentrePicture();
  VScroll1->move(ui::Px(panelW - 375), ui::Px(660));
  VScroll1->resize(ui::Px(255), Picture1->height());
  ClearPicture();
  SSCmd5->move(ui::Px(panelW - 1335), ui::Px(120));
  // The page is redrawn only after the first activation; before that the picture stays cleared.
  if (activated_) DrawCurrentPage();
  laying_ = false;
}

void pop명세서미리보기::Form_Activate() {
  // While printing, activation changes nothing on the preview.
  if (printing_) return;
  // The first display lays the window out: the fit scale takes the opener's place.
  if (!activated_) Form_Resize();
  {
    PaintLock lock(this);
    FitViewBars();
    DrawCurrentPage();
    Page_Refresh();
    HScroll1->hide();
  }
  activated_ = true;
}

void pop명세서미리보기::Page_Refresh() {
  PaintLock lock(this);
  Label1->setText("페이지 : (현재) " + txtPage->text() + "페이지 / (전체) " + txtAllPage->text() + "페이지");
  Label1->adjustSize();
  Label1->move(backPanel->width() / 2 - Label1->width() / 2, Label1->y());
  Label1->repaint();
  const double page = text::Val(txtPage->text()), all = text::Val(txtAllPage->text());
  // Page 1 of 3 disables 이전 and enables 다음. When the page equals the count, 다음 is disabled.
  SSCmd[0]->setEnabled(page != 1);
  SSCmd[1]->setEnabled(all != page);
  if (isVisible()) txtPage->setFocus();
}

void pop명세서미리보기::SSCmd_Click(int index) {
  switch (index) {
    case 0: {
      const double page = text::Val(txtPage->text()) - 1;
      txtPage->setText(page < 1 ? QStringLiteral("1") : QString::number(page));
      ClearPicture();
      DrawCurrentPage();
      // gStatementPageDrawn is false when the engine reached no row of the asked page. The preview
      // then falls back to page 1.
      if (!statements::gStatementPageDrawn) {
        // No row of that page: back to the first.
        txtPage->setText("1");
        ClearPicture();
        DrawCurrentPage();
      }
      Page_Refresh();
      break;
    }
    case 1: {
      const double page = text::Val(txtPage->text()) + 1;
      txtPage->setText(QString::number(page));
      // Moving past the last page clamps to the count: from page 3 of 3, 4 is not below 3's count,
      // so the page stays 3.
      if (!(text::Val(txtAllPage->text()) > page)) txtPage->setText(txtAllPage->text());
      ClearPicture();
      DrawCurrentPage();
      Page_Refresh();
      break;
    }
    case 2: {
      // printing_ keeps activations during the print from redrawing. The run keeps onPrinter true
      // and an empty printMode, which asks for the page range first.
      printing_ = true;
      statements::StatementRun run = Run();
      run.target = &print::CurrentPrinter();
      statements::PrintStatement(run);
      printing_ = false;
      Page_Refresh();
      break;
    }
    default: break;
  }
}

void pop명세서미리보기::SSCmd5_Click() { Unload(); }

void pop명세서미리보기::ToggleFullSize() {
  PaintLock lock(this);
  const bool portrait = pbOrient == 1;
  // At full scale a click returns to the fitted scale for the current orientation and locks the
  // scroll bars again.
  if (text::Val(txtScale->text()) == 1) {
    const double fit = portrait ? fitPortrait_ : fitLandscape_;
    txtScale->setText(QString::number(fit, 'g', 7));
    SizePicture(fit);
    CentrePicture();
    HScroll1->hide();
    FitViewBars();
  } else {
    SizePicture(1);
    txtScale->setText("1");
    // The point last under the mouse comes to the middle of the page area (a page unit is about a twip).
    pb->move(ui::Px(static_cast<int>(ui::Twips(Picture1->width()) / 2 - mouseX)),
             ui::Px(static_cast<int>(ui::Twips(Picture1->height()) / 2 - mouseY)));
    HScroll1->setGeometry(Picture1->x(), Picture1->y() + Picture1->height(), Picture1->width() - ui::Px(255),
                          ui::Px(255));
    HScroll1->setRange(0, 50);
    HScroll1->show();
    VScroll1->resize(ui::Px(255), Picture1->height());
    VScroll1->setRange(0, 50);
    VScroll1->setEnabled(true);
  }
  ClearPicture();
  DrawCurrentPage();
}
