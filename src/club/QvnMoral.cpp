#include "club/QvnMoral.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Lua/QvnEffectList.h"
#include "Lua/QvnTraits.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/QvnStadium.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvECrc32.h"
#include "gamedata/QvnJObject.h"

using namespace qvn_dem;

namespace {
// Season objectives and countries as the club's fields hold them.
enum : int32_t
{
    kObjGanarLiga = 0,
    kObjCopa = 1,
    kObjUefa = 2,
    kObjPromocion = 3,
    kObjZonaTranquila = 4,
    kObjPermanencia = 5,
};
enum : int32_t
{
    kPaisIT = 1,
    kPaisFR = 2,
    kPaisUK = 3,
    kPaisDE = 4,
};

int32_t FactorImportancia(int32_t importancia) { return importancia == 1 ? 3 : (importancia == 2 ? 5 : 1); }

float CalidadJugador(CQvnJugador* j) { return j->GetCalidad(QVN_DEMARCACION_INDEFINIDA, true); }

int32_t PrimeraDemarcacion(const CQvnJugador* j)
{
    return j->m_aDemarcaciones[0] == 0 ? QVN_DEMARCACION_INDEFINIDA : j->m_aDemarcaciones[0];
}

// Every squad footballer in squad order, on a copy of the list.
template <class F> void ParaPlantilla(CQvnEquipo* e, F&& f)
{
    if (!e)
        return;
    const TQvEDArray<CQvnJugador*> plantilla = e->m_arrJugadores;
    for (CQvnJugador* j : plantilla)
        if (j)
            f(j);
}

int32_t Trunc(float v) { return static_cast<int32_t>(v); }

struct SFilaTope
{
    const int32_t* umbrales;
    int32_t n;
    uint8_t topes[5];
};

int32_t FilaTope(int32_t objetivo, int32_t division)
{
    if (division == 0)
    {
        if (objetivo == kObjCopa || objetivo == kObjUefa)
            return 1;
        if (objetivo == kObjZonaTranquila)
            return 2;
        if (objetivo == kObjPermanencia)
            return 3;
        return 0;
    }
    const int32_t base = division == 1 ? 4 : (division == 2 ? 7 : -1);
    if (base < 0)
        return 0;
    if (objetivo == kObjPromocion)
        return base;
    if (objetivo == kObjZonaTranquila)
        return base + 1;
    if (objetivo == kObjPermanencia)
        return base + 2;
    return 0;
}

SFilaTope TablaTope(int32_t fila, int32_t pais)
{
    static const int32_t f0[] = {3, 6, 11, 16}, f1[] = {7, 11, 16}, f2[] = {13, 16};
    static const int32_t f4fr[] = {6, 10, 14, 18}, f4uk[] = {5, 9, 13, 18}, f4de[] = {5, 9, 13, 16},
                         f4[] = {7, 13, 17, 19};
    static const int32_t f5fr[] = {10, 14, 18}, f5uk[] = {9, 13, 18}, f5de[] = {9, 13, 16}, f5[] = {13, 17, 19};
    static const int32_t f6fr[] = {14, 18}, f6uk[] = {13, 18}, f6de[] = {13, 16}, f6[] = {17, 19};
    static const int32_t f7it[] = {8, 12, 16}, f8it[] = {12, 16}, f9[] = {16};
    auto por = [pais](const int32_t* fr, const int32_t* uk, const int32_t* de, const int32_t* otro) {
        return pais == kPaisFR ? fr : (pais == kPaisUK ? uk : (pais == kPaisDE ? de : otro));
    };
    switch (fila)
    {
    case 1: return {f1, 3, {99, 75, 60, 50, 50}};
    case 2:
    case 3: return {f2, 2, {99, 75, 65, 65, 65}};
    case 4: return {por(f4fr, f4uk, f4de, f4), 4, {99, 75, 60, 50, 40}};
    case 5: return {por(f5fr, f5uk, f5de, f5), 3, {99, 75, 65, 55, 55}};
    case 6: return {por(f6fr, f6uk, f6de, f6), 2, {99, 85, 75, 75, 75}};
    case 7: return {pais == kPaisIT ? f7it : f1, 3, {99, 75, 60, 50, 50}};
    case 8: return {pais == kPaisIT ? f8it : f1 + 1, 2, {99, 75, 65, 65, 65}};
    case 9: return {f9, 1, {99, 85, 85, 85, 85}};
    default: return {f0, 4, {99, 80, 65, 45, 35}};
    }
}

float CoeficienteGol(int32_t demarcacion)
{
    switch (demarcacion)
    {
    case POR: return 4.0f;
    case LD:
    case LI:
    case LIB:
    case MCD: return 3.0f;
    case CI:
    case CD:
    case PD:
    case MCO:
    case PI: return 2.5f;
    case ID:
    case II:
    case ED:
    case EI: return 2.0f;
    case MPC:
    case MPD:
    case MPI: return 1.5f;
    default: return 1.2f;
    }
}

float Acotar(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float ValorMedio(CQvnJugador* j)
{
    const int32_t suma = static_cast<int32_t>(j->GetDefensa(true) + j->GetPase(true) + j->GetRegate(true) +
                                              j->GetTiro(true) + j->GetVelocidad(true));
    return static_cast<float>(static_cast<double>(suma) / 5.0);
}
} // namespace

// ---------------------------------------------------------------------------
// Value

void CQvnMoral::Reset(CQvnJugador* owner)
{
    jugador = owner;
    if (owner && owner->m_bJuvenil)
        valor = 90.0f;
    else
        valor = static_cast<float>(80.0 + 10.0 * (static_cast<float>(RandomNext() & 0x7fffu) / 32767.0f));
    topeMoral = 99;
    modifDemarcacion = 0;
    modifGoles = 0.0f;
    modifPorVenta = 0;
}

int32_t CQvnMoral::Suma(bool conDemarcacion) const
{
    int32_t s = Trunc(modifAficion) + Trunc(modifGolesEncajados) + Trunc(modifGoles) + modifResultado + modifPorVenta +
                modifPrima + Trunc(valor);
    if (conDemarcacion)
        s += GetBonoMoralCartas() + modifDemarcacion;
    if (jugador)
    {
        s = jugador->m_tEfectos.ApplyEffect("Moral", s);
        if (jugador->m_pEfectosGrupo)
            s = jugador->m_pEfectosGrupo->ApplyEffect("Moral", s);
    }
    s = std::max(s, 0);
    return std::min(s, static_cast<int32_t>(topeMoral));
}

uint32_t CQvnMoral::GetValor() const { return static_cast<uint32_t>(Suma(true)); }

uint32_t CQvnMoral::GetMoralSinModDemarcacion() const { return static_cast<uint32_t>(Suma(false)); }

int32_t CQvnMoral::GetBonoMoralCartas() const
{
    CQvnEquipo* c = jugador ? jugador->GetEquipo() : nullptr;
    if (!c)
        return 0;
    const uint32_t n = std::min<uint32_t>(11, c->GetNumJugadores());
    const int32_t t = c->GetTitularidadJugador(jugador);
    if (t < 0 || static_cast<uint32_t>(t) >= n)
        return 0;
    const CQvnTactica& tactica = c->GetTactica();
    const int32_t lineaT = CQvnTactica::GetPosicionFromDemarcacion(tactica.GetDemarcacionParaIndice(t));
    bool idoloCuenta = false;
    bool idoloLeido = false;
    int32_t bono = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* f = c->m_arrJugadores[i];
        if (!f || f == jugador)
            continue;
        const int32_t di = tactica.GetDemarcacionParaIndice(static_cast<int32_t>(i));
        switch (f->GetRank(false))
        {
        case E_RANK_JUGON:
            if (f->SeDesenvuelveEnDemarcacion(di) && CQvnTactica::GetPosicionFromDemarcacion(di) == lineaT)
                bono += 1;
            break;
        case E_RANK_IDOLO:
            if (!idoloLeido)
            {
                idoloLeido = true;
                SQvnDatosEncuentro d;
                const CQvnPartido* p = QvnMatchPort().GetPartidoActual();
                idoloCuenta = p && QvnMatchPort().GetDatosEncuentro(p, c, d) && d.local && d.rival &&
                              c->GetCalidad() < d.rival->GetCalidad();
            }
            if (idoloCuenta)
                bono += 2;
            break;
        case E_RANK_PORTERO_CRACK:
            if (f->SeDesenvuelveEnDemarcacion(di) && lineaT == QVN_POS_DEF)
                bono += 2;
            break;
        case E_RANK_PORTERO_PORTERAZO:
            if (f->SeDesenvuelveEnDemarcacion(di) && lineaT == QVN_POS_DEF)
                bono += 1;
            break;
        default: break;
        }
    }
    return bono;
}

