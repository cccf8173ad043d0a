#pragma once
// The values that tell this workstation apart (its id, the names of its work tables) and the GUID texts
// they are made from; start-up and the sign-in fix them.
#include <QByteArray>
#include <QString>

// GUID text of 36 characters, its bytes in memory order (see GuidBytesText).
QString NewGuidText();
QString NewGuidTextOrEnd();
// The text of 16 GUID bytes: two upper-case hex digits each, dashes after digits 8, 12, 16 and 20.
QString GuidBytesText(const QByteArray& bytes);

// TempDB and Licence under HKCU\Software\VEROTAN, created once and never changed.
void FixWorkTableNames();
void FixWorkstationId();
