// The text mode: what the window shows at a moment, as UTF-8 text or as one JSON object.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

// Writes the window's content at moment in reading order, plus the next change of period.
void TextAusgeben(std::time_t moment, std::FILE* aus);

// Writes the same as one JSON object on one line.
void JsonAusgeben(std::time_t moment, std::FILE* aus);

// The same two as text: the view, and the JSON object with its line end.
std::string TextAnsicht(std::time_t moment);
std::string JsonZeile(std::time_t moment);