void CQvnMoral::Sumar(uint32_t n)
{
    valor = valor + static_cast<float>(n);
    if (!jugador || !jugador->m_pTraits)
        return;
    const uint32_t m = GetMoralSinModDemarcacion();
    if (m < 30)
        jugador->m_pTraits->Add("descontento");
    else if (m <= 70)
        jugador->m_pTraits->Add("descentrado");
    else if (m >= 90)
        jugador->m_pTraits->Add("motivado");
}

void CQvnMoral::Restar(uint32_t n)
{
    valor = valor - static_cast<float>(n);
    if (!(valor > 0.0f))
        valor = 0.0f;
}

void CQvnMoral::ActualizarModDemarcacion()
{
    if (!jugador)
        return;
    const int32_t primera = PrimeraDemarcacion(jugador);
    const uint32_t t = static_cast<uint32_t>(jugador->GetTitularidad());
    CQvnEquipo* equipo = jugador->GetEquipo();
    if (t >= 11 || !equipo)
    {
        modifDemarcacion = Trunc(jugador->GetModificadorMoralPorDemarcacion(primera));
    }
    else
    {
        const int32_t d = equipo->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(t));
        modifDemarcacion = Trunc(jugador->GetModificadorMoralPorDemarcacion(d));
        if (primera == d)
            modifDemarcacion = 0;
        else if (jugador->SeDesenvuelveEnDemarcacion(d))
            modifDemarcacion = -3;
    }
    if (jugador->GetRank(false) == E_RANK_JUVENIL)
        modifDemarcacion = modifDemarcacion / 2;
}

