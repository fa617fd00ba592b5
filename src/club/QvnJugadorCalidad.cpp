// A footballer's quality by demarcation, rank category, important
// attributes, the morale cost of playing out of position, contract
// expectations and market value.
#include <cmath>
#include <cstring>

#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/ports/QvnCalendarPort.h"
#include "core/QvETranslate.h"

namespace {
using namespace qvn_dem;

// The attributes a demarcation's quality averages, as a set of kinds;
// 0 for a demarcation outside the table.
uint32_t AtributosDemarcacion(int32_t d)
{
    constexpr uint32_t VE = 1u << E_PARAM_VELOCIDAD, DE = 1u << E_PARAM_DEFENSA, PA = 1u << E_PARAM_PASE,
                       RE = 1u << E_PARAM_REGATE, TI = 1u << E_PARAM_TIRO;
    switch (d)
    {
    case POR:
    case PD:
    case MCD:
    case PI: return DE | PA;
    case LD:
    case LI:
    case LIB:
    case ID:
    case II: return PA | VE | DE;
    case CI:
    case CD: return DE | VE;
    case DC: return RE | TI | VE;
    case MCO: return TI | PA;
    case ED:
    case MPC:
    case EI:
    case MPD:
    case MPI: return RE | TI | PA | VE;
    default: return 0;
    }
}

// Morale modifier of playing a demarcation (column) for a first demarcation
// (row), both in bit order POR .. PI.
const int8_t kModMoral[18][18] = {
    // POR   LD   LI  LIB   CI   CD   ID   PD   DC  MCO   II   ED  MPC   EI  MCD  MPD  MPI   PI
    {0, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70, -70}, // POR
    {-70, 0, -15, -40, -40, -15, -15, -15, -40, -40, -40, -23, -40, -40, -40, -23, -40, -40}, // LD
    {-70, -15, 0, -40, -15, -40, -40, -40, -40, -40, -15, -40, -40, -23, -40, -40, -23, -15}, // LI
    {-70, -40, -40, 0, -6, -6, -40, -15, -40, -40, -40, -40, -40, -40, -40, -40, -40, -15},   // LIB
    {-70, -23, -15, -6, 0, -6, -40, -23, -40, -40, -40, -40, -40, -40, -23, -40, -40, -15},   // CI
    {-70, -15, -23, -6, -6, 0, -40, -15, -40, -40, -40, -40, -40, -40, -23, -40, -40, -23},   // CD
    {-70, -15, -40, -40, -40, -40, 0, -40, -40, -40, -40, -15, -23, -40, -23, -15, -23, -40}, // ID
    {-70, -23, -40, -40, -40, -40, -6, 0, -40, -15, -40, -15, -23, -40, -6, -23, -23, -40},   // PD
    {-70, -40, -40, -40, -40, -40, -40, -40, 0, -40, -40, -15, -15, -15, -40, -23, -23, -40}, // DC
    {-70, -40, -40, -40, -40, -40, -23, -15, -40, 0, -23, -40, -15, -40, -6, -23, -23, -15},  // MCO
    {-70, -40, -15, -40, -40, -40, -40, -40, -40, -40, 0, -40, -23, -15, -23, -23, -15, -40}, // II
    {-70, -23, -40, -40, -40, -40, -6, -40, -15, -40, -40, 0, -40, -23, -40, -6, -23, -40},   // ED
    {-70, -40, -40, -40, -40, -40, -23, -23, -15, -15, -23, -23, 0, -23, -40, -6, -6, -23},   // MPC
    {-70, -40, -23, -40, -40, -40, -40, -40, -15, -40, -6, -23, -40, 0, -40, -23, -6, -40},   // EI
    {-70, -40, -40, -6, -23, -23, -40, -6, -40, -15, -40, -40, -40, -40, 0, -40, -40, -6},    // MCD
    {-70, -40, -40, -40, -40, -40, -15, -23, -40, -23, -23, -6, -6, -23, -40, 0, -6, -23},    // MPD
    {-70, -40, -40, -40, -40, -40, -23, -23, -40, -23, -15, -23, -6, -6, -40, -6, 0, -23},    // MPI
    {-70, -40, -23, -40, -40, -40, -40, -40, -40, -15, -6, -40, -23, -15, -6, -23, -23, 0},   // PI
};

struct SContrato
{
    int64_t ficha;
    int64_t clausula;
    int32_t anyos;
};

// Outfield footballers by quality band (90, 85, 80, 75, 70, 65, 60, below)
// and age band (<= 19, 20..22, 30..32, >= 33).
const int32_t kBandasCampo[7] = {90, 85, 80, 75, 70, 65, 60};
const SContrato kContratoCampo[8][4] = {
    {{6000000, 50000000, 5}, {6000000, 100000000, 5}, {4500000, 50000000, 2}, {2000000, 10000000, 2}},
    {{2000000, 30000000, 5}, {3000000, 60000000, 5}, {3000000, 30000000, 2}, {800000, 5000000, 2}},
    {{1500000, 20000000, 4}, {2000000, 30000000, 4}, {1500000, 15000000, 2}, {400000, 1000000, 2}},
    {{400000, 8000000, 3}, {700000, 20000000, 3}, {500000, 8000000, 2}, {200000, 500000, 2}},
    {{250000, 6000000, 2}, {400000, 8000000, 2}, {300000, 4000000, 2}, {100000, 250000, 1}},
    {{100000, 3000000, 2}, {150000, 4000000, 2}, {150000, 1000000, 2}, {80000, 100000, 1}},
    {{75000, 1000000, 2}, {90000, 2000000, 2}, {75000, 500000, 2}, {60000, 80000, 1}},
    {{55000, 500000, 2}, {70000, 1000000, 2}, {55000, 200000, 2}, {50000, 40000, 1}},
};

// Goalkeepers by quality band (84, 80, 76, 72, 68, 64, 60, 56, below) and
// age band (<= 19, 20..22, 23..33, >= 34).
const int32_t kBandasPortero[8] = {84, 80, 76, 72, 68, 64, 60, 56};
const SContrato kContratoPortero[9][4] = {
    {{5000000, 40000000, 5}, {6000000, 60000000, 5}, {8000000, 70000000, 3}, {4500000, 30000000, 2}},
    {{3500000, 20000000, 5}, {4000000, 30000000, 5}, {5000000, 40000000, 3}, {3000000, 20000000, 2}},
    {{1500000, 10000000, 5}, {2000000, 15000000, 5}, {2500000, 20000000, 3}, {2000000, 12000000, 2}},
    {{800000, 5000000, 4}, {1000000, 10000000, 4}, {1500000, 15000000, 3}, {1000000, 6000000, 2}},
    {{300000, 3000000, 3}, {500000, 5000000, 3}, {800000, 8000000, 3}, {400000, 3000000, 2}},
    {{200000, 2000000, 2}, {300000, 3000000, 2}, {400000, 4000000, 3}, {200000, 1000000, 2}},
    {{80000, 700000, 2}, {100000, 1000000, 2}, {200000, 2000000, 3}, {100000, 500000, 2}},
    {{70000, 500000, 2}, {80000, 800000, 2}, {100000, 1000000, 3}, {60000, 300000, 2}},
    {{50000, 300000, 2}, {60000, 400000, 2}, {80000, 500000, 3}, {45000, 100000, 2}},
};

int BandaCalidad(float q, const int32_t* bandas, int n)
{
    for (int i = 0; i < n; ++i)
        if (q >= static_cast<float>(bandas[i]))
            return i;
    return n;
}

const char* const kRankNombres[E_RANK_SIZE] = {
    "ESTRELLA_MUNDIAL", "CRACK",   "PORTERO_CRACK", "AS",     "SUPERCLASE",     "JUGON", "PORTERO_PORTERAZO", "IDOLO",
    "JOVEN_PROMESA",    "JUVENIL", "VETERANO",      "NORMAL", "PORTERO_NORMAL",
};
// The long texts of category 5 carry another name than its title.
const char* RankTextoNombre(int32_t c) { return c == E_RANK_JUGON ? "JUGADORAZO" : kRankNombres[c]; }

int32_t CategoriaValida(int32_t c) { return (c >= 0 && c < E_RANK_SIZE) ? c : E_RANK_NORMAL; }
} // namespace

