// The text mode: what the window shows at a moment, as UTF-8 text or as one JSON object.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

#include "calendar/augenblick.h"

// Writes the window's content at moment in reading order, plus the next change of period.
void TextAusgeben(Augenblick moment, std::FILE* aus);

// Writes the same as one JSON object on one line.
void JsonAusgeben(Augenblick moment, std::FILE* aus);

// The same two as text: the view, and the JSON object with its line end.
std::string TextAnsicht(Augenblick moment);
std::string JsonZeile(Augenblick moment);
