// The footballer's block of the team data file: 29 lines after his id line.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Lua/QvnTraits.h"
#include "club/QvnFicheroDBT.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"

namespace {
// One "%d" as the C library's scanf reads it (white space, a sign, decimal
// digits; the long value cut to an int), from `p`, which moves past it;
// false when no digit follows. A player's block has a dozen numbers and the
// world thousands of players: the format walk cost more than the numbers.
bool LeerNumero(const char*& p, int& valor)
{
    char* fin = nullptr;
    const long v = std::strtol(p, &fin, 10);
    if (fin == p)
        return false;
    valor = static_cast<int>(v);
    p = fin;
    return true;
}

// Reads the first number of a line into `valor`; the value stays as it was
// when the line holds none.
void LeerEntero(const CQvEString& linea, int32_t& valor)
{
    const char* p = linea.c_str();
    int v;
    if (LeerNumero(p, v))
        valor = v;
}

// Up to four numbers; the ones the line does not hold stay as they were.
void LeerCuatro(const CQvEString& linea, int32_t (&valores)[4])
{
    const char* p = linea.c_str();
    for (int i = 0; i < 4; ++i)
    {
        int v;
        if (!LeerNumero(p, v))
            break;
        valores[i] = v;
    }
}

// "%d/%d/%d": the slashes right behind the numbers.
bool LeerFecha(const CQvEString& linea, int& dia, int& mes, int& anyo)
{
    const char* p = linea.c_str();
    if (!LeerNumero(p, dia) || *p != '/')
        return false;
    ++p;
    if (!LeerNumero(p, mes) || *p != '/')
        return false;
    ++p;
    return LeerNumero(p, anyo);
}

uint8_t LeerRango(const CQvEString& linea, int32_t menos, int32_t lo, int32_t hi, uint8_t defecto, const char* mensaje)
{
    int32_t leido = 0;
    LeerEntero(linea, leido);
    // Any number the line holds, the lowest included, is taken without
    // overflow.
    const int64_t v = int64_t{leido} - menos;
    if (v < lo || v > hi)
    {
        LogPrintf(mensaje, static_cast<int32_t>(std::max<int64_t>(v, INT32_MIN)));
        return defecto;
    }
    return static_cast<uint8_t>(v);
}

} // namespace