// ---------------------------------------------------------------------------
// Saved data

namespace {
// The morale's keys (M is the morale, const when written); run with the
// saved-form writer or reader (club/QvnSavedWalk.h). Values are kept within
// what the game can reach (a value that is no number reads as a missing
// one), so that the morale's sum cannot overflow.
template <class Io, class M> void Morale(Io& io, CQvnJObject* node, M& m)
{
    io.Float(node, "moral", m.valor.Campo());
    io.Int(node, "mod_demarcacion", m.modifDemarcacion);
    io.Float(node, "mod_goles", m.modifGoles.Campo());
    io.Float(node, "mod_goles_encajados", m.modifGolesEncajados.Campo());
    io.U8(node, "tope", m.topeMoral);
    if constexpr (Io::kReads)
    {
        auto acotar = [](float v, float lo, float hi) { return Acotar(std::isnan(v) ? 0.0f : v, lo, hi); };
        m.valor = acotar(m.valor, 0.0f, 1e6f);
        m.modifDemarcacion = std::clamp<int32_t>(m.modifDemarcacion, -1000000, 1000000);
        m.modifGoles = acotar(m.modifGoles, 0.0f, 30.0f);
        m.modifGolesEncajados = acotar(m.modifGolesEncajados, -20.0f, 15.0f);
    }
}
} // namespace

bool CQvnMoral::Serialize(CQvnJObject* node) const
{
    if (!node)
        return false;
    CQvnSavedWriter io;
    Morale(io, node, *this);
    return true;
}

bool CQvnMoral::Deserialize(CQvnJObject* node, CQvnJugador* owner)
{
    jugador = owner;
    if (!node)
        return false;
    CQvnSavedReader io;
    Morale(io, node, *this);
    return true;
}

// ---------------------------------------------------------------------------
// Changes by event

