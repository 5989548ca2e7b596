/*
 * Tests FaultMessage, which picks the prompt text by language and fault number. Faults 24, 25 and
 * 27 each have their own wording. Every other number gets the "indeterminate error" sentence with
 * the number written in decimal. Only the exact codes "CAT", "SPA", "GLG" and "OCI" are shown
 * choosing a language of their own; any other code, including lower case, a trailing space or an
 * empty code, gives the Catalan text.
 */
#include "run/fault_recovery.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/session_settings.h"

namespace zul {
namespace {

TEST(FaultMessage, ByLanguageAndFault) {
  struct Case {
    std::string language;
    int fault;
    std::string expected;
  };
  // A code of three spaces gives the same text as "CAT". Numbers 1, 52 and 255 show that any
  // number without wording of its own is written into the general sentence.
  const Case kCases[] = {
      {"   ", 24, "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA."},
      {"   ", 25, "IMPRESSORA FORA DE L\xD6NIA. POLSEU QUALSEVOL TECLA."},
      {"   ", 27, "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA."},
      {"   ", 52,
       "ERROR INDETERMINAT 52. TRUQUEU AL VOSTRE DISTRIBU\xD8"
       "DOR."},
      {"CAT", 1,
       "ERROR INDETERMINAT 1. TRUQUEU AL VOSTRE DISTRIBU\xD8"
       "DOR."},
      {"CAT", 255,
       "ERROR INDETERMINAT 255. TRUQUEU AL VOSTRE DISTRIBU\xD8"
       "DOR."},
      {"SPA", 24, "CONECTE IMPRESORA Y PULSE CUALQUIER TECLA."},
      {"SPA", 25, "IMPRESORA FUERA DE LINEA. PULSE CUALQUIER TECLA."},
      {"SPA", 27, "IMPRESORA SIN PAPEL. PULSE CUALQUIER TECLA."},
      {"SPA", 57, "ERROR INDETERMINADO 57. LLAME A SU DISTRIBUIDOR."},
      {"GLG", 24, "CONECTE IMPRESSORA E PULSE QUALQUER TECLA."},
      {"GLG", 25, "IMPRESSORA FORA DE LINHA. PULSE QUALQUER TECLA."},
      {"GLG", 27, "IMPRESSORA SEM PAPEL. PULSE QUALQUER TECLA."},
      {"GLG", 61, "ERRO INDETERMINADO 61. CHAME AO SEU DISTRIBUIDOR."},
      {"OCI", 24, "CONNECTATZ IMPRESSORA E POSSEU QUINSEVOLH TECLA."},
      {"OCI", 25, "IMPRESSORA DEH\xE3RA DE LINHA. POSSEU QUINSEVOLH TECLA."},
      {"OCI", 27, "IMPRESSORA SENSE PAP\xD4R. POSSEU QUINSEVOLH TECLA."},
      {"OCI", 57,
       "ERROR INDETERMINAT 57. TRUCATZ ATH V\xE3STE DISTRIBU\xD8"
       "DOR."},
      // Only the three codes, matched exactly, choose another language.
      {"spa", 57,
       "ERROR INDETERMINAT 57. TRUQUEU AL VOSTRE DISTRIBU\xD8"
       "DOR."},
      {"Glg", 27, "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA."},
      {"SPA ", 24, "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA."},
      {"SP", 24, "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA."},
      {"", 24, "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("'" + c.language + "' " + std::to_string(c.fault));
    // The int is cast so that numbers without a named Fault value can be tried as well.
    EXPECT_EQ(FaultMessage(LanguageOfCode(c.language), static_cast<Fault>(c.fault)), c.expected);
  }
}

}  // namespace
}  // namespace zul
