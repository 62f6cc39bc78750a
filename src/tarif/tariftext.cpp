// The catalogue's texts of a tariff period.
#include "tarif/tariftext.h"

#include "basis/cp437.h"
#include "basis/textkatalog.h"

std::string_view TarifText(std::uint8_t tarifzeit, std::uint32_t zeile) {
    return KatalogTextSicht(TarifTextId(tarifzeit, zeile));
}

std::string Tarifname(std::uint8_t tarifzeit) { return Cp437ZuUtf8(TarifText(tarifzeit, kTarifzeileName)); }
