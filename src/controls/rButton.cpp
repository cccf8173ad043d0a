/*
 * Combines a rounded plate, drawn by the shape, with a SkinButton inset inside it. Every signal of
 * the inner button is re-emitted unchanged. Colour, font, caption and picture properties map onto
 * the shape or the button, and each setter announces itself through PropertyChanged. The settings
 * methods store each property with a default and restore it through the same setters. Resizing
 * keeps the button inset from the plate by fixed twip margins.
 */
#include "controls/rButton.h"

#include <QApplication>
#include <QMouseEvent>

#include "platform/ui/Form.h"

using controls::StoredSettings;

namespace {
// One colour serves as the plate fill, the button face and the hover face, so by default the
// button face blends into the plate.
const QColor kPlateColour(0x00, 0xB0, 0xF0);
const QString kDefaultCaption = QStringLiteral("로그인");
}  // namespace

rButton::rButton(QWidget* parent) : QWidget(parent) {
  shape_ = new controls::RoundedShape(this);
  shape_->SetFillColor(kPlateColour);
  shape_->SetFillStyle(1);
  shape_->SetBorderStyle(1);
  button_ = new controls::SkinButton(this);
  button_->setText(kDefaultCaption);
  button_->setEnabled(true);
  QFont f(QStringLiteral("굴림"), 9);
  f.setBold(true);
  button_->setFont(f);
  button_->SetFaceColor(kPlateColour);
  button_->SetFaceColorOver(kPlateColour);
  button_->SetTextColor(Qt::black);
  button_->SetTextColorOver(Qt::black);
  button_->SetShowFocusRect(false);
  button_->SetSoftBevel(false);
  button_->SetPicturePosition(2);
  button_->ButtonType = 11;
  button_->ColorScheme = 1;
  // Focus given to the composite passes to the inner button, which then receives the keys.
  setFocusProxy(button_);

  using controls::SkinButton;
  connect(button_, &SkinButton::Click, this, [this] { emit Click(); });
  // The references go straight through, so a handler that zeroes a key code changes the variable
  // SkinButton tests afterwards.
  connect(button_, &SkinButton::KeyDown, this, [this](short& k, short& s) { emit KeyDown(k, s); });
  connect(button_, &SkinButton::KeyPress, this, [this](short& k) { emit KeyPress(k); });
  connect(button_, &SkinButton::KeyUp, this, [this](short& k, short& s) { emit KeyUp(k, s); });
  connect(button_, &SkinButton::MouseDown, this,
          [this](short& b, short& s, float& x, float& y) { emit MouseDown(b, s, x, y); });
  connect(button_, &SkinButton::MouseMove, this,
          [this](short& b, short& s, float& x, float& y) { emit MouseMove(b, s, x, y); });
  connect(button_, &SkinButton::MouseUp, this,
          [this](short& b, short& s, float& x, float& y) { emit MouseUp(b, s, x, y); });
  connect(button_, &SkinButton::MouseOver, this, [this] { emit MouseOver(); });
  connect(button_, &SkinButton::MouseOut, this, [this] { emit MouseOut(); });
}

QColor rButton::BackColor() const { return shape_->FillColor(); }
// BackColor sets only the plate. The button face keeps the colour set in the constructor.
void rButton::SetBackColor(const QColor& c) {
  shape_->SetFillColor(c);
  emit PropertyChanged(QStringLiteral("BackColor"));
}

QColor rButton::ForeColor() const { return button_->TextColor(); }
// Only the normal text colour changes. The hover text colour stays as it was.
void rButton::SetForeColor(const QColor& c) {
  button_->SetTextColor(c);
  emit PropertyChanged(QStringLiteral("ForeColor"));
}

QFont rButton::Font() const { return button_->font(); }
void rButton::SetFont(const QFont& f) {
  button_->setFont(f);
  emit PropertyChanged(QStringLiteral("Font"));
}

short rButton::BorderStyle() const { return shape_->BorderStyle(); }
void rButton::SetBorderStyle(short s) {
  shape_->SetBorderStyle(s);
  emit PropertyChanged(QStringLiteral("BorderStyle"));
}

QString rButton::Caption() const { return button_->text(); }
void rButton::SetCaption(const QString& caption) {
  button_->setText(caption);
  emit PropertyChanged(QStringLiteral("Caption"));
}

void rButton::SetMouseIcon(const QPixmap& icon) {
  mouseIcon_ = icon;
  // Both setters reapply the pointer and the icon together, so the last call decides the cursor.
  controls::ApplyMousePointer(this, mousePointer_, mouseIcon_);
  emit PropertyChanged(QStringLiteral("MouseIcon"));
}

void rButton::SetMousePointer(short pointer) {
  mousePointer_ = pointer;
  controls::ApplyMousePointer(this, mousePointer_, mouseIcon_);
  emit PropertyChanged(QStringLiteral("MousePointer"));
}

void rButton::PaintPicture(const QPixmap&, float, float, std::optional<float>, std::optional<float>,
                           std::optional<float>, std::optional<float>, std::optional<float>,
                           std::optional<float>, std::optional<long>) {}

QPixmap rButton::PictureOver() const { return button_->PictureOver(); }
void rButton::SetPictureOver(const QPixmap& p) {
  button_->SetPictureOver(p);
  emit PropertyChanged(QStringLiteral("PictureOver"));
}

int rButton::PicturePosition() const { return button_->PicturePosition(); }
void rButton::SetPicturePosition(int p) {
  button_->SetPicturePosition(p);
  emit PropertyChanged(QStringLiteral("PicturePosition"));
}

