#pragma once
// The forwarding ledger's print control: the host hands it the ledger lines (13 fields each), then asks
// it to print; it draws the blank ruled form on every page, 21 lines a page, and fills the lines in. It
// shows nothing of its own.
#include <QMap>
#include <QStringList>
#include <QWidget>

namespace print { class Printer; }

class mainj : public QWidget {
 public:
  explicit mainj(QWidget* parent = nullptr);

  static constexpr int kLinesPerPage = 21;
  static constexpr int kFields = 13;

  // Keeps the fields as line line_num (from 0) and makes it the last line printed; a negative number is
  // refused (false).
  bool line_cont(int line_num, const QStringList& scont);
  // Lines 1 to line_count as one job on the current printer: Eday 'yyyy-mm-dd', offsets in millimetres,
  // the ruling's width in device pixels.
  void menu_print(const QString& Eday, float xpos, float ypos, int wdLine);
  void menu_print(print::Printer& p, const QString& Eday, float xpos, float ypos, int wdLine);
  // One line in row lineNum (1 to 21) of the page, numbered ct; a line without 13 fields prints nothing.
  void Print_Jusun_Cont(print::Printer& p, float posx, float posy, int ct, int lineNum, const QStringList& scont) const;
  // The blank form with its date; a date that does not split into three parts draws nothing.
  void Print_Jusun_Form(print::Printer& p, float posx, float posy, const QString& Eday, const QString& kWeek) const;
  // At most lngLength code-page-949 bytes of the text; a double-byte character is never split.
  static QString LeftH(const QString& strString, int lngLength);

  int line_count() const { return line_count_; }

 private:
  int line_count_ = 0;
  QMap<int, QStringList> line_text_;
};
