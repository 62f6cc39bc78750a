// Tests of the book as an HTML page: masking, the blocks as elements, links as anchors, the
// language by the book's name, and both help books.
#include "viewer/buch.h"
#include "viewer/buchhtml.h"
#include "viewer/buchsuche.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

Buch Gelesen(std::string_view text) {
    Buch buch;
    std::string fehler;
    EXPECT_TRUE(BuchLesen(text, buch, fehler)) << fehler;
    return buch;
}

std::string Seite(std::string_view text, std::string_view sprache = "de") {
    return BuchAlsHtml(Gelesen(text), sprache);
}

// The part of the page between <main> and </main>: the book without the page's frame and style.
std::string Inhalt(const std::string& seite) {
    const auto anfang = seite.find("<main>\n");
    const auto ende = seite.find("</main>");
    EXPECT_NE(anfang, std::string::npos);
    EXPECT_NE(ende, std::string::npos);
    return seite.substr(anfang + 7, ende - anfang - 7);
}

TEST(HtmlMaskiert, MasksWhatCouldStartMarkupOrEndAnAttribute) {
    const struct {
        std::string_view text, maskiert;
    } faelle[] = {
        {"", ""},
        {"Tarifzeit 3", "Tarifzeit 3"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"A & B", "A &amp; B"},
        {"&amp;", "&amp;amp;"},
        {"\"x\" 'y'", "&quot;x&quot; &#39;y&#39;"},
        {"Gebührenzähler ──>", "Gebührenzähler ──&gt;"},
    };
    for (const auto& f : faelle) EXPECT_EQ(HtmlMaskiert(f.text), f.maskiert) << f.text;
}

TEST(BuchSprache, IsThePartBeforeTheExtensionOrGerman) {
    const struct {
        std::string_view pfad, sprache;
    } faelle[] = {
        {"Zonaklok.INF", "de"},
        {"res/Zonaklok.en.INF", "en"},
        {"/a.b/Zonaklok.fr.INF", "fr"},
        {"Zonaklok.nds.INF", "nds"},
        {"./Zonaklok.EN.INF", "de"},    // not a language code
        {"Zonaklok.english.INF", "de"}, // too long
        {"Zonaklok.e1.INF", "de"},      // a digit
        {"en.INF", "de"},               // a stem alone
        {".en.INF", "de"},              // no stem
        {"Zonaklok", "de"},             // no extension
        {"dir.en/Zonaklok.INF", "de"},  // the directory's dots do not count
        {"Zonaklok.en.INF/", "de"},     // no file name
        {"\"><script>.en.INF", "en"},   // the language only, never the rest of the name
        {"Zonaklok.<b>.INF", "de"},
    };
    for (const auto& f : faelle) EXPECT_EQ(BuchSprache(f.pfad), f.sprache) << f.pfad;
}

TEST(BuchAlsHtml, MasksEveryTextOfTheBook) {
    const std::string seite = Seite("@titel <Titel> & \"Co\"\n"
                                    "= Kopf <b>fett</b> {#kopf}\n"
                                    "== Unter 'eins' & zwei\n"
                                    "Ein <script>alert('x')</script> & [<i>Verweis</i>](#kopf) \"hier\".\n"
                                    "- Punkt <img src=x onerror=y>\n"
                                    "|<pre> & </pre>\n",
                                    "de\"><script>");
    EXPECT_EQ(seite.find("<script"), std::string::npos);
    EXPECT_EQ(seite.find("<b>"), std::string::npos);
    EXPECT_EQ(seite.find("<i>"), std::string::npos);
    EXPECT_EQ(seite.find("<img"), std::string::npos);
    EXPECT_NE(seite.find("<html lang=\"de&quot;&gt;&lt;script&gt;\">"), std::string::npos);
    EXPECT_NE(seite.find("<title>&lt;Titel&gt; &amp; &quot;Co&quot;</title>"), std::string::npos);
    const std::string inhalt = Inhalt(seite);
    EXPECT_NE(inhalt.find("<h2 id=\"kopf\">Kopf &lt;b&gt;fett&lt;/b&gt;</h2>"), std::string::npos) << inhalt;
    EXPECT_NE(inhalt.find("<h3 id=\"block.1\">Unter &#39;eins&#39; &amp; zwei</h3>"), std::string::npos)
        << inhalt;
    EXPECT_NE(
        inhalt.find("<p>Ein &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; <a href=\"#kopf\">&lt;i&gt;"
                    "Verweis&lt;/i&gt;</a> &quot;hier&quot;.</p>"),
        std::string::npos)
        << inhalt;
    EXPECT_NE(inhalt.find("<li>Punkt &lt;img src=x onerror=y&gt;</li>"), std::string::npos) << inhalt;
    EXPECT_NE(inhalt.find("<pre>\n&lt;pre&gt; &amp; &lt;/pre&gt;\n</pre>"), std::string::npos) << inhalt;
}

// Lines of a paragraph or list item join; runs of items and of fixed lines are one list and one
// preformatted text, whose empty first line survives the line end a browser drops after <pre>.
TEST(BuchAlsHtml, SetsTheBlocksAsTheViewerGroupsThem) {
    const std::string inhalt = Inhalt(Seite("@titel T\n"
                                            "= Eins {#eins}\n"
                                            "Ein Absatz\nüber zwei Zeilen.\n\nNoch einer.\n"
                                            "- erster Punkt\n  geht weiter\n- zweiter\n"
                                            "|\n|  a   b\n|  c   d\n"
                                            "Danach.\n"
                                            "- allein\n"));
    EXPECT_EQ(inhalt, "<nav>\n<ul>\n<li><a href=\"#eins\">Eins</a></li>\n</ul>\n</nav>\n"
                      "<h2 id=\"eins\">Eins</h2>\n"
                      "<p>Ein Absatz über zwei Zeilen.</p>\n"
                      "<p>Noch einer.</p>\n"
                      "<ul>\n<li>erster Punkt geht weiter</li>\n<li>zweiter</li>\n</ul>\n"
                      "<pre>\n\n  a   b\n  c   d\n</pre>\n"
                      "<p>Danach.</p>\n"
                      "<ul>\n<li>allein</li>\n</ul>\n");
}

