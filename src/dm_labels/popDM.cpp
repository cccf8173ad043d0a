/*
 * Runs the DM label print dialog over the selected rows of a grid list. Loading reads dm.ini into
 * the dialog and into a popDMLabel designer it creates, then writes the whole file back; the
 * designer's SaveAll and the save button write it again. Paper and count changes resize the
 * designer's sample label. Printing checks the selection and the sheet, asks for the print range,
 * saves, then draws one label per selection block at each place PlanLabels gives.
 */
#include "dm_labels/popDM.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include "controls/SkinButton.h"
#include "dm_labels/popDMLabel.h"
#include "platform/grid/Spread.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"
#include "printing/pop출력범위설정.h"

namespace {

struct Paper {
  const char* name;
  double length, width;  // mm; the length is the longer side
};
// "Custom" keeps what the inputs hold.
const Paper kPapers[] = {{"A3", 420, 297},        {"A4", 297, 210},        {"A5", 210, 148},
                         {"B4", 354, 250},        {"B5", 257, 182},        {"Letter", 279.4, 215.9},
                         {"Legal", 355.6, 215.9}, {"Custom", 0, 0}};
// The index of "Custom" in kPapers. 용지선택 lists the papers in that order, so the two must change
// together.
constexpr int kCustom = 7;

// The list items that feed a label: the company, the recipient, the postcode and the two parts of the
// address, found by the item number each column's header carries.
constexpr int kCompanyItem = 1, kRecipientItem = 2, kPostcodeItem = 5, kAddressItem = 6, kAddress2Item = 7;

QLabel* CaptionLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* l = new QLabel(text, parent);
  l->move(ui::Px(left), ui::Px(top));
  l->adjustSize();
  return l;
}

// Uses ten significant digits, so 279.4 shows as "279.4" and 2 as "2".
QString Number(double v) { return QString::number(v, 'g', 10); }

}  // namespace

UpDown::UpDown(QWidget* parent, const QString& name) : QWidget(parent) {
  ui::Named(this, name);
  up = ui::Named(new QToolButton(this), name + QStringLiteral(".up"));
  up->setArrowType(Qt::UpArrow);
  down = ui::Named(new QToolButton(this), name + QStringLiteral(".down"));
  down->setArrowType(Qt::DownArrow);
}

