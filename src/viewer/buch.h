// The book format of view.exe: a UTF-8 text file with a title, headings, paragraphs, lists, fixed
// lines, links and a table of contents.
//
// One line is one of:
//   # TEXT        a comment, ignored
//   @titel TEXT   the book's title, shown in the viewer's title bar; exactly once
//   @inhalt TEXT  the contents: a heading TEXT and below it one list item per chapter (every '='
//                 heading but this one), each a link to its chapter; at most once. TEXT may end
//                 in {#NAME} as a heading's does.
//   = TEXT        a heading (a chapter)
//   == TEXT       a subheading
//                 A heading may end in {#NAME}: links lead to it by NAME (letters, digits, '-'
//                 and '_'); the mark is not shown.
//   - TEXT        an item of a list
//   |TEXT         a fixed line, shown as it stands and not joined with others (tables); the text
//                 starts right after the bar, so its blanks are kept
//   (empty)       ends the paragraph or list item before it
//   TEXT          body text: lines that follow each other form one paragraph, and a line right
//                 after a list item continues that item; the viewer wraps both to its width
//
// In body text and list items, [TEXT](#NAME) is a link: TEXT is shown, and following it leads to
// the heading named NAME. A link stands within one line. Anything else in brackets is plain text.
//
// The file may start with a UTF-8 byte-order mark. Carriage returns before a line's end belong to
// the line end (CR LF files). A tab counts as one blank. Any other control character, a byte
// sequence that is not UTF-8, a missing or second title, a second contents, an unknown @
// directive or a heading with more than two '=' makes the file no book; the reader then says
// which line is wrong. A link to a name no heading has, or a name given twice, is only warned of:
// the book is still shown, the link as plain text. Characters the window's code page 437 lacks are
// written as it can (Cp437Tauglich: "–" as "-", "€" as "EUR"); one warning counts the others.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class Blockart { Ueberschrift, Unterueberschrift, Absatz, Punkt, Fest };

// A link in a block's text: its characters [anfang, ende) (counted in characters, not bytes) lead
// to the block ziel.
struct Verweis {
    std::size_t anfang = 0;
    std::size_t ende = 0;
    std::size_t ziel = 0;
    bool operator==(const Verweis&) const = default;
};

// One heading, paragraph, list item or fixed line; the text is UTF-8, without link marks.
struct Block {
    Blockart art;
    std::string text;
    std::vector<Verweis> verweise = {};
    std::string name = {}; // what links call a heading ("" if nothing)
    bool operator==(const Block&) const = default;
};

struct Buch {
    std::string titel; // UTF-8
    std::vector<Block> bloecke;
    std::vector<std::string> warnungen = {}; // one sentence each, with its line number
    bool mitInhalt = false;                  // it has its contents (@inhalt)
};

// A book larger than this is refused rather than read into memory.
inline constexpr std::size_t kBuchHoechstgroesse = 1 << 20;

// Reads the text of a book file into buch. On failure returns false and puts one sentence into
// fehler, with the line number where one is to blame.
bool BuchLesen(std::string_view inhalt, Buch& buch, std::string& fehler);

// The book's warnings on standard error, each line led by the program's name and the book's path:
// the first few and how many more, so that a book of thousands of broken links still gives a
// short report.
void WarnungenAusgeben(const char* programm, const std::string& pfad,
                       const std::vector<std::string>& warnungen);

// The text without the characters of weg at its start and end.
std::string_view Getrimmt(std::string_view text, std::string_view weg = " ");
