/*
 * Provides the shared half of an address finder: region and postcode boxes, a search button and a
 * result grid, while grid columns, row filling, the pick action and placement come from a
 * subclass. The constructor creates the controls and wires Enter in either box and the button to
 * 찾아보기, and a double-click or Enter in the grid to Pick. Form_Load lays the controls out, asks the
 * subclass for columns and empties the grid. 찾아보기 fills rows through postcodes::Search and
 * FillRow, then calls AfterSearch; Pick range-checks a row before handing it to PickRow.
 */
#include "users_company/AddressSearchWindow.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "platform/ui/Dialogs.h"
#include "shell/Database.h"
#include "shell/SharedState.h"

namespace {

// Sets object and accessible name alike, the text kind, a length cap and an input mode, and turns
// auto-move on, so both search boxes are built the same way.
ui::MyText* Box(QWidget* parent, const QString& name, int textType, int maxLength, int imeMode) {
  auto* b = new ui::MyText(parent);
  b->setObjectName(name);
  b->setAccessibleName(name);
  b->SetTextType(textType);
  b->SetMaxlength(maxLength);
  b->SetIMEMode(imeMode);
  b->SetAutoMove(1);
  return b;
}

}  // namespace

AddressSearchWindow::AddressSearchWindow(const QString& name, const QString& caption, const QString& postcodeLabel,
                                         const QString& buttonCaption)
    : ui::Form(name, caption) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SSPanel7 = new QFrame(this);
  SSPanel7->setObjectName("SSPanel7");
  SSPanel7->setFrameShape(QFrame::Panel);
  SSPanel7->setFrameShadow(QFrame::Raised);
  SSPanel4 = new QFrame(SSPanel7);
  SSPanel4->setObjectName("SSPanel4");
  SSPanel4->setFrameShape(QFrame::Panel);
  SSPanel4->setFrameShadow(QFrame::Sunken);

  // The region box takes up to 20 characters; the postcode box up to 8, enough for a code with its
  // separator such as 135-080 (7 characters).
  지역명 = Box(SSPanel4, "지역명", ui::kTextFree, 20, 10);
  우편번호 = Box(SSPanel4, "우편번호", ui::kTextPostcode, 8, 3);
  지역명Label = new QLabel("지역명(동)", SSPanel4);
  우편번호Label = new QLabel(postcodeLabel, SSPanel4);
  버튼 = new rButton(SSPanel4);
  버튼->InitProperties();
  버튼->SetCaption(buttonCaption);
  버튼->setObjectName("버튼");
  버튼->setAccessibleName("버튼");
  sp = new grid::Spread(SSPanel7);
  sp->setObjectName("sp");
  sp->setAccessibleName("sp");
  안내 = new QLabel("※ 검색후 내용을 더블클릭 하십시오.", SSPanel7);
  안내->setObjectName("안내");

  // Key code 13 is Enter; every other key passes through, so typing still works and only Enter
  // searches.
  auto searchOnEnter = [this](int& keyCode, int&) {
    if (keyCode == 13) 찾아보기();
  };
  지역명->KeyDown = searchOnEnter;
  우편번호->KeyDown = searchOnEnter;
  connect(버튼, &rButton::Click, this, [this] { 찾아보기(); });
  // Double-click and Enter both go through Pick, so a grid row outside the list does nothing.
  connect(sp, &grid::Spread::DblClick, this, [this](int, int row) { Pick(row); });
  connect(sp, &grid::Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) Pick(sp->ActiveRow());
  });
}

void AddressSearchWindow::Form_Load() {
  auto* top = new QGridLayout(SSPanel4);
  top->addWidget(지역명Label, 0, 0);
  top->addWidget(지역명, 0, 1);
  top->addWidget(우편번호Label, 0, 2);
  top->addWidget(우편번호, 0, 3);
  top->addWidget(버튼, 0, 4);
  지역명->setMinimumWidth(ui::Px(1800));
  우편번호->setMinimumWidth(ui::Px(1100));
  버튼->setMinimumSize(ui::Px(900), ui::Px(330));
  auto* body = new QVBoxLayout(SSPanel7);
  body->addWidget(SSPanel4);
  body->addWidget(sp, 1);
  body->addWidget(안내);
  SSPanel7->setFixedSize(ui::Px(9400), ui::Px(5600));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(SSPanel7);
  // Columns are set up before the row count drops to 0, so the grid opens with headers and no
  // rows; the window is then fixed at its laid-out size and the subclass places it.
  sp->SetOperationMode(grid::OperationMode::SingleSelect);
  sp->SetRowHeadersShow(false);
  SetupGrid();
  sp->SetMaxRows(0);
  adjustSize();
  setFixedSize(sizeHint());
  Place();
}

void AddressSearchWindow::찾아보기() {
  Load();
  const QString region = 지역명->TextVal();
  const QString postcode = 우편번호->TextVal();
  // Both boxes empty is refused before the grid is cleared, so the previous result stays on
  // screen.
  if (region.isEmpty() && postcode.isEmpty()) {
    ui::MsgBox("지역명이나 우편번호를 입력하고 검색을 눌러 주십시오.", ui::vbQuestion);
    지역명->setFocus();
    return;
  }
  // Cleared before the query so a failed search leaves an empty list rather than the old rows.
  sp->SetMaxRows(0);
  bool more = false;
  RunWithErrorRule([&] {
    if (!gCentralDb) throw db::ConnectionLost("중앙 데이터베이스가 열려 있지 않습니다.");
    postcodes::SearchResult found = postcodes::Search(*gCentralDb, region, postcode);
    // The row count is set to the number found, at most kSearchLimit, and rows fill 1-based:
    // result 0 goes to grid row 1.
    sp->SetMaxRows(static_cast<int>(found.rows.size()));
    for (int i = 0; i < found.rows.size(); ++i) FillRow(i + 1, found.rows[i]);
    more = found.more;
  });
  // The too-many message follows AfterSearch, so the filled grid is in place first; more stays
  // false when the search failed before setting it.
  AfterSearch();
  if (more) ui::MsgBox(postcodes::TooManyRowsMessage(), ui::vbQuestion);
}

void AddressSearchWindow::Pick(int row) {
  // Row 0, negative rows and any row past MaxRows are dropped here, so PickRow only ever receives
  // an existing row.
  if (row < 1 || row > sp->MaxRows()) return;
  PickRow(row);
}