popDM::popDM(grid::Spread* list) : ui::Form(QStringLiteral("popDM"), QStringLiteral("DM 라벨인쇄")), list_(list) {
  // No control box and no task-bar button: the dialog is left through "닫  기".
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(5790), ui::Px(4995));

  auto input = [](QWidget* parent, const QString& name, int left, int top, int width) {
    auto* e = ui::Named(new QLineEdit(parent), name);
    ui::Place(e, left, top, width, 300);
    return e;
  };
  auto arrows = [this](QWidget* parent, const QString& name, QLineEdit* in, int left, int top) {
    auto* u = new UpDown(parent, name);
    ui::Place(u, left, top, 255, 285);
    // The control is split into an upper and a lower half; with an odd height the lower button
    // takes the extra pixel, so 19 gives 9 and 10.
    u->up->setGeometry(0, 0, u->width(), u->height() / 2);
    u->down->setGeometry(0, u->height() / 2, u->width(), u->height() - u->height() / 2);
    QObject::connect(u->up, &QToolButton::clicked, this, [this, in] { Arrow_Click(in, true); });
    QObject::connect(u->down, &QToolButton::clicked, this, [this, in] { Arrow_Click(in, false); });
    return u;
  };

  Frame1 = ui::Named(new QGroupBox(QStringLiteral("라벨 갯수"), this), QStringLiteral("Frame1"));
  ui::Place(Frame1, 120, 120, 5535, 975);
  CaptionLabel(Frame1, QStringLiteral("가로 라벨 갯수"), 240, 420);
  가로라벨 = input(Frame1, QStringLiteral("가로라벨"), 1560, 360, 855);
  가로라벨updown = arrows(Frame1, QStringLiteral("가로라벨updown"), 가로라벨, 2160, 360);
  CaptionLabel(Frame1, QStringLiteral("세로 라벨 갯수"), 2640, 420);
  세로라벨 = input(Frame1, QStringLiteral("세로라벨"), 3960, 360, 855);
  세로라벨updown = arrows(Frame1, QStringLiteral("세로라벨updown"), 세로라벨, 4560, 360);

  CaptionLabel(this, QStringLiteral("반복인쇄"), 600, 1380);
  반복인쇄 = input(this, QStringLiteral("반복인쇄"), 1440, 1320, 855);
  반복인쇄updown = arrows(this, QStringLiteral("반복인쇄updown"), 반복인쇄, 2040, 1320);
  CaptionLabel(this, QStringLiteral("인쇄시작위치"), 240, 1740);
  인쇄시작위치 = input(this, QStringLiteral("인쇄시작위치"), 1440, 1680, 855);
  인쇄시작위치updown = arrows(this, QStringLiteral("인쇄시작위치updown"), 인쇄시작위치, 2040, 1680);
  cmdArr[2] = dm::ArrayButton(this, 2, QStringLiteral("라벨편집"));
  ui::Place(cmdArr[2], 4440, 1320, 1215, 345);
  cmdArr[3] = dm::ArrayButton(this, 3, QStringLiteral("설정저장"));
  ui::Place(cmdArr[3], 4440, 1680, 1215, 345);

  Frame2 = ui::Named(new QGroupBox(QStringLiteral("용지종류 및 여백"), this), QStringLiteral("Frame2"));
  ui::Place(Frame2, 120, 2160, 5535, 1935);
  CaptionLabel(Frame2, QStringLiteral("용지 선택"), 240, 420);
  용지선택 = ui::Named(new QComboBox(Frame2), QStringLiteral("용지선택"));
  ui::Place(용지선택, 1200, 360, 1455, 300);
  CaptionLabel(Frame2, QStringLiteral("용지 방향"), 2880, 420);
  용지방향 = ui::Named(new QComboBox(Frame2), QStringLiteral("용지방향"));
  ui::Place(용지방향, 3840, 360, 1455, 300);
  struct Box { QLineEdit** box; const char* caption; const char* name; int left, top; };
  const Box boxes[] = {{&용지길이, "용지 길이", "용지길이", 240, 720}, {&용지너비, "용지 너비", "용지너비", 2880, 720},
                       {&상단여백, "상단 여백", "상단여백", 240, 1080}, {&좌측여백, "좌측 여백", "좌측여백", 2880, 1080},
                       {&하단여백, "하단 여백", "하단여백", 240, 1440}, {&우측여백, "우측 여백", "우측여백", 2880, 1440}};
  // Each caption sits 60 twips below its box's top, the box 960 twips to the caption's right, and
  // the unit label after the box.
  for (const Box& b : boxes) {
    CaptionLabel(Frame2, QString::fromUtf8(b.caption), b.left, b.top + 60);
    *b.box = input(Frame2, QString::fromUtf8(b.name), b.left + 960, b.top, 975);
    CaptionLabel(Frame2, QStringLiteral("㎜"), b.left + 2040, b.top + 60);
  }

  cmdArr[0] = dm::ArrayButton(this, 0, QStringLiteral("인  쇄"));
  ui::Place(cmdArr[0], 3120, 4395, 1215, 345);
  cmdArr[1] = dm::ArrayButton(this, 1, QStringLiteral("닫  기"));
  ui::Place(cmdArr[1], 4440, 4395, 1215, 345);
  // Connected once all four buttons exist; the map key becomes the index that cmdArr_Click
  // switches on.
  for (auto it = cmdArr.begin(); it != cmdArr.end(); ++it) {
    const int index = it.key();
    QObject::connect(it.value(), &QAbstractButton::clicked, this, [this, index] { cmdArr_Click(index); });
  }
  // activated fires only on a user's choice, so code that sets the index must call 용지선택_Click
  // itself, as LoadLabelSettings does.
  QObject::connect(용지선택, qOverload<int>(&QComboBox::activated), this, [this](int) { 용지선택_Click(); });
}

popDM::~popDM() {
  if (designer_) designer_->Unload();
}

void popDM::ShowFor(grid::Spread* list) {
  if (!list || list->SelectionBlocks().empty()) {
    ui::MsgBox(QStringLiteral("선택하신 내용이 없습니다."), ui::vbQuestion);
    return;
  }
  auto* dialog = new popDM(list);
  dialog->Show(true);
}