// ---------------------------------------------------------------------------
// Quality and rank

namespace {
// The names a quality is kept under, hashed once.
constexpr uint32_t kClavesCalidad[2] = {CQvnValueCache::Hash("calidad"), CQvnValueCache::Hash("calidad_entrenado")};
} // namespace

bool CQvnJugador::GetCalidadGuardada(int32_t demarcacion, bool entrenado, float& q) const
{
    // The value is kept with the demarcation it was worked out for; no
    // demarcation means his first one, and gives the same value (his first
    // demarcation never changes without his cache being cleared).
    uint8_t guardado[8];
    if (!m_tCache.GetKey(kClavesCalidad[entrenado ? 1 : 0], guardado, sizeof(guardado)))
        return false;
    int32_t d;
    std::memcpy(&d, guardado + 4, sizeof(d));
    if (d != (demarcacion == QVN_DEMARCACION_INDEFINIDA ? static_cast<int32_t>(m_aDemarcaciones[0]) : demarcacion))
        return false;
    std::memcpy(&q, guardado, sizeof(q));
    return true;
}

namespace {
// The mean of a demarcation's attributes (`valores` by kind), halved for a
// goalkeeper out of goal or an outfielder in it.
float CalidadMedia(const uint32_t* valores, int32_t primera, int32_t d)
{
    const uint32_t set = AtributosDemarcacion(d);
    int32_t suma = 0;
    int32_t n = 0;
    for (int32_t k = 0; k < E_PARAM_AGRESIVIDAD; ++k)
    {
        if (!(set & (1u << k)))
            continue;
        suma += static_cast<int32_t>(valores[k]);
        ++n;
    }
    float q = n ? static_cast<float>(suma) / static_cast<float>(n) / 100.0f : 0.0f;
    if ((primera == POR) != (d == POR))
        q *= 0.5f;
    return q;
}
} // namespace

