#include "club/QvnTactica.h"

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/ports/QvnMatchPort.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

int32_t TTacticMod::Get(int i) const
{
    switch (i)
    {
    case 0: return entrada;
    case 1: return corneres;
    case 2: return marcajes;
    case 3: return presion;
    case 4: return pases;
    case 5: return tiro;
    case 6: return conduccion;
    case 7: return despejes;
    case 8: return finalizacion;
    default: return 0;
    }
}

void TTacticMod::Set(int i, int32_t value)
{
    switch (i)
    {
    case 0: entrada = value; break;
    case 1: corneres = value; break;
    case 2: marcajes = value; break;
    case 3: presion = value; break;
    case 4: pases = value; break;
    case 5: tiro = value; break;
    case 6: conduccion = value; break;
    case 7: despejes = value; break;
    case 8: finalizacion = value; break;
    default: break;
    }
}

CQvnTactica::CQvnTactica() { InitDefaults(); }

CQvnTactica::CQvnTactica(CQvnEquipo* owner) : m_pEquipo(owner) { InitDefaults(); }

CQvnTactica::CQvnTactica(const CQvnTactica& other) { *this = other; }

CQvnTactica::~CQvnTactica() { LuaForgetObject(this); }

CQvnTactica& CQvnTactica::operator=(const CQvnTactica& other)
{
    if (this == &other)
        return *this;
    for (int i = 0; i < kNumIndices; ++i)
    {
        m_aPosCampo[i] = other.m_aPosCampo[i];
        m_aCasillasPers[i] = other.m_aCasillasPers[i];
    }
    m_iNumPredefEsquema = other.m_iNumPredefEsquema;
    m_iEsquemaBD = other.m_iEsquemaBD;
    m_iEstiloJuego = other.m_iEstiloJuego;
    m_iEstiloJuegoPers = other.m_iEstiloJuegoPers;
    m_iModEntrada = other.m_iModEntrada;
    m_iModCorneres = other.m_iModCorneres;
    m_iModMarcajes = other.m_iModMarcajes;
    m_iModPresion = other.m_iModPresion;
    m_iModPases = other.m_iModPases;
    m_iModTiro = other.m_iModTiro;
    m_iModConduccion = other.m_iModConduccion;
    m_iModDespejes = other.m_iModDespejes;
    m_iModFinalizacion = other.m_iModFinalizacion;
    m_iEquilibrioTactica = other.m_iEquilibrioTactica;
    m_uEsquemaPersSel = other.m_uEsquemaPersSel;
    m_arrTacticaPers = other.m_arrTacticaPers;
    m_arrNombrePers = other.m_arrNombrePers;
    for (int i = 0; i < E_ESTILO_JUEGO_SIZE; ++i)
        m_aModTacticos[i] = other.m_aModTacticos[i];
    m_pEquipo = other.m_pEquipo;
    return *this;
}

// ---------------------------------------------------------------------------
// Fixed tables

namespace {
using namespace qvn_dem;

// Demarcation of each cell, row by row.
const int32_t kGrid[11][12] = {
    {LI, LI, LI, LI, II, II, II, II, II, EI, EI, EI},       {LI, LI, LI, LI, PI, II, II, MPI, MPI, EI, EI, EI},
    {LI, LI, CI, MCD, PI, PI, PI, MPI, MPI, EI, EI, EI},    {CI, CI, CI, MCD, MCD, PI, PI, MPI, MPI, DC, DC, DC},
    {CI, CI, CI, MCD, MCD, MCO, MCO, MPC, MPC, DC, DC, DC}, {POR, LIB, LIB, MCD, MCD, MCO, MCO, MPC, MPC, DC, DC, DC},
    {CD, CD, CD, MCD, MCD, MCO, MCO, MPC, MPC, DC, DC, DC}, {CD, CD, CD, MCD, MCD, PD, PD, MPD, MPD, DC, DC, DC},
    {LD, LD, CD, MCD, PD, PD, PD, MPD, MPD, ED, ED, ED},    {LD, LD, LD, LD, PD, ID, ID, MPD, MPD, ED, ED, ED},
    {LD, LD, LD, LD, ID, ID, ID, ID, ID, ED, ED, ED},
};

struct SEntrada
{
    int8_t x;
    int8_t y;
    int32_t demarcacion;
};

// Cell and demarcation of every line-up index of the predefined schemes; the
// custom scheme's row is zeros.
const SEntrada kEsquemas[QVN_ESQPREDEF_NUMESQ][CQvnTactica::kNumIndices] = {
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {6, 9, ID},
     {5, 5, MCO},
     {6, 1, II},
     {10, 8, ED},
     {10, 5, DC},
     {10, 2, EI}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {5, 9, ID},
     {4, 5, MCD},
     {6, 5, MCO},
     {5, 1, II},
     {10, 7, DC},
     {10, 3, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 5, LIB},
     {2, 1, LI},
     {4, 5, MCD},
     {5, 9, ID},
     {6, 5, MCO},
     {5, 1, II},
     {10, 8, ED},
     {10, 5, DC},
     {10, 2, EI}},
    {{0, 5, POR},
     {2, 8, CD},
     {2, 5, LIB},
     {2, 2, CI},
     {4, 5, MCD},
     {6, 10, ID},
     {5, 7, PD},
     {5, 3, PI},
     {6, 0, II},
     {8, 5, MPC},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 7, CD},
     {2, 5, LIB},
     {2, 3, CI},
     {2, 1, LI},
     {5, 9, ID},
     {6, 5, MCO},
     {5, 1, II},
     {8, 5, MPC},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 7, CD},
     {2, 5, LIB},
     {2, 3, CI},
     {2, 1, LI},
     {5, 9, ID},
     {4, 5, MCD},
     {6, 5, MCO},
     {5, 1, II},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {5, 7, PD},
     {5, 3, PI},
     {10, 9, ED},
     {8, 5, MPC},
     {10, 5, DC},
     {10, 1, EI}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 7, CD},
     {2, 5, LIB},
     {2, 3, CI},
     {2, 1, LI},
     {5, 7, PD},
     {5, 3, PI},
     {8, 5, MPC},
     {10, 8, ED},
     {10, 2, EI}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {6, 9, ID},
     {5, 7, PD},
     {5, 5, MCO},
     {5, 3, PI},
     {6, 1, II},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 8, CD},
     {2, 5, LIB},
     {2, 2, CI},
     {5, 9, ID},
     {4, 5, MCD},
     {5, 1, II},
     {8, 8, MPD},
     {6, 5, MCO},
     {8, 2, MPI},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {5, 7, PD},
     {5, 3, PI},
     {8, 9, MPD},
     {8, 5, MPC},
     {8, 1, MPI},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {5, 9, ID},
     {4, 5, MCD},
     {5, 1, II},
     {8, 8, MPD},
     {8, 2, MPI},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {4, 5, MCD},
     {7, 10, ID},
     {7, 7, PD},
     {7, 3, PI},
     {7, 0, II},
     {10, 5, DC}},
    {{0, 5, POR},
     {2, 9, LD},
     {2, 6, CD},
     {2, 4, CI},
     {2, 1, LI},
     {6, 10, ID},
     {5, 7, PD},
     {5, 3, PI},
     {6, 0, II},
     {8, 5, MPC},
     {10, 5, DC}},
    {},
};

