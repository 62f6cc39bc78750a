// The book format of view.exe: a UTF-8 text file with a title, headings, paragraphs, lists and fixed lines.
//
// One line is one of:
//   # TEXT        a comment, ignored
//   @titel TEXT   the book's title, shown in the viewer's title bar; exactly once
//   = TEXT        a heading
//   == TEXT       a subheading
//   - TEXT        an item of a list
//   |TEXT         a fixed line, shown as it stands and not joined with others (tables); the text
//                 starts right after the bar, so its blanks are kept
//   (empty)       ends the paragraph or list item before it
//   TEXT          body text: lines that follow each other form one paragraph, and a line right
//                 after a list item continues that item; the viewer wraps both to its width
//
// A line may end in CR LF. A tab counts as one blank. Any other control character, a byte
// sequence that is not UTF-8, a missing or second title, an unknown @ directive or a heading with
// more than two '=' makes the file no book; the reader then says which line is wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Blockart { Ueberschrift, Unterueberschrift, Absatz, Punkt, Fest };

// One heading, paragraph, list item or fixed line; the text is UTF-8.
struct Block {
    Blockart art;
    std::string text;
    bool operator==(const Block&) const = default;
};

struct Buch {
    std::string titel; // UTF-8
    std::vector<Block> bloecke;
};

// A book larger than this is refused rather than read into memory.
inline constexpr std::size_t kBuchHoechstgroesse = 1 << 20;

// Reads the text of a book file into buch. On failure returns false and puts one sentence into
// fehler, with the line number where one is to blame.
bool BuchLesen(std::string_view inhalt, Buch& buch, std::string& fehler);
