#pragma once
// What the page-range dialog leaves for the printing code that showed it. Pages count from 1 and a
// range is inclusive: page p prints when gPrintAllPages is 1, or when gPrintFromPage <= p <= gPrintToPage.
#include <cstdint>

inline int16_t gPrintCancelled = 0;  // 1 when the dialog was cancelled (or found no printer)
inline int16_t gPrintAllPages = 0;   // 1 for "all pages"
inline int16_t gPrintFromPage = 0;   // first page of the range; 0 for all pages
inline int16_t gPrintToPage = 0;     // last page of the range; 0 for all pages

// True when page p is to be printed after the dialog's OK.
inline bool PageInPrintRange(int page) {
  return gPrintAllPages == 1 || (gPrintFromPage <= page && page <= gPrintToPage);
}