// Defenders, midfielders and forwards of the predefined schemes.
const int32_t kLineas[QVN_ESQ_PERSONALIZADO][3] = {
    {4, 3, 3}, {4, 4, 2}, {3, 4, 3}, {3, 6, 1}, {5, 4, 1}, {5, 4, 1}, {4, 3, 3},
    {5, 3, 2}, {4, 5, 1}, {3, 6, 1}, {4, 5, 1}, {4, 5, 1}, {4, 5, 1}, {4, 5, 1},
};

// Default modifier records of the play styles.
const int32_t kModEstilos[E_ESTILO_JUEGO_SIZE][9] = {
    {1, 0, 1, 0, 0, 0, 2, 0, 1}, {1, 1, 1, 1, 1, 0, 0, 1, 1}, {1, 2, 0, 2, 2, 1, 2, 1, 2},
    {1, 2, 0, 2, 2, 1, 1, 1, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// Balance zones: x range, y range, inclusive.
const int32_t kZonas[CQvnTactica::kNumZonas][4] = {
    {9, 11, 3, 7}, {4, 8, 4, 6}, {4, 8, 0, 3}, {4, 8, 7, 10}, {1, 3, 4, 6}, {0, 3, 0, 3}, {0, 3, 7, 10},
};

// Roles offered by a demarcation, in order, and its role per tendency.
struct SRolesDemarcacion
{
    int32_t demarcacion;
    int32_t numRoles;
    int32_t roles[3];
    int32_t porTendencia[3];
    int32_t esfuerzo[3]; // weight of each offered role
};

const SRolesDemarcacion kRoles[] = {
    {POR,
     2,
     {E_ROL_PORTERO, E_ROL_PORTERO_ADELANTADO},
     {E_ROL_PORTERO_ADELANTADO, E_ROL_PORTERO, E_ROL_PORTERO_ADELANTADO},
     {10, 16}},
    {LD, 2, {E_ROL_CARRILERO, E_ROL_SOLO_DEFENSA}, {E_ROL_CARRILERO, E_ROL_SOLO_DEFENSA, E_ROL_SOLO_DEFENSA}, {37, 28}},
    {LI, 2, {E_ROL_CARRILERO, E_ROL_SOLO_DEFENSA}, {E_ROL_CARRILERO, E_ROL_SOLO_DEFENSA, E_ROL_SOLO_DEFENSA}, {37, 28}},
    {LIB,
     2,
     {E_ROL_SUBIR_AL_ATAQUE, E_ROL_SOLO_DEFENSA},
     {E_ROL_SUBIR_AL_ATAQUE, E_ROL_SOLO_DEFENSA, E_ROL_SOLO_DEFENSA},
     {38, 26}},
    {CI, 2, {E_ROL_SUBIR_AL_ATAQUE, E_ROL_MARCADOR}, {E_ROL_SUBIR_AL_ATAQUE, E_ROL_MARCADOR, E_ROL_MARCADOR}, {37, 32}},
    {CD, 2, {E_ROL_SUBIR_AL_ATAQUE, E_ROL_MARCADOR}, {E_ROL_SUBIR_AL_ATAQUE, E_ROL_MARCADOR, E_ROL_MARCADOR}, {37, 32}},
    {ID, 2, {E_ROL_ATACANTE, E_ROL_DEFENSIVO}, {E_ROL_ATACANTE, E_ROL_DEFENSIVO, E_ROL_DEFENSIVO}, {25, 23}},
    {II, 2, {E_ROL_ATACANTE, E_ROL_DEFENSIVO}, {E_ROL_ATACANTE, E_ROL_DEFENSIVO, E_ROL_DEFENSIVO}, {25, 23}},
    {PD,
     2,
     {E_ROL_ORGANIZADOR, E_ROL_PIVOTE_DEFENSIVO},
     {E_ROL_ORGANIZADOR, E_ROL_PIVOTE_DEFENSIVO, E_ROL_PIVOTE_DEFENSIVO},
     {22, 23}},
    {PI,
     2,
     {E_ROL_ORGANIZADOR, E_ROL_PIVOTE_DEFENSIVO},
     {E_ROL_ORGANIZADOR, E_ROL_PIVOTE_DEFENSIVO, E_ROL_PIVOTE_DEFENSIVO},
     {22, 23}},
    {DC, 2, {E_ROL_ARIETE, E_ROL_SEGUNDA_PUNTA}, {E_ROL_ARIETE, E_ROL_SEGUNDA_PUNTA, E_ROL_SEGUNDA_PUNTA}, {13, 17}},
    {MCO,
     3,
     {E_ROL_OFENSIVO, E_ROL_RECUPERADOR, E_ROL_TODO_TERRENO},
     {E_ROL_OFENSIVO, E_ROL_RECUPERADOR, E_ROL_TODO_TERRENO},
     {21, 20, 20}},
    {ED, 2, {E_ROL_REMATADOR, E_ROL_ASISTENTE}, {E_ROL_REMATADOR, E_ROL_ASISTENTE, E_ROL_ASISTENTE}, {18, 16}},
    {EI, 2, {E_ROL_REMATADOR, E_ROL_ASISTENTE}, {E_ROL_REMATADOR, E_ROL_ASISTENTE, E_ROL_ASISTENTE}, {18, 16}},
    {MPC, 2, {E_ROL_CON_LLEGADA, E_ROL_PASADOR}, {E_ROL_CON_LLEGADA, E_ROL_PASADOR, E_ROL_PASADOR}, {16, 18}},
    {MPD, 2, {E_ROL_CON_LLEGADA, E_ROL_PASADOR}, {E_ROL_CON_LLEGADA, E_ROL_PASADOR, E_ROL_PASADOR}, {20, 19}},
    {MPI, 2, {E_ROL_CON_LLEGADA, E_ROL_PASADOR}, {E_ROL_CON_LLEGADA, E_ROL_PASADOR, E_ROL_PASADOR}, {20, 19}},
    {MCD, 2, {E_ROL_LIBRE, E_ROL_MARCADOR}, {E_ROL_LIBRE, E_ROL_MARCADOR, E_ROL_LIBRE}, {24, 27}},
};

const SRolesDemarcacion* FindRolesEnLista(int32_t demarcacion)
{
    for (const auto& r : kRoles)
        if (r.demarcacion == demarcacion)
            return &r;
    return nullptr;
}

// Every fatigue pass asks a starter's effort: a demarcation is one bit, and
// its entry is found by that bit.
const SRolesDemarcacion* FindRoles(int32_t demarcacion)
{
    static const std::array<const SRolesDemarcacion*, 32> kPorBit = [] {
        std::array<const SRolesDemarcacion*, 32> t{};
        for (int b = 0; b < 32; ++b)
            t[static_cast<size_t>(b)] = FindRolesEnLista(static_cast<int32_t>(1u << b));
        return t;
    }();
    const auto bits = static_cast<uint32_t>(demarcacion);
    // Without a population count: the build targets no instruction for it.
    if (bits != 0 && (bits & (bits - 1)) == 0)
        return kPorBit[static_cast<size_t>(std::countr_zero(bits))];
    return FindRolesEnLista(demarcacion);
}

bool EsquemaValido(int32_t esquema) { return esquema >= 0 && esquema <= QVN_ESQ_PERSONALIZADO; }

bool IndiceValido(int32_t indice) { return indice >= 0 && indice < CQvnTactica::kNumIndices; }

const char* const kClavesMod[9] = {"mod_entrada", "mod_corneres",   "mod_marcajes", "mod_presion",     "mod_pases",
                                   "mod_tiro",    "mod_conduccion", "mod_despejes", "mod_finalizacion"};
} // namespace

// ---------------------------------------------------------------------------
// Static operations

int32_t CQvnTactica::GetDemarcacionFromCasilla(int32_t x, int32_t y)
{
    // The cell code is not checked per coordinate: x = 12, y = 0 is code 12.
    const int64_t code = int64_t(x) + 12 * int64_t(y);
    if (code < 0 || code > 131)
        return QVN_DEMARCACION_PORTERO;
    return kGrid[code / 12][code % 12];
}

int32_t CQvnTactica::GetPosicionFromDemarcacion(int32_t demarcacion)
{
    switch (demarcacion)
    {
    case LD:
    case LI:
    case LIB:
    case CI:
    case CD: return QVN_POS_DEF;
    case ID:
    case PD:
    case MCO:
    case II:
    case MPC:
    case MCD:
    case MPD:
    case MPI:
    case PI: return QVN_POS_MED;
    case DC:
    case ED:
    case EI: return QVN_POS_DEL;
    default: return QVN_POS_POR;
    }
}

int32_t CQvnTactica::GetPosicionFromCasilla(int32_t x, int32_t y)
{
    return GetPosicionFromDemarcacion(GetDemarcacionFromCasilla(x, y));
}

int32_t CQvnTactica::GetRolFromCodigo(int32_t codigo)
{
    static const int32_t kCodigos[][2] = {
        {2, 1},   {3, 2},   {4, 3},   {9, 4},   {14, 5},  {18, 6},  {19, 7},  {20, 8},  {21, 9},  {22, 11},
        {23, 10}, {24, 12}, {25, 13}, {26, 14}, {29, 15}, {30, 16}, {31, 17}, {32, 18}, {35, 19},
    };
    for (const auto& c : kCodigos)
        if (c[0] == codigo)
            return c[1];
    return E_ROL_PORTERO;
}

int32_t CQvnTactica::GetTendenciaRol(int32_t rol)
{
    switch (rol)
    {
    case E_ROL_PORTERO_ADELANTADO:
    case E_ROL_CARRILERO:
    case E_ROL_SUBIR_AL_ATAQUE:
    case E_ROL_ATACANTE:
    case E_ROL_ARIETE:
    case E_ROL_OFENSIVO:
    case E_ROL_REMATADOR:
    case E_ROL_CON_LLEGADA: return 0;
    case E_ROL_PORTERO:
    case E_ROL_SOLO_DEFENSA:
    case E_ROL_MARCADOR:
    case E_ROL_DEFENSIVO:
    case E_ROL_PIVOTE_DEFENSIVO:
    case E_ROL_RECUPERADOR: return 1;
    default: return 2;
    }
}

int32_t CQvnTactica::GetRolDemarcacion(int32_t demarcacion, int32_t tendencia)
{
    const SRolesDemarcacion* r = FindRoles(demarcacion);
    if (!r || tendencia < 0 || tendencia > 2)
        return E_ROL_PORTERO;
    return r->porTendencia[tendencia];
}

void CQvnTactica::GetRolesDemarcacion(int32_t demarcacion, TQvEDArray<int32_t>& roles)
{
    if (const SRolesDemarcacion* r = FindRoles(demarcacion))
        for (int32_t i = 0; i < r->numRoles; ++i)
            roles.Append(r->roles[i]);
}

CQvEString CQvnTactica::GetTextoRol(int32_t rol)
{
    CQvEString key;
    if (rol >= 0 && rol <= 18)
        key.Format("MAIN_ROL_%02d", rol);
    else
        key = "MAIN_ROL_19";
    return CQvEString(Translate(key.c_str()));
}

int32_t CQvnTactica::GetEsfuerzoRol(int32_t demarcacion, int32_t rol)
{
    if (const SRolesDemarcacion* r = FindRoles(demarcacion))
        for (int32_t i = 0; i < r->numRoles; ++i)
            if (r->roles[i] == rol)
                return r->esfuerzo[i];
    return 0;
}

int32_t CQvnTactica::GetIndiceDemarcacion(int32_t demarcacion)
{
    // A demarcation is one bit of the first QVN_NUM_DEMARCACIONES.
    // Without a population count (the build would call the library's): the
    // staff's choices ask millions of times a season.
    const auto bits = static_cast<uint32_t>(demarcacion);
    if (bits == 0 || (bits & (bits - 1)) != 0 || bits >= (1u << QVN_NUM_DEMARCACIONES))
        return -1;
    return std::countr_zero(bits);
}

void CQvnTactica::GetCasillaFromEsquema(int32_t esquema, int32_t indice, int32_t& x, int32_t& y)
{
    // Callers pass schemes 0..14 and indices 0..10; anything else reads as
    // the custom scheme's empty row rather than outside the table.
    if (!EsquemaValido(esquema) || !IndiceValido(indice))
        esquema = QVN_ESQ_PERSONALIZADO, indice = 0;
    x = kEsquemas[esquema][indice].x;
    y = kEsquemas[esquema][indice].y;
}

int32_t CQvnTactica::GetDemarcacionFromEsquema(int32_t esquema, int32_t indice)
{
    if (!EsquemaValido(esquema) || !IndiceValido(indice))
        return 0;
    return kEsquemas[esquema][indice].demarcacion;
}

SQvnPosCampo CQvnTactica::GetPosicionCampo(int32_t x, int32_t y, const SQvnCampo& campo)
{
    const float largo = campo.fLargo;
    const float ancho = campo.fAncho;
    const float cw = largo / 12.0f;
    const float rh = ancho / 11.0f;
    // Cell sizes are single precision; the sums run in double and round once,
    // which puts cell (0, 5) of a 435 x 621 frame exactly at (18.125, 310.5).
    const float px = static_cast<float>(static_cast<double>(x) * cw + cw * 0.5);
    const float py = static_cast<float>(ancho - (static_cast<double>(y) * rh + rh * 0.5));
    SQvnPosCampo pos;
    if (campo.bOrientacion)
    {
        pos.x = px;
        pos.y = py;
    }
    else
    {
        pos.x = py;
        pos.y = largo - px;
    }
    return pos;
}

void CQvnTactica::GetModificadoresEstilo(int32_t estilo, int32_t& entrada, int32_t& corneres, int32_t& marcajes,
                                         int32_t& presion, int32_t& pases, int32_t& tiro, int32_t& conduccion,
                                         int32_t& despejes, int32_t& finalizacion)
{
    const int32_t fila = (estilo >= 0 && estilo <= E_ESTILO_JUEGO_MIXTO) ? estilo : E_ESTILO_JUEGO_PERSONALIZADO;
    const int32_t* m = kModEstilos[fila];
    entrada = m[0];
    corneres = m[1];
    marcajes = m[2];
    presion = m[3];
    pases = m[4];
    tiro = m[5];
    conduccion = m[6];
    despejes = m[7];
    finalizacion = m[8];
}

// ---------------------------------------------------------------------------
// Member operations

void CQvnTactica::InitDefaults()
{
    for (int i = 0; i < kNumIndices; ++i)
    {
        m_aPosCampo[i] = SQvnPosCampo();
        m_aCasillasPers[i] = TPlayerPos();
    }
    for (int s = 0; s < E_ESTILO_JUEGO_SIZE; ++s)
        for (int k = 0; k < 9; ++k)
            m_aModTacticos[s].Set(k, kModEstilos[s][k]);
    m_iEquilibrioTactica = E_EQUILIBRIO_TACTICA_SIZE;
}

void CQvnTactica::InitWithPredefinedEsquema(int32_t esquema, const SQvnCampo& campo)
{
    if (static_cast<uint32_t>(esquema) >= QVN_ESQPREDEF_NUMESQ)
    {
        LogPrintf("#?WARN: InitWithPredefinedEsquema %d\n", esquema);
        esquema = QVN_ESQPREDEF_433;
    }
    m_iNumPredefEsquema = esquema;
    m_iEsquemaBD = esquema;
    for (int i = 0; i < kNumIndices; ++i)
    {
        int32_t x, y;
        if (esquema == QVN_ESQ_PERSONALIZADO)
        {
            x = m_aCasillasPers[i].x;
            y = m_aCasillasPers[i].y;
        }
        else
        {
            GetCasillaFromEsquema(esquema, i, x, y);
        }
        m_aPosCampo[i] = GetPosicionCampo(x, y, campo);
    }
}

const TQvEDArray<TPlayerPos>* CQvnTactica::GetEsquemaPersonalizado(uint32_t i) const
{
    return i < m_arrTacticaPers.count ? &m_arrTacticaPers[i] : nullptr;
}

TPlayerPos CQvnTactica::GetCasillaPersonalizada(int32_t indice) const
{
    const TQvEDArray<TPlayerPos>* esquema = GetEsquemaPersonalizado(m_uEsquemaPersSel);
    if (!esquema || indice < 0 || static_cast<uint32_t>(indice) >= esquema->count)
        return TPlayerPos();
    return (*esquema)[static_cast<uint32_t>(indice)];
}

void CQvnTactica::GetCasilla(int32_t indice, int32_t& x, int32_t& y) const
{
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
    {
        const TPlayerPos c = GetCasillaPersonalizada(indice);
        x = c.x;
        y = c.y;
        return;
    }
    GetCasillaFromEsquema(m_iNumPredefEsquema, indice, x, y);
}

int32_t CQvnTactica::GetCasillaX(int32_t indice) const
{
    int32_t x, y;
    GetCasilla(indice, x, y);
    return x;
}

int32_t CQvnTactica::GetCasillaY(int32_t indice) const
{
    int32_t x, y;
    GetCasilla(indice, x, y);
    return y;
}

int32_t CQvnTactica::GetDemarcacionParaIndice(int32_t indice) const
{
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
    {
        const TPlayerPos c = GetCasillaPersonalizada(indice);
        return GetDemarcacionFromCasilla(c.x, c.y);
    }
    return GetDemarcacionFromEsquema(m_iNumPredefEsquema, indice);
}

int32_t CQvnTactica::ContarLineaPersonalizada(int32_t linea) const
{
    const TQvEDArray<TPlayerPos>* esquema = GetEsquemaPersonalizado(m_uEsquemaPersSel);
    if (!esquema)
        return 0;
    int32_t n = 0;
    for (const TPlayerPos& c : *esquema)
        if (GetPosicionFromCasilla(c.x, c.y) == linea)
            ++n;
    return n;
}

int32_t CQvnTactica::GetNumDefensas() const
{
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
        return ContarLineaPersonalizada(QVN_POS_DEF);
    return EsquemaValido(m_iNumPredefEsquema) ? kLineas[m_iNumPredefEsquema][0] : 0;
}

int32_t CQvnTactica::GetNumMedios() const
{
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
        return ContarLineaPersonalizada(QVN_POS_MED);
    return EsquemaValido(m_iNumPredefEsquema) ? kLineas[m_iNumPredefEsquema][1] : 0;
}

int32_t CQvnTactica::GetNumDelanteros() const
{
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
        return ContarLineaPersonalizada(QVN_POS_DEL);
    return EsquemaValido(m_iNumPredefEsquema) ? kLineas[m_iNumPredefEsquema][2] : 0;
}

int32_t CQvnTactica::GetPosicionParaIndice(int32_t indice) const
{
    if (indice == 0)
        return QVN_POS_POR;
    const int32_t d = GetNumDefensas();
    if (indice <= d)
        return QVN_POS_DEF;
    if (indice <= d + GetNumMedios())
        return QVN_POS_MED;
    return QVN_POS_DEL;
}

void CQvnTactica::SetPosicion(int32_t x, int32_t y, int32_t indice)
{
    if (m_arrTacticaPers.count == 0)
    {
        TQvEDArray<TPlayerPos> esquema;
        for (int32_t i = 0; i < kNumIndices; ++i)
        {
            TPlayerPos c;
            GetCasilla(i, c.x, c.y);
            esquema.Append(c);
        }
        m_arrTacticaPers.Append(esquema);
        m_uEsquemaPersSel = m_arrTacticaPers.count - 1;
        m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
    }
    if (!IndiceValido(indice))
        return;
    if (m_uEsquemaPersSel < m_arrTacticaPers.count)
    {
        TQvEDArray<TPlayerPos>& sel = m_arrTacticaPers[m_uEsquemaPersSel];
        if (static_cast<uint32_t>(indice) < sel.count)
            sel[static_cast<uint32_t>(indice)] = TPlayerPos{x, y};
    }
    m_aCasillasPers[indice] = TPlayerPos{x, y};
    m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
}

void CQvnTactica::SetCasillaPersonalizada(int32_t x, int32_t y, int32_t indice)
{
    if (IndiceValido(indice))
        m_aCasillasPers[indice] = TPlayerPos{x, y};
    m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
}

bool CQvnTactica::IsMismoEsquemaPersonalizado(uint32_t a, uint32_t b) const
{
    const TQvEDArray<TPlayerPos>* ea = GetEsquemaPersonalizado(a);
    const TQvEDArray<TPlayerPos>* eb = GetEsquemaPersonalizado(b);
    if (!ea || !eb)
        return false;
    const uint32_t n = ea->count < eb->count ? ea->count : eb->count;
    for (uint32_t i = 0; i < n; ++i)
        if (!((*ea)[i] == (*eb)[i]))
            return false;
    return true;
}

bool CQvnTactica::PuedeJugarPartidoActual(int32_t indice) const
{
    CQvnJugador* j = m_pEquipo ? m_pEquipo->GetJugadorPorTitularidad(static_cast<uint32_t>(indice)) : nullptr;
    if (!j)
        return false;
    // Without a current match every starter counts as available.
    const char* clave = QvnMatchPort().GetCompeticionPartidoActual();
    return !clave || j->CanPlay(clave);
}

namespace {
// What a predefined scheme's cells give, worked out once per scheme: for
// each index, the indices standing where his mirror image would (within a
// cell), and for each balance zone, the indices standing in it.
struct SGeometriaEsquema
{
    uint16_t pareja[CQvnTactica::kNumIndices];
    uint16_t zona[CQvnTactica::kNumZonas];
    // Whether it is symmetric with all eleven available, as most reads find it.
    bool simetricaCompleta;
};

constexpr uint32_t kTodosDisponibles = (1u << CQvnTactica::kNumIndices) - 1;

// Every scheme number outside the table reads as one more slot.
constexpr int32_t kNumGeometrias = QVN_ESQ_PERSONALIZADO + 2;

const SGeometriaEsquema& Geometria(int32_t esquema)
{
    static const auto s_aGeometrias = [] {
        std::array<SGeometriaEsquema, kNumGeometrias> g{};
        for (int32_t e = 0; e < kNumGeometrias; ++e)
        {
            const int32_t numero = e <= QVN_ESQ_PERSONALIZADO ? e : -1;
            int32_t casilla[CQvnTactica::kNumIndices][2];
            for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
                CQvnTactica::GetCasillaFromEsquema(numero, i, casilla[i][0], casilla[i][1]);
            for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
                for (int32_t k = 0; k < CQvnTactica::kNumIndices; ++k)
                    if (std::abs(casilla[k][0] - casilla[i][0]) <= 1 &&
                        std::abs(casilla[k][1] - (10 - casilla[i][1])) <= 1)
                        g[e].pareja[i] = static_cast<uint16_t>(g[e].pareja[i] | (1u << k));
            for (int32_t z = 0; z < CQvnTactica::kNumZonas; ++z)
                for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
                    if (casilla[i][0] >= kZonas[z][0] && casilla[i][0] <= kZonas[z][1] &&
                        casilla[i][1] >= kZonas[z][2] && casilla[i][1] <= kZonas[z][3])
                        g[e].zona[z] = static_cast<uint16_t>(g[e].zona[z] | (1u << i));
            g[e].simetricaCompleta = true;
            for (int32_t i = 0; i < CQvnTactica::kNumIndices; ++i)
                if (!(g[e].pareja[i] & kTodosDisponibles))
                    g[e].simetricaCompleta = false;
        }
        return g;
    }();
    return s_aGeometrias[EsquemaValido(esquema) ? esquema : kNumGeometrias - 1];
}
} // namespace

uint32_t CQvnTactica::MascaraDisponibles() const
{
    if (!m_pEquipo)
        return 0;
    const int32_t n = static_cast<int32_t>(m_pEquipo->GetNumJugadores() < 11 ? m_pEquipo->GetNumJugadores() : 11);
    // The current match and whether it is a friendly are asked once for
    // all the starters, and again after a youth footballer's check, which
    // reads his statistics through the scripts.
    SDisponiblesLeidos& leidos = m_tDisponibles;
    bool misma = false; // the kept entries were read for this competition
    auto leer = [&](const char*& clave, bool& conSanciones) {
        clave = QvnMatchPort().GetCompeticionPartidoActual();
        misma = clave && leidos.valida && std::strcmp(leidos.competicion.c_str(), clave) == 0;
        if (clave && !misma)
        {
            leidos.competicion = clave;
            leidos.valida = true;
            // Whether it is a friendly is read with the name it comes from.
            leidos.conSanciones = std::strcmp(clave, "amistosa") != 0;
            for (SDisponibleLeido& d : leidos.indice)
                d = SDisponibleLeido{};
            misma = true;
        }
        conSanciones = clave && leidos.conSanciones;
    };
    const char* clave;
    bool conSanciones;
    leer(clave, conSanciones);
    uint32_t disponibles = 0;
    const TQvEDArray<CQvnJugador*>& plantilla = m_pEquipo->m_arrJugadores;
    if (!clave)
    {
        // No match being played: every starter there may play, and nothing
        // is asked again.
        const int32_t hay = static_cast<int32_t>(plantilla.count < static_cast<uint32_t>(n) ? plantilla.count : n);
        for (int32_t i = 0; i < hay; ++i)
            disponibles |= plantilla[static_cast<uint32_t>(i)] ? 1u << i : 0u;
        return disponibles;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        // As GetJugadorPorTitularidad, read in place at every step.
        CQvnJugador* j = static_cast<uint32_t>(i) < plantilla.count ? plantilla[static_cast<uint32_t>(i)] : nullptr;
        if (!j)
            continue;
        if (!clave)
        {
            disponibles |= 1u << i;
            continue;
        }
        // A footballer who is neither injured nor a youth one may play
        // unless his entry for the competition (read where it lies) says
        // he is suspended.
        SDisponibleLeido& d = leidos.indice[i];
        bool puede;
        if (misma && d.jugador == j && d.version == j->GetVersionSanciones() && j->m_fSemanasLesionado <= 0.0f &&
            !j->m_bJuvenil && (!conSanciones || d.sancion))
            puede = !conSanciones || d.sancion->jornadas == 0;
        else
        {
            puede = j->CanPlay(clave, conSanciones);
            d.jugador = j;
            d.version = j->GetVersionSanciones();
            d.sancion = conSanciones ? j->GetSancionLeida(clave) : nullptr;
        }
        if (puede)
            disponibles |= 1u << i;
        if (j->m_bJuvenil)
            leer(clave, conSanciones);
    }
    return disponibles;
}

bool CQvnTactica::IsSimetrica() const
{
    // The availability is only read when the scheme's cells decide.
    if (!m_pEquipo || m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO || QvnMatchPort().HayBajaEnPartidoActual(m_pEquipo))
        return true;
    return IsSimetrica(MascaraDisponibles());
}

bool CQvnTactica::IsSimetrica(uint32_t disponibles) const
{
    if (m_pEquipo && QvnMatchPort().HayBajaEnPartidoActual(m_pEquipo))
        return true;
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO)
        return true;
    if (!m_pEquipo)
        return true;
    // Every available footballer needs an available one at his mirror cell.
    const SGeometriaEsquema& g = Geometria(m_iNumPredefEsquema);
    if (disponibles == kTodosDisponibles)
        return g.simetricaCompleta;
    for (int32_t i = 0; i < kNumIndices; ++i)
        if ((disponibles & (1u << i)) && !(g.pareja[i] & disponibles))
            return false;
    return true;
}

