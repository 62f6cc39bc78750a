// The drawing module zk_zeichnen.so (zeichenmodul.h): fontconfig finds the font's file, FreeType
// renders the glyph cache once, then both are let go; libpng's simplified interface writes PNG
// in memory.
#include "platform/zeichenmodul.h"

#include "basis/cp437.h"
#include "basis/uebersetzung.h"

#include <algorithm>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

namespace {

// Returns the error text, or an empty string on success; datei and index are written only when the
// match is accepted.
std::string DateiFinden(const char* familie, std::string& datei, int& index) {
    // A configuration of its own, destroyed at the end, so fontconfig's current global one is
    // neither used nor changed.
    FcConfig* konfig = FcInitLoadConfigAndFonts();
    if (!konfig) return Uebersetzt("fontconfig cannot be set up");
    FcPattern* muster = FcNameParse(reinterpret_cast<const FcChar8*>(familie));
    // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
    // rules first and then the defaults for what is still unset.
    FcConfigSubstitute(konfig, muster, FcMatchPattern);
    FcDefaultSubstitute(muster);
    FcResult ergebnis = FcResultNoMatch;
    FcPattern* treffer = FcFontMatch(konfig, muster, &ergebnis);
    std::string fehler;
    FcChar8* name = nullptr;
    FcChar8* pfad = nullptr;
    // fontconfig answers with the nearest font it has even when the family is not installed, so a
    // match counts only if its first family name equals the one asked for, case included.
    if (!treffer || FcPatternGetString(treffer, FC_FAMILY, 0, &name) != FcResultMatch ||
        std::strcmp(reinterpret_cast<const char*>(name), familie) != 0 ||
        FcPatternGetString(treffer, FC_FILE, 0, &pfad) != FcResultMatch) {
        fehler = Einsetzen(Uebersetzt("font \"%s\" not found (package fonts-dejavu-core)"), familie);
    } else {
        // pfad points into treffer, so the path is copied before the pattern is destroyed below.
        datei = reinterpret_cast<const char*>(pfad);
        // A font collection holds several faces in one file; without an index the first is taken.
        if (FcPatternGetInteger(treffer, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    }
    if (treffer) FcPatternDestroy(treffer);
    FcPatternDestroy(muster);
    FcConfigDestroy(konfig);
    return fehler;
}

// The family's known file (schrift.h), if it holds the family's regular face.
FT_Face BekannteDateiOeffnen(FT_Library bibliothek, const char* familie, std::string& datei) {
    // Spares the fontconfig search. On nullptr datei is left untouched, and SchriftRendern falls
    // back to DateiFinden.
    const char* ort = BekannteSchriftdatei(familie);
    FT_Face face = nullptr;
    if (!ort || FT_New_Face(bibliothek, ort, 0, &face) != 0) return nullptr;
    if (face->family_name && std::strcmp(face->family_name, familie) == 0 && face->style_name &&
        std::strcmp(face->style_name, "Book") == 0) {
        datei = ort;
        return face;
    }
    FT_Done_Face(face);
    return nullptr;
}

// The sum of the hinted advances of all printable glyphs at the face's current size.
long VorschubSumme(FT_Face face) {
    // FreeType gives advances in 1/64 pixel, hence the shift by 6; a glyph that fails to load adds
    // nothing.
    long summe = 0;
    for (int c = 0x20; c < 0x7F; ++c)
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
            summe += face->glyph->advance.x >> 6;
    return summe;
}

// The largest size up to pixel * skala whose advances are at most skala times those at pixel.
int GroesseFuerSkala(FT_Face face, int pixel, int skala) {
    // This early return leaves the face's size unset, and the search below leaves it at the last
    // size tried, so the caller sets the size itself.
    if (skala <= 1) return pixel; // nothing to compare: spares loading every glyph at start-up
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel));
    long grenze = VorschubSumme(face) * skala;
    int groesse = pixel * skala;
    // For pixel 16 and skala 2 the limit is twice the sum at 16, and the sizes run from 32 down to
    // 17; if none of them fits, the loop ends at 16.
    for (; groesse > pixel; --groesse) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(groesse));
        if (VorschubSumme(face) <= grenze) break;
    }
    return groesse;
}

