#pragma once
// The state every screen shares for the whole run: connections, the signed-in account, workstation
// values, and the values popups leave for the screens that opened them.
#include <QList>
#include <QString>
#include <QStringList>
#include <QPointer>

#include "platform/db/Db.h"

class QWidget;

// A text that always holds exactly N characters: shorter values are padded with blanks, longer ones cut.
template <int N>
class FixedText {
 public:
  FixedText() : s_(N, QChar(' ')) {}
  FixedText(const QString& v) { *this = v; }  // NOLINT: assigns like the fixed-length strings it stands for
  FixedText& operator=(const QString& v) {
    s_ = v.left(N);
    if (s_.size() < N) s_ += QString(N - s_.size(), QChar(' '));
    return *this;
  }
  const QString& str() const { return s_; }
  operator const QString&() const { return s_; }  // NOLINT
  static constexpr int width = N;

 private:
  QString s_;
};

// ---- connections and the shared recordsets ----
inline db::ConnectionPtr gCentralDb;   // central catalog VEROTAN
inline db::ConnectionPtr gCompanyDb;   // the signed-in member company's own database
inline db::ConnectionPtr gVacsDb;      // virtual-account catalog VACS
inline db::ConnectionPtr gLocalDb;     // local postcode file opened with a restored backup
// Kept for the screens that name them; a procedure runs its own local query, because an event handler may
// run while another waits and a shared recordset would be overwritten under it.
inline QString gSql;
inline db::Recordset gRs;
inline db::Recordset gRs2;
inline db::Recordset gRs4;

// ---- sign-in, workstation and start-up values ----
inline QString gSettingsPath;
inline bool gConnected = false;
inline bool gLoggedIn = false;
inline bool gNoErrorTrap = false;
inline QString gLoginId;
inline QString gUserName;
inline QString gUserPhone;
inline QString gCompanyId;
inline QString gBusinessAddress;
inline FixedText<36> gWorkstationId;
inline FixedText<35> gWorkTableName;
inline FixedText<36> gWorkTableName2;
inline QString gUpdaterFileName;
inline QString gUpdaterArgument;
inline QString gServerVersion;
inline int gGridRowHeight = 0;
inline int gGridColumn = 0;
inline bool gFormLoading = false;

// ---- company values ----
inline QString gVirtualAccount;
inline QString gOwnBankName;
inline QString gOwnAccountHolder;
inline QString gOwnAccountNumber;
inline QString gOwnMobileNumber;
inline QString gVirtualAccountBalance;
inline QString gCompanyName;
inline QString gBaroCorpNum;
inline QString gBaroUserId;
inline QString gBaroPassword;

// ---- values other subsystems exchange among their own screens ----
inline QString gSavedSearchCriteria;
inline bool gPopupCancelled = false;
inline bool gSettleOk = false;
inline double gSettleAmount = 0;
inline QString gSettleDate;
inline QString gSettleMemo1;
inline QString gSettleMemo2;
inline QString gWithdrawAmount;
inline QString gWithdrawSenderName;
inline QString gWithdrawBankName;
inline QString gWithdrawBankCode;
inline QString gWithdrawAccount;
inline QString gWithdrawHolder;
inline QString gWithdrawMobile;
inline QString gMailTo;
inline QString gMailFrom;
inline QString gMailFromName;
inline QString gMailTitle;
inline QPointer<QWidget> gTransportAllView;
inline QPointer<QWidget> gTransportClientView;
inline QPointer<QWidget> gTransportForwarderView;
inline QPointer<QWidget> gTransportVehicleView;
inline QPointer<QWidget> gTransportOtherView;
inline QString gTransportViewTitle;
inline QString gOwnPhoneNumber;
inline QString gXroshotIdDefault;
inline QString gXroshotPasswordDefault;
inline QString gXroshotAccessIp;
inline bool gTransferIsUpload = false;
inline int gUploadState = 0;
inline db::ConnectionPtr gStampDb;
inline db::Recordset gStampRs;
inline QString gFaxRecipientName;
inline QString gFaxDocumentKind;
inline QString gFaxNumber;

// Sets gWorkTableName and gWorkTableName2 ("2" after the padded first name) from the registry value.
void SetWorkTableNames(const QString& tempDb);
