#pragma once
// A raised panel set inside a white rounded plate with a 100-twip margin on every side.
#include <QFrame>
#include <QWidget>

#include "controls/ControlSupport.h"

class rPanel : public QWidget {
  Q_OBJECT
 public:
  explicit rPanel(QWidget* parent = nullptr);

  controls::RoundedShape* Shape1() const { return shape_; }
  // The panel inside the plate; a screen places its controls on it.
  QFrame* SSPanel1() const { return panel_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Relayout();
  controls::RoundedShape* shape_;
  QFrame* panel_;
};
