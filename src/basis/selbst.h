// The running program's own directory, from /proc/self/exe: where it looks for its helpers, host
// modules and books.
#pragma once

#include <string>

// "/" for a program at the root; "" without /proc or when the path does not fit.
std::string EigenesVerzeichnis();
