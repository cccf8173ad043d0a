#pragma once
// The common body of the two layout editors: the user clicks item buttons in the order wanted, each
// click adds a column at the right end of the opener's list grid and saves the layout at once.
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QVector>

#include "controls/rButton.h"
#include "controls/rLabel.h"
#include "platform/ui/Form.h"
#include "printing/LayoutTarget.h"
#include "printing/Layouts.h"

class QVBoxLayout;

namespace layouts {

// The transport kinds, one per view of the transport status screen.
extern const QStringList kTransportKinds;

class LayoutEditor : public ui::Form {
 public:
  struct Config {
    LayoutTable table;
    QStringList captions;       // caption of item button i is captions[i], standing for item i + 1
    QStringList kinds;          // the kinds whose list grid the editor can work on
    int firstComparedColumn;    // header columns before this one are never compared
    int keptColumns;            // "한칸 지우기" removes a column only while more than this many remain
    bool protectTitles;         // "기본출력폼" and "배차일보" cannot be deleted
    int width;                  // window size in twips
    int height;
  };
  LayoutEditor(const QString& name, Config config, QWidget* parent = nullptr);

  // The opener's list screen; set before the editor is shown.
  void SetTarget(const LayoutTarget& target) { target_ = target; }
  void SetTarget(grid::Spread* sp, bool* noEvents, QComboBox* cboReport = nullptr) {
    target_ = LayoutTargetOf(sp, noEvents, cboReport);
  }

  // Hidden state: the kind, the title, the order list and the width list.
  QLineEdit* txt작업대상폼;
  QLineEdit* txtsubject;
  QLineEdit* txtValue;
  QLineEdit* txtLength;
  QVector<rButton*> 제목;
  QVector<rLabel*> 제목Label;
  QMap<int, QPushButton*> 버튼배열;

  void Form_Activate() override;
  void 제목_Click(int index);
  void 버튼배열_Click(int index);

 protected:
  void Form_Load() override;
  // Places the item buttons in the window; each editor has its own arrangement.
  virtual void BuildItemPanels(QVBoxLayout* body) = 0;
  rButton* MakeItemButton(int index);

  const Config config_;

 private:
  // The opener's grid when the kind is one the editor knows, else none.
  const LayoutTarget* Target() const;
  void Save();
  void RemoveLastColumn();
  void DeleteLayout();
  QString Kind() const { return Trimmed(txt작업대상폼->text()); }
  QString Title() const { return Trimmed(txtsubject->text()); }

  LayoutTarget target_;
};

}  // namespace layouts
