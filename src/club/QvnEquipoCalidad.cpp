// A club's quality (slow, from its footballers' quality by demarcation) and
// its line-up's performance on the day, with the tilt of the line-up.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Lua/QvnEffectList.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvEProfiler.h"

namespace {
// First-choice places of each line.
const uint32_t kPlazasLinea[QVN_POS_NUMDEPOSICIONES] = {1, 6, 5, 3};

int32_t LineaIndice(const CQvnTactica& t, int32_t indice)
{
    return CQvnTactica::GetPosicionFromDemarcacion(t.GetDemarcacionParaIndice(indice));
}
} // namespace

uint32_t CQvnEquipo::NumTitulares() const { return m_arrJugadores.count < 11 ? m_arrJugadores.count : 11; }

// ---------------------------------------------------------------------------
// Quality

float CQvnEquipo::GetCalidad()
{
    if (m_fCalidad >= 0.0f)
        return m_fCalidad;
    // The clubs' qualities are asked hundreds of times in a row with nothing
    // written between (a vacancy's candidates weigh their clubs against the
    // buyer): then the last answer stands without walking the squad.
    SCalidadQuieta& quieta = m_tCalidadQuieta;
    const uint64_t campos = QvnEpocaCamposClave();
    const uint64_t caches = CQvnValueCache::GetEpoca();
    if (quieta.valida && quieta.epocaCampos == campos && quieta.epocaCaches == caches &&
        quieta.plantilla.size() == m_arrJugadores.count &&
        std::equal(quieta.plantilla.begin(), quieta.plantilla.end(), m_arrJugadores.begin()))
        return quieta.valor;
    const float calidad = LeerCalidad();
    quieta.valida = true;
    for (const SCalidadLineaGuardada& g : m_aCalidadLinea)
    {
        quieta.valida = quieta.valida && g.valida && g.firma.size() <= 64;
        for (const SFirmaLinea& f : g.firma)
            quieta.valida = quieta.valida && f.guardada;
    }
    if (quieta.valida)
    {
        quieta.valor = calidad;
        quieta.epocaCampos = campos;
        quieta.epocaCaches = caches;
        quieta.plantilla.assign(m_arrJugadores.begin(), m_arrJugadores.end());
    }
    return calidad;
}

float CQvnEquipo::LeerCalidad()
{
    // The lines are checked in one walk of the squad; those that no longer
    // hold are worked out as GetCalidadLinea would.
    float sumas[QVN_POS_NUMDEPOSICIONES] = {};
    uint32_t validas = 0;
    LeerCalidadLineas((1u << QVN_POS_NUMDEPOSICIONES) - 1, validas, sumas);
    auto suma = [&](int32_t l) {
        if (!(validas & (1u << l)))
            sumas[l] = CalcularCalidadLinea(l);
        return sumas[l];
    };
    // As GetCalidadLinea gives each line, defence (with goal) first.
    const float def = suma(QVN_POS_DEF);
    const float por = suma(QVN_POS_POR) / static_cast<float>(kPlazasLinea[QVN_POS_POR]);
    const float defensa = (def + por) / static_cast<float>(kPlazasLinea[QVN_POS_DEF] + 1);
    const float medio = suma(QVN_POS_MED) / static_cast<float>(kPlazasLinea[QVN_POS_MED]);
    const float delantera = suma(QVN_POS_DEL) / static_cast<float>(kPlazasLinea[QVN_POS_DEL]);
    return (7.0f * defensa + 5.0f * medio + 3.0f * delantera) / 15.0f;
}

float CQvnEquipo::GetCalidadMovil()
{
    CQvEProfileScope scope("GetCalidadMovil");
    return CalidadMovilDe(GetCalidad());
}

namespace {
// A line's footballers with their quality read once each, best first: the
// sort compares many times, and each read of a quality is a cache lookup.
struct SConCalidad
{
    CQvnJugador* j;
    float q;
};

void OrdenarLinea(const TQvEDArray<CQvnJugador*>& plantilla, int32_t linea, std::vector<SConCalidad>& out)
{
    out.clear();
    for (CQvnJugador* j : plantilla)
        if (j->GetPosicion() == linea)
            out.push_back({j, j->GetCalidad()});
    std::stable_sort(out.begin(), out.end(), [](const SConCalidad& a, const SConCalidad& b) {
        if (a.q != b.q)
            return a.q > b.q;
        if (a.j->m_sNombreL != b.j->m_sNombreL)
            return a.j->m_sNombreL < b.j->m_sNombreL;
        return a.j->m_uId < b.j->m_uId;
    });
}
} // namespace

bool CQvnEquipo::GetMejoresLinea(int32_t linea, TQvEDArray<CQvnJugador*>& lista, uint32_t& plazas,
                                 const CQvnJugador* jugador)
{
    std::vector<SConCalidad> orden;
    OrdenarLinea(m_arrJugadores, linea, orden);
    lista.SetCount(0);
    for (const SConCalidad& e : orden)
        lista.Append(e.j);
    plazas = (linea >= 0 && linea < QVN_POS_NUMDEPOSICIONES) ? kPlazasLinea[linea] : 0;
    if (!jugador)
        return false;
    for (uint32_t i = 0; i < plazas && i < lista.count; ++i)
        if (lista[i] == jugador)
            return true;
    return false;
}

void CQvnEquipo::LeerCalidadLineas(uint32_t lineas, uint32_t& validas, float* sumas)
{
    // Each footballer is matched once; lines are small. In squad order he
    // is usually the next one kept, else he is looked for.
    uint32_t pendientes = 0;
    size_t k[QVN_POS_NUMDEPOSICIONES] = {};
    uint64_t vistos[QVN_POS_NUMDEPOSICIONES] = {};
    for (int32_t l = 0; l < QVN_POS_NUMDEPOSICIONES; ++l)
        if ((lineas & (1u << l)) && m_aCalidadLinea[l].valida && m_aCalidadLinea[l].firma.size() <= 64)
        {
            pendientes |= 1u << l;
            __builtin_prefetch(m_aCalidadLinea[l].firma.data());
        }
    // The walk waits on each footballer's memory: the next ones are asked
    // for ahead (only a hint).
    constexpr uint32_t kAdelanto = 4;
    const uint32_t n = m_arrJugadores.count;
    auto anticipar = [](const CQvnJugador* j) {
        __builtin_prefetch(&j->m_iPos);
        __builtin_prefetch(&j->m_tCache);
    };
    for (uint32_t s = 0; s < n && s < kAdelanto; ++s)
        anticipar(m_arrJugadores[s]);
    for (uint32_t s = 0; s < n; ++s)
    {
        if (!pendientes)
            break;
        if (s + kAdelanto < n)
            anticipar(m_arrJugadores[s + kAdelanto]);
        CQvnJugador* j = m_arrJugadores[s];
        const int32_t l = j->GetPosicion();
        if (l < 0 || l >= QVN_POS_NUMDEPOSICIONES || !(pendientes & (1u << l)))
            continue;
        std::vector<SFirmaLinea>& firma = m_aCalidadLinea[l].firma;
        size_t i = k[l];
        if (i >= firma.size() || firma[i].jugador != j || (vistos[l] >> i & 1u))
        {
            i = 0;
            while (i < firma.size() && (firma[i].jugador != j || (vistos[l] >> i & 1u)))
                ++i;
        }
        if (i == firma.size() || firma[i].id != j->m_uId)
        {
            pendientes &= ~(1u << l);
            continue;
        }
        SFirmaLinea& f = firma[i];
        vistos[l] |= uint64_t{1} << i;
        k[l] = i + 1;
        // An untouched cache still holds the quality read.
        if (f.guardada && f.generacion == j->m_tCache.GetGeneracion() && j->m_tCache.m_bOn)
            continue;
        // Otherwise he is read as working the line out would read him (his
        // kept quality, or his attributes), and must give the same.
        const float q = j->GetCalidad();
        if (std::memcmp(&q, &f.calidad, sizeof(q)) != 0)
        {
            pendientes &= ~(1u << l);
            continue;
        }
        float kept;
        f.generacion = j->m_tCache.GetGeneracion();
        f.guardada = j->m_tCache.m_bOn && j->GetCalidadGuardada(QVN_DEMARCACION_INDEFINIDA, true, kept) &&
                     std::memcmp(&kept, &q, sizeof(q)) == 0;
    }
    validas = 0;
    for (int32_t l = 0; l < QVN_POS_NUMDEPOSICIONES; ++l)
    {
        // Every one kept must still be in the line.
        if (!(pendientes & (1u << l)) ||
            vistos[l] != (m_aCalidadLinea[l].firma.size() == 64 ? ~uint64_t{0}
                                                                : (uint64_t{1} << m_aCalidadLinea[l].firma.size()) - 1))
            continue;
        validas |= 1u << l;
        sumas[l] = m_aCalidadLinea[l].valor;
    }
}

