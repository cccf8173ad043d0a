#pragma once
// The upload progress window: its bar and labels are filled by the main window's progress handler,
// its cancel button tells the running upload to stop after the current block.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/ui/Form.h"

// Milliseconds of the program's tick clock when the running upload started.
inline double gUploadStartTime = 0;
// The program's millisecond tick clock.
qint64 TickCount();

class frmProg : public ui::Form {
 public:
  frmProg();
  QProgressBar* ProgressBar1;
  QLabel* lbCelkem;
  QLabel* lbFar;
  QLabel* lbLeft;
  QLabel* lbSpeed;
  QLabel* lbTime;
  QLabel* lbTimeLeft;
  QPushButton* cmdCancel;
};
