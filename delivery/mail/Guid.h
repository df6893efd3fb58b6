#pragma once
// Identities and boundaries of messages and parts.
#include <QString>

namespace ormbel::mail {

// A new GUID as 36 characters: upper-case hexadecimal digits in groups 8-4-4-4-12, no braces.
QString newguidtext();

} // namespace ormbel::mail
