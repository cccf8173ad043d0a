#pragma once
// The check of a business registration number (or, longer than 12 characters, a resident registration
// number) typed into a registration screen, shared by the client and vehicle screens.
#include <QString>

struct BusinessNumberCheck {
  bool accepted = true;
  QString text;     // what the box shows afterwards: digits typed without dashes come back dashed
  QString message;  // why it was refused
};

// Checks the shape of the number (its parts' lengths), not a check digit. Digits typed without dashes
// are dashed as 000-00-00000 or 000000-0000000, every digit kept (leading zeros too). An empty text,
// and texts with more dashes than either form has, pass unchecked.
BusinessNumberCheck CheckBusinessNumber(const QString& shown);