void CQvnJugador::GuardarCalidad(int32_t d, bool entrenado, float q)
{
    uint8_t bytes[8];
    std::memcpy(bytes, &q, 4);
    std::memcpy(bytes + 4, &d, 4);
    m_tCache.SetKey(kClavesCalidad[entrenado ? 1 : 0], bytes, sizeof(bytes));
}

float CQvnJugador::GetCalidad(int32_t demarcacion, bool entrenado, bool fromDB)
{
    float guardada;
    if (!fromDB && GetCalidadGuardada(demarcacion, entrenado, guardada))
        return guardada;
    const int32_t primera = m_aDemarcaciones[0];
    const int32_t d = demarcacion == QVN_DEMARCACION_INDEFINIDA ? primera : demarcacion;
    // Only the demarcation's own attributes are read: an effect on one is a
    // script's call.
    const uint32_t set = AtributosDemarcacion(d);
    uint32_t valores[E_PARAM_AGRESIVIDAD] = {};
    for (int32_t k = 0; k < E_PARAM_AGRESIVIDAD; ++k)
        if (set & (1u << k))
            valores[k] = fromDB ? (m_aParametros[k].db > 99 ? 99u : m_aParametros[k].db) : GetParametro(k, entrenado);
    const float q = CalidadMedia(valores, primera, d);
    if (!fromDB)
        GuardarCalidad(d, entrenado, q);
    return q;
}

void CQvnJugador::GetCalidadesEntrenado(const int32_t* demarcaciones, uint32_t n, float* calidades)
{
    if (n == 0)
        return;
    // The first may be kept; the others from the attributes read once, and
    // the last kept, as n reads in a row leave it.
    calidades[0] = GetCalidad(demarcaciones[0], true);
    if (n == 1)
        return;
    // An effect on an attribute is a script's call: read as many times as
    // one read at a time reads it.
    if (!m_tEfectos.IsEmpty())
    {
        for (uint32_t i = 1; i < n; ++i)
            calidades[i] = GetCalidad(demarcaciones[i], true);
        return;
    }
    uint32_t valores[E_PARAM_AGRESIVIDAD];
    for (int32_t k = 0; k < E_PARAM_AGRESIVIDAD; ++k)
        valores[k] = GetParametro(k, true);
    const int32_t primera = m_aDemarcaciones[0];
    int32_t d = primera;
    for (uint32_t i = 1; i < n; ++i)
    {
        d = demarcaciones[i] == QVN_DEMARCACION_INDEFINIDA ? primera : demarcaciones[i];
        calidades[i] = CalidadMedia(valores, primera, d);
    }
    GuardarCalidad(d, true, calidades[n - 1]);
}

