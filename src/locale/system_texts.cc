/*
 * Holds one constant SystemTexts table for each of four languages and hands out a reference to the
 * one asked for. The tables are in static storage, so the reference stays valid for the life of
 * the program and callers neither copy nor free it. Catalan is the fallback for any value the
 * switch does not return early.
 */
#include "locale/system_texts.h"

namespace zul {
namespace {

// Code page 850: "\x87" ç, "\x8a" è, "\xd4" È, "\xd6" Í, "\xd8" Ï, "\xe3" Ò.

constexpr SystemTexts kCatalan = {
    .months = {"gener", "febrer", "mar\x87", "abril", "maig", "juny", "juliol", "agost", "setembre",
               "octubre", "novembre", "desembre"},
    .before_consonant = " de ",
    .before_vowel = " d'",
    .before_other = " del ",
    .weekdays = "DL DT DC DJ DV DS DG",
    .no_answer = "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA.",
    .off_line = "IMPRESSORA FORA DE L\xD6NIA. POLSEU QUALSEVOL TECLA.",
    .no_paper = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.",
    .other_fault_start = "ERROR INDETERMINAT ",
    .other_fault_end =
        ". TRUQUEU AL VOSTRE DISTRIBU\xD8"
        "DOR.",
    .whole_listing = "TOT REBUT",
};

// The weekday heading puts one letter in each two-character slot, so it keeps the 20-character
// width of the Catalan heading. The same particle appears in all three places, so a long date
// reads alike whatever the month's first letter.
constexpr SystemTexts kSpanish = {
    .months = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
               "septiembre", "octubre", "noviembre", "diciembre"},
    .before_consonant = " de ",
    .before_vowel = " de ",
    .before_other = " de ",
    .weekdays = " L  M  X  J  V  S  D",
    .no_answer = "CONECTE IMPRESORA Y PULSE CUALQUIER TECLA.",
    .off_line = "IMPRESORA FUERA DE LINEA. PULSE CUALQUIER TECLA.",
    .no_paper = "IMPRESORA SIN PAPEL. PULSE CUALQUIER TECLA.",
    .other_fault_start = "ERROR INDETERMINADO ",
    .other_fault_end = ". LLAME A SU DISTRIBUIDOR.",
    .whole_listing = "RECIBIDO",
};

// Galician shares the Spanish weekday heading; only the particle before the day or the year
// differs.
constexpr SystemTexts kGalician = {
    .months = {"janeiro", "fevereiro", "mar\x87o", "abril", "maio", "junho", "julho", "agosto",
               "setembro", "outubro", "novembro", "dezembro"},
    .before_consonant = " de ",
    .before_vowel = " de ",
    .before_other = " do ",
    .weekdays = " L  M  X  J  V  S  D",
    .no_answer = "CONECTE IMPRESSORA E PULSE QUALQUER TECLA.",
    .off_line = "IMPRESSORA FORA DE LINHA. PULSE QUALQUER TECLA.",
    .no_paper = "IMPRESSORA SEM PAPEL. PULSE QUALQUER TECLA.",
    .other_fault_start = "ERRO INDETERMINADO ",
    .other_fault_end = ". CHAME AO SEU DISTRIBUIDOR.",
    .whole_listing = "RECIBIDO",
};

// The fault text is split after \xD8 because the D that follows would otherwise be read as part of
// the hex escape; adjacent literals join at compile time. whole_listing here is exactly 11
// characters, the most the status window takes.
constexpr SystemTexts kAranese = {
    .months = {"g\x8ar", "hereu\x8ar", "mar\x87", "abriu", "mai", "junh", "junhsega", "agost",
               "seteme", "octobre", "noveme", "deseme"},
    .before_consonant = " de ",
    .before_vowel = " d'",
    .before_other = " deth ",
    .weekdays = "DL DT DC DJ DD DS DG",
    .no_answer = "CONNECTATZ IMPRESSORA E POSSEU QUINSEVOLH TECLA.",
    .off_line = "IMPRESSORA DEH\xE3RA DE LINHA. POSSEU QUINSEVOLH TECLA.",
    .no_paper = "IMPRESSORA SENSE PAP\xD4R. POSSEU QUINSEVOLH TECLA.",
    .other_fault_start = "ERROR INDETERMINAT ",
    .other_fault_end =
        ". TRUCATZ ATH V\xE3STE DISTRIBU\xD8"
        "DOR.",
    .whole_listing = "TOT RECEBUT",
};

}  // namespace

// A Language value that matches no case leaves the switch and also gets Catalan, so every input
// yields a valid reference.
const SystemTexts& TextsIn(Language language) {
  switch (language) {
    case Language::kSpanish:
      return kSpanish;
    case Language::kGalician:
      return kGalician;
    case Language::kAranese:
      return kAranese;
    case Language::kCatalan:
      break;
  }
  return kCatalan;
}

}  // namespace zul
