#include "club/QvnPuntuacionJugador.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "club/QvnCopiaJugadores.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "gamedata/QvnJObject.h"

namespace {
// Competition kinds with a season total of their own.
enum : int32_t
{
    kLiga = 1,
    kCopa = 2,
    kCopa2 = 3,
    kCopaEuropea = 5,
    kLigaEuropea = 6,
};

bool TieneTotalPropio(int32_t tipo)
{
    return tipo == kLiga || tipo == kCopa || tipo == kCopa2 || tipo == kCopaEuropea || tipo == kLigaEuropea;
}

int32_t Acotar(int32_t v, int32_t maximo) { return std::clamp(v, 0, std::max(maximo, 0)); }

// The factor as a float worked out in double, times the side's integer
// factor in double, truncated toward zero.
int32_t Base(int32_t factor, double x)
{
    return static_cast<int32_t>(static_cast<double>(static_cast<float>(x)) * factor);
}

CQvnPuntuacionJugador& P(CQvnJugador* j) { return j->m_tPuntuacion; }

void Sumar(CQvnJugador* j, int32_t n)
{
    if (j)
        P(j).SumarPuntos(n, false, 0);
}
} // namespace

int32_t* CQvnPuntuacionJugador::Total(int32_t tipo)
{
    switch (tipo)
    {
    case kLiga: return &m_iPuntuacionLigaLocal;
    case kCopa: return &m_iPuntuacionCopaLocal;
    case kCopa2: return &m_iPuntuacionCopaLocal2;
    case kCopaEuropea: return &m_iPuntuacionCopaEuropea;
    case kLigaEuropea: return &m_iPuntuacionLigaEuropea;
    default: return &m_iPuntuacionAmistosa;
    }
}

int32_t* CQvnPuntuacionJugador::Evaluaciones(int32_t tipo)
{
    switch (tipo)
    {
    case kLiga: return &m_iEvaluacionesLigaLocal;
    case kCopa: return &m_iEvaluacionesCopaLocal;
    case kCopa2: return &m_iEvaluacionesCopaLocal2;
    case kCopaEuropea: return &m_iEvaluacionesCopaEuropea;
    case kLigaEuropea: return &m_iEvaluacionesLigaEuropea;
    default: return &m_iEvaluacionesAmistosa;
    }
}

int32_t CQvnPuntuacionJugador::GetPuntuacion(bool temporada, int32_t tipo) const
{
    if (!temporada)
        return Acotar(m_iPuntuacionEquipo + m_iPuntuacionPartido, m_iMaximo);
    return TieneTotalPropio(tipo) ? Acotar(*Total(tipo), m_iMaximo) : 0;
}

void CQvnPuntuacionJugador::SetPuntuacion(int32_t valor, bool temporada, int32_t tipo)
{
    if (!temporada)
        m_iPuntuacionPartido = valor;
    else if (TieneTotalPropio(tipo))
        *Total(tipo) = valor;
}

void CQvnPuntuacionJugador::SumarPuntos(int32_t n, bool temporada, int32_t tipo)
{
    if (!temporada)
        m_iPuntuacionPartido += n;
    else
        *Total(tipo) += n;
}

int32_t CQvnPuntuacionJugador::GetPuntuacionMedia() const
{
    if (m_iEvaluaciones == 0)
        return 0;
    const int64_t suma = static_cast<int64_t>(m_iPuntuacionLigaLocal) + m_iPuntuacionCopaLocal +
                         m_iPuntuacionCopaLocal2 + m_iPuntuacionLigaEuropea + m_iPuntuacionCopaEuropea +
                         m_iPuntuacionAmistosa;
    return static_cast<int32_t>(suma / m_iEvaluaciones);
}

float CQvnPuntuacionJugador::GetPuntuacionMediaLiga(int32_t tipo) const
{
    const int32_t n = *const_cast<CQvnPuntuacionJugador*>(this)->Evaluaciones(tipo);
    return static_cast<float>(*Total(tipo)) / static_cast<float>(n < 1 ? 1 : n);
}

void CQvnPuntuacionJugador::PrepararPartido()
{
    m_iPuntuacionPartido = 0;
    m_iPuntuacionEquipo = 0;
    m_bSinCalificar = true;
}

