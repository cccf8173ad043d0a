#pragma once
// The six search-as-you-type fields of an entry panel (the two parties, the vehicle, the two places and
// the goods) with the list under each, as the dispatch and the order intake entry panels both have them.
class QListWidget;
class rTextBox;

struct EntryLookupFields {
  enum class Lookup { 매출처, 매입처, 차량번호, 상차지, 하차지, 품목 };

  rTextBox *매출처 = nullptr, *매입처 = nullptr, *차량번호 = nullptr, *상차지 = nullptr, *하차지 = nullptr,
           *품목 = nullptr;
  // The search lists floating under their fields.
  QListWidget *lst매출처 = nullptr, *lst매입처 = nullptr, *lst차량번호 = nullptr, *lst상차지 = nullptr,
              *lst하차지 = nullptr, *lst품목 = nullptr;

  rTextBox* InputOf(Lookup l) const {
    switch (l) {
      case Lookup::매출처: return 매출처;
      case Lookup::매입처: return 매입처;
      case Lookup::차량번호: return 차량번호;
      case Lookup::상차지: return 상차지;
      case Lookup::하차지: return 하차지;
      case Lookup::품목: return 품목;
    }
    return nullptr;
  }

  QListWidget* ListOf(Lookup l) const {
    switch (l) {
      case Lookup::매출처: return lst매출처;
      case Lookup::매입처: return lst매입처;
      case Lookup::차량번호: return lst차량번호;
      case Lookup::상차지: return lst상차지;
      case Lookup::하차지: return lst하차지;
      case Lookup::품목: return lst품목;
    }
    return nullptr;
  }
};