bool CQvnTactica::IsZonaOcupada(int32_t zona) const
{
    if (zona < 0 || zona >= kNumZonas || !m_pEquipo)
        return false;
    const int32_t* z = kZonas[zona];
    const int32_t n = static_cast<int32_t>(m_pEquipo->GetNumJugadores() < 11 ? m_pEquipo->GetNumJugadores() : 11);
    for (int32_t i = 0; i < n; ++i)
    {
        int32_t x, y;
        GetCasilla(i, x, y);
        if (x >= z[0] && x <= z[1] && y >= z[2] && y <= z[3] && PuedeJugarPartidoActual(i))
            return true;
    }
    return false;
}

bool CQvnTactica::IsEsquemaDescompensado() const
{
    for (int32_t z = 0; z < kNumZonas; ++z)
        if (!IsZonaOcupada(z))
            return true;
    return false;
}

int32_t CQvnTactica::GetNumZonasVacias() const
{
    if (!m_pEquipo)
        return kNumZonas;
    // Who may play is asked once per starter, not once per zone.
    return GetNumZonasVacias(MascaraDisponibles());
}

int32_t CQvnTactica::GetNumZonasVacias(uint32_t disponibles) const
{
    if (!m_pEquipo)
        return kNumZonas;
    if (m_iNumPredefEsquema != QVN_ESQ_PERSONALIZADO)
    {
        const SGeometriaEsquema& g = Geometria(m_iNumPredefEsquema);
        int32_t vacias = 0;
        for (int32_t zona = 0; zona < kNumZonas; ++zona)
            vacias += (g.zona[zona] & disponibles) ? 0 : 1;
        return vacias;
    }
    const int32_t n = static_cast<int32_t>(m_pEquipo->GetNumJugadores() < 11 ? m_pEquipo->GetNumJugadores() : 11);
    int32_t casilla[kNumIndices][2] = {};
    for (int32_t i = 0; i < n; ++i)
        GetCasilla(i, casilla[i][0], casilla[i][1]);
    int32_t vacias = 0;
    for (int32_t zona = 0; zona < kNumZonas; ++zona)
    {
        const int32_t* z = kZonas[zona];
        bool ocupada = false;
        for (int32_t i = 0; i < n && !ocupada; ++i)
            ocupada = (disponibles & (1u << i)) && casilla[i][0] >= z[0] && casilla[i][0] <= z[1] &&
                      casilla[i][1] >= z[2] && casilla[i][1] <= z[3];
        vacias += ocupada ? 0 : 1;
    }
    return vacias;
}