void CQvnMoral::ModificarPosicionEquipo(CQvnJugador* j, int32_t objetivo, int32_t division, uint32_t posicion)
{
    if (!j)
        return;
    CQvnMoral& m = j->m_tMoral;
    if (j->m_pTraits && j->m_pTraits->Has("trotamundos"))
    {
        m.topeMoral = 99;
        return;
    }
    CQvnEquipo* equipo = j->GetEquipo();
    const SFilaTope fila = TablaTope(FilaTope(objetivo, division), equipo ? equipo->m_iPais : -1);
    int32_t i = 0;
    while (i < fila.n && !(posicion < static_cast<uint32_t>(fila.umbrales[i])))
        ++i;
    m.topeMoral = fila.topes[i];
    if (equipo && QvnWorldPort().GetNivelInstalacion(equipo, "ins_psicologo") != 0)
        m.topeMoral = m.topeMoral >= 95 ? 99 : static_cast<uint8_t>(m.topeMoral + 5);
}

void CQvnMoral::ModificarPartidoSinLesion(CQvnJugador* j, int32_t importancia)
{
    if (j)
        j->m_tMoral.Sumar(static_cast<uint32_t>(3 * FactorImportancia(importancia)));
}

void CQvnMoral::ModificarPartidoCambiado(CQvnJugador* j, int32_t importancia)
{
    if (j)
        j->m_tMoral.Sumar(static_cast<uint32_t>((CalidadJugador(j) < 0.8f ? 2 : 1) * FactorImportancia(importancia)));
}

void CQvnMoral::ModificarPartidoDesdeBanquillo(CQvnJugador* j, int32_t importancia)
{
    if (j && CalidadJugador(j) < 0.8f)
        j->m_tMoral.Sumar(static_cast<uint32_t>(FactorImportancia(importancia)));
}

void CQvnMoral::ModificarPartidoConvocadoSinJugar(CQvnJugador* j, int32_t importancia)
{
    if (j)
        j->m_tMoral.Restar(static_cast<uint32_t>((CalidadJugador(j) > 0.8f ? 1 : 0) * FactorImportancia(importancia)));
}

void CQvnMoral::ModificarPartidoNoConvocado(CQvnJugador* j, int32_t importancia)
{
    if (j)
        j->m_tMoral.Restar(static_cast<uint32_t>((CalidadJugador(j) > 0.8f ? 3 : 2) * FactorImportancia(importancia)));
}

void CQvnMoral::ModificarPartidoNoconvocadoPorLesion(CQvnJugador* j, int32_t importancia)
{
    if (j)
        j->m_tMoral.Restar(static_cast<uint32_t>((CalidadJugador(j) > 0.8f ? 5 : 4) * FactorImportancia(importancia)));
}

namespace {
// The result's change of morale for one side: positive, the home side gains
// and the away side loses.
int32_t CambioResultado(CQvnEquipo* local, CQvnEquipo* visitante, bool esLocal, int32_t golesLocal,
                        int32_t golesVisitante)
{
    const int32_t a = local->GetTipo();
    const int32_t b = visitante->GetTipo();
    int32_t x;
    if (golesLocal > golesVisitante)
        x = std::max(a - b + 3, 0);
    else if (golesLocal < golesVisitante)
        x = -std::max(b - a + 4, 0);
    else
        x = -(std::abs(std::max(b - a + 4, 0) - std::max(a - b + 3, 0)) / 2);
    return esLocal ? x : -x;
}

// The running score's part, asked at every event, is written only when it
// changes: each write moves the key fields' counter.
void EscribirResultadoTemporal(CQvnMoral& m, int32_t cambio)
{
    if (m.modifResultado == cambio)
        return;
    m.LimpiarResultado();
    if (cambio > 0)
        m.SumarResultado(cambio);
    else
        m.RestarResultado(-cambio);
}
} // namespace

void CQvnMoral::ModificarResultadoPartido(CQvnEquipo* local, CQvnEquipo* visitante, CQvnJugador* j, bool esLocal,
                                          int32_t golesLocal, int32_t golesVisitante, bool temporal)
{
    if (!j || !local || !visitante)
        return;
    CQvnMoral& m = j->m_tMoral;
    const int32_t cambio = CambioResultado(local, visitante, esLocal, golesLocal, golesVisitante);
    if (temporal)
        EscribirResultadoTemporal(m, cambio);
    else if (cambio > 0)
        m.Sumar(static_cast<uint32_t>(cambio));
    else if (cambio < 0)
        m.Restar(static_cast<uint32_t>(-cambio));
}

