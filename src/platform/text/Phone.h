#pragma once
// Telephone numbers shown with dashes, the dash pattern chosen by the number's length.
#include <QString>

namespace text {

// Cleans the text (every "-", the blanks at both ends, every ")") and dashes it by its length:
// up to 6 characters as they are, 7 "000-0000", 8 "0000-0000", 9 "00-000-0000", 10 "00-0000-0000"
// when it starts with "02" else "000-000-0000", 11 "000-0000-0000", 12 or more an empty text.
// A cleaned text of 7 to 11 characters that is not all digits comes back cleaned but undashed.
QString FormatPhoneByLength(const QString& phone);

}  // namespace text
