// The entry panel of the shipper order screen: a new order, loading an order, saving, the fields.
#include "controls/OptionArray.h"
#include "controls/rTextBox.h"
#include "shipper_orders/frm화주오더등록.h"

void frm화주오더등록::WireEntryEvents() {}
void frm화주오더등록::신규(bool, bool) {}
void frm화주오더등록::LoadOrder(int, int) {}
void frm화주오더등록::SaveOrder() {}
void frm화주오더등록::스피드검색저장() {}
bool frm화주오더등록::화물정보전송_직접() { return false; }
bool frm화주오더등록::화물정보갱신_직접() { return false; }
void frm화주오더등록::ComposeCargoSummary() {}
void frm화주오더등록::SyncArrivalKind() {}
void frm화주오더등록::LookupLastPostpaid() {}
void frm화주오더등록::SaveClientMemo() {}
void frm화주오더등록::LookupPaymentOfLastOrder() {}
void frm화주오더등록::LookupDayMemo() {}
void frm화주오더등록::CallerIdClicked(int, int) {}