TTacticMod CQvnTactica::GetTacticMod(int32_t estilo) const
{
    switch (estilo)
    {
    case E_ESTILO_JUEGO_POSESION:
    case E_ESTILO_JUEGO_CONTRA_ATAQUE:
    case E_ESTILO_JUEGO_DIRECTO:
    case E_ESTILO_JUEGO_PERSONALIZADO: return m_aModTacticos[estilo];
    default: return m_aModTacticos[E_ESTILO_JUEGO_MIXTO];
    }
}

void CQvnTactica::SetTacticMod(int32_t estilo, int32_t entrada, int32_t corneres, int32_t marcajes, int32_t presion,
                               int32_t pases, int32_t tiro, int32_t conduccion, int32_t despejes, int32_t finalizacion)
{
    if (estilo < 0 || estilo >= E_ESTILO_JUEGO_SIZE)
        return;
    const int32_t v[9] = {entrada, corneres, marcajes, presion, pases, tiro, conduccion, despejes, finalizacion};
    for (int k = 0; k < 9; ++k)
        m_aModTacticos[estilo].Set(k, v[k]);
}

int32_t CQvnTactica::GetEstiloMasParecido() const
{
    const TTacticMod& pers = m_aModTacticos[E_ESTILO_JUEGO_PERSONALIZADO];
    int32_t d[4] = {};
    for (int s = 0; s < 4; ++s)
        for (int k = 1; k < 9; ++k) // entrada is not compared
            if (m_aModTacticos[s].Get(k) != pers.Get(k))
                d[s] += (k == 4) ? 4 : 1;
    int32_t estilo = d[0] < d[2] ? 0 : 2;
    if (d[3] < d[0] && d[3] < d[2])
        estilo = 3;
    if (d[1] < d[0] && d[1] < d[2] && d[1] < d[3])
        estilo = 1;
    return estilo;
}

