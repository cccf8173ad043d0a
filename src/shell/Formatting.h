#pragma once
// Text formats the screens and printed documents share: amounts in Korean number words, number texts
// with separators, byte-counted cuts, and phone numbers, postcodes and business numbers as the typed
// inputs show them.
#include <QString>

// A whole amount of 1 to 16 decimal digits (up to thousands of 조: every amount the program takes, and
// its total with the VAT) in Korean number words ending in "원" ("12345" gives "일만이천삼백사십오원",
// "0" gives "원"). The empty text, more than sixteen characters, a sign or any other character than a
// digit gives the empty text.
QString AmountInKoreanWords(const QString& digits);

// A number text for display: the whole part with thousands separators, the fraction cut (not rounded)
// to `decimals` places (to at most 3 when decimals is 0 or less). A result of "0" is the empty text.
QString FormatNumberText(const QString& number, short decimals);

// The characters of a text that fit from byte startByte (1 = the first) within byteCount bytes of the
// Korean ANSI code page, never half a double-byte character. byteCount receives the number of
// characters returned.
QString MidBytes(const QString& text, short& startByte, short& byteCount);

// The text as the typed inputs of phone numbers, postcodes and business numbers show it (the same
// formatter): the digits kept up to the type's length and dashed, anything else dropped
// ("(02)1234-5678" gives "02-1234-5678", "1234567" as a postcode "123-456", "abc" the empty text).
QString FormatPhoneNumber(const QString& text);
QString FormatPostcode(const QString& text);
QString FormatBusinessNumber(const QString& text);