bool CQvnJugador::IsIdolo()
{
    CQvnEquipo* equipo = GetEquipo();
    if (!equipo || m_uPais != equipo->m_iPais)
        return false;
    if (QvnCalendarPort().GetTemporadaActual() - m_iIncorporacion < 2)
        return false;
    return equipo->GetIdolo() == this;
}

int32_t CQvnJugador::GetRank(bool sinIdolo)
{
    static constexpr uint32_t kClaves[2] = {CQvnValueCache::Hash("rank"), CQvnValueCache::Hash("rank_no_idol")};
    int32_t categoria;
    if (m_tCache.GetKey(kClaves[sinIdolo ? 1 : 0], &categoria, sizeof(categoria)))
        return categoria;
    const float q = 100.0f * GetCalidad(QVN_DEMARCACION_INDEFINIDA, true);
    const uint32_t de = GetDefensa(true), ve = GetVelocidad(true), pa = GetPase(true), ti = GetTiro(true),
                   re = GetRegate(true);
    const int k = (de >= 90) + (ve >= 90) + (pa >= 90) + (ti >= 90) + (re >= 90);
    if (m_iPos != QVN_POS_POR)
    {
        if (q >= 90.0f)
            categoria = k >= 4 ? E_RANK_ESTRELLA_MUNDIAL : (k == 3 ? E_RANK_CRACK : E_RANK_AS);
        else if (k >= 3)
            categoria = E_RANK_AS;
        else if (!sinIdolo && IsIdolo())
            categoria = E_RANK_IDOLO;
        else if ((m_iPos == QVN_POS_DEF && de >= 90) || (m_iPos == QVN_POS_MED && pa >= 90) ||
                 (m_iPos == QVN_POS_DEL && (re >= 90 || ti >= 90)))
            categoria = E_RANK_SUPERCLASE;
        else if (q >= 85.0f)
            categoria = E_RANK_JUGON;
        else if (q >= 75.0f && GetEdad() < 23)
            categoria = E_RANK_JOVEN_PROMESA;
        else if (m_bJuvenil)
            categoria = E_RANK_JUVENIL;
        else if (GetEdad() < 33)
            categoria = E_RANK_NORMAL;
        else
            categoria = E_RANK_VETERANO;
    }
    else if (de >= 85)
        categoria = E_RANK_PORTERO_CRACK;
    else if (de >= 78)
        categoria = E_RANK_PORTERO_PORTERAZO;
    else if (!sinIdolo && IsIdolo())
        categoria = E_RANK_IDOLO;
    else
        categoria = E_RANK_PORTERO_NORMAL;
    m_tCache.SetKey(kClaves[sinIdolo ? 1 : 0], &categoria, sizeof(categoria));
    return categoria;
}

const char* CQvnJugador::GetRankName(int32_t categoria)
{
    CQvEString key;
    key.Format("PLAYER_RANK_%s", kRankNombres[CategoriaValida(categoria)]);
    return Translate(key.c_str());
}

CQvEString CQvnJugador::GetRankText()
{
    CQvEString key;
    key.Format("PLAYER_RANK_TEXT_%s", RankTextoNombre(CategoriaValida(GetRank())));
    return CQvEString(Translate(key.c_str()));
}

CQvEString CQvnJugador::GetRankSubText()
{
    CQvEString key;
    key.Format("PLAYER_RANK_TEXT2_%s", RankTextoNombre(CategoriaValida(GetRank())));
    return CQvEString(Translate(key.c_str()));
}

bool CQvnJugador::IsParametroImportante(int32_t tipo, bool demarcacionAlineacion)
{
    if (tipo < 0 || tipo >= E_PARAM_AGRESIVIDAD)
        return false;
    const int32_t d = demarcacionAlineacion ? GetDemarcacionAlineacion() : static_cast<int32_t>(m_aDemarcaciones[0]);
    return (AtributosDemarcacion(d) & (1u << tipo)) != 0;
}

