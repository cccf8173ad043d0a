#pragma once
// The borderless percentage window shown while a batch of invoices is issued: a bar over the steps done
// and the percentage centred on it, white where the bar covers it. While it is loaded the main window
// takes no input. Callers show it owned by the main window (frmMain::ShowOwned), set the total as the
// picture's scale width, call UpdateStatus after each step and unload it at the end; every showing is a
// new window that starts from 0.
#include <QColor>
#include <QImage>
#include <QWidget>

#include "platform/ui/Form.h"

// The picture the bar is drawn on: horizontally in steps (its scale width), vertically in twips. What is
// drawn stays in its own image, which it repaints from.
class ProgressPicture : public QWidget {
 public:
  explicit ProgressPicture(QWidget* parent);
  double ScaleWidth() const { return scaleWidth_; }
  void SetScaleWidth(double steps) { scaleWidth_ = steps; }
  double ScaleHeight() const { return ui::Twips(height()); }
  // Picture units to pixels.
  double PxX(double units) const { return scaleWidth_ > 0 ? units * width() / scaleWidth_ : 0; }
  const QImage& Image() const { return image_; }
  QImage& Canvas() { return image_; }
  QColor ForeColor{74, 84, 184};

 protected:
  void paintEvent(class QPaintEvent* e) override;
  void resizeEvent(class QResizeEvent* e) override;

 private:
  double scaleWidth_ = 0;
  QImage image_;
};

class pop진행중 : public ui::Form {
 public:
  pop진행중();

  ProgressPicture* Picture1 = nullptr;

  // Adds the steps done (never beyond the total) and draws the bar and the percentage.
  void UpdateStatus(int step);
  int Count() const { return count_; }
  // The percentage last drawn ("38%"), empty before the first step.
  const QString& Percentage() const { return percentage_; }

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  int count_ = 0;
  QString percentage_;
};

// Where a text of the given extent starts when centred in a span, in whole units: the difference rounded
// (a half to the even neighbour), then halved with the remainder dropped.
int CentredStart(double span, double extent);
