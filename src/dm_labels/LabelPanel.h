#pragma once
// The three-state panel as the label designer uses it: a caption in a font with a nine-way alignment
// code, a place and size in twips kept with their fractions, and its mouse events with X and Y in twips
// relative to the panel. The resize handles are the same control without a caption.
#include <QLabel>
#include <functional>

#include "dm_labels/LabelSettings.h"

namespace controls { class SkinButton; }

namespace dm {

// An element of a button array of the label windows: the skinned push button with a bold 9-point caption.
controls::SkinButton* ArrayButton(QWidget* parent, int index, const QString& caption);

class LabelPanel : public QLabel {
 public:
  LabelPanel(QWidget* parent, const QString& name);

  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void SetLeft(double v);
  void SetTop(double v);
  // A panel is never made narrower or lower than kMinimumSize.
  void SetWidth(double v);
  void SetHeight(double v);
  static constexpr double kMinimumSize = 70;

  bool Visible() const { return !isHidden(); }
  void SetVisible(bool on) { setVisible(on); }
  void ZOrder() { raise(); }

  const FieldFont& Font() const { return font_; }
  void SetFont(const FieldFont& f);
  int Alignment() const { return align_; }
  void SetAlignment(int code);

  // The panel's place, size, font and alignment as one field of the label layout.
  FieldLayout Layout() const;
  void SetLayout(const FieldLayout& l);

  // Button: 1 left, 2 right, 4 middle; Shift: 1 shift, 2 ctrl, 4 alt.
  using MouseHandler = std::function<void(int button, int shift, double x, double y)>;
  MouseHandler MouseDown, MouseMove, MouseUp;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Place();
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  FieldFont font_;
  int align_ = AlignLeft;
};

}  // namespace dm
