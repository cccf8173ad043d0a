// The order actions, the place search and the map of the shipper order screen.
#include "shipper_orders/frm화주오더등록.h"

void frm화주오더등록::CopyOrder() {}
void frm화주오더등록::CancelOrder() {}
void frm화주오더등록::SaveOwnerDetails() {}
void frm화주오더등록::OpenWithdrawal() {}
void frm화주오더등록::ShowVirtualAccountBalance() {}
void frm화주오더등록::SearchPlace() {}
void frm화주오더등록::ShowMapPage(QString, QString) {}
void frm화주오더등록::DisplayAddressNode(const QDomNodeList&, short) {}