float CQvnJugador::GetModificadorMoralPorDemarcacion(int32_t demarcacion) const
{
    const int32_t fila = CQvnTactica::GetIndiceDemarcacion(m_aDemarcaciones[0]);
    if (fila < 0)
        return 0.0f;
    const int32_t columna = CQvnTactica::GetIndiceDemarcacion(demarcacion);
    if (columna < 0)
        return fila == 0 ? -70.0f : -40.0f;
    return static_cast<float>(kModMoral[fila][columna]);
}

// ---------------------------------------------------------------------------
// Contracts and value

void CQvnJugador::GetDatosContratoBase(int64_t& ficha, int64_t& clausula, int32_t& anyos)
{
    const float q = 100.0f * GetCalidad(m_aDemarcaciones[0], false, false);
    const uint32_t edad = GetEdad();
    SContrato c;
    if (m_iPos == QVN_POS_POR)
    {
        const int col = edad <= 19 ? 0 : edad <= 22 ? 1 : edad <= 33 ? 2 : 3;
        c = kContratoPortero[BandaCalidad(q, kBandasPortero, 8)][col];
    }
    else if (edad >= 23 && edad <= 29)
    {
        const int32_t rank = GetRank(true);
        if (rank == 0 && q >= 94.0f)
            c = {15000000, 200000000, 3};
        else if (rank == 0 && q >= 90.0f)
            c = {8000000, 120000000, 3};
        else if (rank == 1)
            c = {6000000, 80000000, 3};
        else if (rank == 3)
            c = {4500000, 70000000, 3};
        else if (rank == 4)
            c = {4000000, 60000000, 3};
        else if (rank == 5 && q >= 85.0f)
            c = {3000000, 50000000, 3};
        else if (q >= 80.0f)
            c = {2000000, 30000000, 3};
        else if (q >= 75.0f)
            c = {1500000, 20000000, 3};
        else if (q >= 70.0f)
            c = {600000, 8000000, 3};
        else if (q >= 65.0f)
            c = {300000, 4000000, 3};
        else if (q >= 60.0f)
            c = {100000, 1000000, 3};
        else
            c = {60000, 500000, 3};
    }
    else
    {
        const int col = edad <= 19 ? 0 : edad <= 22 ? 1 : edad <= 32 ? 2 : 3;
        c = kContratoCampo[BandaCalidad(q, kBandasCampo, 7)][col];
    }
    ficha = c.ficha;
    clausula = c.clausula;
    anyos = c.anyos;
}

int64_t CQvnJugador::GetFichaBase()
{
    int64_t f, c;
    int32_t a;
    GetDatosContratoBase(f, c, a);
    return f;
}

int64_t CQvnJugador::GetClausulaBase()
{
    int64_t f, c;
    int32_t a;
    GetDatosContratoBase(f, c, a);
    return c;
}

int32_t CQvnJugador::GetAnyosContratoBase()
{
    int64_t f, c;
    int32_t a;
    GetDatosContratoBase(f, c, a);
    return a;
}

float CQvnJugador::GetCalidadReferencia() { return 0.95f * GetCalidad(m_aDemarcaciones[0], false, false); }

namespace {
// The reference quality of a contract at a club: its moving quality, or his
// own reference for the free-agents team.
float Referencia(CQvnJugador* j, CQvnEquipo* equipo)
{
    return equipo->m_iId != 0 ? equipo->GetCalidadMovil() : j->GetCalidadReferencia();
}
} // namespace

int64_t CQvnJugador::GetFichaEsperada(CQvnEquipo* equipo)
{
    if (!equipo)
        return GetFichaBase();
    return GetFichaPorCalidad(Referencia(this, equipo));
}

int64_t CQvnJugador::GetFichaPorCalidad(float referencia)
{
    // A club of no quality gives no scale; the base wage stands.
    if (!(referencia > 0.0f))
        return GetFichaBase();
    const float b = GetCalidad(QVN_DEMARCACION_INDEFINIDA, false) / referencia;
    const float f =
        (b - 1.98f) * (b - 1.0f) * 1.08f - (b - 1.98f) * (b - 0.5f) * 2.244f + (b - 1.0f) * (b - 0.5f) * 2.8f;
    const float ficha = static_cast<float>(GetFichaBase()) * f;
    return RoundCurrency(static_cast<int64_t>(ficha));
}

