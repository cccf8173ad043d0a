/*
 * Builds the label designer window: a white sample label holding one movable panel per field,
 * eight resize handles around each panel, the font and alignment buttons, the print check boxes
 * and the honorific box. Pressing the left button on a panel starts a drag that moves it inside
 * the sample label; letting go shows only that panel's handles, which makes it the selected field
 * for the font and alignment buttons. Dragging a handle moves the matching edge of its panel.
 * Font, alignment and check changes write their keys to dm.ini at once, while drops and handle
 * releases call SaveAll when the owner has set it. Form_Load must run before any write, because it
 * sets the ini path.
 */
#include "dm_labels/popDMLabel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "controls/SkinButton.h"
#include "platform/print/Printer.h"
#include "platform/sys/Sys.h"
#include "platform/text/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Placing.h"

using dm::LabelPanel;

namespace {

// Side of each square handle. PlaceHandles puts the handles 90 outside the left and top edges, so
// a handle of 70 leaves a gap of 20 to the panel; on the right and bottom the gap is 15.
constexpr int kHandleSize = 70;

// Four lines of text, flush to the side the button aligns to.
QPixmap AlignmentPicture(int code) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1));
  // Long and short lines alternate so that the ragged side shows which side is flush.
  const int widths[] = {12, 8, 12, 6};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    // Left-aligned lines start at 2, centred lines are centred on 8, and right-aligned lines end
    // at 14. For a 6-wide line, centred gives 5..11 and right gives 8..14.
    const int left = code == dm::AlignLeft ? 2 : code == dm::AlignCentre ? 8 - w / 2 : 14 - w;
    p.drawLine(left, 3 + i * 3, left + w, 3 + i * 3);
  }
  return pm;
}

// Truncates the half-even rounded value to int. The drag grab points are stored as ints.
int Rounded(double v) { return static_cast<int>(text::RoundHalfEven(v)); }

}  // namespace