void CQvnPuntuacionJugador::AcumularPartido(int32_t tipo)
{
    if (m_bSinCalificar)
        return;
    *Total(tipo) += GetPuntuacion(false, tipo);
    *Evaluaciones(tipo) += 1;
    m_iEvaluaciones += 1;
}

void CQvnPuntuacionJugador::ResetTemporada()
{
    const int32_t maximo = m_iMaximo;
    *this = CQvnPuntuacionJugador();
    m_iMaximo = maximo;
}

// ---------------------------------------------------------------------------
// Saved data

namespace {
struct SCampo
{
    const char* clave;
    int32_t CQvnPuntuacionJugador::*campo;
};
constexpr int32_t kMaxLeido = 1000000;
const SCampo kPuntos[] = {
    {"puntuacion_partido", &CQvnPuntuacionJugador::m_iPuntuacionPartido},
    {"puntuacion_liga_local", &CQvnPuntuacionJugador::m_iPuntuacionLigaLocal},
    {"puntuacion_copa_local", &CQvnPuntuacionJugador::m_iPuntuacionCopaLocal},
    {"puntuacion_copa_local2", &CQvnPuntuacionJugador::m_iPuntuacionCopaLocal2},
    {"puntuacion_liga_europea", &CQvnPuntuacionJugador::m_iPuntuacionLigaEuropea},
    {"puntuacion_copa_europea", &CQvnPuntuacionJugador::m_iPuntuacionCopaEuropea},
    {"puntuacion_amistosa", &CQvnPuntuacionJugador::m_iPuntuacionAmistosa},
};
const SCampo kEvaluaciones[] = {
    {"evaluaciones", &CQvnPuntuacionJugador::m_iEvaluaciones},
    {"evaluaciones_liga_local", &CQvnPuntuacionJugador::m_iEvaluacionesLigaLocal},
    {"evaluaciones_copa_local", &CQvnPuntuacionJugador::m_iEvaluacionesCopaLocal},
    {"evaluaciones_copa_local2", &CQvnPuntuacionJugador::m_iEvaluacionesCopaLocal2},
    {"evaluaciones_liga_europea", &CQvnPuntuacionJugador::m_iEvaluacionesLigaEuropea},
    {"evaluaciones_copa_europea", &CQvnPuntuacionJugador::m_iEvaluacionesCopaEuropea},
    {"evaluaciones_amistosa", &CQvnPuntuacionJugador::m_iEvaluacionesAmistosa},
};
} // namespace

void CQvnPuntuacionJugador::Save(CQvnJObject* node) const
{
    if (!node)
        return;
    auto escribir = [&](const SCampo& c) {
        if (this->*c.campo != 0)
            node->AddChild(c.clave)->SetInt(this->*c.campo);
    };
    for (const SCampo& c : kPuntos)
        escribir(c);
    node->AddChild("sin_calificar")->SetBool(m_bSinCalificar);
    for (const SCampo& c : kEvaluaciones)
        escribir(c);
}

void CQvnPuntuacionJugador::Load(CQvnJObject* node)
{
    m_iPuntuacionEquipo = 0;
    m_iMaximo = 10;
    // The keys' hashes, worked out once: every footballer of a load reads them.
    static const auto kClaves = [] {
        std::array<uint32_t, std::size(kPuntos) + std::size(kEvaluaciones) + 1> claves{};
        size_t i = 0;
        for (const SCampo& c : kPuntos)
            claves[i++] = CQvnJObject::HashKey(c.clave);
        for (const SCampo& c : kEvaluaciones)
            claves[i++] = CQvnJObject::HashKey(c.clave);
        claves[i] = CQvnJObject::HashKey("sin_calificar");
        return claves;
    }();
    size_t i = 0;
    // Totals and counters stay far within what the season's sums can take.
    auto leer = [&](const SCampo& c) {
        CQvnJObject* hijo = node ? node->FindChild(kClaves[i]) : nullptr;
        ++i;
        const int32_t v = hijo ? hijo->GetInt() : 0;
        this->*c.campo = std::clamp(v, -kMaxLeido, kMaxLeido);
    };
    for (const SCampo& c : kPuntos)
        leer(c);
    for (const SCampo& c : kEvaluaciones)
        leer(c);
    CQvnJObject* sinCalificar = node ? node->FindChild(kClaves[i]) : nullptr;
    m_bSinCalificar = sinCalificar ? sinCalificar->GetBool() : true;
}