void CQvnMoral::ModificarResultadoProvisional(CQvnEquipo* local, CQvnEquipo* visitante, CQvnJugador* const* jugadores,
                                              uint32_t n, bool esLocal, int32_t golesLocal, int32_t golesVisitante)
{
    if (!local || !visitante || n == 0)
        return;
    // One side's change is the same for all of its footballers.
    const int32_t cambio = CambioResultado(local, visitante, esLocal, golesLocal, golesVisitante);
    for (uint32_t i = 0; i < n; ++i)
        if (jugadores[i])
            EscribirResultadoTemporal(jugadores[i]->m_tMoral, cambio);
}

void CQvnMoral::ModificarCambioEquipo(CQvnJugador* j)
{
    if (j)
        j->m_tMoral.Sumar(20);
}

void CQvnMoral::ModificarPuestaVenta(CQvnJugador* j)
{
    CQvnEquipo* e = j ? j->GetEquipo() : nullptr;
    if (e && e->m_pUser)
        j->m_tMoral.modifPorVenta = -20;
}

void CQvnMoral::ModificarRetiradaVenta(CQvnJugador* j)
{
    if (j)
        j->m_tMoral.modifPorVenta = 0;
}

void CQvnMoral::ModificarGolesMetidos(CQvnJugador* j, uint32_t goles)
{
    if (!j)
        return;
    CQvnMoral& m = j->m_tMoral;
    if (goles > 0)
        m.modifGoles += CoeficienteGol(j->m_aDemarcaciones[0]) * static_cast<float>(goles);
    else
        m.modifGoles -= 0.5f;
    m.modifGoles = Acotar(m.modifGoles, 0.0f, 30.0f);
}

void CQvnMoral::ModificarSinGolesRecibidos(CQvnJugador* j)
{
    if (j)
        j->m_tMoral.modifGolesEncajados = Acotar(j->m_tMoral.modifGolesEncajados + 2.0f, -20.0f, 15.0f);
}

void CQvnMoral::ModificarGolesRecibidos(CQvnJugador* j, uint32_t goles)
{
    if (j)
        j->m_tMoral.modifGolesEncajados =
            Acotar(j->m_tMoral.modifGolesEncajados - 0.4f * static_cast<float>(goles), -20.0f, 15.0f);
}

void CQvnMoral::ModificarJuvenilConvocado(CQvnJugador* j)
{
    if (j)
        j->m_tMoral.SetValor(90.0f);
}

void CQvnMoral::ModificarJuvenilEnJuveniles(CQvnJugador* j)
{
    if (!j)
        return;
    if (j->GetDiasLesionado() == 0)
    {
        if (j->m_tMoral.GetValor() < 90)
            j->m_tMoral.Sumar(2);
    }
    else
    {
        j->m_tMoral.Restar(4);
    }
}

void CQvnMoral::ModificarNuevoJugadorContratado(CQvnJugador* companero, CQvnJugador* nuevo)
{
    if (!companero || !nuevo)
        return;
    CQvnMoral& m = companero->m_tMoral;
    const float t = ValorMedio(companero);
    const float n = ValorMedio(nuevo);
    const int32_t rango = nuevo->GetRank(false);
    if (rango <= 4 || rango == E_RANK_PORTERO_PORTERAZO)
    {
        CQvnEquipo* e = companero->GetEquipo();
        const uint32_t nivel = static_cast<uint32_t>(e ? e->GetTipo() : E_TIPO_EQUIPO_J);
        m.Sumar(nivel < 4 ? 5 * nivel + 10 : 30);
        return;
    }
    const int32_t propia = PrimeraDemarcacion(companero);
    const int32_t otra = PrimeraDemarcacion(nuevo);
    const bool w = nuevo->m_iFicha >= companero->m_iFicha;
    const int columna = n > t + 2.0f ? 0 : (n > t - 2.0f ? 1 : 2);
    if (propia == otra)
    {
        static const uint32_t kGana[3] = {50, 60, 60}, kNoGana[3] = {50, 40, 30};
        m.Restar(w ? kGana[columna] : kNoGana[columna]);
    }
    else if (SonDemarcacionesVecinas(propia, otra))
    {
        static const uint32_t kGana[3] = {35, 50, 20}, kNoGana[3] = {35, 30, 20};
        m.Restar(w ? kGana[columna] : kNoGana[columna]);
    }
}