// ---------------------------------------------------------------------------
// Saved data

namespace {
bool CasillaValida(int32_t x, int32_t y) { return x >= 0 && x < 12 && y >= 0 && y < 11; }

// The nine modifiers of a style (M is the style, const when written). A
// missing key keeps the value.
template <class Io, class M> void ModsEstilo(Io& io, CQvnJObject* node, M& m)
{
    for (int k = 0; k < 9; ++k)
    {
        int32_t v = m.Get(k);
        io.Int(node, kClavesMod[k], v, v);
        if constexpr (Io::kReads)
            m.Set(k, v);
    }
}

// The tactic's keys in writing order (T is the tactic, const when written);
// run with the saved-form writer or reader (club/QvnSavedWalk.h). Values
// out of range are refused with a trace line; a missing key keeps the
// value.
template <class Io, class T> void Tactic(Io& io, CQvnJObject* node, T& t)
{
    constexpr bool kReads = Io::kReads;
    int32_t esquema = t.m_iNumPredefEsquema;
    io.Int(node, "num_predef_esquema", esquema, esquema);
    if constexpr (kReads)
    {
        if (EsquemaValido(esquema))
            t.m_iNumPredefEsquema = esquema;
        else
            LogPrintf("#¡[Tactica] Esquema guardado fuera de rango: %d\n", esquema);
    }
    io.Int(node, "estilo_juego", t.m_iEstiloJuego, t.m_iEstiloJuego);
    io.Int(node, "estilo_juego_pers", t.m_iEstiloJuegoPers, t.m_iEstiloJuegoPers);
    decltype(&t.m_iModEntrada) mods[9] = {&t.m_iModEntrada,    &t.m_iModCorneres, &t.m_iModMarcajes,
                                          &t.m_iModPresion,    &t.m_iModPases,    &t.m_iModTiro,
                                          &t.m_iModConduccion, &t.m_iModDespejes, &t.m_iModFinalizacion};
    for (int k = 0; k < 9; ++k)
        io.Int(node, kClavesMod[k], *mods[k], *mods[k]);
    // Written unsigned, read back as a signed number.
    constexpr const char* kSel = "esquema_pers_sel";
    if constexpr (kReads)
        t.m_uEsquemaPersSel =
            static_cast<uint32_t>(QvnCompSaved::Read<int32_t>(node, kSel, static_cast<int32_t>(t.m_uEsquemaPersSel)));
    else
        io.UInt(node, kSel, t.m_uEsquemaPersSel);
    io.Int(node, "equilibrio_tactica", t.m_iEquilibrioTactica, E_EQUILIBRIO_TACTICA_SIZE);
    io.Array(node, "pos_campo", t.m_aPosCampo, CQvnTactica::kNumIndices, [&io](CQvnJObject* item, auto& p) {
        io.Float(item, "x", p.x, p.x);
        io.Float(item, "y", p.y, p.y);
    });
    if (io.Keep(t.m_arrTacticaPers.count != 0))
        io.List(node, "tactica_pers", t.m_arrTacticaPers, [&io](CQvnJObject* e, auto& esquema) {
            io.List(e, nullptr, esquema, [&io](CQvnJObject* item, auto& c) {
                io.Int(item, "x", c.x);
                io.Int(item, "y", c.y);
                if constexpr (Io::kReads)
                    if (!CasillaValida(c.x, c.y))
                    {
                        LogPrintf("#¡[Tactica] Casilla guardada fuera del campo: %d,%d\n", c.x, c.y);
                        c = TPlayerPos();
                    }
            });
        });
    io.List(node, "nombre_pers", t.m_arrNombrePers,
            [&io](CQvnJObject* item, auto& nombre) { io.Hashed(item, nullptr, nombre); });
    io.Array(node, "mod_tacticos", t.m_aModTacticos, E_ESTILO_JUEGO_SIZE,
             [&io](CQvnJObject* item, auto& m) { ModsEstilo(io, item, m); });
}
} // namespace

bool CQvnTactica::Serialize(CQvnJObject* node) const
{
    if (!node || !m_pEquipo || !m_pEquipo->IsUserManaged())
        return false;
    CQvnSavedWriter io;
    Tactic(io, node, *this);
    return true;
}

bool CQvnTactica::Deserialize(CQvnJObject* node)
{
    if (!node || !m_pEquipo || !m_pEquipo->IsUserManaged())
        return false;
    CQvEProfileScope scope("CQvnTactica::Deserialize");
    CQvnSavedReader io;
    Tactic(io, node, *this);
    if (m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO && m_uEsquemaPersSel >= m_arrTacticaPers.count)
    {
        LogPrintf("#¡[Tactica] Esquema personalizado %u inexistente (hay %u)\n", m_uEsquemaPersSel,
                  m_arrTacticaPers.count);
        m_uEsquemaPersSel = 0;
        if (m_arrTacticaPers.count == 0)
            m_iNumPredefEsquema = m_iEsquemaBD;
    }
    return true;
}