TEST(BuchAlsHtml, PutsLinksAtTheirCharactersNotBytes) {
    const std::string inhalt = Inhalt(Seite("@titel T\n= Zähler {#z}\n"
                                            "Größe »[Zähler](#z)« und [€](#z) ohne [Ziel](#nirgends).\n"));
    // "€" is written as the window can ("EUR"), as the viewer shows it; a link to no heading is plain.
    EXPECT_NE(inhalt.find("<p>Größe »<a href=\"#z\">Zähler</a>« und <a href=\"#z\">EUR</a> ohne Ziel.</p>"),
              std::string::npos)
        << inhalt;
}

TEST(BuchAlsHtml, UsesTheBooksContentsOrMakesAListOfChapters) {
    const std::string mit = Inhalt(Seite("@titel T\n@inhalt Inhalt\n= Eins\nText\n= Zwei {#zwei}\n"));
    EXPECT_TRUE(HatInhalt(Gelesen("@titel T\n@inhalt Inhalt\n= Eins\nText\n= Zwei {#zwei}\n")));
    EXPECT_EQ(mit.find("<nav>"), std::string::npos) << mit;
    EXPECT_EQ(mit,
              "<h2 id=\"block.0\">Inhalt</h2>\n"
              "<ul>\n<li><a href=\"#block.3\">Eins</a></li>\n<li><a href=\"#zwei\">Zwei</a></li>\n</ul>\n"
              "<h2 id=\"block.3\">Eins</h2>\n<p>Text</p>\n<h2 id=\"zwei\">Zwei</h2>\n");

    // A list that links to only some chapters, or does more than link, is no contents.
    for (const char* ohne :
         {"@titel T\n= A {#a}\n- [A](#a)\n= B\n", "@titel T\n= L\n- [A](#a) und\n= A {#a}\n",
          "@titel T\n= L\n- [B](#b)\n- [A](#a)\n= A {#a}\n= B {#b}\n", "@titel T\nText\n"}) {
        EXPECT_FALSE(HatInhalt(Gelesen(ohne))) << ohne;
    }
    const std::string ohne = Inhalt(Seite("@titel T\n= A {#a}\n== a1\n= B\n"));
    EXPECT_EQ(
        ohne.find("<nav>\n<ul>\n<li><a href=\"#a\">A</a></li>\n<li><a href=\"#block.2\">B</a></li>\n</ul>\n"
                  "</nav>\n"),
        0U)
        << ohne;
    EXPECT_EQ(Inhalt(Seite("@titel T\nNur Text.\n")), "<p>Nur Text.</p>\n");
}

// Both help books: every heading is on the page with its anchor, and every link leads to one.
class HilfebuchSeite : public testing::TestWithParam<const char*> {};

TEST_P(HilfebuchSeite, HasEveryHeadingAndEveryLinkLeadsToAnAnchor) {
    std::string inhalt, fehler;
    ASSERT_TRUE(DateiLesen(GetParam(), inhalt, fehler)) << fehler;
    const Buch buch = Gelesen(inhalt);
    const std::string seite = BuchAlsHtml(buch, BuchSprache(GetParam()));
    std::set<std::string> ids;
    const std::regex id(R"( id="([^"]*)\")");
    for (std::sregex_iterator i(seite.begin(), seite.end(), id), ende; i != ende; ++i)
        EXPECT_TRUE(ids.insert((*i)[1]).second) << "twice: " << (*i)[1];
    std::size_t kapitel = 0;
    for (std::size_t i = 0; i < buch.bloecke.size(); ++i) {
        const Block& b = buch.bloecke[i];
        if (b.art != Blockart::Ueberschrift && b.art != Blockart::Unterueberschrift) continue;
        const std::string tag = b.art == Blockart::Ueberschrift ? "h2" : "h3";
        std::string element = "<" + tag;
        element += " id=\"" + Anker(buch, i) + "\">";
        element += HtmlMaskiert(b.text) + "</" + tag + ">";
        EXPECT_NE(seite.find(element), std::string::npos) << element;
        if (!b.name.empty()) {
            EXPECT_EQ(Anker(buch, i), b.name);
        }
        kapitel += b.art == Blockart::Ueberschrift;
    }
    EXPECT_GT(kapitel, 10U);
    std::size_t verweise = 0;
    const std::regex href(R"(<a href="#([^"]*)\">)");
    for (std::sregex_iterator i(seite.begin(), seite.end(), href), ende; i != ende; ++i, ++verweise)
        EXPECT_TRUE(ids.count((*i)[1])) << "a link to no anchor: " << (*i)[1];
    EXPECT_GT(verweise, kapitel);
    EXPECT_TRUE(HatInhalt(buch)); // the book's own contents, no second list
    EXPECT_EQ(seite.find("<nav>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Buecher, HilfebuchSeite, testing::Values(ZK_HILFEBUCH, ZK_HILFEBUCH_EN));

} // namespace