void popDM::Form_Load() {
  if (QScreen* screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  path_ = sys::ProgramPath(QStringLiteral("dm.ini"));
  // The papers and orientations are listed before LoadLabelSettings looks them up by name. The
  // designer is loaded before it because the stored settings go into its panels, checks and 존칭
  // box.
  for (const auto& p : kPapers) 용지선택->addItem(QString::fromUtf8(p.name));
  용지방향->addItems({QStringLiteral("세로방향"), QStringLiteral("가로방향")});
  designer_ = new popDMLabel();
  designer_->Load();
  designer_->SaveAll = [this] { 선택툴초기화(); };
  LoadLabelSettings();
  // Writing right after loading leaves dm.ini holding all 76 values after each opening.
  선택툴초기화();
  UpdateLabelGeometry();
  ShowSampleTexts();
}

// ---- the settings file ----

dm::LabelSettings popDM::CurrentSettings() const {
  // Takes the inputs' text as typed, without reading it as numbers; the honorific, print flags and
  // layout come from the designer.
  dm::LabelSettings s;
  dm::LabelOptions& o = s.options;
  o.paper = 용지선택->currentText();
  o.orientation = 용지방향->currentText();
  o.length = 용지길이->text();
  o.width = 용지너비->text();
  o.top = 상단여백->text();
  o.bottom = 하단여백->text();
  o.left = 좌측여백->text();
  o.right = 우측여백->text();
  o.across = 가로라벨->text();
  o.down = 세로라벨->text();
  o.honorific = designer_->존칭->text();
  o.print = designer_->PrintFlags();
  s.layout = designer_->CurrentLayout();
  return s;
}

void popDM::LoadLabelSettings() {
  const dm::StoredSettings stored = dm::ReadLabelSettings(path_);
  // Without a stored layout, the panels keep whatever the designer loaded with.
  if (stored.layout)
    for (int f = 0; f < dm::kFieldCount; ++f) designer_->panels[f]->SetLayout((*stored.layout)[f]);
  const dm::LabelOptions o = stored.options.value_or(dm::LabelOptions());
  상단여백->setText(o.top);
  하단여백->setText(o.bottom);
  좌측여백->setText(o.left);
  우측여백->setText(o.right);
  가로라벨->setText(o.across);
  세로라벨->setText(o.down);
  designer_->존칭->setText(o.honorific);
  용지길이->setText(o.length);
  용지너비->setText(o.width);
  // A paper or orientation the lists do not know opens as a custom size, upright.
  const int paper = 용지선택->findText(o.paper);
  용지선택->setCurrentIndex(paper >= 0 ? paper : kCustom);
  // For a listed paper this replaces the stored length and width with the table's, so a stored A4
  // with a length of 300 opens as 297. Only Custom keeps the stored sizes.
  용지선택_Click();
  용지방향->setCurrentIndex(std::max(0, 용지방향->findText(o.orientation)));
  for (int f = 0; f < dm::kFieldCount; ++f) designer_->checks[f]->setChecked(o.print[f]);
  // The repeat count and start slot are not stored; each opening sets both to 1.
  반복인쇄->setText(QStringLiteral("1"));
  인쇄시작위치->setText(QStringLiteral("1"));
}

void popDM::선택툴초기화() {
  // Also runs as the designer's SaveAll, so every save rewrites the places, options and print
  // flags together.
  designer_->PlaceHandles();
  dm::WriteLabelSettings(path_, CurrentSettings());
}

// ---- paper, arrows and buttons ----

void popDM::용지선택_Click() {
  const int i = 용지선택->currentIndex();
  // Custom, or no selection, leaves the length and width as typed.
  if (i >= 0 && i < kCustom) {
    용지길이->setText(Number(kPapers[i].length));
    용지너비->setText(Number(kPapers[i].width));
  }
  UpdateLabelGeometry();
}

void popDM::Arrow_Click(QLineEdit* input, bool up) {
  double v = text::Val(input->text()) + (up ? 1 : -1);
  // Going down, 가로라벨 never drops below 2, and the other inputs only turn a result of 0 into 1, so
  // 1 down stays 1. Going up has no limit.
  if (!up && input == 가로라벨 && v < 2) v = 2;
  else if (!up && input != 가로라벨 && v == 0) v = 1;
  input->setText(Number(v));
  // Only the label counts change the label size; the repeat count and start slot do not.
  if (input == 가로라벨 || input == 세로라벨) UpdateLabelGeometry();
}

void popDM::cmdArr_Click(int index) {
  switch (index) {
    case 0: PrintLabels(); break;
    case 1:
      if (designer_) designer_->Unload();
      Unload();
      break;
    case 2:
      // Centred on the dialog.
      designer_->move(geometry().center() - designer_->rect().center());
      designer_->Show(true);
      break;
    case 3: 선택툴초기화(); break;
    default: break;
  }
}

// ---- the sample texts and the list ----

QString popDM::ListText(int item, int row) const {
  if (!list_ || row < 1) return {};
  const QString tag = QString::number(item);
  // Matches the tags in header row 0 against the item number, and the first matching column wins.
  for (int c = 1; c <= list_->MaxCols(); ++c)
    if (list_->CellTag(c, 0) == tag) return list_->GetText(c, row);
  return {};
}

dm::LabelTexts popDM::TextsOf(int row) const {
  dm::LabelTexts t;
  // The two address parts are each trimmed, then joined by one space.
  t[dm::Address] = ListText(kAddressItem, row).trimmed() + QStringLiteral(" ") + ListText(kAddress2Item, row).trimmed();
  t[dm::Postcode] = ListText(kPostcodeItem, row).trimmed();
  t[dm::Company] = ListText(kCompanyItem, row).trimmed();
  t[dm::Recipient] = ListText(kRecipientItem, row).trimmed();
  // The honorific is the designer's 존칭 text, the same on every label.
  t[dm::Honorific] = designer_->존칭->text().trimmed();
  return t;
}

void popDM::ShowSampleTexts() {
  if (!list_) return;
  const auto blocks = list_->SelectionBlocks();
  // Uses the first selection block's row, or the active row when nothing is selected.
  const int row = blocks.empty() ? list_->ActiveRow() : blocks.front().row;
  auto show = [&](int field, const QString& text, const QString& sample) {
    designer_->panels[field]->setText(text.trimmed().isEmpty() ? sample : text);
  };
  const QString address = ListText(kAddressItem, row);
  // When the first address part is blank, the sample address shows even if the second part has
  // text.
  show(dm::Address, address.trimmed().isEmpty() ? QString() : address + QStringLiteral(" ") + ListText(kAddress2Item, row),
       QStringLiteral("서울특별시 마포구 아현동 100번지"));
  show(dm::Postcode, ListText(kPostcodeItem, row), QStringLiteral("100-101"));
  show(dm::Company, ListText(kCompanyItem, row), QStringLiteral("연습거래처"));
  show(dm::Recipient, ListText(kRecipientItem, row), QStringLiteral("홍길동"));
}

// ---- geometry and printing ----

dm::SheetSetup popDM::Sheet() const {
  dm::SheetSetup s;
  s.length = text::Val(용지길이->text());
  s.width = text::Val(용지너비->text());
  s.top = text::Val(상단여백->text());
  s.bottom = text::Val(하단여백->text());
  s.left = text::Val(좌측여백->text());
  s.right = text::Val(우측여백->text());
  s.across = text::Val(가로라벨->text());
  s.down = text::Val(세로라벨->text());
  s.start = text::Val(인쇄시작위치->text());
  s.passes = text::Val(반복인쇄->text());
  return s;
}

void popDM::UpdateLabelGeometry() {
  // Printer metrics are refreshed even when the sheet has no room, so metrics_ follows the current
  // printer.
  metrics_ = dm::MetricsOf(print::CurrentPrinter());
  const dm::SheetSetup s = Sheet();
  // Counts or sizes that leave no room for a label keep the sample label as it was.
  if (!s.HasRoom()) return;
  lh_ = static_cast<float>(s.LabelHeight());
  lw_ = static_cast<float>(s.LabelWidth());
  // The designer gets the label size in twips, from the single-precision mm values.
  designer_->SizeSampleLabel(lw_ * print::kTwipsPerMm, lh_ * print::kTwipsPerMm);
}

void popDM::PrintLabels() {
  if (!list_ || list_->SelectionBlocks().empty()) {
    ui::MsgBox(QStringLiteral("선택하신 내용이 없습니다."), ui::vbQuestion);
    return;
  }
  // Refreshes metrics_ before planning, since PlanLabels places labels against it.
  UpdateLabelGeometry();
  if (const QString problem = dm::SheetProblem(Sheet()); !problem.isEmpty()) {
    ui::MsgBox(problem, ui::vbExclamation);
    return;
  }
  auto* range = ui::Forms::Get<pop출력범위설정>();
  range->Load();
  // The page choices are disabled; the plan decides which sheets are printed.
  range->SomePage->setEnabled(false);
  range->FromP->setEnabled(false);
  range->ToPP->setEnabled(false);
  range->Show(true);
  QCoreApplication::processEvents();
  // gPrintCancelled is read after the range dialog has run, and a value of 1 stops before anything
  // is saved or printed.
  if (gPrintCancelled == 1) return;
  // The settings are saved before the job starts, so after a print dm.ini matches what was
  // printed.
  선택툴초기화();

  print::Printer& printer = print::CurrentPrinter();
  printer.SetOrientation(용지방향->currentText() == QStringLiteral("가로방향") ? print::vbPRORLandscape
                                                                               : print::vbPRORPortrait);
  const auto blocks = list_->SelectionBlocks();
  const QList<dm::LabelPlace> places = dm::PlanLabels(Sheet(), metrics_, static_cast<int>(blocks.size()));
  const dm::Layout layout = designer_->CurrentLayout();
  const auto printed = designer_->PrintFlags();
  // align carries from label to label through DrawLabel.
  int align = 0;
  int page = 1;
  for (qsizetype i = 0; i < places.size(); ++i) {
    const dm::LabelPlace& p = places[i];
    // Issues NewPage until the printer reaches the label's page. Plan pages never decrease, so
    // this only moves forward.
    for (; page < p.page; ++page) printer.NewPage();
    // Place i takes block i modulo the block count, so with 3 blocks and 2 passes, places 0 to 5
    // draw blocks 0, 1, 2, 0, 1, 2.
    const grid::CellBlock& block = blocks[static_cast<size_t>(i % static_cast<qsizetype>(blocks.size()))];
    dm::DrawLabel(printer, p.x, p.y, TextsOf(block.row), printed, layout, align);
  }
  printer.EndDoc();
}