popDMLabel::popDMLabel() : ui::Form(QStringLiteral("popDMLabel"), QStringLiteral("라벨편집")) {
  // No control box: the designer is closed with its own button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(ui::Px(5880), ui::Px(4260));
  // The panels name the Windows fonts the printer also maps.
  print::InstallFontSubstitutions();

  Label3 = ui::Named(new QLabel(QStringLiteral("※ 편집시의 위치와 출력시의 위치는 다소 차이가 있을수 있습니다."), this),
                     QStringLiteral("Label3(1)"));
  ui::Place(Label3, 120, 120, 5400, 180);

  SSPanel2 = new LabelPanel(this, QStringLiteral("SSPanel2"));
  SSPanel2->setAutoFillBackground(true);
  SSPanel2->setStyleSheet(QStringLiteral("background: white;"));
  SSPanel2->SetLeft(120);
  SSPanel2->SetTop(360);
  SSPanel2->SetWidth(5595);
  SSPanel2->SetHeight(2205);
  // A click on the bare sample label, not on a panel, hides every handle, so no field stays
  // selected.
  SSPanel2->MouseUp = [this](int, int, double, double) { SSPanel2_Click(); };

  // Panel f, its handles[f] and checks[f] share the field index, which each lambda captures. Every
  // panel starts at dm::DesignLayout.
  const dm::Layout design = dm::DesignLayout();
  for (int f = 0; f < dm::kFieldCount; ++f) {
    const dm::FieldInfo& info = dm::Info(f);
    auto* panel = new LabelPanel(SSPanel2, info.panel);
    panel->setStyleSheet(QStringLiteral("background: white; color: palette(button-text);"));
    panel->setText(info.caption);
    panel->SetLayout(design[f]);
    panel->MouseDown = [this, f](int b, int s, double x, double y) { Panel_MouseDown(f, b, s, x, y); };
    panel->MouseMove = [this, f](int b, int s, double x, double y) { Panel_MouseMove(f, b, s, x, y); };
    panel->MouseUp = [this, f](int b, int s, double x, double y) { Panel_MouseUp(f, b, s, x, y); };
    panels[f] = panel;
    // The cursor for each handle index follows PlaceHandles: 0-2 are the left column (top, middle,
    // bottom), 3 and 4 are the top and bottom middles, and 5-7 are the right column. Corners get
    // diagonal cursors and sides get straight ones.
    static const Qt::CursorShape kPointers[8] = {Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeVerCursor,   Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeHorCursor,   Qt::SizeFDiagCursor};
    for (int i = 0; i < 8; ++i) {
      auto* h = new LabelPanel(SSPanel2, QStringLiteral("%1(%2)").arg(info.handles).arg(i));
      h->setAutoFillBackground(true);
      h->setStyleSheet(QStringLiteral("background: rgb(0, 0, 128);"));
      h->setCursor(kPointers[i]);
      h->SetWidth(kHandleSize);
      h->SetHeight(kHandleSize);
      // Handles start hidden. SelectedField reads the visibility of handle 0 as the selection.
      h->hide();
      h->MouseDown = [this, f, i](int b, int s, double x, double y) { Handle_MouseDown(f, i, b, s, x, y); };
      h->MouseMove = [this, f, i](int b, int s, double x, double y) { Handle_MouseMove(f, i, b, s, x, y); };
      h->MouseUp = [this, f, i](int b, int s, double x, double y) { Handle_MouseUp(f, i, b, s, x, y); };
      handles[f][i] = h;
    }
  }

  cmdArr[2] = dm::ArrayButton(this, 2, QStringLiteral("글꼴변경"));
  ui::Place(cmdArr[2], 120, 2760, 1215, 330);
  for (int i = 3; i <= 5; ++i) {
    cmdArr[i] = dm::ArrayButton(this, i, QString());
    cmdArr[i]->SetPictureNormal(AlignmentPicture(i == 3 ? dm::AlignLeft : i == 4 ? dm::AlignCentre : dm::AlignRight));
    cmdArr[i]->SetPicturePosition(4);
    // Buttons 3, 4 and 5 sit at 1440, 1800 and 2160. Each is 345 wide, which leaves 15 between
    // them.
    ui::Place(cmdArr[i], 1440 + (i - 3) * 360, 2760, 345, 330);
  }
  cmdArr[3]->setToolTip(QStringLiteral("좌측"));
  cmdArr[4]->setToolTip(QStringLiteral("중앙"));
  cmdArr[5]->setToolTip(QStringLiteral("우측"));
  이름존칭 = ui::Named(new QLabel(QStringLiteral("이름존칭"), this), QStringLiteral("Label2(18)"));
  ui::Place(이름존칭, 3780, 2820, 900, 255);
  존칭 = ui::Named(new QLineEdit(QStringLiteral("귀하"), this), QStringLiteral("존칭"));
  ui::Place(존칭, 4740, 2760, 975, 330);
  // Left edge of each check box by field index. The Postcode box is wider (1095 instead of 975).
  static const int kCheckLeft[dm::kFieldCount] = {120, 1200, 2400, 4560, 3480};
  for (int f = 0; f < dm::kFieldCount; ++f) {
    checks[f] = ui::Named(new QCheckBox(dm::Info(f).checkCaption, this), dm::Info(f).check);
    // The box is checked before the signal is connected, so this initial state writes nothing to
    // dm.ini.
    checks[f]->setChecked(true);
    ui::Place(checks[f], kCheckLeft[f], 3240, f == dm::Postcode ? 1095 : 975, 255);
    QObject::connect(checks[f], &QCheckBox::toggled, this, [this, f] { Check_Click(f); });
  }
  cmdArr[6] = dm::ArrayButton(this, 6, QStringLiteral("설정저장"));
  ui::Place(cmdArr[6], 3840, 3720, 930, 330);
  cmdArr[0] = dm::ArrayButton(this, 0, QStringLiteral("닫기"));
  ui::Place(cmdArr[0], 4800, 3720, 930, 330);
  // Connected once every button exists, so each click passes its own map key to cmdArr_Click.
  for (auto it = cmdArr.begin(); it != cmdArr.end(); ++it) {
    const int index = it.key();
    QObject::connect(it.value(), &QAbstractButton::clicked, this, [this, index] { cmdArr_Click(index); });
  }
}

// Every WriteKeys goes to this path, which stays empty until the form has loaded.
void popDMLabel::Form_Load() { path_ = sys::ProgramPath(QStringLiteral("dm.ini")); }

void popDMLabel::WriteKeys(const QList<sys::IniValue>& values) { sys::WriteIniValues(path_, values); }

void popDMLabel::cmdArr_Click(int index) {
  switch (index) {
    // Closing only hides the window, so the panels and boxes stay alive with the layout the print
    // dialog reads.
    case 0: hide(); break;
    case 2: ChangeFieldFont(); break;
    case 3: SetFieldAlignment(QStringLiteral("좌측")); break;
    case 4: SetFieldAlignment(QStringLiteral("중앙")); break;
    case 5: SetFieldAlignment(QStringLiteral("우측")); break;
    case 6:
      // Nothing is saved when the owner has not set SaveAll.
      if (SaveAll) SaveAll();
      break;
    default: break;
  }
}

