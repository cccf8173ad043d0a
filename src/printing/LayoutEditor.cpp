/*
 * Runs the 양식변경 dialog, which builds a grid screen's column layout one item at a time. The
 * constructor makes four hidden inputs; two of them, txtValue and txtLength, accumulate the chosen
 * item numbers and the column widths that Save writes along with Kind() and Title(). Form_Load
 * sizes the dialog and makes one button per configured caption plus three action buttons.
 * Form_Activate loads the stored layout and prepares the target grid. Each item click, column
 * removal or layout deletion changes the grid through the LayoutTarget callbacks and writes the
 * layout to the database at once.
 */
#include "printing/LayoutEditor.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QThread>
#include <QVBoxLayout>

#include "platform/grid/Spread.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace layouts {

// Together with 거래명세서 these kinds keep several layouts in a list, as IsListKind checks.
const QStringList kTransportKinds = {"운송현황", "거래처운송내역", "차량운송내역", "주선사운송내역", "기타운송내역"};

namespace {
const QString kStatementKind = QStringLiteral("거래명세서");
const QString kDispatchKind = QStringLiteral("배차일보");

// The kinds whose screens keep several layouts in a layout list.
bool IsListKind(const QString& kind) { return kTransportKinds.contains(kind) || kind == kStatementKind; }
}  // namespace

LayoutEditor::LayoutEditor(const QString& name, Config config, QWidget* parent)
    : ui::Form(name, "양식변경", parent), config_(std::move(config)) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
  // The inputs are never shown, and each carries its object name as its accessible name as well.
  auto hidden = [this](const QString& n) {
    auto* e = new QLineEdit(this);
    e->setObjectName(n);
    e->setAccessibleName(n);
    e->hide();
    return e;
  };
  txt작업대상폼 = hidden("txt작업대상폼");
  txtsubject = hidden("txtsubject");
  txtValue = hidden("txtValue");
  txtLength = hidden("txtLength");
  // The daily dispatch report's editor stands lower, clear of that screen's entry panel.
  connect(txt작업대상폼, &QLineEdit::textChanged, this, [this](const QString& kind) {
    // The move happens each time the kind text becomes 배차일보.
    if (kind == kDispatchKind) Move(Left(), Top() + 1200);
  });
}

// Returns the deleted title, or an empty string when nothing is chosen, the default layout is
// chosen, or the user declines.
QString DeleteChosenLayout(QComboBox* cboReport, const QString& kind) {
  const QString title = cboReport->currentText().trimmed();
  if (title.isEmpty()) {
    ui::MsgBox("삭제할 양식을 선택하세요.", ui::vbQuestion, ui::kTitle);
    return {};
  }
  if (title == kDefaultTitle) {
    ui::MsgBox("기본출력폼은 삭제할 수 없습니다.", ui::vbQuestion, ui::kTitle);
    return {};
  }
  if (ui::MsgBox(cboReport->currentText() + " 양식을 삭제하시겠습니까?", ui::vbYesNo | ui::vbQuestion,
                 QCoreApplication::applicationName()) != ui::vbYes)
    return {};
  // The table is always 출력폼 here, whatever table a LayoutEditor is configured with.
  RunWithErrorRule([&] { DeleteLayout(*gCompanyDb, LayoutTable::출력폼, gLoginId, kind, title); });
  return title;
}

LayoutTarget LayoutTargetOf(grid::Spread* sp, bool* noEvents, QComboBox* cboReport) {
  LayoutTarget t;
  t.noEvents = noEvents;
  t.cboReport = cboReport;
  if (!sp) return t;
  // The callbacks hold a QPointer, so after the grid is gone they return 0 or an empty string and
  // set nothing. Header texts live in row 0.
  QPointer<grid::Spread> g(sp);
  t.maxCols = [g] { return g ? g->MaxCols() : 0; };
  t.setMaxCols = [g](int n) {
    if (g) g->SetMaxCols(n);
  };
  t.headerText = [g](int c) { return g ? g->GetText(c, 0) : QString(); };
  t.setHeaderText = [g](int c, const QString& s) {
    if (g) g->SetText(c, 0, s);
  };
  return t;
}

// Form_Load sizes 제목 and 제목Label before BuildItemPanels, so index must be within the captions'
// count.
rButton* LayoutEditor::MakeItemButton(int index) {
  auto* b = new rButton(this);
  b->InitProperties();
  b->SetCaption(config_.captions.value(index));
  const QString n = QString("제목(%1)").arg(index);
  b->setObjectName(n);
  b->setAccessibleName(n);
  b->setMinimumSize(ui::Px(1500), ui::Px(330));
  connect(b, &rButton::Click, this, [this, index] { 제목_Click(index); });
  제목[index] = b;
  auto* l = new rLabel(this);
  l->SetCaption(QString());
  l->SetBackStyle(0);
  l->SetBorderStyle(0);
  l->setObjectName(QString("rLabel(%1)").arg(index));
  l->setMinimumSize(ui::Px(900), ui::Px(330));
  제목Label[index] = l;
  return b;
}

void LayoutEditor::Form_Load() {
  Move(Left(), Top(), config_.width, config_.height);
  setFixedSize(size());
  제목.resize(config_.captions.size());
  제목Label.resize(config_.captions.size());

  auto* body = new QVBoxLayout(this);
  auto* how = new QLabel("방법 : 순서대로 제목을 클릭해주세요.", this);
  how->setObjectName("lblHow");
  how->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  body->addWidget(how);
  BuildItemPanels(body);

  auto* buttons = new QHBoxLayout;
  // The indices are the ones 버튼배열_Click switches on; the list order is only the order shown.
  const QList<QPair<int, QString>> defs = {{0, "한칸 지우기"}, {3, "양식 삭제"}, {1, "작업 종료"}};
  for (const auto& [index, caption] : defs) {
    auto* b = new QPushButton(caption, this);
    const QString n = QString("버튼배열(%1)").arg(index);
    b->setObjectName(n);
    b->setAccessibleName(n);
    connect(b, &QPushButton::clicked, this, [this, index = index] { 버튼배열_Click(index); });
    버튼배열[index] = b;
    buttons->addWidget(b);
  }
  body->addLayout(buttons);
}

