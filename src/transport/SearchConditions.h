#pragma once
// The condition search of the transport list: 29 criteria on the fields of the dispatch record, the
// conditions they make (bound values, never typed text in the statement), and the saved form of what
// was filled in, which the next opening in the run shows again.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class rButton;
class rTextBox;
namespace ui {
class DTPicker;
}

namespace transport {

enum class CriterionKind { Text, Amount, Date };

struct Criterion {
  const char* caption;  // shown beside the input
  const char* column;   // the column of vw_배차일보 it tests, also the input's name
  CriterionKind kind;
};

constexpr int kCriteriaCount = 29;
// The criteria in the order of the saved form.
const Criterion* Criteria();

// The extra conditions of a window's list: fragments each beginning with " and ", with their values.
struct SearchConditions {
  QString sql;
  QVariantList params;
  bool IsEmpty() const { return sql.isEmpty(); }
};

// One value per criterion, in order: a text input as typed, an amount input's plain number, a date as
// 'yyyy-mm-dd' or empty text when none is ticked.
// A text makes " and <column> like ?" (blanks around it removed; "*" any run of characters, "?" one
// character, every other character itself); an amount other than 0 makes " and <column> = ?" on the
// number; a date makes " and <column> = ?".
SearchConditions BuildConditions(const QStringList& values);

// The saved form: the 29 parts (texts trimmed) joined with "^", a "^" or "\" inside a part written
// after a "\" so that every text comes back as typed.
QString SaveCriteria(const QStringList& parts);
// The parts of a saved form; nothing when it is empty or does not hold exactly 29 parts.
std::optional<QStringList> LoadCriteria(const QString& saved);

}  // namespace transport

// The condition search popup: fills the opener's conditions on "찾기" and keeps what was filled in for
// the next opening (gSavedSearchCriteria); "닫기" hands back nothing.
class pop조건검색 : public ui::Form {
 public:
  pop조건검색();

  // The opener's conditions, written on "찾기".
  transport::SearchConditions* conditions = nullptr;

  QFrame* backPanel = nullptr;
  QMap<int, rButton*> 버튼배열;
  QLabel* 설명 = nullptr;
  // The inputs in criteria order: a text box for text and amount criteria, a date box for dates.
  QList<QWidget*> inputs;
  rTextBox* TextInput(int index) const;
  ui::DTPicker* DateInput(int index) const;

  void 버튼배열_Click(int index);
  void save_findString();
  void load_findString();
  // The values of the inputs as BuildConditions takes them.
  QStringList Values() const;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void BuildSearchCondition();
};
