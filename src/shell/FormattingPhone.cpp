// Kept apart from the other formats: the phone format lives with the typed edit.
#include "shell/Formatting.h"

#if __has_include("platform/text/Phone.h")
#include "platform/text/Phone.h"
#else
namespace text {
QString FormatPhoneByLength(const QString& text);
}
#endif

QString FormatPhoneNumber(const QString& text) { return text::FormatPhoneByLength(text); }
