// The X resource database as xrdb leaves it on the root window (RESOURCE_MANAGER): the value a
// fully named resource such as "Xft.dpi" has under the X resource manager's matching rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value of the resource `name` (components joined by '.', no wildcards) in the text of a
// resource database, or nothing when no entry matches. Entries may use '*' (any number of
// components), '?' (one component) and '.'; of several that match, the most specific wins, as
// the X resource manager decides.
std::optional<std::string> RessourceSuchen(std::string_view datenbank, std::string_view name);
