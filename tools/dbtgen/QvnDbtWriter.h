#pragma once
// Writes team data files ("eq%05d.dbt") for fictional clubs from a seed:
// invented names, plausible attributes by position, every line in the
// order the club reader expects. The same seed always gives the same text.
#include <cstdint>
#include <string>

struct SQvnDbtOpciones
{
    int32_t idEquipo = 1;           // club number (0 for the free agents)
    uint32_t primerIdJugador = 1;   // footballer ids run from here
    int32_t numJugadores = 22;
    const char* pais = "ES";        // two-letter country code of the club
    const char* idioma = "ES";      // language of the name and city lines
    bool finalSinSalto = false;     // leave out the last line feed
};

// The whole file's text.
std::string QvnDbtEscribirEquipo(uint32_t semilla, const SQvnDbtOpciones& opciones);
