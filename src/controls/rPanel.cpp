#include "controls/rPanel.h"

#include <QResizeEvent>

#include "platform/ui/Form.h"

rPanel::rPanel(QWidget* parent) : QWidget(parent) {
  shape_ = new controls::RoundedShape(this);
  shape_->SetFillColor(Qt::white);
  shape_->SetFillStyle(1);
  shape_->move(0, 0);
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("SSPanel1"));
  panel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel_->setLineWidth(2);
  panel_->setAutoFillBackground(true);
}

void rPanel::Relayout() {
  // The plate keeps its place and takes the control's size.
  shape_->resize(size());
  const int leftTw = ui::Twips(shape_->x()) + 100;
  const int topTw = ui::Twips(shape_->y()) + 100;
  // Below 200 twips there is no room for the inner panel: it shrinks to nothing instead of turning over.
  const int widthTw = qMax(0, ui::Twips(shape_->width()) - 200);
  const int heightTw = qMax(0, ui::Twips(shape_->height()) - 200);
  panel_->setGeometry(ui::Px(leftTw), ui::Px(topTw), ui::Px(widthTw), ui::Px(heightTw));
  QPalette p = panel_->palette();
  p.setColor(QPalette::Window, shape_->FillColor());
  panel_->setPalette(p);
}

void rPanel::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}
