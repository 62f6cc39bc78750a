// Measuring text in the window system's font, for programs that lay out text themselves.
#pragma once

#include "platform/pm.h"

#include <string_view>

// The advance width of a code page 437 text in logical pixels, as GpiCharStringAt would move the
// current position (rounded up); 0 while the window system is not open.
LONG TextmassBreite(std::string_view text);

// A character cell in logical pixels (rounded up): its part above the base line, and its whole
// height (above plus below). 0 while the window system is not open.
LONG TextmassAufstieg();
LONG TextmassZellenhoehe();
