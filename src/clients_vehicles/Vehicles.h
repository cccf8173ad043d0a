#pragma once
// The company's own vehicles (차량정보): the list, one vehicle's record, the writes that carry a changed
// vehicle number into every record naming the vehicle, and the copy of an other vehicle (기타차량) into
// the central member vehicles (차량관리).
#include <QList>
#include <QString>

#include "clients_vehicles/Clients.h"
#include "platform/db/Db.h"

namespace vehicles {

// One row of 차량정보 as the vehicle screen writes it. The consignment dates are 'yyyy-mm-dd' or empty
// (stored as NULL). 설치일자 is written by the insert only.
struct VehicleRecord {
  QString 차량번호, 기사명, 전화번호, 톤수, 차종, 주민번호, 사업자번호, 사업자명, 대표자명, 업태, 종목, 차고지;
  int 운송구분 = 0;  // 0 직영, 1 위수탁
  int 차량구분 = 0;  // 0 등록, 1 기타차량
  QString 사업장우편번호, 주소번, 이메일주소, 은행명, 예금주, 계좌번호, 경리담당자, 차량담당자, 위수탁시작, 위수탁종료, 메모;
  int 부가세사용 = 1;
};

// The list: kind "등록차량" only 차량구분 0, "기타차량" only 1, anything else every vehicle; field
// "이동전화번호", "기사명" or "차량번호" keeps the rows whose column holds the typed word anywhere (typed
// text, no pattern); another field or an empty word keeps every row. Ordered by the number.
db::Recordset ListVehicles(db::Connection& company, const QString& kind, const QString& field, const QString& word);
// The vehicle's row, or an empty recordset.
db::Recordset ReadVehicle(db::Connection& company, const QString& number);
bool VehicleExists(db::Connection& company, const QString& number);
VehicleRecord RecordOf(const db::Recordset& rs);

// A new vehicle; 설치일자 is the given day ('yyyy-mm-dd').
void InsertVehicle(db::Connection& company, const VehicleRecord& r, const QString& today);
// Writes every column of the save but the number, on the row of r.차량번호.
void UpdateVehicle(db::Connection& company, const VehicleRecord& r);

// The records of the company database that name a vehicle by its number (the vehicle's own row last).
const QList<clients::NameColumn>& VehicleNumberColumns();
// Carries a new number into every one of them, in the current transaction of `company` (the caller
// begins and commits it). Tables the catalog does not hold (yet) are passed over.
void CarryVehicleNumber(db::Connection& company, const QString& oldNumber, const QString& newNumber);
// The company's member vehicles of the old number follow the new one. Returns the rows moved.
int CarryMemberVehicleNumber(db::Connection& central, const QString& companyId, const QString& oldNumber,
                             const QString& newNumber);

int DeleteVehicle(db::Connection& company, const QString& number);

// The member key of a typed phone value: every "-" and ")" removed.
QString MemberKey(const QString& phone);

enum class MemberCopy { NoPhone, Inserted, Updated, Complete, OtherCompany };
// Copies the vehicle into 차량관리 under the member key of `phoneValue`: a new member of the company, or,
// for the company's own member whose vehicle number, bank or account number is empty, the vehicle
// number, driver, bank and account number overwritten. Another company's member is left alone.
MemberCopy CopyVehicleToMemberVehicles(db::Connection& central, const QString& companyId, const QString& phoneValue,
                                       const VehicleRecord& r);

}  // namespace vehicles