const LayoutTarget* LayoutEditor::Target() const {
  // Without a configured kind or a grid, every action that goes through Target leaves the grid
  // alone.
  if (!config_.kinds.contains(Kind()) || !target_.HasGrid()) return nullptr;
  return &target_;
}

void LayoutEditor::Form_Activate() {
  RunWithErrorRule([this] {
    if (!gCompanyDb) return;
    StoredLayout l = ReadLayout(*gCompanyDb, config_.table, gLoginId, Kind(), Title());
    // With no stored layout both lists start empty, so later clicks build from nothing.
    txtValue->setText(l.found ? l.order : QString());
    txtLength->setText(l.found ? l.widths : QString());
    const QString kind = Kind();
    if (!config_.kinds.contains(kind)) return;
    if (kind == kDispatchKind) {
      // The list shows the company's default (or another user's layout) until the user has one: the
      // user's own then starts from the fixed columns alone, so that what is kept is what the user picks.
      if (!l.found)
        if (const LayoutTarget* t = Target()) t->setMaxCols(config_.firstComparedColumn - 1);
      return;
    }
    if (!IsListKind(kind)) return;
    // The screen's flag stays raised while the titles are read and is lowered afterwards.
    if (target_.noEvents) *target_.noEvents = true;
    const QStringList titles = LayoutTitles(*gCompanyDb, config_.table, gLoginId, kind);
    if (target_.noEvents) *target_.noEvents = false;
    // A new layout starts from an empty grid.
    if (!titles.contains(Title()))
      if (const LayoutTarget* t = Target()) t->setMaxCols(0);
  });
}

void LayoutEditor::제목_Click(int index) {
  // Lets the click's own painting finish before the grid changes under it.
  ui::DoEvents();
  QThread::msleep(100);
  ui::DoEvents();

  const LayoutTarget* t = Target();
  if (!t) return;
  const QString caption = Trimmed(config_.captions.value(index));
  // Columns before firstComparedColumn are never compared: with 3 as first, only headers 3..cols
  // are checked against the trimmed caption.
  const int cols = t->maxCols();
  for (int c = config_.firstComparedColumn; c <= cols; ++c)
    if (Trimmed(t->headerText(c)) == caption) return;  // an item stands in the layout once
  // The new column goes at the end. The stored item number is 1-based, so button 0 appends "1"
  // with width kNewColumnWidth.
  t->setMaxCols(cols + 1);
  t->setHeaderText(cols + 1, caption);
  txtValue->setText(AppendEntry(txtValue->text(), QString::number(index + 1)));
  txtLength->setText(AppendEntry(txtLength->text(), QString::number(kNewColumnWidth)));
  // Every accepted click is saved at once, so the layout in the database follows each step.
  Save();
}

void LayoutEditor::버튼배열_Click(int index) {
  switch (index) {
    case 0: RemoveLastColumn(); break;
    case 3: DeleteLayout(); break;
    case 1: Unload(); break;
    default: break;
  }
}

void LayoutEditor::RemoveLastColumn() {
  const LayoutTarget* t = Target();
  if (!t) return;
  const int cols = t->maxCols();
  // The first keptColumns columns are never removed; Save still runs when nothing was removed.
  if (cols > config_.keptColumns) {
    t->setMaxCols(cols - 1);
    txtValue->setText(DropLastEntry(txtValue->text()));
    txtLength->setText(DropLastEntry(txtLength->text()));
  }
  Save();
}

void LayoutEditor::DeleteLayout() {
  const QString kind = Kind();
  const QString title = Title();
  // Titles are protected only when the configuration asks for it.
  if (config_.protectTitles && title == kDefaultTitle) {
    ui::MsgBox("기본출력폼은 삭제하실수 없습니다.", ui::vbQuestion);
    return;
  }
  if (config_.protectTitles && title == kDispatchTitle) {
    ui::MsgBox("배차일보폼은 삭제하실수 없습니다.", ui::vbQuestion);
    return;
  }
  if (ui::MsgBox("설정하신 출력폼의 제목을 모두 초기화 하시겠습니까?", ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
    return;
  // For a kind this editor is not configured for, the dialog closes and nothing is deleted.
  if (!config_.kinds.contains(kind)) {
    Unload();
    return;
  }
  if (const LayoutTarget* t = Target()) t->setMaxCols(0);
  if (IsListKind(kind) && target_.cboReport) {
    // The combo is cleared so the screen shows no layout chosen after the deletion.
    target_.cboReport->setCurrentIndex(-1);
    if (target_.cboReport->isEditable()) target_.cboReport->setEditText(QString());
  }
  RunWithErrorRule([&] {
    if (gCompanyDb) layouts::DeleteLayout(*gCompanyDb, config_.table, gLoginId, kind, title);
  });
  Unload();
}

void LayoutEditor::Save() {
  // Without a company database nothing is written.
  RunWithErrorRule([this] {
    if (!gCompanyDb) return;
    SaveLayout(*gCompanyDb, config_.table, gLoginId, Kind(), Title(), txtValue->text(), txtLength->text());
  });
}

}  // namespace layouts