float CQvnEquipo::CalcularCalidadLinea(int32_t linea)
{
    const uint32_t plazas = kPlazasLinea[linea];
    std::vector<SConCalidad> orden;
    OrdenarLinea(m_arrJugadores, linea, orden);
    float suma = 0.0f;
    for (uint32_t i = 0; i < plazas; ++i)
        suma += i < orden.size() ? orden[i].q : 0.4f;
    // What each one keeps is read after all the qualities: working one out
    // may replace what another read kept.
    SCalidadLineaGuardada& g = m_aCalidadLinea[linea];
    g.firma.clear();
    for (const SConCalidad& e : orden)
    {
        float kept;
        const bool guardada = e.j->m_tCache.m_bOn && e.j->GetCalidadGuardada(QVN_DEMARCACION_INDEFINIDA, true, kept) &&
                              std::memcmp(&kept, &e.q, sizeof(kept)) == 0;
        g.firma.push_back({e.j, e.j->m_uId, e.j->m_tCache.GetGeneracion(), e.q, guardada});
    }
    // Kept in squad order, as the next check walks the squad.
    std::vector<SFirmaLinea> enOrden;
    enOrden.reserve(g.firma.size());
    for (const CQvnJugador* j : m_arrJugadores)
        for (const SFirmaLinea& f : g.firma)
            if (f.jugador == j)
            {
                enOrden.push_back(f);
                break;
            }
    if (enOrden.size() == g.firma.size())
        g.firma.swap(enOrden);
    g.valor = suma;
    g.valida = true;
    return suma;
}

float CQvnEquipo::GetCalidadLinea(int32_t linea)
{
    CQvEProfileScope scope("GetCalidadLinea");
    const uint32_t plazas = (linea >= 0 && linea < QVN_POS_NUMDEPOSICIONES) ? kPlazasLinea[linea] : 0;
    if (plazas == 0)
        return 0.0f;
    // The sum of the best qualities: the same while every footballer of the
    // line gives his again.
    float sumas[QVN_POS_NUMDEPOSICIONES] = {};
    uint32_t validas = 0;
    LeerCalidadLineas(1u << linea, validas, sumas);
    const float suma = validas ? sumas[linea] : CalcularCalidadLinea(linea);
    if (linea == QVN_POS_DEF)
        return (suma + GetCalidadLinea(QVN_POS_POR)) / static_cast<float>(plazas + 1);
    return suma / static_cast<float>(plazas);
}

float CQvnEquipo::GetCalidadPlantilla()
{
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    if (plantilla.count == 0)
        return 0.0f;
    float suma = 0.0f;
    for (CQvnJugador* j : plantilla)
        suma += j->GetCalidad();
    return suma / static_cast<float>(plantilla.count);
}

int CQvnEquipo::CompararCalidadMovil(CQvnEquipo* a, CQvnEquipo* b)
{
    const float qa = a->GetCalidadMovil();
    const float qb = b->GetCalidadMovil();
    if (qb > qa)
        return 1;
    if (qb < qa)
        return -1;
    return 0;
}

uint32_t CQvnEquipo::GetBucket()
{
    CQvEProfileScope scope("CQvnEquipo::GetBucket");
    static constexpr uint32_t kClave = CQvnValueCache::Hash("bucket");
    int32_t bucket;
    if (m_tCache.GetKey(kClave, &bucket, sizeof(bucket)))
        return static_cast<uint32_t>(bucket);
    bucket = static_cast<int32_t>(QvnWorldPort().GetBucketEquipo(this));
    m_tCache.SetKey(kClave, &bucket, sizeof(bucket));
    return static_cast<uint32_t>(bucket);
}

const TQvEDArray<CQvnJugador*>& CQvnEquipo::GetJuvenilesBucket(uint32_t bucket)
{
    static const TQvEDArray<CQvnJugador*> s_vacia;
    if (m_arrJuvenilesBucket.count == 0)
    {
        m_arrJuvenilesBucket.SetCount(10);
        // Emptying the outer list keeps the inner lists' old entries.
        for (auto& lista : m_arrJuvenilesBucket)
            lista.SetCount(0);
        for (CQvnJugador* j : m_arrJuveniles)
            if (j->m_uBucket < 10)
                m_arrJuvenilesBucket[j->m_uBucket].Append(j);
    }
    return bucket < 10 ? m_arrJuvenilesBucket[bucket] : s_vacia;
}

// ---------------------------------------------------------------------------
// Performance

float CQvnEquipo::AplicarEfectoFloat(CQvnEffectList* efectos, const char* nombre, float valor)
{
    if (!efectos || efectos->IsEmpty())
        return valor;
    return efectos->ApplyEffect(nombre, valor);
}

namespace {
// What a teammate of the given rank in line lineaS adds to the cover of a
// footballer in line lineaP.
float Cobertura(int32_t rank, int32_t lineaS, int32_t lineaP)
{
    if (rank == E_RANK_ESTRELLA_MUNDIAL)
    {
        if (lineaS == QVN_POS_DEF)
            return lineaP == QVN_POS_DEF ? 0.02f : (lineaP == QVN_POS_MED ? 0.01f : 0.0f);
        if (lineaS == QVN_POS_MED)
            return lineaP != QVN_POS_POR ? 0.01f : 0.0f;
        if (lineaS == QVN_POS_DEL)
            return lineaP == QVN_POS_DEL ? 0.02f : (lineaP == QVN_POS_MED ? 0.01f : 0.0f);
        return 0.0f;
    }
    return rank == E_RANK_CRACK && lineaS == lineaP ? 0.01f : 0.0f;
}
} // namespace

