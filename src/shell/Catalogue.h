#pragma once
// The thirty numbered dispatch items: the caption the list screens and layout editors show, and the
// dispatch column (배차일보 / vw_배차일보) a list is ordered by when that caption is chosen. Layouts store
// the item numbers; the company's own column titles of the order intake log come from 주선사타이틀.
#include <QString>
#include <QVariant>

struct DispatchItem {
  int number;
  const char* caption;  // UTF-8
  const char* column;   // UTF-8
};

// Items 1 to 30 in number order.
const DispatchItem* DispatchItems();
constexpr int kDispatchItemCount = 30;

// The caption of an item, given as a number or as text ("5", " 5 ", 5); anything but "1" to "30"
// (after trimming) gives the empty text.
QString FieldCaption(const QVariant& item);

// The dispatch column behind a caption (exact match); any other caption gives "날짜".
QString CaptionToColumnName(const QString& caption);

// The company's own title of intake-log column n (T<n> of the first row of 주선사타이틀 on gCompanyDb).
// Only a column number is accepted; anything else, a missing table, column or row, or a failed read
// gives the empty text, and nothing is shown.
QString UserColumnTitle(const QVariant& n);
