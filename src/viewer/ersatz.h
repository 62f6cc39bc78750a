// Book text for a window that draws code page 437: the common characters the code page lacks
// written as it can, the rest counted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The well-formed UTF-8 text with each character that code page 437 lacks written as the code page
// can: dashes as "-", typographic quotes as '"' and "'", "€" as "EUR", "…" as "...", and so on.
// Characters without such a form stay as they are (the window shows them as '?'); fehlend counts
// them up.
std::string Cp437Tauglich(std::string_view utf8, std::size_t& fehlend);
