#pragma once
// The caller-id list of the order entry screens (sp1): one row per received call, the time in the tag
// of column 1, the number as shown in column 2 with the call's key (cid번호리스트.일련번호) in its tag,
// company, contact and memo in columns 3 to 5.
class QWidget;
namespace grid {
class Spread;
}

namespace freight {

// A click on row `row` of the list: a number the caller-id book does not hold yet (looked up without
// "-" and ")") opens the registration popup for that call, modeless under `owner`; a registered number,
// the header row and a row beyond the list do nothing. One popup serves every click.
void OpenCallerIdPopup(QWidget* owner, grid::Spread& list, int row);

}  // namespace freight
