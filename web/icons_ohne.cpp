// The clock's window icons: a page shows none (the browser shows the site's), so none are built in.
#include <cstddef>

extern const unsigned char icon_16_daten[] = {0}, icon_32_daten[] = {0}, icon_48_daten[] = {0},
                           icon_64_daten[] = {0}, icon_128_daten[] = {0};
extern const std::size_t icon_16_daten_laenge = 0, icon_32_daten_laenge = 0, icon_48_daten_laenge = 0,
                         icon_64_daten_laenge = 0, icon_128_daten_laenge = 0;