// Appends the slot's coverage to the one buffer all glyphs share and notes where it starts. The
// slot is overwritten by the next load, so everything needed is copied here.
void GlypheUebernehmen(Schrift& schrift, unsigned zeichen, FT_GlyphSlot slot) {
    const FT_Bitmap& bild = slot->bitmap;
    Glyphe& g = schrift.glyphen[zeichen];
    g.links = static_cast<std::int16_t>(slot->bitmap_left);
    g.oben = static_cast<std::int16_t>(slot->bitmap_top);
    g.breite = static_cast<std::uint16_t>(bild.width);
    g.hoehe = static_cast<std::uint16_t>(bild.rows);
    g.vorschub = static_cast<std::int16_t>(slot->advance.x >> 6);
    g.versatz = static_cast<std::uint32_t>(schrift.deckung.size());
    for (unsigned zeile = 0; zeile < bild.rows; ++zeile) {
        // FreeType's rows lie pitch bytes apart, which may differ from the width; copying row by
        // row packs them without gaps, as KachelnSetzen's indexing by breite relies on.
        const unsigned char* quelle = bild.buffer + static_cast<long>(zeile) * bild.pitch;
        schrift.deckung.insert(schrift.deckung.end(), quelle, quelle + bild.width);
    }
}

// Replaces a glyph by a fully covered rectangle as wide as its advance, so neighbouring tiles
// touch. The advance is read before the entry is overwritten; the old coverage stays in the
// buffer, no longer referred to.
void Kachel(Schrift& schrift, unsigned zeichen, int oben, int hoehe) {
    Glyphe& g = schrift.glyphen[zeichen];
    const int breite = g.vorschub;
    g = {0,
         static_cast<std::int16_t>(oben),
         static_cast<std::uint16_t>(breite),
         static_cast<std::uint16_t>(hoehe),
         static_cast<std::int16_t>(breite),
         static_cast<std::uint32_t>(schrift.deckung.size())};
    schrift.deckung.insert(schrift.deckung.end(),
                           static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe), 255);
}

// The full block and the horizontal line are drawn as exact tiles of their cell, as terminals do:
// the font's outlines fall between pixels at small sizes, leaving grey fringes and seams.
void KachelnSetzen(Schrift& schrift) {
    Kachel(schrift, 0xDB, schrift.aufstieg, schrift.aufstieg + schrift.abstieg);
    // The line keeps the height and the weight the font gives it.
    const Glyphe& linie = schrift.glyphen[0xC4];
    // The middle column stands for the whole line. Its coverage gives the weight, its centre of
    // gravity the height; an empty glyph gives one row.
    const int spalte = linie.breite / 2;
    long summe = 0, gewichtet = 0;
    for (int zeile = 0; zeile < linie.hoehe; ++zeile) {
        int d = schrift.deckung[linie.versatz + static_cast<std::size_t>(zeile) * linie.breite + spalte];
        summe += d;
        gewichtet += static_cast<long>(d) * zeile;
    }
    // Coverages of 100, 255 and 100 sum to 455, so dicke is (455 + 127) / 255 = 2 and mitte is
    // (455 + 227) / 455 = 1: the tile starts at linie.oben - 1, since oben counts upwards.
    const int dicke = std::max(1, static_cast<int>((summe + 127) / 255));
    const int mitte = summe > 0 ? static_cast<int>((gewichtet + summe / 2) / summe) : 0;
    Kachel(schrift, 0xC4, linie.oben - mitte + (dicke - 1) / 2, dicke);
}