float CQvnEquipo::GetBonoCobertura(CQvnJugador* jugador) { return BonoCobertura(jugador, nullptr); }

float CQvnEquipo::BonoCobertura(CQvnJugador* jugador, SLecturaPlantilla* lectura)
{
    const int32_t propio = GetTitularidadJugador(jugador);
    if (propio < 0)
        return 0.0f;
    const int32_t lineaP = LineaIndice(m_tTactica, propio);
    const TQvEDArray<CQvnJugador*>& plantilla = m_arrJugadores;
    const uint32_t n = NumTitulares();
    float bono = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* s = plantilla[i];
        if (s == jugador)
            continue;
        int32_t rango;
        if (!lectura)
            rango = s->GetRank();
        else if (lectura->jugador[i] == s && lectura->generacion[i] == s->m_tCache.GetGeneracion() && s->m_tCache.m_bOn)
            rango = lectura->rango[i];
        else
        {
            // Read as always; kept only where his cache now holds it.
            rango = s->GetRank();
            lectura->jugador[i] = s->m_tCache.m_bOn ? s : nullptr;
            lectura->generacion[i] = s->m_tCache.GetGeneracion();
            lectura->rango[i] = rango;
        }
        bono += Cobertura(rango, LineaIndice(m_tTactica, static_cast<int32_t>(i)), lineaP);
    }
    return bono;
}

float CQvnEquipo::GetRendimientoJugadorEnDemarcacion(CQvnJugador* jugador, int32_t demarcacion, bool sinLesionados,
                                                     bool conBono)
{
    const float r = RendimientoDescansado(jugador, demarcacion, sinLesionados, conBono);
    return jugador ? r * jugador->m_tCansancio.GetFactorRendimiento() : r;
}

float CQvnEquipo::RendimientoDescansado(CQvnJugador* jugador, int32_t demarcacion, bool sinLesionados, bool conBono)
{
    if (!jugador)
        return 0.0f;
    if (sinLesionados && jugador->GetDiasLesionado() > 0)
        return 0.0f;
    return Combinar(jugador, Componentes(jugador, demarcacion, conBono));
}

namespace {
// What playing in the demarcation costs his morale (rango: his rank).
float CosteDemarcacion(CQvnJugador* jugador, int32_t demarcacion, int32_t rango)
{
    float coste = jugador->GetModificadorMoralPorDemarcacion(demarcacion);
    if (jugador->SeDesenvuelveEnDemarcacion(demarcacion))
        coste = coste > -3.0f ? coste : -3.0f;
    if (rango == E_RANK_JUVENIL)
        coste = coste * 0.5f;
    return coste;
}

// Quality in the demarcation and what playing there costs his morale.
void CalidadYCosteDemarcacion(CQvnJugador* jugador, int32_t demarcacion, float& calidad, float& coste)
{
    calidad = jugador->GetCalidad(demarcacion, true);
    coste = CosteDemarcacion(jugador, demarcacion, jugador->GetRank());
}
} // namespace

CQvnEquipo::SComponentes CQvnEquipo::Componentes(CQvnJugador* jugador, int32_t demarcacion, bool conBono)
{
    SComponentes k;
    CalidadYCosteDemarcacion(jugador, demarcacion, k.c, k.d);
    k.u = static_cast<float>(jugador->GetFormaEfectiva()) / 100.0f;
    k.b = 0.0f;
    const int32_t indice = GetTitularidadJugador(jugador);
    if (conBono && indice >= 0 && static_cast<uint32_t>(indice) < NumTitulares())
        k.b = GetBonoCobertura(jugador);
    return k;
}

void CQvnEquipo::GetRendimientosEnDemarcaciones(CQvnJugador* jugador, const int32_t* demarcaciones, uint32_t n,
                                                float* valores)
{
    RendimientosEnDemarcaciones(jugador, demarcaciones, n, valores, nullptr);
}

void CQvnEquipo::GetRendimientosEnDemarcaciones(CQvnJugador* jugador, const int32_t* demarcaciones, uint32_t n,
                                                float* valores, SLecturaPlantilla& lectura)
{
    RendimientosEnDemarcaciones(jugador, demarcaciones, n, valores, &lectura);
}

void CQvnEquipo::RendimientosEnDemarcaciones(CQvnJugador* jugador, const int32_t* demarcaciones, uint32_t n,
                                             float* valores, SLecturaPlantilla* lectura)
{
    if (!jugador)
    {
        std::fill(valores, valores + n, 0.0f);
        return;
    }
    const bool lesionado = jugador->GetDiasLesionado() > 0;
    float calidades[CQvnTactica::kNumIndices + 7];
    const uint32_t lote = std::min<uint32_t>(n, sizeof calidades / sizeof calidades[0]);
    SComponentes k{};
    float moral = 0.0f;
    int32_t rango = 0;
    if (!lesionado)
    {
        const uint32_t forma =
            lectura ? lectura->formas.GetFormaEfectiva(jugador, jugador->GetEquipo()) : jugador->GetFormaEfectiva();
        k.u = static_cast<float>(forma) / 100.0f;
        const int32_t indice = GetTitularidadJugador(jugador);
        k.b = indice >= 0 && static_cast<uint32_t>(indice) < NumTitulares() ? BonoCobertura(jugador, lectura) : 0.0f;
        jugador->GetCalidadesEntrenado(demarcaciones, lote, calidades);
        rango = jugador->GetRank();
        moral = jugador->m_tMoral.GetMoralSinDemarcacion();
    }
    const float factor = jugador->m_tCansancio.GetFactorRendimiento();
    for (uint32_t i = 0; i < n; ++i)
    {
        float r = 0.0f;
        if (!lesionado)
        {
            const int32_t d = demarcaciones[i];
            k.c = i < lote ? calidades[i] : jugador->GetCalidad(d, true);
            k.d = CosteDemarcacion(jugador, d, rango);
            r = Combinar(jugador, k, moral);
        }
        valores[i] = r * factor;
    }
}

void CQvnEquipo::LeerLineaTitulares(SLineaTitulares& t)
{
    t.n = NumTitulares();
    for (uint32_t i = 0; i < t.n; ++i)
    {
        CQvnJugador* s = m_arrJugadores[i];
        const int32_t d = m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i));
        t.linea[i] = CQvnTactica::GetPosicionFromDemarcacion(d);
        t.rango[i] = s->GetRank();
        t.desenvuelve[i] = s->SeDesenvuelveEnDemarcacion(d);
    }
}