// Panel_MouseUp shows the handles of one field only, so the first field with handle 0 visible is
// the selection.
int popDMLabel::SelectedField() const {
  for (int f = 0; f < dm::kFieldCount; ++f)
    if (handles[f][0]->Visible()) return f;
  return -1;
}

void popDMLabel::ChangeFieldFont() {
  const int f = SelectedField();
  // Without a selected field no font dialog opens.
  if (f < 0) return;
  LabelPanel* panel = panels[f];
  dm::FieldFont font = panel->Font();
  QFont given(font.name);
  given.setBold(font.bold);
  given.setItalic(font.italic);
  given.setPointSizeF(font.size);
  given.setStrikeOut(font.strikethrough);
  given.setUnderline(font.underline);
  const QFont chosen = ui::Dialogs().ChooseFont(given);
  font.name = chosen.family();
  font.size = chosen.pointSizeF();
  font.bold = chosen.bold();
  font.italic = chosen.italic();
  font.strikethrough = chosen.strikeOut();
  font.underline = chosen.underline();
  panel->SetFont(font);
  // Writes the font as the panel reports it after SetFont, not the dialog's raw choice.
  WriteKeys(dm::FontValues(f, panel->Font()));
}

void popDMLabel::SetFieldAlignment(const QString& alignment) {
  int code = 0;
  if (alignment == QStringLiteral("좌측")) code = dm::AlignLeft;
  else if (alignment == QStringLiteral("중앙")) code = dm::AlignCentre;
  else if (alignment == QStringLiteral("우측")) code = dm::AlignRight;
  else return;
  const int f = SelectedField();
  if (f < 0) return;
  panels[f]->SetAlignment(code);
  WriteKeys({dm::AlignValue(f, panels[f]->Alignment())});
}

void popDMLabel::Check_Click(int field) {
  const bool on = checks[field]->isChecked();
  // The flag is written before the panel is shown or hidden. All handles are hidden because a
  // hidden panel can't stay selected.
  WriteKeys({dm::PrintValue(field, on)});
  panels[field]->SetVisible(on);
  HideAllHandles();
}

void popDMLabel::HideAllHandles() {
  for (int i = 0; i < 8; ++i)
    for (int f = 0; f < dm::kFieldCount; ++f) handles[f][i]->SetVisible(false);
}

// Worked example: for a panel with Left 1000 and Width 600, the left column is at 910, the middle
// handles at 1000 + 300 - 35 = 1265 and the right column at 1615. Tops follow the same rule with
// Top and Height.
void popDMLabel::PlaceHandles() {
  for (int f = 0; f < dm::kFieldCount; ++f) {
    const LabelPanel* p = panels[f];
    auto& h = handles[f];
    for (int i : {0, 1, 2}) h[i]->SetLeft(p->Left() - 90);
    for (int i : {3, 4}) h[i]->SetLeft(p->Left() + p->Width() / 2 - h[i]->Width() / 2);
    for (int i : {5, 6, 7}) h[i]->SetLeft(p->Left() + p->Width() + 15);
    for (int i : {0, 3, 5}) h[i]->SetTop(p->Top() - 90);
    for (int i : {1, 6}) h[i]->SetTop(p->Top() + p->Height() / 2 - h[1]->Height() / 2);
    for (int i : {2, 4, 7}) h[i]->SetTop(p->Top() + p->Height() + 15);
  }
}

void popDMLabel::SizeSampleLabel(double width, double height) {
  SSPanel2->SetWidth(width);
  SSPanel2->SetHeight(height);
  // The width has a floor of 5970. Worked example: a 3000 × 2205 label gives w = 5970 and h =
  // 4770, so the window is fixed at 5880 × 4260 and Close lands at 4800, 3720, which is the
  // constructor's layout.
  const int w = std::max(Rounded(SSPanel2->Width()) + 375, 5970);
  const int h = Rounded(SSPanel2->Height()) + 2565;
  // The rule is for the outer window; the client area is the frame and the title bar smaller.
  setFixedSize(ui::Px(w - 90), ui::Px(h - 510));
  // Moves a control vertically only, keeping its x.
  auto top = [](QWidget* c, int twips) { c->move(c->x(), ui::Px(twips)); };
  cmdArr[0]->move(ui::Px(w - 1170), ui::Px(h - 1050));
  cmdArr[6]->move(ui::Px(w - 2130), ui::Px(h - 1050));
  // With h = 4770 this row lands at 2760 and the check boxes at 3240, the constructor's positions;
  // a taller label moves them down by the same amount.
  for (int i = 2; i <= 5; ++i) top(cmdArr[i], h - 2010);
  top(존칭, h - 2010);
  top(이름존칭, h - 1950);
  for (QCheckBox* c : checks) top(c, h - 1530);
}