void CQvnMoral::ModificarFaseCompeticion(CQvnEquipo* e, bool superaObjetivo, bool finalista)
{
    ParaPlantilla(e, [&](CQvnJugador* j) {
        j->m_tMoral.Sumar(superaObjetivo ? 20 : 10);
        if (finalista)
            j->m_tMoral.Sumar(10);
    });
}

void CQvnMoral::ModificarDescalificacionCompeticion(CQvnEquipo* e, bool objetivoCumplido)
{
    ParaPlantilla(e, [&](CQvnJugador* j) { j->m_tMoral.Restar(objetivoCumplido ? 10 : 30); });
}

void CQvnMoral::ModificarAbandonoUsuario(CQvnEquipo* e)
{
    ParaPlantilla(e, [](CQvnJugador* j) { j->m_tMoral.Sumar(10); });
}

void CQvnMoral::ModificarGanadaCompeticion(CQvnEquipo* e, const char* competicion)
{
    if (!competicion)
        return;
    uint32_t b = 0;
    if (std::strcmp(competicion, "copa_europa") == 0)
        b = 40;
    else if (std::strcmp(competicion, "liga_europa") == 0)
        b = 20;
    else
    {
        const int32_t tipo = QvnCompetitionPort().GetTipoCompeticion(competicion);
        if (tipo >= 1 && tipo <= 3)
            b = 20;
        else if (tipo == 4 || tipo == 7)
            b = 10;
    }
    if (b > 0)
        ParaPlantilla(e, [b](CQvnJugador* j) { j->m_tMoral.Sumar(b); });
}

void CQvnMoral::ModificarDescalificacionFinal(CQvnEquipo* e, const char* competicion)
{
    const uint32_t n = competicion && std::strcmp(competicion, "copa_europa") == 0 ? 20 : 10;
    ParaPlantilla(e, [n](CQvnJugador* j) { j->m_tMoral.Restar(n); });
}

void CQvnMoral::ModificarPrimaPartido(CQvnJugador* j, int64_t parte)
{
    // The share against the annual wage: the larger the part of his wage a
    // win would bring, the more it moves him.
    if (!j || parte <= 0 || j->m_iFicha <= 0)
        return;
    const double r = static_cast<double>(parte) / static_cast<double>(j->m_iFicha);
    int32_t nuevo = 0;
    if (r >= 0.02)
        nuevo = 8;
    else if (r >= 0.015)
        nuevo = 6;
    else if (r > 0.008)
        nuevo = 4;
    j->m_tMoral.modifPrima = std::max<int32_t>(j->m_tMoral.modifPrima, nuevo);
}

void CQvnMoral::ActualizarModAficion(CQvnEquipo* e, CQvnStadium* estadio, bool limpiar)
{
    float x = 0.0f;
    if (estadio)
    {
        const int32_t d = 2 * estadio->GetUltimaAsistencia() - estadio->GetCapacity();
        x = static_cast<float>(static_cast<long double>(d) / 1000.0L * static_cast<long double>(0.03f));
    }
    ParaPlantilla(e, [&](CQvnJugador* j) { j->m_tMoral.modifAficion = limpiar ? 0.0f : x; });
}

bool CQvnMoral::SonDemarcacionesVecinas(int32_t propia, int32_t otra)
{
    struct SVecinas
    {
        int32_t propia;
        int32_t otras;
    };
    static const SVecinas kTabla[] = {
        {LD, ID | PD},       {LI, II | PI},    {LIB, CI | CD},
        {CI, LIB | CD},      {CD, CI | LIB},   {ID, LD | PD | MPD | ED},
        {PD, LD | ID | MPD}, {MCO, MCD},       {II, LI | EI | MPI | PI},
        {ED, ID | MPD},      {MPC, MPD | MPI}, {EI, MPI | II},
        {MCD, MCO},          {MPD, MPC | MPI}, {MPI, MPC | MPD},
        {PI, LI | II | MPI},
    };
    // Exactly one demarcation bit on the other side.
    if (otra <= 0 || (otra & (otra - 1)) != 0)
        return false;
    for (const SVecinas& v : kTabla)
        if (v.propia == propia)
            return (v.otras & otra) != 0;
    return false;
}