CQvnEquipo::SComponentes CQvnEquipo::ComponentesTitular(CQvnJugador* jugador, int32_t demarcacion,
                                                        const SLineaTitulares& t)
{
    SComponentes k;
    CalidadYCosteDemarcacion(jugador, demarcacion, k.c, k.d);
    // The form with the bonus of the teammates who play their place, as
    // CQvnEstadoForma::GetBonoCartas counts it.
    uint32_t cartas = 0;
    const int32_t propio = jugador->GetTitularidad();
    if (propio >= 0 && static_cast<uint32_t>(propio) < t.n)
        for (uint32_t i = 0; i < t.n; ++i)
        {
            if (static_cast<int32_t>(i) == propio || !t.desenvuelve[i])
                continue;
            if (t.rango[i] == E_RANK_AS || (t.rango[i] == E_RANK_SUPERCLASE && t.linea[i] == t.linea[propio]))
                ++cartas;
        }
    const uint32_t forma = std::min<uint32_t>(jugador->m_tEstadoForma.m_uValorEstadoForma + cartas, 99);
    k.u = static_cast<float>(jugador->m_tEfectos.ApplyEffect("EstadoForma", forma)) / 100.0f;
    k.b = 0.0f;
    const int32_t indice = GetTitularidadJugador(jugador);
    if (indice >= 0 && static_cast<uint32_t>(indice) < t.n)
        for (uint32_t i = 0; i < t.n; ++i)
            if (m_arrJugadores[i] != jugador)
                k.b += Cobertura(t.rango[i], t.linea[i], t.linea[indice]);
    return k;
}

float CQvnEquipo::Combinar(CQvnJugador* jugador, const SComponentes& k)
{
    return Combinar(jugador, k, jugador->m_tMoral.GetMoralSinDemarcacion());
}

float CQvnEquipo::Combinar(CQvnJugador* jugador, const SComponentes& k, float moral)
{
    const float m = (moral + k.d) / 100.0f;
    const float c = k.c;
    float r = static_cast<float>(m * c * 0.35 + (c * 0.45 + k.b) + c * k.u * 0.2);
    r = AplicarEfectoFloat(&jugador->m_tEfectos, "Rendimiento", r);
    if (jugador->m_pEfectosGrupo)
        r = AplicarEfectoFloat(jugador->m_pEfectosGrupo, "Rendimiento", r);
    return r;
}

int32_t CQvnEquipo::DemarcacionIndice(CQvnJugador* jugador) const
{
    const int32_t indice = GetTitularidadJugador(jugador);
    return (indice >= 0 && indice < CQvnTactica::kNumIndices) ? m_tTactica.GetDemarcacionParaIndice(indice)
                                                              : jugador->GetDemarcacion(0);
}

float CQvnEquipo::GetRendimientoJugador(CQvnJugador* jugador)
{
    const int32_t indice = GetTitularidadJugador(jugador);
    if (m_bCacheRendimiento && indice >= 0 && static_cast<uint32_t>(indice) < NumTitulares())
    {
        float v[11];
        RendimientosTitulares(v, nullptr);
        return v[indice];
    }
    // His place's demarcation, as DemarcacionIndice gives it, from the index just found.
    const int32_t demarcacion = (indice >= 0 && indice < CQvnTactica::kNumIndices)
                                    ? m_tTactica.GetDemarcacionParaIndice(indice)
                                    : jugador->GetDemarcacion(0);
    return GetRendimientoJugadorEnDemarcacion(jugador, demarcacion, true, true);
}

uint32_t CQvnEquipo::GetRendimientosJugadoresTitulares(float* valores)
{
    return m_bCacheRendimiento ? RendimientosTitulares(valores, nullptr) : 0;
}

float CQvnEquipo::GetRendimientoOptimoJugador(CQvnJugador* jugador)
{
    const float q = jugador->GetCalidad(QVN_DEMARCACION_INDEFINIDA, false);
    return q * 0.45f + q * 0.99f * 0.35f + q * 0.99f * 0.2f;
}

namespace {
struct SBanda
{
    float suma = 0.0f;
    int32_t n = 0;
    void Add(float v)
    {
        suma += v;
        ++n;
    }
    float Media() const { return n ? suma / static_cast<float>(n) : 0.0f; }
};
} // namespace

namespace {
bool MismosBits(float a, float b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

bool EsVolatil(const CQvnJugador* j)
{
    return !j->m_tEfectos.IsEmpty() || (j->m_pEfectosGrupo && !j->m_pEfectosGrupo->IsEmpty()) ||
           j->m_fSemanasLesionado > 0.0f;
}
} // namespace

bool CQvnEquipo::ClaveTitulares(SClaveComun* comun, SClavePropia* propia, uint32_t n)
{
    // Padding too must compare equal.
    std::memset(static_cast<void*>(comun), 0, sizeof(SClaveComun) * n);
    std::memset(static_cast<void*>(propia), 0, sizeof(SClavePropia) * n);
    // The footballers find their club through the game by its id.
    if (n > 0 && QvnWorldPort().GetEquipo(m_iId) != this)
        return false;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = m_arrJugadores[i];
        // A footballer seen through another club, or whose rank his
        // teammates would work out afresh, makes every value be read anew.
        if (!j || !j->m_tCache.m_bOn || j->m_iEquipo != m_iId)
            return false;
        LeerClaveComun(comun[i], j, m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i)));
        LeerClavePropia(propia[i], j);
    }
    return true;
}

void CQvnEquipo::LeerClaveComun(SClaveComun& c, const CQvnJugador* j, int32_t demarcacion)
{
    c.jugador = j;
    // Script rules and injuries (worked out with today's date and the
    // medical staff) make his own value be read anew every time.
    c.volatil = EsVolatil(j);
    c.demarcacion = demarcacion;
    c.generacion = j->m_tCache.GetGeneracion();
    c.equipo = j->m_iEquipo;
    c.pos = j->m_iPos;
    for (int k = 0; k < CQvnJugador::kNumDemarcaciones; ++k)
        c.demarcaciones[k] = j->m_aDemarcaciones[k];
    for (int k = 0; k < E_PARAM_SIZE; ++k)
    {
        c.act[k] = j->m_aParametros[k].act;
        c.mod[k] = j->m_aParametros[k].mod;
    }
    c.juvenil = j->m_bJuvenil;
}

// Inline in every check: they run on most reads of a match.
[[gnu::always_inline]] inline bool CQvnEquipo::CamposComunesIguales(const SClaveComun& c, const CQvnJugador* j)
{
    if (c.equipo != j->m_iEquipo || c.pos != j->m_iPos || c.juvenil != j->m_bJuvenil)
        return false;
    for (int k = 0; k < CQvnJugador::kNumDemarcaciones; ++k)
        if (c.demarcaciones[k] != j->m_aDemarcaciones[k])
            return false;
    for (int k = 0; k < E_PARAM_SIZE; ++k)
        if (c.act[k] != j->m_aParametros[k].act || c.mod[k] != j->m_aParametros[k].mod)
            return false;
    return true;
}

bool CQvnEquipo::ClaveComunDe(const SClaveComun& c, const CQvnJugador* j, int32_t id)
{
    return c.jugador == j && c.generacion == j->m_tCache.GetGeneracion() && j->m_tCache.m_bOn && j->m_iEquipo == id &&
           c.volatil == EsVolatil(j) && CamposComunesIguales(c, j);
}