bool CQvnJugador::LoadJugador(CQvnFicheroDBT& file)
{
    {
        CQvEProfileScope scope("Clear");
        LimpiarScripts(true);
        for (CQvnOferta* o : m_arrOfertas)
            delete o;
        m_arrOfertas.SetCount(0);
        m_arrOfertasImplicado.SetCount(0);
        m_iCedente = 0;
        m_arrInteresEq.SetCount(0);
    }

    CQvEString l[30];
    auto falta = [&](int n) {
        LogPrintf("#¡[Jugador] %s:%d: el bloque del jugador %u termina en la línea %d de 29\n", file.GetNombre(),
                  file.GetNumeroLinea(), m_uId, n);
        return false;
    };
    for (int n = 1; n <= 29; ++n)
    {
        // The traits line is taken even when it is blank.
        const bool ok = n == 13 ? file.GetLinea(l[n]) : file.GetLineaDato(l[n]);
        if (!ok)
            return falta(n);
    }

    m_sNombreL = l[1];
    m_sNombreC = l[2];
    int32_t v = 0;
    LeerEntero(l[3], v);
    m_iFicha = static_cast<int64_t>(static_cast<uint32_t>(v));
    int fin;
    if (const char* p = l[4].c_str(); LeerNumero(p, fin))
        m_iFin = QvnTemporadaLeida(static_cast<uint32_t>(fin) < 99u ? fin + 2000 : fin);
    int dia, mes, anyo;
    if (LeerFecha(l[5], dia, mes, anyo))
    {
        m_tFechaNac = CQvnDate(30, 7, anyo);
        m_tFechaNacDB = m_tFechaNac;
    }
    m_uPais = static_cast<uint16_t>(QvnWorldPort().GetPaisFromCodigo(l[6].c_str()));
    QvnWorldPort().AddPesoPais(m_uPais);
    v = 0;
    LeerEntero(l[7], v);
    m_bExtracomunitario = (v & 0xFF) == 1;
    m_uAltura = LeerRango(l[8], 0, 150, 210, 175, "#!ERROR: Altura fuera de rango: %d\n");
    m_uPeso = LeerRango(l[9], 0, 50, 100, 72, "#!ERROR: Peso fuera de rango: %d\n");
    m_uTipoPelo = LeerRango(l[10], 1, 0, 5, 0, "#!ERROR: tipo de pelo fuera de rango: %d\n");
    m_uColorPelo = LeerRango(l[11], 1, 0, 5, 0, "#!ERROR: color de pelo fuera de rango: %d\n");
    m_uColorPiel = LeerRango(l[12], 1, 0, 5, 0, "#!ERROR: color de piel fuera de rango: %d\n");
    {
        CQvEProfileScope scope("Add DB traits");
        TQvEDArray<CQvEString> piezas;
        l[13].Split(piezas, ',', true);
        for (const CQvEString& p : piezas)
            if (!p.IsEmpty() && m_pTraits)
                m_pTraits->ForceAdd(p.c_str());
    }
    v = 0;
    LeerEntero(l[14], v);
    m_uDorsal = static_cast<uint8_t>((v >= 0 && v <= 99) ? v : 5);

    int32_t codigos[4] = {0, 0, 0, 0};
    LeerCuatro(l[15], codigos);
    for (int i = 0; i < kNumDemarcaciones; ++i)
    {
        int32_t c = codigos[i];
        // Codes above 19 name no demarcation and would shift past the mask.
        if (c > 19)
        {
            LogPrintf("#¡[Jugador] %s: jugador %u: código de demarcación fuera de rango: %d\n", file.GetNombre(), m_uId,
                      c);
            return false;
        }
        // 0 reads as 19; below that, as the first demarcation.
        c = c == 0 ? 18 : CQvnFicheroDBT::MenosUno(c);
        m_aDemarcaciones[i] = 1 << c;
        m_aDemarcacionesDB[i] = m_aDemarcaciones[i];
    }
    m_iPos = CQvnTactica::GetPosicionFromDemarcacion(m_aDemarcaciones[0]);
    int32_t roles[4] = {0, 0, 0, 0};
    LeerCuatro(l[16], roles);
    m_iRol = CQvnTactica::GetRolFromCodigo(roles[0]);
    int32_t flags[4] = {0, 0, 0, 0};
    LeerCuatro(l[17], flags);
    for (int i = 0; i < kNumDemarcaciones; ++i)
        m_aFlagsDemarcacion[i] = flags[i] != 0;

    {
        CQvEProfileScope scope("Params");
        // The file's order is speed, passing, dribbling, shooting, defence,
        // aggressiveness.
        static const int kOrden[E_PARAM_SIZE] = {E_PARAM_VELOCIDAD, E_PARAM_PASE,    E_PARAM_REGATE,
                                                 E_PARAM_TIRO,      E_PARAM_DEFENSA, E_PARAM_AGRESIVIDAD};
        for (int k = 0; k < E_PARAM_SIZE; ++k)
        {
            v = 0;
            LeerEntero(l[18 + k], v);
            uint8_t b = static_cast<uint8_t>(v & 0xFF);
            if (b > 99)
                b = 99;
            m_aParametros[kOrden[k]].db = b;
            m_aParametros[kOrden[k]].act = b;
        }
        for (int32_t& p : m_aParamEvol)
            p = 100;
    }
    v = 0;
    LeerEntero(l[24], v);
    m_iExtraA = CQvnFicheroDBT::MenosUno(v);
    v = 0;
    LeerEntero(l[25], v);
    const int64_t e = int64_t{v} - 1;
    m_iModificadorPase = (e >= 0 && e < 3) ? static_cast<int32_t>(e) : 0;
    m_iModificadorPortero = e >= 3 ? static_cast<int32_t>(e - 3) : 0;
    m_aModificadoresDB[0] = m_iModificadorPase;
    m_aModificadoresDB[3] = m_iModificadorPortero;
    v = 0;
    LeerEntero(l[26], v);
    m_iModificadorTiro = m_aModificadoresDB[1] = CQvnFicheroDBT::MenosUno(v);
    v = 0;
    LeerEntero(l[27], v);
    m_iModificadorConduccion = m_aModificadoresDB[2] = CQvnFicheroDBT::MenosUno(v);
    v = 0;
    LeerEntero(l[28], v);
    m_iExtraB = CQvnFicheroDBT::MenosUno(v);
    v = 0;
    LeerEntero(l[29], v);
    m_iExtraC = CQvnFicheroDBT::MenosUno(v);
    ClearCache();
    return true;
}

CQvnJugador* QvnLeerJugador(CQvnFicheroDBT& file, uint32_t id, int32_t equipo)
{
    CQvnJugador* j = QvnNewJugador();
    j->Init(id, equipo);
    if (!j->LoadJugador(file))
    {
        // The slot stays in the pool, marked as nobody's.
        j->m_uId = 0;
        j->m_iEquipo = -1;
        return nullptr;
    }
    return j;
}

CQvnJugador* QvnLoadJugador(CQvnFicheroDBT& file, uint32_t id, int32_t equipo)
{
    if (CQvnJugador* existente = QvnWorldPort().GetJugador(id))
    {
        LogPrintf("#!ERROR: El jugador [%d] (%s|%s) ya existía\n", static_cast<int>(id), existente->m_sNombreC.c_str(),
                  existente->m_sNombreL.c_str());
        LogPrintf("#!XTRAP: File:%s Line: %d\n", "QvnJugador.cpp", 504);
        return nullptr;
    }
    CQvnJugador* j = QvnLeerJugador(file, id, equipo);
    if (j)
        QvnWorldPort().InsertJugador(j);
    return j;
}