// ---------------------------------------------------------------------------
// Rules on one footballer

void CQvnPuntuacionJugador::AjustarPorRendimiento(CQvnJugador* j)
{
    CQvnEquipo* e = j ? j->GetEquipo() : nullptr;
    if (!e)
        return;
    float titulares[11];
    AjustarPorRendimiento(j, titulares, e->GetRendimientosJugadoresTitulares(titulares));
}

void CQvnPuntuacionJugador::AjustarPorRendimiento(CQvnJugador* j, const float* titulares, uint32_t nt)
{
    CQvnEquipo* e = j ? j->GetEquipo() : nullptr;
    if (!e)
        return;
    const int32_t indice = e->GetTitularidadJugador(j);
    const int32_t demarcacion = (indice >= 0 && indice < CQvnTactica::kNumIndices)
                                    ? e->GetTactica().GetDemarcacionParaIndice(indice)
                                    : j->GetDemarcacion(0);
    const double o = e->GetRendimientoOptimoJugador(j);
    // A fit starter's value is the one the club keeps for its line-up; an
    // injured one's is worked out as if he could play.
    const double r = indice >= 0 && static_cast<uint32_t>(indice) < nt && !(j->m_fSemanasLesionado > 0.0f)
                         ? titulares[indice]
                         : e->GetRendimientoJugadorEnDemarcacion(j, demarcacion, false, true);
    const float d = static_cast<float>(o - r);
    if (d > 0.14f)
        Sumar(j, -2);
    else if (d >= 0.1f)
        Sumar(j, -1);
    else if (d >= 0.0f && d <= 0.04f)
        Sumar(j, 1);
    else if (d < 0.0f)
        Sumar(j, 2);
}

void CQvnPuntuacionJugador::CalificarPorMinutos(CQvnJugador* j, int32_t minutos)
{
    if (j)
        P(j).SetCalificacion(minutos >= kMinutosCalificado);
}

void CQvnPuntuacionJugador::SumarPuntosCalificado(CQvnJugador* j, int32_t n)
{
    if (!j || n == 0)
        return;
    Sumar(j, n);
    P(j).SetCalificacion(true);
}

void CQvnPuntuacionJugador::BonusGolDecisivo(CQvnJugador* j) { SumarPuntosCalificado(j, 2); }

void CQvnPuntuacionJugador::PenalizarAmarilla(CQvnJugador* j) { SumarPuntosCalificado(j, -1); }

void CQvnPuntuacionJugador::PenalizarRoja(CQvnJugador* j) { SumarPuntosCalificado(j, -3); }

void CQvnPuntuacionJugador::PenalizarSustitucion(CQvnJugador* j)
{
    if (j && P(j).GetCalificacion())
        Sumar(j, -1);
}

void CQvnPuntuacionJugador::PenalizarFallo(CQvnJugador* j) { Sumar(j, -1); }

void CQvnPuntuacionJugador::BonusAccion(CQvnJugador* j) { SumarPuntosCalificado(j, 1); }

// ---------------------------------------------------------------------------
// Rules on a fixture

void CQvnPuntuacionJugador::CalcularPuntosEquipo(int32_t tipoLocal, int32_t tipoVisitante, int32_t golesLocal,
                                                 int32_t golesVisitante, int32_t& baseLocal, int32_t& baseVisitante)
{
    const int32_t t = tipoVisitante - tipoLocal;
    const int32_t x = t <= -4 ? 10 : (t <= -2 ? 11 : (t == -1 ? 12 : 13));
    const int32_t y = t >= 4 ? 10 : (t >= 2 ? 11 : (t == 1 ? 12 : 13));
    const int32_t f = 2 * y - x;
    const int32_t g = golesLocal - golesVisitante;
    if (g > 0)
    {
        const int32_t s = 10 * (g - 1);
        baseLocal = Base(f, (s + 40) / 100.0);
        baseVisitante = Base(y, (45 - s) / 100.0);
    }
    else if (g == 0)
    {
        baseLocal = Base(f, (5 * golesLocal + 45) / 100.0);
        baseVisitante = Base(y, (5 * golesVisitante + 45) / 100.0);
    }
    else
    {
        const int32_t s = 10 * (g + 1);
        baseLocal = Base(f, (s + 45) / 100.0);
        baseVisitante = Base(y, (50 - s) / 100.0);
    }
}

