#pragma once
// The label print dialog: paper, orientation, margins, labels across and down, the start position and
// the repeat count; it opens the label designer, saves the settings to dm.ini and prints one address
// label for each selected block of the list it was opened for.
#include <QMap>
#include <QPointer>

#include "dm_labels/LabelSheet.h"
#include "dm_labels/popDMLabel.h"
#include "platform/ui/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace controls { class SkinButton; }
namespace grid { class Spread; }

// The up-down arrows beside an input: two buttons, bound to nothing.
class UpDown : public QWidget {
 public:
  UpDown(QWidget* parent, const QString& name);
  QToolButton* up = nullptr;
  QToolButton* down = nullptr;
};

class popDM : public ui::Form {
 public:
  // The dialog for the client list `list`: the labels take their texts from its selected rows.
  explicit popDM(grid::Spread* list);
  ~popDM() override;

  // Shows the dialog modally for a list, or tells the user that nothing is selected.
  static void ShowFor(grid::Spread* list);

  QGroupBox *Frame1 = nullptr, *Frame2 = nullptr;
  QLineEdit *가로라벨 = nullptr, *세로라벨 = nullptr, *반복인쇄 = nullptr, *인쇄시작위치 = nullptr;
  UpDown *가로라벨updown = nullptr, *세로라벨updown = nullptr, *반복인쇄updown = nullptr, *인쇄시작위치updown = nullptr;
  QComboBox *용지선택 = nullptr, *용지방향 = nullptr;
  QLineEdit *용지길이 = nullptr, *용지너비 = nullptr, *상단여백 = nullptr, *좌측여백 = nullptr, *하단여백 = nullptr,
            *우측여백 = nullptr;
  QMap<int, controls::SkinButton*> cmdArr;  // 0 인쇄, 1 닫기, 2 라벨편집, 3 설정저장

  // The designer, loaded hidden with the dialog.
  popDMLabel* Designer() const { return designer_; }

  // Places the designer's handles and writes every setting to dm.ini.
  void 선택툴초기화();
  void UpdateLabelGeometry();
  void PrintLabels();
  void 용지선택_Click();
  void cmdArr_Click(int index);
  // An arrow of an up-down control; `up` false for the down arrow.
  void Arrow_Click(QLineEdit* input, bool up);

  // The page and label metrics of the last geometry (mm).
  const dm::PageMetrics& Metrics() const { return metrics_; }
  double LabelHeight() const { return lh_; }
  double LabelWidth() const { return lw_; }
  QString SettingsPath() const { return path_; }

  // What the dialog's inputs say about the sheet.
  dm::SheetSetup Sheet() const;
  dm::LabelSettings CurrentSettings() const;
  // The texts of one label from a row of the list.
  dm::LabelTexts TextsOf(int row) const;

 protected:
  void Form_Load() override;

 private:
  void LoadLabelSettings();
  void ShowSampleTexts();
  QString ListText(int item, int row) const;
  QString path_;
  QPointer<grid::Spread> list_;
  QPointer<popDMLabel> designer_;
  dm::PageMetrics metrics_;
  double lh_ = 0, lw_ = 0;
};
