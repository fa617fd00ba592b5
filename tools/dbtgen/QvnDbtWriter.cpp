#include "QvnDbtWriter.h"

#include <cstdio>

namespace
{
// The C run time's generator: 15-bit results.
class CAzar
{
public:
    explicit CAzar(uint32_t semilla) : m_uEstado(semilla) {}
    int32_t Siguiente()
    {
        m_uEstado = m_uEstado * 214013u + 2531011u;
        return static_cast<int32_t>((m_uEstado >> 16) & 0x7FFF);
    }
    int32_t Entre(int32_t lo, int32_t hi) { return lo + Siguiente() % (hi - lo + 1); }
    template <size_t N> const char* Uno(const char* const (&lista)[N]) { return lista[Siguiente() % N]; }

private:
    uint32_t m_uEstado;
};

const char* const kSilabas[] = {"ba", "ro", "mi", "te", "lu", "ca", "sa", "do", "ne", "fi", "gor", "lan",
                                "mar", "ti", "ve", "zu", "qui", "ren", "pa", "so", "del", "ar", "vin", "co"};
const char* const kPrefijos[] = {"Atletico", "Union", "Deportivo", "Real", "Sporting", "Racing", "Club", "Olimpico"};
const char* const kRasgos[] = {"", "", "", "fiel", "trotamundos", "lider", "veloz"};

std::string Nombre(CAzar& azar, int silabas)
{
    std::string s;
    for (int i = 0; i < silabas; ++i)
        s += azar.Uno(kSilabas);
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

void Linea(std::string& out, const std::string& texto)
{
    out += texto;
    out += '\n';
}

void Linea(std::string& out, long long v)
{
    Linea(out, std::to_string(v));
}

// Demarcation codes (1..18) of a balanced squad, by place in the list.
int32_t CodigoDemarcacion(int32_t i)
{
    static const int32_t kCodigos[] = {1, 2, 6, 5, 3, 7, 10, 11, 12, 9, 14, 1, 4, 6, 8, 13, 15, 9, 16, 17, 18, 2};
    return kCodigos[i % static_cast<int32_t>(sizeof(kCodigos) / sizeof(kCodigos[0]))];
}

// Role code of the file for a demarcation code.
int32_t CodigoRol(int32_t demarcacion)
{
    switch (demarcacion)
    {
    case 1: return 1;
    case 2: case 3: return 3;
    case 4: case 5: case 6: return 14;
    case 9: return 22;
    case 10: return 25;
    default: return 32;
    }
}
} // namespace

std::string QvnDbtEscribirEquipo(uint32_t semilla, const SQvnDbtOpciones& o)
{
    CAzar azar(semilla);
    std::string out;
    const std::string ciudad = Nombre(azar, 3);
    const std::string club = std::string(azar.Uno(kPrefijos)) + " " + ciudad;
    char buf[256];

    Linea(out, 0);
    Linea(out, o.idEquipo);
    Linea(out, "<nombres_qvn>");
    std::snprintf(buf, sizeof(buf), "<nombre lang=\"%s\">%s</nombre>", o.idioma, club.c_str());
    Linea(out, buf);
    Linea(out, "</nombres_qvn>");
    Linea(out, "<ciudades>");
    std::snprintf(buf, sizeof(buf), "<ciudad lang=\"%s\">%s</ciudad>", o.idioma, ciudad.c_str());
    Linea(out, buf);
    Linea(out, "</ciudades>");
    Linea(out, o.pais);
    Linea(out, azar.Entre(1880, 1990));
    Linea(out, "Estadio " + Nombre(azar, 3));
    Linea(out, azar.Entre(8, 80) * 1000);
    Linea(out, 0);
    std::snprintf(buf, sizeof(buf), "%d.%d", azar.Entre(3, 60), azar.Entre(0, 9));
    Linea(out, buf);
    Linea(out, Nombre(azar, 2) + " " + Nombre(azar, 3));
    Linea(out, o.numJugadores > 0 ? static_cast<long long>(o.primerIdJugador) : 0);
    Linea(out, azar.Entre(1, 14));
    Linea(out, azar.Entre(1, 4));
    for (int i = 0; i < 9; ++i)
        Linea(out, azar.Entre(1, 2));
    for (int i = 0; i < 40; ++i)
        Linea(out, 0);
    Linea(out, "*SUBEND");

    const int32_t nivel = azar.Entre(50, 80);
    for (int32_t i = 0; i < o.numJugadores; ++i)
    {
        Linea(out, static_cast<long long>(o.primerIdJugador) + i);
        const std::string apellido = Nombre(azar, azar.Entre(2, 3));
        Linea(out, Nombre(azar, 2) + " " + apellido);
        Linea(out, apellido);
        Linea(out, azar.Entre(3, 40) * 10000);
        Linea(out, azar.Entre(13, 17));
        std::snprintf(buf, sizeof(buf), "%d/%d/%d", azar.Entre(1, 28), azar.Entre(1, 12), azar.Entre(1976, 1994));
        Linea(out, buf);
        Linea(out, azar.Entre(0, 9) == 0 ? "IT" : o.pais);
        Linea(out, azar.Entre(0, 7) == 0 ? 1 : 0);
        Linea(out, azar.Entre(165, 198));
        Linea(out, azar.Entre(62, 92));
        Linea(out, azar.Entre(1, 6));
        Linea(out, azar.Entre(1, 6));
        Linea(out, azar.Entre(1, 6));
        Linea(out, azar.Uno(kRasgos));
        Linea(out, i + 1 <= 99 ? i + 1 : 0);
        const int32_t d = CodigoDemarcacion(i);
        const int32_t d2 = azar.Entre(0, 2) == 0 ? CodigoDemarcacion(i + 3) : 0;
        std::snprintf(buf, sizeof(buf), "%d %d 0 0", d, d == 1 ? 0 : d2);
        Linea(out, buf);
        std::snprintf(buf, sizeof(buf), "%d 0 0 0", CodigoRol(d));
        Linea(out, buf);
        Linea(out, "1 0 0 0");
        // Speed, passing, dribbling, shooting, defence, aggressiveness.
        const bool portero = d == 1;
        const bool defensa = d >= 2 && d <= 6;
        const bool delantero = d == 9 || d == 12 || d == 14;
        auto atributo = [&](int32_t fuerte) { return nivel - 12 + azar.Entre(0, 14) + (fuerte ? 10 : 0); };
        Linea(out, atributo(delantero));
        Linea(out, atributo(!defensa));
        Linea(out, atributo(delantero));
        Linea(out, atributo(delantero));
        Linea(out, atributo(defensa || portero));
        Linea(out, azar.Entre(30, 90));
        Linea(out, 1);
        Linea(out, portero ? azar.Entre(4, 6) : azar.Entre(1, 3));
        Linea(out, azar.Entre(1, 3));
        Linea(out, azar.Entre(1, 3));
        Linea(out, 1);
        Linea(out, 1);
        Linea(out, "*SUBEND");
    }
    out += "*END";
    if (!o.finalSinSalto)
        out += '\n';
    return out;
}
