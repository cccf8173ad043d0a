// Kept apart from the other formats: the phone format lives with the typed edit.
#include "platform/text/Phone.h"
#include "shell/Formatting.h"

QString FormatPhoneNumber(const QString& text) { return text::FormatPhoneByLength(text); }