void CQvnEquipo::LeerClavePropia(SClavePropia& p, const CQvnJugador* j)
{
    const CQvnMoral& m = j->m_tMoral;
    p.moral[0] = m.valor;
    p.moral[1] = m.modifGoles;
    p.moral[2] = m.modifGolesEncajados;
    p.moral[3] = m.modifAficion;
    p.modMoral[0] = m.modifPrima;
    p.modMoral[1] = m.modifPorVenta;
    p.modMoral[2] = m.modifResultado;
    p.modMoral[3] = m.modifDemarcacion;
    p.tope = m.topeMoral;
    p.forma = j->m_tEstadoForma.m_uValorEstadoForma;
}

bool CQvnEquipo::TitularesPropios(uint32_t n) const
{
    for (uint32_t i = 0; i < n; ++i)
    {
        const CQvnJugador* j = m_arrJugadores[i];
        if (!j || !j->m_tCache.m_bOn || j->m_iEquipo != m_iId)
            return false;
    }
    return true;
}

bool CQvnEquipo::ClaveComunIgual(uint32_t n)
{
    // Field by field as ClaveTitulares writes them, without building the key;
    // every check only reads, so they are made in the cheapest order.
    const int32_t esquema = m_tTactica.m_iNumPredefEsquema;
    const bool mismasDemarcaciones = esquema != QVN_ESQ_PERSONALIZADO && esquema == m_tCacheRendimiento.esquema;
    // No footballer's key fields were written since they were last found as
    // the key holds them: only what the counter does not follow is compared.
    const uint64_t epoca = QvnEpocaCamposClave();
    const bool mismosCampos = epoca == m_tCacheRendimiento.epoca;
    const int32_t id = m_iId;
    CQvnJugador* const* plantilla = m_arrJugadores.data;
    // No cache's generation or switch moved, and no club was written, since
    // the kept footballers were last found with theirs: only who stands at
    // each place and what is never kept are compared.
    const uint64_t epocaCaches = CQvnValueCache::GetEpoca();
    // The key's footballers all had this club's id when it was read.
    if (mismosCampos && epocaCaches == m_tCacheRendimiento.epocaCaches &&
        (n == 0 || m_tCacheRendimiento.comun[0].equipo == id))
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            const CQvnJugador* j = plantilla[i];
            const SClaveComun& c = m_tCacheRendimiento.comun[i];
            if (c.jugador != j || c.volatil != EsVolatil(j))
                return false;
        }
    }
    else
        for (uint32_t i = 0; i < n; ++i)
        {
            const CQvnJugador* j = plantilla[i];
            const SClaveComun& c = m_tCacheRendimiento.comun[i];
            // What TitularesPropios asks of him too (the key's footballers are
            // never null).
            if (c.jugador != j || c.generacion != j->m_tCache.GetGeneracion() || !j->m_tCache.m_bOn ||
                j->m_iEquipo != id || c.volatil != EsVolatil(j))
                return false;
        }
    if (!mismasDemarcaciones)
        for (uint32_t i = 0; i < n; ++i)
            if (m_tCacheRendimiento.comun[i].demarcacion !=
                m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i)))
                return false;
    if (!mismosCampos)
        for (uint32_t i = 0; i < n; ++i)
            if (!CamposComunesIguales(m_tCacheRendimiento.comun[i], plantilla[i]))
                return false;
    m_tCacheRendimiento.epoca = epoca;
    m_tCacheRendimiento.epocaCaches = epocaCaches;
    return true;
}

[[gnu::always_inline]] inline bool CQvnEquipo::PropiaIgual(const SClavePropia& p, const CQvnJugador* j,
                                                           bool& mismaForma)
{
    const CQvnMoral& m = j->m_tMoral;
    mismaForma = p.forma == j->m_tEstadoForma.m_uValorEstadoForma;
    return mismaForma && MismosBits(p.moral[0], m.valor) && MismosBits(p.moral[1], m.modifGoles) &&
           MismosBits(p.moral[2], m.modifGolesEncajados) && MismosBits(p.moral[3], m.modifAficion) &&
           p.modMoral[0] == m.modifPrima && p.modMoral[1] == m.modifPorVenta && p.modMoral[2] == m.modifResultado &&
           p.modMoral[3] == m.modifDemarcacion && p.tope == m.topeMoral;
}

inline bool CQvnEquipo::ClavePropiaIgual(uint32_t i, bool& mismaForma) const
{
    return PropiaIgual(m_tCacheRendimiento.propia[i], m_arrJugadores[i], mismaForma);
}

