// Writes team data files of fictional clubs for the sample world:
//     qvendo_dbtgen <folder> <seed> <first club id> <clubs> [players per club]
// Clubs get ids from the first id on; footballer ids follow one another
// across the clubs, and a free-agents file (eq99999.dbt) with a few more is
// written beside them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "QvnDbtWriter.h"

int main(int argc, char** argv)
{
    if (argc < 5)
    {
        std::fprintf(stderr, "usage: %s <folder> <seed> <first club id> <clubs> [players per club]\n", argv[0]);
        return 2;
    }
    const std::string carpeta = argv[1];
    const uint32_t semilla = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const int32_t primero = std::atoi(argv[3]);
    const int32_t clubes = std::atoi(argv[4]);
    const int32_t jugadores = argc > 5 ? std::atoi(argv[5]) : 22;
    if (primero < 1 || clubes < 1 || primero + clubes > 99999 || jugadores < 0 || jugadores > 40 ||
        (clubes + 1) * jugadores >= 20000)
    {
        std::fprintf(stderr, "club ids must stay within 1..99998, players within 0..40 and ids below 20000\n");
        return 2;
    }
    uint32_t id = 1;
    for (int32_t k = 0; k <= clubes; ++k)
    {
        SQvnDbtOpciones o;
        o.idEquipo = k < clubes ? primero + k : 0;
        o.primerIdJugador = id;
        o.numJugadores = jugadores;
        id += static_cast<uint32_t>(jugadores);
        char nombre[32];
        std::snprintf(nombre, sizeof(nombre), "/eq%05d.dbt", k < clubes ? o.idEquipo : 99999);
        const std::string texto = QvnDbtEscribirEquipo(semilla + static_cast<uint32_t>(k) * 7919u, o);
        FILE* f = std::fopen((carpeta + nombre).c_str(), "wb");
        if (!f || std::fwrite(texto.data(), 1, texto.size(), f) != texto.size())
        {
            std::fprintf(stderr, "cannot write %s%s\n", carpeta.c_str(), nombre);
            if (f)
                std::fclose(f);
            return 1;
        }
        std::fclose(f);
    }
    return 0;
}
