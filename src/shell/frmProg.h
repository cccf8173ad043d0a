#pragma once
// The transfer progress window: its bar and labels are filled by the progress event of the running
// upload, its cancel button tells the upload to stop after the current block (gUploadState 2).
#include <QLabel>
#include <QListWidget>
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
  QLabel* Label1;
  QLabel* lbCelkem;
  QLabel* lbFar;
  QLabel* lbLeft;
  QLabel* lbSpeed;
  QLabel* lbTime;
  QLabel* lbTimeLeft;
  QPushButton* Command3;  // "자료전송"
  QPushButton* Command1;  // "취  소"
  QListWidget* List1;
  QListWidget* List2;

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
};

// The progress window of the run, loaded (and so shown) by its first use.
frmProg* TransferProgressWindow();
// Unloads it when it is there (the uploaders do after each upload).
void UnloadTransferProgressWindow();
// One progress event of the running upload, as the window shows it.
void ShowTransferProgress(qint64 lCurrentBytes, qint64 lTotalBytes);
