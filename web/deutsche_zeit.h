// The browser build's one time zone, German time, whose zone file is built into the program.
#pragma once

// Sets TZ to it; called before the command line is read, so that --tz comes after it.
void DeutscheZeitEinstellen();
