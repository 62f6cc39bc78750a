// The book as one HTML page for a web browser: the blocks the viewer shows, its links as anchors
// within the page.
#pragma once

#include "viewer/buch.h"

#include <string>
#include <string_view>

// The language of a book by its file name, as the viewer names its books (SprachName): "en" for
// "Zonaklok.en.INF" (a stem, two or three lowercase letters, an extension), "de" for a name
// without such a part, which is a German book.
std::string BuchSprache(std::string_view pfad);

// The text with &, <, >, " and ' as character references: safe both between tags and in a quoted
// attribute value.
std::string HtmlMaskiert(std::string_view text);

// The anchor of block i within the page: its name where links call it by one, else one made from
// its number that no name can take ("block.7": a name has no '.').
std::string Anker(const Buch& buch, std::size_t i);

// Whether the book has its contents (@inhalt); a list of chapters the book wrote by hand is not
// its contents.
inline bool HatInhalt(const Buch& buch) { return buch.mitInhalt; }

// A self-contained HTML5 page in UTF-8 for the book in the language sprache: its title, a list of
// the chapters if the book has no contents of its own, then every block as the viewer shows it
// (headings with their anchors, paragraphs, list items as lists, runs of fixed lines as
// preformatted text), links as links to anchors. Every text of the book is masked
// (HtmlMaskiert): a book cannot put markup into the page. The style is inline; no scripts.
std::string BuchAlsHtml(const Buch& buch, std::string_view sprache);