void CQvnPuntuacionJugador::PuntosEquipo(CQvnEquipo* local, CQvnEquipo* visitante, int32_t golesLocal,
                                         int32_t golesVisitante, const std::vector<CQvnJugador*>& participantesLocal,
                                         const std::vector<CQvnJugador*>& participantesVisitante)
{
    if (!local || !visitante)
        return;
    int32_t bl = 0, bv = 0;
    CalcularPuntosEquipo(local->GetTipo(), visitante->GetTipo(), golesLocal, golesVisitante, bl, bv);
    for (CQvnJugador* j : participantesLocal)
        if (j)
            P(j).SetPuntuacionEquipo(bl);
    for (CQvnJugador* j : participantesVisitante)
        if (j)
            P(j).SetPuntuacionEquipo(bv);
}

namespace {
// A footballer's value, from the starters' values read at once when he is
// the starter at that index.
float ValorJugador(CQvnEquipo* e, CQvnJugador* j, uint32_t indice, const float* titulares, uint32_t nt)
{
    if (indice < nt && e->GetTitularidadJugador(j) == static_cast<int32_t>(indice))
        return titulares[indice];
    return e->GetRendimientoJugador(j);
}
} // namespace

void CQvnPuntuacionJugador::MejorPeorPartido(CQvnEquipo* local, CQvnEquipo* visitante)
{
    if (!local || local->GetNumJugadores() == 0)
        return;
    CQvnJugador* mejor = nullptr;
    CQvnJugador* peor = nullptr;
    float vMejor = 0.0f, vPeor = 0.0f;
    for (CQvnEquipo* e : {local, visitante})
    {
        if (!e)
            continue;
        CQvnCopiaJugadores plantilla;
        plantilla.Append(e->m_arrJugadores, 18);
        const uint32_t n = plantilla.size();
        float titulares[11];
        const uint32_t nt = e->GetRendimientosJugadoresTitulares(titulares);
        // The substitutes' values, kept by the club while nothing they read
        // moves (reading a value changes none).
        float suplentes[18];
        const uint32_t desde = e->GetRendimientosSuplentes(suplentes, n);
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJugador* j = plantilla[i];
            const float v = i >= desde ? suplentes[i] : ValorJugador(e, j, i, titulares, nt);
            if (!mejor || v > vMejor)
                mejor = j, vMejor = v;
            if (!peor || v < vPeor)
                peor = j, vPeor = v;
        }
    }
    Sumar(peor, -1);
    Sumar(mejor, 1);
}

void CQvnPuntuacionJugador::PenalizarDerrotaLocal(const std::vector<CQvnJugador*>& alineados)
{
    for (CQvnJugador* j : alineados)
        Sumar(j, -1);
}

void CQvnPuntuacionJugador::BonusPorteriaCero(CQvnEquipo* equipo, std::vector<CQvnJugador*> titulares, int32_t veces)
{
    if (!equipo)
        return;
    if (equipo->GetNumJugadores() > 0)
        Sumar(equipo->m_arrJugadores[0], 1);
    float valores[11];
    const uint32_t nt = equipo->GetRendimientosJugadoresTitulares(valores);
    auto valor = [&](CQvnJugador* j) {
        const int32_t i = equipo->GetTitularidadJugador(j);
        return ValorJugador(equipo, j, static_cast<uint32_t>(i), valores, nt);
    };
    for (int32_t k = 0; k < veces && !titulares.empty(); ++k)
    {
        size_t elegido = 0;
        float mejor = valor(titulares[0]);
        for (size_t i = 1; i < titulares.size(); ++i)
        {
            const float v = valor(titulares[i]);
            if (v > mejor)
                mejor = v, elegido = i;
        }
        Sumar(titulares[elegido], 1);
        titulares.erase(titulares.begin() + static_cast<std::ptrdiff_t>(elegido));
    }
}