int64_t CQvnJugador::GetClausulaEsperada(CQvnEquipo* equipo)
{
    const float r = equipo ? Referencia(this, equipo) : GetCalidadReferencia();
    if (!(r > 0.0f))
        return GetClausulaBase() > m_iRescision ? GetClausulaBase() : m_iRescision;
    const float e = GetCalidad(QVN_DEMARCACION_INDEFINIDA, false) / r;
    const float g = e - 2.475f;
    const float p = g * (e - 2.0f) * (e - 0.5f) * 1.485f - g * (e - 2.0f) * (e - 1.0f) * 2.68f -
                    g * (e - 1.0f) * (e - 0.5f) * 1.05f + (e - 2.0f) * (e - 1.0f) * (e - 0.5f) * 0.36f;
    const int64_t clausula = static_cast<int64_t>(static_cast<float>(GetClausulaBase()) * p);
    return m_iRescision >= clausula ? m_iRescision : clausula;
}

int64_t CQvnJugador::GetCotizacionBase(CQvnEquipo* equipo) { return CotizacionBase(equipo, GetFichaBase()); }

namespace {
// A club's moving quality, as GetCalidadMovil gives it. A club that holds its
// quality (the signing search holds both clubs' while it prices) answers
// from it here: the prices are read thousands of times a week.
float CalidadMovil(CQvnEquipo* equipo)
{
    const float q = equipo->m_fCalidad;
    return q >= 0.0f ? equipo->CalidadMovilDe(q) : equipo->GetCalidadMovil();
}
} // namespace

int64_t CQvnJugador::CotizacionBase(CQvnEquipo* equipo, int64_t fichaBase)
{
    const float calidad = equipo ? CalidadMovil(equipo) : GetCalidadReferencia();
    const float x = (100.0f * calidad - 40.0f) / 25.0f;
    const float h = 3.0f * static_cast<float>(fichaBase);
    const int64_t v = static_cast<int64_t>(h * x * x * x * 0.4f + h * 0.5f);
    return m_tEfectos.ApplyEffect("Cotizacion", v);
}

bool CQvnJugador::CotizacionNoMenorQueLaSuya(CQvnEquipo* equipo)
{
    // Both prices scale the same positive factor and base wage (every
    // contract table's wage is positive) by the club's moving quality, each
    // step of it rising with that quality; from 0.4 up the price is not
    // negative. An effect on the price could change that.
    CQvnEquipo* suyo = GetEquipo();
    if (!equipo || !suyo || !m_tEfectos.IsEmpty())
        return false;
    const float propia = CalidadMovil(suyo);
    return propia >= 0.4f && CalidadMovil(equipo) >= propia;
}

// The scale of his price by his quality and morale.
float CQvnJugador::FactorCotizacion()
{
    const float q = 100.0f * GetCalidad(QVN_DEMARCACION_INDEFINIDA, false) / 99.0f;
    const float g = q * q + (1.0f - q * q) * 0.5f;
    float m = m_tMoral.GetMoralSinDemarcacion() / 100.0f;
    m = m < 0.5f ? 0.5f : (m > 1.0f ? 1.0f : m);
    const float s = m + (1.0f - m) * g;
    return std::pow(m, 0.013333334f) * (0.08f * std::pow(s, 1.25f) + 0.92f * std::pow(s, 10.0f));
}

namespace {
int64_t Escalar(float factor, int64_t base)
{
    return RoundCurrency(static_cast<int64_t>(static_cast<double>(factor) * static_cast<double>(base)));
}
} // namespace

int64_t CQvnJugador::GetCotizacion(CQvnEquipo* equipo)
{
    if (!equipo)
        equipo = GetEquipo();
    const int64_t base = GetCotizacionBase(equipo);
    return Escalar(FactorCotizacion(), base);
}

void CQvnJugador::GetCotizaciones(CQvnEquipo* equipo, int64_t& enEquipo, int64_t& enSuEquipo)
{
    // The base wage and the scale are his own: read once for both.
    const int64_t ficha = GetFichaBase();
    const int64_t a = CotizacionBase(equipo ? equipo : GetEquipo(), ficha);
    const int64_t b = CotizacionBase(GetEquipo(), ficha);
    const float factor = FactorCotizacion();
    enEquipo = Escalar(factor, a);
    enSuEquipo = Escalar(factor, b);
}
