#pragma once
// Display formats of the typed numbers (postcodes, business registration numbers) shared by the typed
// edit and the formatting helpers, so a number looks the same wherever it is shown.
#include <QString>

namespace text {

// A postcode: six digits become "ddd-ddd" (the older codes), five digits stay as they are (the current
// codes). Blanks and dashes typed around the digits are dropped. Any other count of digits is returned
// as its digits; a text holding anything else than digits, blanks and dashes is returned unchanged.
QString FormatPostcode(const QString& text);

// A business registration number "ddd-dd-ddddd": the dashes go in after the third and the fifth digit
// as far as the digits reach ("1234" gives "123-4"). More than ten digits are no business number and are
// returned as digits; a text holding anything else than digits, blanks and dashes is returned unchanged.
QString FormatBusinessNumber(const QString& text);

}  // namespace text
