// The book as plain UTF-8 text for a terminal (view.exe --print).
#pragma once

#include "viewer/buch.h"

#include <string>

// The title and the blocks, wrapped at spalten columns: headings underlined, list items marked
// "- " and indented, fixed lines as they stand, a blank line between blocks. Characters that
// code page 437 lacks come out as '?', as the window would draw them.
std::string BuchAlsText(const Buch& buch, int spalten);