dm::Layout popDMLabel::CurrentLayout() const {
  dm::Layout l;
  for (int f = 0; f < dm::kFieldCount; ++f) l[f] = panels[f]->Layout();
  return l;
}

std::array<bool, dm::kFieldCount> popDMLabel::PrintFlags() const {
  std::array<bool, dm::kFieldCount> on{};
  for (int f = 0; f < dm::kFieldCount; ++f) on[f] = checks[f]->isChecked();
  return on;
}

// ---- the mouse on the panels ----

void popDMLabel::Panel_MouseDown(int field, int button, int, double x, double y) {
  // Only the left button (1) starts a drag. Any button still hides the handles and raises the
  // field.
  if (button == 1) {
    panelMoving_ = true;
    panelGrabX_ = Rounded(x);
    panelGrabY_ = Rounded(y);
  }
  for (int i = 0; i < 8; ++i) {
    for (int f = 0; f < dm::kFieldCount; ++f) handles[f][i]->SetVisible(false);
    // The field's handles and then its panel are raised above the others, so a later drop doesn't
    // leave them under another panel.
    handles[field][i]->ZOrder();
  }
  panels[field]->ZOrder();
}

void popDMLabel::Panel_MouseMove(int field, int, int, double x, double y) {
  if (!panelMoving_) return;
  LabelPanel* p = panels[field];
  // The panel moves by the mouse's offset from the grab point. Worked example: grabbed at x 100, a
  // move to 130 shifts the panel right by 30.
  const double dx = x - panelGrabX_, dy = y - panelGrabY_;
  const bool refuseX = p->Left() + p->Width() + dx > SSPanel2->Width() || p->Left() + dx < 0;
  const bool refuseY = p->Top() + p->Height() + dy > SSPanel2->Height() || p->Top() + dy < 0;
  if (!refuseX) p->SetLeft(p->Left() + dx);
  else panelGrabX_ = Rounded(x);
  if (!refuseY) p->SetTop(p->Top() + dy);
  else panelGrabY_ = Rounded(y);
}

void popDMLabel::Panel_MouseUp(int field, int, int, double, double) {
  panelMoving_ = false;
  // SaveAll places the handles itself; without it only the handles are placed.
  if (SaveAll) SaveAll();
  else PlaceHandles();
  // Only the dropped field's handles are shown, which makes it the selected field.
  for (int i = 0; i < 8; ++i)
    for (int f = 0; f < dm::kFieldCount; ++f) handles[f][i]->SetVisible(f == field);
}

void popDMLabel::Handle_MouseDown(int, int, int button, int, double x, double y) {
  // Only the left button starts a resize.
  if (button != 1) return;
  handleMoving_ = true;
  handleGrabX_ = Rounded(x);
  handleGrabY_ = Rounded(y);
}

void popDMLabel::Handle_MouseMove(int field, int index, int, int, double x, double y) {
  if (!handleMoving_) return;
  const double dx = x - handleGrabX_, dy = y - handleGrabY_;
  LabelPanel* h = handles[field][index];
  h->SetLeft(h->Left() + dx);
  h->SetTop(h->Top() + dy);
  LabelPanel* p = panels[field];
  // Handles 0-2 move the left edge and 5-7 the right edge; 3 and 4 leave the width alone. Worked
  // example: dragging handle 0 by dx -50 widens the panel by 50 and moves Left by -50, so the
  // right edge stays put.
  if (index <= 2) {
    p->SetWidth(p->Width() - dx);
    p->SetLeft(p->Left() + dx);
  } else if (index >= 5) {
    p->SetWidth(p->Width() + dx);
  }
  // Handles 0, 3 and 5 move the top edge, and 2, 4 and 7 move the bottom edge; 1 and 6 leave the
  // height alone.
  if (index == 0 || index == 3 || index == 5) {
    p->SetHeight(p->Height() - dy);
    p->SetTop(p->Top() + dy);
  } else if (index == 2 || index == 4 || index == 7) {
    p->SetHeight(p->Height() + dy);
  }
  // The file is written once, when the handle is let go.
  PlaceHandles();
}

void popDMLabel::Handle_MouseUp(int, int, int, int, double, double) {
  // Only saves when this drag was started by Handle_MouseDown with the left button.
  if (!handleMoving_) return;
  handleMoving_ = false;
  if (SaveAll) SaveAll();
}

void popDMLabel::SSPanel2_Click() { HideAllHandles(); }
