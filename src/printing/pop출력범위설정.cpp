/*
 * Runs the print dialog: choosing a printer, opening its page setup, and picking all pages or a
 * range, the answer going back through the gPrint globals. Form_Load fills the printer list and,
 * when the current printer is not in it, reports that and marks the print cancelled. Choosing a
 * printer makes it the current one at once. OK checks the range and writes the range, all-pages
 * and cancelled globals before unloading; Cancel sets only the cancelled flag. Entering either
 * range box switches the choice to the range.
 */
#include "printing/pop출력범위설정.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <cmath>
#include <functional>

#include "platform/print/Printer.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace {

// Runs an action when a watched widget gets the focus or a mouse press.
class EnterWatcher : public QObject {
 public:
  EnterWatcher(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    // Returning false lets the box handle the event too, so the focus and the click still reach
    // it.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(ui::Px(left), ui::Px(top), ui::Px(width), ui::Px(height));
}

}  // namespace

pop출력범위설정::pop출력범위설정() : ui::Form(QStringLiteral("pop출력범위설정"), QStringLiteral("인  쇄 ")) {
  // No control box: the dialog closes only through its buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // With KeyPreview set, Form_KeyDown sees each key first, which is how Enter becomes OK anywhere
  // in the dialog.
  KeyPreview = true;
  // 6000 by 4200 twips, turned into pixels by ui::Px like every child's geometry.
  setFixedSize(ui::Px(6000), ui::Px(4200));

  auto named = [](QWidget* w, const QString& name) {
    w->setObjectName(name);
    w->setAccessibleName(name);
  };
  Frame2 = new QGroupBox(QStringLiteral("프린터"), this);
  named(Frame2, QStringLiteral("Frame2"));
  Frame2->setGeometry(TwipsRect(120, 120, 5760, 1620));
  auto* lblName = new QLabel(QStringLiteral("이름 :"), Frame2);
  lblName->setGeometry(TwipsRect(120, 360, 700, 300));
  cbxPrinters = new QComboBox(Frame2);
  named(cbxPrinters, QStringLiteral("cbxPrinters"));
  cbxPrinters->setGeometry(TwipsRect(840, 300, 3480, 330));
  Prt_Property = new QPushButton(QStringLiteral("등록정보"), Frame2);
  named(Prt_Property, QStringLiteral("Prt_Property"));
  Prt_Property->setGeometry(TwipsRect(4440, 285, 1200, 360));
  auto* lblPortCaption = new QLabel(QStringLiteral("포트 :"), Frame2);
  lblPortCaption->setGeometry(TwipsRect(120, 780, 700, 300));
  lblPort = new QLabel(Frame2);
  named(lblPort, QStringLiteral("lblPort"));
  lblPort->setGeometry(TwipsRect(840, 780, 4800, 300));
  auto* lblStatusCaption = new QLabel(QStringLiteral("상태 :"), Frame2);
  lblStatusCaption->setGeometry(TwipsRect(120, 1140, 700, 300));
  lblStatus = new QLabel(QStringLiteral("기본프린터; 준비됨"), Frame2);
  named(lblStatus, QStringLiteral("lblStatus"));
  lblStatus->setGeometry(TwipsRect(840, 1140, 4800, 300));

  Frame1 = new QGroupBox(QStringLiteral("인 쇄 범 위"), this);
  named(Frame1, QStringLiteral("Frame1"));
  Frame1->setGeometry(TwipsRect(120, 1860, 5760, 1500));
  AllPage = new QRadioButton(QStringLiteral("문 서 전 체"), Frame1);
  named(AllPage, QStringLiteral("AllPage"));
  AllPage->setGeometry(TwipsRect(240, 330, 2400, 330));
  SomePage = new QRadioButton(QStringLiteral("일   부   분"), Frame1);
  named(SomePage, QStringLiteral("SomePage"));
  SomePage->setGeometry(TwipsRect(240, 900, 1700, 330));
  FromP = new QLineEdit(Frame1);
  named(FromP, QStringLiteral("FromP"));
  FromP->setGeometry(TwipsRect(1980, 870, 900, 360));
  auto* lblFrom = new QLabel(QStringLiteral("부터"), Frame1);
  lblFrom->setGeometry(TwipsRect(2940, 900, 600, 300));
  ToPP = new QLineEdit(Frame1);
  named(ToPP, QStringLiteral("ToPP"));
  ToPP->setGeometry(TwipsRect(3600, 870, 900, 360));
  auto* lblTo = new QLabel(QStringLiteral("까지"), Frame1);
  lblTo->setGeometry(TwipsRect(4560, 900, 600, 300));
  // All pages is the starting choice; the range boxes stay enabled, and entering one switches to
  // the range through the watcher.
  AllPage->setChecked(true);

  cmdOK = new QPushButton(QStringLiteral("확  인"), this);
  named(cmdOK, QStringLiteral("cmdOK"));
  cmdOK->setGeometry(TwipsRect(3000, 3540, 1350, 450));
  cmdCancel = new QPushButton(QStringLiteral("취  소"), this);
  named(cmdCancel, QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(TwipsRect(4500, 3540, 1350, 450));

  // activated is emitted for the user's choices, not for the setCurrentIndex in Form_Load.
  QObject::connect(cbxPrinters, qOverload<int>(&QComboBox::activated), this, [this](int) { cbxPrinters_Click(); });
  QObject::connect(Prt_Property, &QPushButton::clicked, this, [this] { Prt_Property_Click(); });
  QObject::connect(AllPage, &QRadioButton::clicked, this, [this] { AllPage_Click(); });
  QObject::connect(SomePage, &QRadioButton::clicked, this, [this] { SomePage_Click(); });
  QObject::connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // One watcher, a child of the dialog, serves both range boxes.
  auto* watcher = new EnterWatcher(this, [this] { RangeBoxEntered(); });
  FromP->installEventFilter(watcher);
  ToPP->installEventFilter(watcher);
}

void pop출력범위설정::Form_Load() {
  // Centred on the screen.
  if (QScreen* screen = QApplication::primaryScreen()) {
    QRect a = screen->availableGeometry();
    move(a.center() - rect().center());
  }
  // While filling_ is set, cbxPrinters_Click returns at once and leaves the current printer alone.
  filling_ = true;
  cbxPrinters->clear();
  const QString current = print::CurrentPrinter().DeviceName();
  const QStringList printers = print::InstalledPrinters();
  cbxPrinters->addItems(printers);
  // The current printer's name is matched exactly; -1 means it is not among the installed
  // printers, or there is none.
  const int index = printers.indexOf(current);
  if (index >= 0) cbxPrinters->setCurrentIndex(index);
  filling_ = false;
  // The printer current on opening is kept so that the status line calls only that one 기본프린터.
  startingPrinter_ = current;
  // The four globals are set to a cancelled print, so the opener reads gPrintCancelled 1 and
  // prints nothing.
  if (index < 0) {
    ui::MsgBox(QStringLiteral("현재 설정된 프린터가 없습니다"), ui::vbQuestion, QStringLiteral("키벤토"));
    gPrintAllPages = 0;
    gPrintFromPage = 0;
    gPrintToPage = 0;
    gPrintCancelled = 1;
    return;
  }
  ShowPort();
}

void pop출력범위설정::ShowPort() { lblPort->setText(print::PrinterPort(cbxPrinters->currentText())); }

void pop출력범위설정::SetDefaultPrinter(const QString& name) { print::SelectCurrentPrinter(name); }

void pop출력범위설정::cbxPrinters_Click() {
  if (filling_) return;
  const QString name = cbxPrinters->currentText();
  SetDefaultPrinter(name);
  // Pending events are processed after the switch, before the status and port are updated.
  ui::DoEvents();
  lblStatus->setText(name == startingPrinter_ ? QStringLiteral("기본프린터; 준비됨") : QStringLiteral("준비됨"));
  ShowPort();
}

void pop출력범위설정::Prt_Property_Click() {
  print::Printer& p = print::CurrentPrinter();
  const QString name = p.DeviceName();
  // Only an installed printer gets the page setup; for any other name a message is all.
  if (!print::InstalledPrinters().contains(name)) {
    ui::MsgBox(QStringLiteral("프린터 등록정보를 여는데 실패했습니다."), ui::vbQuestion);
    return;
  }
  // The printer's own page settings, through Qt's dialog for it.
  QPrinter qp(name == print::kPdfPrinterName ? QPrinterInfo() : QPrinterInfo::printerInfo(name));
  if (name == print::kPdfPrinterName) qp.setOutputFormat(QPrinter::PdfFormat);
  QPageSetupDialog dialog(&qp, this);
  int answer = QDialog::Rejected;
  {
    ui::NestedLoop loop;
    answer = dialog.exec();
  }
  if (answer == QDialog::Accepted) {
    const QPageLayout layout = qp.pageLayout();
    // Only the orientation chosen in the dialog is copied to the current printer.
    p.SetOrientation(layout.orientation() == QPageLayout::Landscape ? print::vbPRORLandscape : print::vbPRORPortrait);
  }
}

void pop출력범위설정::AllPage_Click() {
  // Only the boxes are cleared; they stay enabled, and OK reads them only while the range is
  // checked.
  FromP->clear();
  ToPP->clear();
}

void pop출력범위설정::SomePage_Click() {
  FromP->setEnabled(true);
  ToPP->setEnabled(true);
  FromP->setFocus();
}

void pop출력범위설정::RangeBoxEntered() {
  // SomePage_Click focuses FromP, which calls this again; returning here when the range is already
  // chosen ends that loop and keeps the focus where it is.
  if (SomePage->isChecked()) return;
  SomePage->setChecked(true);
  SomePage_Click();
}

void pop출력범위설정::RefuseRange(const QString& message) {
  // The focus goes back to FromP, where RangeBoxEntered finds the range already chosen and changes
  // nothing.
  ui::MsgBox(message, ui::vbQuestion);
  FromP->clear();
  ToPP->clear();
  FromP->setFocus();
}

void pop출력범위설정::cmdOK_Click() {
  int16_t from = 0, to = 0;
  if (SomePage->isChecked()) {
    if (FromP->text().isEmpty() || ToPP->text().isEmpty()) {
      RefuseRange(QStringLiteral("출력범위를 선택해 주세요"));
      return;
    }
    // Both texts are read as numbers and rounded half to even, so 2.5 gives 2 and 3.5 gives 4.
    const double first = text::RoundHalfEven(text::Val(FromP->text()));
    const double last = text::RoundHalfEven(text::Val(ToPP->text()));
    // Pages are numbered from 1 and kept in 16 bits; anything else is no range to print.
    if (last < first || first < 1 || last > 32767) {
      RefuseRange(QStringLiteral("출력범위설정이 잘못되었습니다"));
      return;
    }
    from = static_cast<int16_t>(first);
    to = static_cast<int16_t>(last);
  }
  // With all pages checked, from and to stay 0, the values the header gives for all pages.
  gPrintFromPage = from;
  gPrintToPage = to;
  // The all-pages flag comes from the radio button alone, not from whether any range text was
  // typed.
  gPrintAllPages = AllPage->isChecked() ? 1 : 0;
  gPrintCancelled = 0;
  Unload();
}

void pop출력범위설정::cmdCancel_Click() {
  // Only the cancelled flag changes; the range globals keep whatever values they had before.
  gPrintCancelled = 1;
  Unload();
}

void pop출력범위설정::Form_KeyDown(int& keyCode, int shift) {
  // 13 is the Enter key; keyCode is set to 0 before OK runs, so the key goes no further.
  if (keyCode == 13) {
    // Enter anywhere in the dialog is OK.
    keyCode = 0;
    cmdOK_Click();
  }
}
