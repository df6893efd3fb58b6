#pragma once
// DftMail.ini: the error report's mail account, one line of six comma-separated fields
// (server, port, account, password as hex of its Base64 form, "Y" for authentication, sender).
#include "core/error/ReportMailer.h"

#include <optional>

namespace ormbel {

struct Paths;

// The account the line holds; nothing when it has fewer than six fields or a password that
// can't be decoded. Blanks around the line are ignored, and consecutive commas count as one.
// keyFile lets a password in the program's sealed form be read too.
std::optional<ReportAccount> parseDftMail(const QString& line, const QString& keyFile = {});

// The whole part of the number the text begins with (after blanks), 0 when there is none.
int leadingNumber(const QString& text);

} // namespace ormbel
