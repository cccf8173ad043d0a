/*
 * Shows the progress window. ProgressPicture keeps an image of its own, and UpdateStatus draws the
 * percentage and an inverted bar into it, then asks for a repaint that copies the image to the
 * screen. Loading centres the window on the primary screen and disables the main window; unloading
 * enables it again.
 */
#include "etax/pop진행중.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "platform/text/Text.h"
#include "platform/ui/Placing.h"
#include "shell/frmMain.h"

namespace {
void EnableMainWindow(bool on) {
  if (frmMain* m = frmMain::Instance()) m->setEnabled(on);
}
}  // namespace

// For example, span 100 and extent 37.5 leave 62.5, which rounds to the even 62 and halves to 31;
// with extent 36.5, 63.5 rounds to 64 and gives 32.
int CentredStart(double span, double extent) { return static_cast<int>(text::RoundHalfEven(span - extent)) / 2; }

ProgressPicture::ProgressPicture(QWidget* parent) : QWidget(parent) {
  QFont f = font();
  f.setBold(true);
  setFont(f);
}

void ProgressPicture::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The old drawing is copied to the top left of a fresh white image, so a resize never shows
  // undefined pixels.
  QImage fresh(size(), QImage::Format_RGB32);
  fresh.fill(Qt::white);
  if (!image_.isNull()) QPainter(&fresh).drawImage(0, 0, image_);
  image_ = fresh;
}

void ProgressPicture::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, image_); }

pop진행중::pop진행중() : ui::Form("pop진행중") {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
  Picture1 = ui::Named(new ProgressPicture(this), "Picture1");
  ui::Place(Picture1, 0, 0, 4815, 375);
}

void pop진행중::Form_Load() {
  resize(Picture1->size());
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  EnableMainWindow(false);
}

void pop진행중::Form_Unload(int&) { EnableMainWindow(true); }

void pop진행중::UpdateStatus(int step) {
  // W is measured in steps (the scale width) and H in twips, so the text extents are converted
  // into those units before centring.
  const double W = Picture1->ScaleWidth();
  const double H = Picture1->ScaleHeight();
  count_ += step;
  // A total of nothing has no part to show.
  if (W <= 0) return;
  // Clamps an overshoot: with W 50, a count of 53 becomes 50 and shows 100%.
  if (count_ > W) count_ = static_cast<int>(text::RoundHalfEven(W));
  // With a count of 19 out of 50, 19/50*100 = 38 gives "38%".
  percentage_ = QString::number(static_cast<qint64>(text::RoundHalfEven(count_ / W * 100))) + "%";

  QImage& canvas = Picture1->Canvas();
  canvas.fill(Qt::white);
  QPainter p(&canvas);
  p.setFont(Picture1->font());
  const QFontMetricsF fm(Picture1->font());
  // The text's pixel width is converted into steps so that it centres in the same units as W.
  const double textWidth = fm.horizontalAdvance(percentage_) * W / Picture1->width();
  const double textHeight = ui::Twips(1) * fm.height();
  const int x = CentredStart(W, textWidth);
  const int y = CentredStart(H, textHeight);
  if (W > 1) {
    p.setPen(Picture1->ForeColor);
    p.drawText(QPointF(Picture1->PxX(x), y / double(ui::kTwipsPerPixel) + fm.ascent()), percentage_);
  }
  // Inverting over the text: white text on the bar, the bar's colour beyond it.
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  // The bar's width is count_ in steps, converted to pixels.
  p.fillRect(QRectF(0, 0, Picture1->PxX(count_), Picture1->height()), Picture1->ForeColor);
  p.end();
  Picture1->update();
}