bool rButton::SoftBevel() const { return button_->SoftBevel(); }
void rButton::SetSoftBevel(bool on) {
  button_->SetSoftBevel(on);
  emit PropertyChanged(QStringLiteral("SoftBevel"));
}

QPixmap rButton::PictureNormal() const { return button_->PictureNormal(); }
void rButton::SetPictureNormal(const QPixmap& p) {
  button_->SetPictureNormal(p);
  emit PropertyChanged(QStringLiteral("PictureNormal"));
}

bool rButton::ShowFocusRect() const { return button_->ShowFocusRect(); }
void rButton::SetShowFocusRect(bool on) {
  button_->SetShowFocusRect(on);
  emit PropertyChanged(QStringLiteral("ShowFocusRect"));
}

void rButton::SetEnabled(bool on) {
  // Disabling the composite also disables the inner button, which then paints its caption in the
  // palette's disabled colour.
  setEnabled(on);
  emit PropertyChanged(QStringLiteral("Enabled"));
}

QFont rButton::HostFont() const { return parentWidget() ? parentWidget()->font() : QApplication::font(); }

void rButton::InitProperties() {
  ownPicture1_ = QPixmap();
  ownPicture2_ = QPixmap();
}

void rButton::ReadProperties(const StoredSettings& s) {
  // Every setter emits PropertyChanged, so a read raises one notification per property, 13 in all.
  // The icon is set before the pointer, and the pointer call applies the final pair.
  SetBackColor(s.Read(QStringLiteral("BackColor"), kPlateColour).value<QColor>());
  SetForeColor(s.Read(QStringLiteral("ForeColor"), QColor(Qt::black)).value<QColor>());
  SetFont(s.Read(QStringLiteral("Font"), HostFont()).value<QFont>());
  SetBorderStyle(static_cast<short>(s.Read(QStringLiteral("BorderStyle"), 1).toInt()));
  SetCaption(s.Read(QStringLiteral("Caption"), kDefaultCaption).toString());
  SetMouseIcon(s.Read(QStringLiteral("MouseIcon"), QPixmap()).value<QPixmap>());
  SetMousePointer(static_cast<short>(s.Read(QStringLiteral("MousePointer"), 0).toInt()));
  SetPictureOver(s.Read(QStringLiteral("PictureOver"), QPixmap()).value<QPixmap>());
  SetPicturePosition(s.Read(QStringLiteral("PicturePosition"), 2).toInt());
  SetSoftBevel(s.Read(QStringLiteral("SoftBevel"), false).toBool());
  SetPictureNormal(s.Read(QStringLiteral("PictureNormal"), QPixmap()).value<QPixmap>());
  SetShowFocusRect(s.Read(QStringLiteral("ShowFocusRect"), false).toBool());
  SetEnabled(s.Read(QStringLiteral("Enabled"), true).toBool());
}

void rButton::WriteProperties(StoredSettings& s) const {
  // Pictures bypass Write: a null picture removes its key, so ReadProperties falls back to an
  // empty pixmap, while any other picture is stored as is.
  auto writePicture = [&s](const QString& name, const QPixmap& p) {
    if (p.isNull()) s.values().remove(name);
    else s.values().insert(name, p);
  };
  s.Write(QStringLiteral("BackColor"), BackColor(), kPlateColour);
  s.Write(QStringLiteral("ForeColor"), ForeColor(), QColor(Qt::black));
  s.Write(QStringLiteral("Font"), Font(), HostFont());
  s.Write(QStringLiteral("BorderStyle"), static_cast<int>(BorderStyle()), 1);
  s.Write(QStringLiteral("Caption"), Caption(), kDefaultCaption);
  writePicture(QStringLiteral("MouseIcon"), mouseIcon_);
  s.Write(QStringLiteral("MousePointer"), static_cast<int>(MousePointer()), 0);
  writePicture(QStringLiteral("PictureOver"), PictureOver());
  s.Write(QStringLiteral("PicturePosition"), PicturePosition(), 2);
  s.Write(QStringLiteral("SoftBevel"), SoftBevel(), false);
  writePicture(QStringLiteral("PictureNormal"), PictureNormal());
  s.Write(QStringLiteral("ShowFocusRect"), ShowFocusRect(), false);
  s.Write(QStringLiteral("Enabled"), Enabled(), true);
}

void rButton::Relayout() {
  shape_->setGeometry(0, 0, width(), height());
  // Below 40 x 20 twips there is no room for the inner button: it shrinks to nothing.
  const int wTw = qMax(0, ui::Twips(shape_->width()) - 40);
  const int hTw = qMax(0, ui::Twips(shape_->height()) - 20);
  // A plate of 1200 x 400 twips places the button at 20, 10 with a size of 1160 x 380 twips.
  button_->setGeometry(ui::Px(ui::Twips(shape_->x()) + 20), ui::Px(ui::Twips(shape_->y()) + 10), ui::Px(wTw),
                       ui::Px(hTw));
}

void rButton::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
}

// A press on the frame is taken so that its release comes here; only the release is reported.
void rButton::mousePressEvent(QMouseEvent* e) { e->accept(); }

// Only presses on the plate margin reach this handler, because SkinButton accepts its own mouse
// events.
void rButton::mouseReleaseEvent(QMouseEvent* e) {
  short b = controls::MouseButtonOf(e), s = controls::MouseShiftOf(e);
  float x = controls::TwipsX(e), y = controls::TwipsY(e);
  emit MouseUp(b, s, x, y);
}