uint32_t CQvnEquipo::RendimientosTitulares(float* valores, const CQvnPartido* partido)
{
    const uint32_t n = NumTitulares();
    SCacheRendimiento& cache = m_tCacheRendimiento;
    // The kept key is compared in place: on most reads it still holds.
    // The club is the game's: then the kept key, compared first, also finds
    // whether its starters are its own with their caches on.
    const bool delMundo = m_bCacheRendimiento && (n == 0 || QvnWorldPort().GetEquipo(m_iId) == this);
    // The starters as they are now, whatever a value worked out does to the
    // squad (only the first n are read).
    CQvnJugador* plantilla[11];
    // A whole line-up is copied at a fixed size: a copy of a length known only
    // at run time is made by a string instruction that is slow to start.
    if (n == 11)
        std::memcpy(plantilla, m_arrJugadores.data, sizeof(plantilla));
    else
        for (uint32_t i = 0; i < n; ++i)
            plantilla[i] = m_arrJugadores[i];
    bool cambiado = false;
    // Only some starters' own parts moved, and nobody's value is read
    // afresh every time: the rest of the key stands.
    bool soloPropias = false;
    uint32_t propiasLeidas = 0;
    uint64_t epocaPropiaAntes = 0;
    bool guardable = false;
    if (delMundo && cache.valido && cache.n == n && ClaveComunIgual(n))
    {
        guardable = true;
        // Each one's own state is compared before any value is worked out,
        // as a key read beforehand would give it.
        // Nobody's morale or form was written since the kept ones were last
        // found as they are: none is compared.
        uint32_t propias = 0, formas = 0;
        const uint64_t epocaPropia = QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS);
        if (epocaPropia != cache.epocaPropia)
        {
            for (uint32_t i = 0; i < n; ++i)
            {
                bool mismaForma = true;
                if (!(cache.volatiles & (1u << i)) && !ClavePropiaIgual(i, mismaForma))
                {
                    propias |= 1u << i;
                    if (!mismaForma)
                        formas |= 1u << i;
                }
            }
            if (propias == 0)
                cache.epocaPropia = epocaPropia;
        }
        soloPropias = true;
        propiasLeidas = propias;
        epocaPropiaAntes = epocaPropia;
        // Only the footballers whose own state moved are worked out again:
        // nothing a teammate's value reads has changed. A change of morale
        // alone leaves the other parts of his value as they were.
        SLineaTitulares linea;
        // Most reads find nobody to work out again: the places are not walked.
        for (uint32_t i = 0; i < n && (cache.volatiles | propias) != 0; ++i)
        {
            if (cache.comun[i].volatil)
            {
                soloPropias = false;
                CQvnJugador* j = plantilla[i];
                if (j->GetDiasLesionado() > 0)
                    cache.valor[i] = 0.0f;
                else if (j->m_tEstadoForma.m_pJugador != j)
                    cache.valor[i] = RendimientoDescansado(j, DemarcacionIndice(j), true, true);
                else
                {
                    if (linea.n == 0)
                        LeerLineaTitulares(linea);
                    cache.valor[i] = Combinar(j, ComponentesTitular(j, DemarcacionIndice(j), linea));
                }
                cache.rango[i] = j->GetRank(true);
                cambiado = true;
                continue;
            }
            if (!(propias & (1u << i)))
                continue;
            if (formas & (1u << i))
                cache.comp[i] = Componentes(plantilla[i], DemarcacionIndice(plantilla[i]), true);
            cache.valor[i] = Combinar(plantilla[i], cache.comp[i]);
            cambiado = true;
        }
    }
    else
    {
        guardable = delMundo && TitularesPropios(n);
        // A line-up of this club's own footballers: what their bonuses read
        // of each other is read once.
        SLineaTitulares linea;
        if (guardable)
            LeerLineaTitulares(linea);
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJugador* j = plantilla[i];
            if (!j || j->GetDiasLesionado() > 0)
            {
                cache.comp[i] = SComponentes{};
                cache.valor[i] = 0.0f;
                continue;
            }
            const bool propia = guardable && j->m_tEstadoForma.m_pJugador == j;
            cache.comp[i] = propia ? ComponentesTitular(j, DemarcacionIndice(j), linea)
                                   : Componentes(j, DemarcacionIndice(j), true);
            cache.valor[i] = Combinar(j, cache.comp[i]);
        }
        // Fatigue moves with every minute played: it is applied on every
        // read, with the rank kept beside the values.
        for (uint32_t i = 0; i < n; ++i)
            cache.rango[i] = plantilla[i] ? plantilla[i]->GetRank(true) : E_RANK_NORMAL;
        cache.n = n;
        cambiado = true;
    }
    // Working the values out may fill the footballers' own caches: the key
    // is read once they are settled.
    if (cambiado && soloPropias)
    {
        // The shared part was found whole before the values were worked out
        // and keeps its stamp; the moved own parts are read as they are now.
        // The own parts' stamp is the one they were compared under: a write
        // since leaves it behind.
        for (uint32_t i = 0; i < n; ++i)
            if (propiasLeidas & (1u << i))
                LeerClavePropia(cache.propia[i], plantilla[i]);
        cache.epocaPropia = epocaPropiaAntes;
        cache.esquema = m_tTactica.m_iNumPredefEsquema;
    }
    else if (cambiado)
    {
        // The counter before the fields are read: a write while they are
        // read leaves it behind.
        const uint64_t epoca = QvnEpocaCamposClave();
        const uint64_t epocaPropia = QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS);
        const uint64_t epocaCaches = CQvnValueCache::GetEpoca();
        cache.valido = guardable && ClaveTitulares(cache.comun, cache.propia, n);
        cache.volatiles = 0;
        for (uint32_t i = 0; i < n && cache.valido; ++i)
            cache.volatiles |= cache.comun[i].volatil ? 1u << i : 0u;
        cache.esquema = m_tTactica.m_iNumPredefEsquema;
        cache.epoca = epoca;
        cache.epocaPropia = epocaPropia;
        cache.epocaCaches = epocaCaches;
    }
    for (uint32_t i = 0; i < n; ++i)
        valores[i] =
            plantilla[i] ? cache.valor[i] * plantilla[i]->m_tCansancio.GetFactorRendimiento(cache.rango[i]) : 0.0f;
    // Man-marking replaces the value of who marks or is marked.
    if (partido)
        for (uint32_t i = 0; i < n; ++i)
        {
            float v = 0.0f;
            if (QvnMatchPort().GetRendimientoMarcaje(partido, plantilla[i], v))
                valores[i] = v;
        }
    return n;
}

uint32_t CQvnEquipo::GetRendimientosSuplentes(float* valores, uint32_t hasta)
{
    const uint32_t nt = NumTitulares();
    const uint32_t total = std::min<uint32_t>(hasta, m_arrJugadores.count);
    if (total <= nt)
        return nt;
    const uint32_t n = total - nt;
    CQvnJugador* const* plantilla = m_arrJugadores.data;
    // Written from his place on.
    valores += nt;
    // The footballers find their club through the game by its id.
    if (!m_bCacheRendimiento || n > kSuplentesGuardados || QvnWorldPort().GetEquipo(m_iId) != this)
    {
        for (uint32_t i = 0; i < n; ++i)
            valores[i] = GetRendimientoJugador(plantilla[nt + i]);
        return nt;
    }
    SCacheSuplentes& cache = m_tCacheSuplentes;
    // The counters before anything is compared or read: a write since leaves
    // them behind, and the next read compares every field.
    const uint64_t epoca = QvnEpocaCamposClave();
    const uint64_t epocaCaches = CQvnValueCache::GetEpoca();
    const bool mismosCampos = cache.valido && epoca == cache.epoca && epocaCaches == cache.epocaCaches;
    // Who stands before a substitute decides whether he is one (his first
    // place in the squad is his).
    const bool mismosTitulares = cache.valido && cache.nt == nt && cache.n == n &&
                                 std::memcmp(cache.titulares, plantilla, sizeof(plantilla[0]) * nt) == 0;
    const int32_t id = m_iId;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = plantilla[nt + i];
        const SClaveComun& c = cache.comun[i];
        // Outside the line-up his place's demarcation is his first one.
        const bool igual =
            mismosTitulares && cache.guardado[i] && j && j->m_tEstadoForma.m_pJugador == j &&
            j->m_tCansancio.m_pJugador == j &&
            (mismosCampos ? c.jugador == j && c.equipo == id && c.volatil == EsVolatil(j) : ClaveComunDe(c, j, id)) &&
            c.demarcacion == j->GetDemarcacion(0);
        if (igual)
        {
            bool mismaForma = true;
            if (!PropiaIgual(cache.propia[i], j, mismaForma))
            {
                // A change of morale alone leaves the other parts as they were.
                if (!mismaForma)
                    cache.comp[i] = Componentes(j, c.demarcacion, true);
                cache.valor[i] = Combinar(j, cache.comp[i]);
                LeerClavePropia(cache.propia[i], j);
            }
            valores[i] = cache.valor[i] * j->m_tCansancio.GetFactorRendimiento(cache.rango[i]);
            continue;
        }
        // Kept only where nothing but what the key holds is read: his own
        // form and fatigue, his cache on, this club's, his first place his
        // (then not injured, and his value is GetRendimientoJugador's).
        cache.guardado[i] = j && !EsVolatil(j) && j->m_tCache.m_bOn && j->m_iEquipo == id &&
                            j->m_tEstadoForma.m_pJugador == j && j->m_tCansancio.m_pJugador == j &&
                            GetTitularidadJugador(j) == static_cast<int32_t>(nt + i);
        if (!cache.guardado[i])
        {
            valores[i] = GetRendimientoJugador(j);
            continue;
        }
        const int32_t d = j->GetDemarcacion(0);
        cache.comp[i] = Componentes(j, d, true);
        cache.valor[i] = Combinar(j, cache.comp[i]);
        cache.rango[i] = j->GetRank(true);
        valores[i] = cache.valor[i] * j->m_tCansancio.GetFactorRendimiento(cache.rango[i]);
        // The key once the values are settled (reading fills his caches).
        LeerClaveComun(cache.comun[i], j, d);
        LeerClavePropia(cache.propia[i], j);
    }
    cache.valido = true;
    cache.nt = nt;
    cache.n = n;
    std::memcpy(cache.titulares, plantilla, sizeof(plantilla[0]) * nt);
    cache.epoca = epoca;
    cache.epocaCaches = epocaCaches;
    return nt;
}