// Returns an empty string on success, else the reason. schrift is reset first, so nothing of an
// earlier font survives a failure.
std::string SchriftRendern(Schrift& schrift, int skala, const char* familie, int pixel) {
    schrift = Schrift{};
    FT_Library bibliothek = nullptr;
    if (FT_Init_FreeType(&bibliothek) != 0) return "FreeType cannot be set up";
    FT_Face face = BekannteDateiOeffnen(bibliothek, familie, schrift.datei);
    if (!face) {
        int index = 0;
        std::string fehler = DateiFinden(familie, schrift.datei, index);
        if (!fehler.empty()) {
            FT_Done_FreeType(bibliothek);
            return fehler;
        }
        if (FT_New_Face(bibliothek, schrift.datei.c_str(), index, &face) != 0) {
            FT_Done_FreeType(bibliothek);
            return Einsetzen(Uebersetzt("cannot read the font file %s"), schrift.datei.c_str());
        }
    }
    schrift.pixel = GroesseFuerSkala(face, pixel, skala);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(schrift.pixel));
    // Both are rounded up to whole pixels so the cell cuts nothing off: an ascender of 897/64
    // gives (897 + 63) >> 6 = 15. The descender is negative below the baseline, hence the sign.
    schrift.aufstieg = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    schrift.abstieg = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    for (unsigned zeichen = 0; zeichen < 256; ++zeichen) {
        char32_t unicode = Cp437ZuUnicode(static_cast<unsigned char>(zeichen));
        // A character the font lacks is no failure: FreeType then loads the font's missing-glyph
        // shape. After a real failure the entry stays as the reset left it.
        if (FT_Load_Char(face, unicode, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) continue;
        GlypheUebernehmen(schrift, zeichen, face->glyph);
    }
    // Needs the finished cache: the tiles take their widths from the advances and the line its
    // weight from the rendered coverage.
    KachelnSetzen(schrift);
    schrift.deckung.shrink_to_fit();
    FT_Done_Face(face);
    FT_Done_FreeType(bibliothek);
    return {};
}

bool PngKodieren(const std::uint32_t* pixel, int breite, int hoehe, int zeilenAbstand,
                 std::vector<unsigned char>& png, std::string& grund) {
    std::vector<png_byte> rgb(static_cast<std::size_t>(breite) * hoehe * 3);
    png_byte* ziel = rgb.data();
    for (int zeile = 0; zeile < hoehe; ++zeile) {
        // zeilenAbstand counts pixels, not bytes, and may exceed breite; the pixels beyond breite
        // are skipped.
        const std::uint32_t* quelle = pixel + static_cast<std::ptrdiff_t>(zeile) * zeilenAbstand;
        for (int x = 0; x < breite; ++x) {
            *ziel++ = static_cast<png_byte>(quelle[x] >> 16);
            *ziel++ = static_cast<png_byte>(quelle[x] >> 8);
            *ziel++ = static_cast<png_byte>(quelle[x]);
        }
    }
    // libpng wants the structure zeroed and its version set before the first call.
    png_image bild{};
    bild.version = PNG_IMAGE_VERSION;
    bild.width = static_cast<png_uint_32>(breite);
    bild.height = static_cast<png_uint_32>(hoehe);
    bild.format = PNG_FORMAT_RGB;
    png_alloc_size_t groesse = 0;
    // The first call measures, the second writes.
    bool ok = png_image_write_to_memory(&bild, nullptr, &groesse, 0, rgb.data(), breite * 3, nullptr) != 0;
    if (ok) {
        png.resize(groesse);
        ok = png_image_write_to_memory(&bild, png.data(), &groesse, 0, rgb.data(), breite * 3, nullptr) != 0;
        // The second call sets groesse to the bytes it wrote, and the buffer is cut to that.
        png.resize(groesse);
    }
    if (!ok) grund = bild.message;
    png_image_free(&bild);
    return ok;
}

// The initialisers follow the order of Zeichenmodul's members. The table has static storage, so
// the pointer handed out holds as long as the module stays loaded.
constexpr Zeichenmodul kModul{SchriftRendern, PngKodieren};

} // namespace

// C linkage keeps the name unmangled, so it can be looked up as kZeichenmodulFabrik spells it.
extern "C" __attribute__((visibility("default"))) const Zeichenmodul* ZkZeichenmodul() { return &kModul; }
