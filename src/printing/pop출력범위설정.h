#pragma once
// The one print dialog: the printer to print on (the program's current printer) and all pages or a
// page range. The choice is left in gPrintCancelled, gPrintAllPages, gPrintFromPage and gPrintToPage.
#include <QString>

#include "platform/ui/Form.h"
#include "printing/PrintRange.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class pop출력범위설정 : public ui::Form {
 public:
  pop출력범위설정();

  // Makes the named printer the program's current printer (the system's default is left alone).
  // A name no installed printer has changes nothing.
  void SetDefaultPrinter(const QString& name);

  QGroupBox* Frame2 = nullptr;
  QComboBox* cbxPrinters = nullptr;
  QPushButton* Prt_Property = nullptr;
  QLabel* lblPort = nullptr;
  QLabel* lblStatus = nullptr;
  QGroupBox* Frame1 = nullptr;
  QRadioButton* AllPage = nullptr;
  QRadioButton* SomePage = nullptr;
  QLineEdit* FromP = nullptr;
  QLineEdit* ToPP = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cbxPrinters_Click();
  void Prt_Property_Click();
  void AllPage_Click();
  void SomePage_Click();
  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;

 private:
  void ShowPort();
  void RangeBoxEntered();
  void RefuseRange(const QString& message);
  QString startingPrinter_;
  bool filling_ = false;
};