void CQvnEquipo::RendimientoZonas(const float* valores, uint32_t n, float& defensa, float& medio, float& delantera)
{
    // Most reads of a match find the values of the last one.
    SZonasLeidas& kept = m_tZonasLeidas;
    const int32_t esquema = m_tTactica.m_iNumPredefEsquema;
    const bool deTabla = esquema != QVN_ESQ_PERSONALIZADO && n <= 11;
    if (deTabla && kept.esquema == esquema && kept.n == n && std::memcmp(kept.valores, valores, sizeof(float) * n) == 0)
    {
        defensa = kept.defensa;
        medio = kept.medio;
        delantera = kept.delantera;
        return;
    }
    // Per zone: defence and midfield: left/one side, centre, right/other
    // side; attack: centre, wings. Each cell is read once for the three.
    SBanda def[3], med[3], del[2];
    float portero = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const float v = valores[i];
        int32_t x, y;
        m_tTactica.GetCasilla(static_cast<int32_t>(i), x, y);
        if (i == 0)
            portero = v;
        else if (x < 4)
        {
            if (x > 0 && y >= 4 && y <= 6)
                def[1].Add(v);
            else if (y <= 3)
                def[0].Add(v);
            else if (y >= 7)
                def[2].Add(v);
        }
        if (x >= 4 && x <= 8)
            med[y <= 3 ? 0 : (y <= 6 ? 1 : 2)].Add(v);
        if (x >= 9 && x <= 11)
            del[(y >= 2 && y <= 8) ? 0 : 1].Add(v);
    }
    defensa = (def[0].Media() + def[1].Media() + def[2].Media() + portero) * 0.25f;
    medio = (med[0].Media() + med[1].Media() + med[2].Media()) / 3.0f;
    delantera = del[0].n == 0 ? 0.0f : (del[0].suma + del[1].suma) / static_cast<float>(del[0].n + del[1].n);
    kept.esquema = deTabla ? esquema : QVN_ESQ_PERSONALIZADO;
    kept.n = n;
    if (deTabla)
        std::memcpy(kept.valores, valores, sizeof(float) * n);
    kept.defensa = defensa;
    kept.medio = medio;
    kept.delantera = delantera;
}

float CQvnEquipo::GetRendimientoDefensa(const CQvnPartido* partido)
{
    float v[11], def, med, del;
    RendimientoZonas(v, RendimientosTitulares(v, partido), def, med, del);
    return def;
}

float CQvnEquipo::GetRendimientoMediocampo(const CQvnPartido* partido)
{
    float v[11], def, med, del;
    RendimientoZonas(v, RendimientosTitulares(v, partido), def, med, del);
    return med;
}

float CQvnEquipo::GetRendimientoDelantera(const CQvnPartido* partido)
{
    float v[11], def, med, del;
    RendimientoZonas(v, RendimientosTitulares(v, partido), def, med, del);
    return del;
}

float CQvnEquipo::MediaZonas(const float* valores, uint32_t n, bool simetrica)
{
    float def, med, del;
    RendimientoZonas(valores, n, def, med, del);
    return (def + med + del) * (simetrica ? 1.0f : 0.9f) / 3.0f;
}

float CQvnEquipo::GetRendimientoTitulares(const CQvnPartido* partido)
{
    float v[11];
    const uint32_t n = RendimientosTitulares(v, partido);
    return MediaZonas(v, n, m_tTactica.IsSimetrica());
}

float CQvnEquipo::GetRendimientoTitulares(const CQvnPartido* partido, uint32_t& disponibles)
{
    float v[11];
    const uint32_t n = RendimientosTitulares(v, partido);
    disponibles = m_tTactica.MascaraDisponibles();
    return MediaZonas(v, n, m_tTactica.IsSimetrica(disponibles));
}

float CQvnEquipo::GetPuntuacionModificadores()
{
    const char* clave = QvnMatchPort().GetCompeticionPartidoActual();
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    const uint32_t n = NumTitulares();
    float total = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = plantilla[i];
        if (clave && !j->CanPlay(clave))
            continue;
        const float jr = GetRendimientoJugador(j);
        const float pase = static_cast<float>(j->GetPase(true));
        if (i == 0)
        {
            if (j->m_iModificadorPortero == 0)
                total += pase * jr / 70.0f;
            else if (j->m_iModificadorPortero == 1)
                total += pase * jr / 50.0f;
            continue;
        }
        static const float kPase[3] = {50.0f, 90.0f, 80.0f};
        static const float kTiro[3] = {50.0f, 82.0f, 90.0f};
        if (j->m_iModificadorPase >= 0 && j->m_iModificadorPase <= 2)
            total += pase * jr / kPase[j->m_iModificadorPase];
        if (j->m_iModificadorTiro >= 0 && j->m_iModificadorTiro <= 2)
            total += static_cast<float>(j->GetTiro(true)) * jr / kTiro[j->m_iModificadorTiro];
        static const uint32_t kConduccion[3][2] = {{85, 90}, {80, 75}, {50, 50}};
        if (j->m_iModificadorConduccion >= 0 && j->m_iModificadorConduccion <= 2)
        {
            const uint32_t* ab = kConduccion[j->m_iModificadorConduccion];
            total += (static_cast<float>(j->GetVelocidad(true) / ab[0]) * 0.3f +
                      static_cast<float>(j->GetRegate(true) / ab[1]) * 0.7f) *
                     jr;
        }
    }
    return total;
}

// ---------------------------------------------------------------------------
// Tilt of the line-up

void CQvnEquipo::GetCapacidades(float& ataque, float& defensa)
{
    // Footballers of the line's tendency count most; the further up the
    // pitch (or back, for defence) the more each one adds.
    float total[2] = {0.0f, 0.0f}; // attack, defence
    const uint32_t n = NumTitulares();
    // They change with a starter's role or the scheme: on a scheme of the
    // table, most reads find those of the last one.
    SCapacidadesLeidas& kept = m_tCapacidadesLeidas;
    const int32_t esquema = m_tTactica.m_iNumPredefEsquema;
    const bool deTabla = esquema != QVN_ESQ_PERSONALIZADO;
    bool mismos = deTabla && kept.esquema == esquema && kept.n == n;
    for (uint32_t i = 0; i < n && mismos; ++i)
        mismos = kept.rol[i] == m_arrJugadores[i]->m_iRol;
    if (mismos)
    {
        ataque = kept.ataque;
        defensa = kept.defensa;
        return;
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        const int32_t t = CQvnTactica::GetTendenciaRol(m_arrJugadores[i]->m_iRol);
        const int32_t x = m_tTactica.GetCasillaX(static_cast<int32_t>(i));
        for (int32_t propia = 0; propia < 2; ++propia)
        {
            if (t == propia)
                total[propia] += i == 0 ? 2.0f : 8.0f;
            else if (t == 2 && i > 0)
                total[propia] += 2.0f;
            total[propia] += static_cast<float>(propia == 0 ? x + 1 : 12 - x) * 0.25f;
        }
    }
    ataque = total[0];
    defensa = total[1];
    kept.esquema = deTabla ? esquema : QVN_ESQ_PERSONALIZADO;
    kept.n = n;
    for (uint32_t i = 0; i < n; ++i)
        kept.rol[i] = m_arrJugadores[i]->m_iRol;
    kept.ataque = ataque;
    kept.defensa = defensa;
}

