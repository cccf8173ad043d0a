#include "shell/frmProg.h"

#include <QElapsedTimer>
#include <QGridLayout>

#include "shell/SharedState.h"

qint64 TickCount() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

frmProg::frmProg() : ui::Form("frmProg", "전송중") {
  setWindowFlag(Qt::Window);
  auto* g = new QGridLayout(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  g->addWidget(ProgressBar1, 0, 0, 1, 2);
  auto addRow = [&](int row, const QString& caption, const QString& name) {
    auto* cap = new QLabel(caption, this);
    auto* value = new QLabel(this);
    value->setObjectName(name);
    value->setAccessibleName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->addWidget(cap, row, 0);
    g->addWidget(value, row, 1);
    return value;
  };
  lbCelkem = addRow(1, "전체", "lbCelkem");
  lbFar = addRow(2, "전송", "lbFar");
  lbLeft = addRow(3, "남은 크기", "lbLeft");
  lbSpeed = addRow(4, "속도", "lbSpeed");
  lbTime = addRow(5, "경과 시간", "lbTime");
  lbTimeLeft = addRow(6, "남은 시간", "lbTimeLeft");
  cmdCancel = new QPushButton("취  소", this);
  cmdCancel->setObjectName("cmdCancel");
  g->addWidget(cmdCancel, 7, 1);
  connect(cmdCancel, &QPushButton::clicked, this, [] { gUploadState = 2; });
}