float CQvnEquipo::GetCapacidadDelantera()
{
    float a, d;
    GetCapacidades(a, d);
    return a;
}

float CQvnEquipo::GetCapacidadDefensa()
{
    float a, d;
    GetCapacidades(a, d);
    return d;
}

float CQvnEquipo::GetCapacidadMediocampo()
{
    float total = 0.0f;
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    const uint32_t n = NumTitulares();
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = plantilla[i];
        const int32_t t = CQvnTactica::GetTendenciaRol(j->m_iRol);
        const float s = static_cast<float>(j->GetPase(true) + j->GetRegate(true) + j->GetDefensa(true));
        switch (m_tTactica.GetPosicionParaIndice(static_cast<int32_t>(i)))
        {
        case QVN_POS_DEL: total += t == 2 ? s * 0.45f / 3.0f : s * 0.25f / 3.0f; break;
        case QVN_POS_MED: total += t == 2 ? s / 3.0f : s * 0.8f / 3.0f; break;
        case QVN_POS_DEF: total += s * 0.25f / 3.0f; break;
        default: break;
        }
    }
    return total;
}

float CQvnEquipo::ProporcionDelantera(float a, float d) { return (a + d) > 0.0f ? a * 100.0f / (d + a) : 0.0f; }

float CQvnEquipo::GetProporcionDelantera()
{
    return ProporcionDelantera(GetCapacidadDelantera(), GetCapacidadDefensa());
}

float CQvnEquipo::GetProporcionDefensa()
{
    const float a = GetCapacidadDelantera();
    const float d = GetCapacidadDefensa();
    return (a + d) > 0.0f ? d * 100.0f / (d + a) : 0.0f;
}

float CQvnEquipo::GetProporcionMediocampo()
{
    const float a = GetCapacidadDelantera();
    const float d = GetCapacidadDefensa();
    const float m = GetCapacidadMediocampo();
    return (a + d + m) > 0.0f ? m * 100.0f / (d + a + m) : 0.0f;
}

// ---------------------------------------------------------------------------
// Style and need

bool CQvnEquipo::EncajaEnEstiloJuego(CQvnJugador* jugador) const
{
    const int32_t d = jugador->GetDemarcacion(0);
    switch (m_tTactica.m_iEstiloJuego)
    {
    case E_ESTILO_JUEGO_POSESION:
        switch (d)
        {
        case QVN_DEMARCACION_INTERIORDERECHO:
        case QVN_DEMARCACION_PIVOTEDERECHO:
        case QVN_DEMARCACION_DELANTEROCENTRO:
        case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR:
        case QVN_DEMARCACION_INTERIORIZQUIERDO:
        case QVN_DEMARCACION_EXTREMODERECHO:
        case QVN_DEMARCACION_MEDIAPUNTACENTRO:
        case QVN_DEMARCACION_EXTREMOIZQUIERDO:
        case QVN_DEMARCACION_MEDIAPUNTADERECHO:
        case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO:
        case QVN_DEMARCACION_PIVOTEIZQUIERDO: return true;
        default: return false;
        }
    case E_ESTILO_JUEGO_CONTRA_ATAQUE:
        switch (d)
        {
        case QVN_DEMARCACION_INTERIORDERECHO:
        case QVN_DEMARCACION_DELANTEROCENTRO:
        case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR:
        case QVN_DEMARCACION_INTERIORIZQUIERDO:
        case QVN_DEMARCACION_EXTREMODERECHO:
        case QVN_DEMARCACION_MEDIAPUNTACENTRO:
        case QVN_DEMARCACION_EXTREMOIZQUIERDO:
        case QVN_DEMARCACION_MEDIAPUNTADERECHO:
        case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO: return true;
        default: return false;
        }
    case E_ESTILO_JUEGO_DIRECTO:
        switch (d)
        {
        case QVN_DEMARCACION_LIBERO:
        case QVN_DEMARCACION_CENTRALIZQUIERDO:
        case QVN_DEMARCACION_CENTRALDERECHO:
        case QVN_DEMARCACION_PIVOTEDERECHO:
        case QVN_DEMARCACION_PIVOTEIZQUIERDO: return true;
        case QVN_DEMARCACION_DELANTEROCENTRO:
        case QVN_DEMARCACION_EXTREMODERECHO:
        case QVN_DEMARCACION_EXTREMOIZQUIERDO:
        case QVN_DEMARCACION_MEDIAPUNTACENTRO: return jugador->m_uAltura > 185;
        default: return false;
        }
    case E_ESTILO_JUEGO_MIXTO:
        switch (d)
        {
        case QVN_DEMARCACION_LATERALIZQUIERDO:
        case QVN_DEMARCACION_DELANTEROCENTRO:
        case QVN_DEMARCACION_MEDIOCENTROORGANIZADOR:
        case QVN_DEMARCACION_INTERIORIZQUIERDO:
        case QVN_DEMARCACION_MEDIAPUNTACENTRO:
        case QVN_DEMARCACION_EXTREMOIZQUIERDO:
        case QVN_DEMARCACION_MEDIAPUNTADERECHO:
        case QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO: return true;
        default: return false;
        }
    default: return false;
    }
}

bool CQvnEquipo::DestacaEnEstiloJuego(CQvnJugador* jugador)
{
    uint32_t v;
    switch (m_tTactica.m_iEstiloJuego)
    {
    case E_ESTILO_JUEGO_POSESION: v = jugador->GetPase(true); break;
    case E_ESTILO_JUEGO_CONTRA_ATAQUE: v = jugador->GetVelocidad(true); break;
    case E_ESTILO_JUEGO_DIRECTO:
    case E_ESTILO_JUEGO_MIXTO: v = jugador->GetTiro(true); break;
    default: return false;
    }
    return static_cast<float>(v) > GetCalidad() * 100.0f;
}

float CQvnEquipo::GetInteresJugador(CQvnJugador* jugador)
{
    const float movil = GetCalidadMovil();
    const float q = jugador->GetCalidad();
    const float base = movil > 0.0f ? 0.95f * q / movil : 0.0f;
    const float r = base * base * base * base * base;
    const int32_t d = jugador->GetDemarcacion(0);
    float suma = 0.0f;
    int32_t n = 0;
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    for (CQvnJugador* j : plantilla)
        if (j->SeDesenvuelveEnDemarcacion(d))
        {
            suma += j->GetCalidad(d, false);
            ++n;
        }
    if (n == 0 || !(suma > 0.0f))
        return r;
    return (q / suma * 2.0f + r) / 3.0f;
}
