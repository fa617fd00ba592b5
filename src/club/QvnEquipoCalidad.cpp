// A club's quality (slow, from its footballers' quality by demarcation) and
// its line-up's performance on the day, with the tilt of the line-up.
#include <algorithm>

#include "Lua/QvnEffectList.h"
#include "club/QvnClubHost.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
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
    return (7.0f * GetCalidadLinea(QVN_POS_DEF) + 5.0f * GetCalidadLinea(QVN_POS_MED) +
            3.0f * GetCalidadLinea(QVN_POS_DEL)) /
           15.0f;
}

float CQvnEquipo::GetCalidadMovil()
{
    CQvEProfileScope scope("GetCalidadMovil");
    if (m_pUser)
        return GetCalidad();
    return (GetCalidad() + m_fCalidadDB) * 0.5f;
}

bool CQvnEquipo::GetMejoresLinea(int32_t linea, TQvEDArray<CQvnJugador*>& lista, uint32_t& plazas,
                                 const CQvnJugador* jugador)
{
    lista.SetCount(0);
    for (CQvnJugador* j : m_arrJugadores)
        if (j->GetPosicion() == linea)
            lista.Append(j);
    std::stable_sort(lista.begin(), lista.end(), [](CQvnJugador* a, CQvnJugador* b) {
        const float qa = a->GetCalidad();
        const float qb = b->GetCalidad();
        if (qa != qb)
            return qa > qb;
        if (a->m_sNombreL != b->m_sNombreL)
            return a->m_sNombreL < b->m_sNombreL;
        return a->m_uId < b->m_uId;
    });
    plazas = (linea >= 0 && linea < QVN_POS_NUMDEPOSICIONES) ? kPlazasLinea[linea] : 0;
    if (!jugador)
        return false;
    for (uint32_t i = 0; i < plazas && i < lista.count; ++i)
        if (lista[i] == jugador)
            return true;
    return false;
}

float CQvnEquipo::GetCalidadLinea(int32_t linea)
{
    CQvEProfileScope scope("GetCalidadLinea");
    TQvEDArray<CQvnJugador*> lista;
    uint32_t plazas = 0;
    GetMejoresLinea(linea, lista, plazas);
    if (plazas == 0)
        return 0.0f;
    float suma = 0.0f;
    for (uint32_t i = 0; i < plazas; ++i)
        suma += i < lista.count ? lista[i]->GetCalidad() : 0.4f;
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
    int32_t bucket;
    if (GetCachedValue("bucket", bucket))
        return static_cast<uint32_t>(bucket);
    bucket = static_cast<int32_t>(QvnClubHost().GetBucketEquipo(this));
    SetCachedValue("bucket", &bucket, sizeof(bucket));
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

float CQvnEquipo::GetBonoCobertura(CQvnJugador* jugador)
{
    const int32_t propio = GetTitularidadJugador(jugador);
    if (propio < 0)
        return 0.0f;
    const int32_t lineaP = LineaIndice(m_tTactica, propio);
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    const uint32_t n = NumTitulares();
    float bono = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* s = plantilla[i];
        if (s == jugador)
            continue;
        const int32_t lineaS = LineaIndice(m_tTactica, static_cast<int32_t>(i));
        const int32_t rank = s->GetRank();
        if (rank == E_RANK_ESTRELLA_MUNDIAL)
        {
            if (lineaS == QVN_POS_DEF)
                bono += lineaP == QVN_POS_DEF ? 0.02f : (lineaP == QVN_POS_MED ? 0.01f : 0.0f);
            else if (lineaS == QVN_POS_MED)
                bono += lineaP != QVN_POS_POR ? 0.01f : 0.0f;
            else if (lineaS == QVN_POS_DEL)
                bono += lineaP == QVN_POS_DEL ? 0.02f : (lineaP == QVN_POS_MED ? 0.01f : 0.0f);
        }
        else if (rank == E_RANK_CRACK && lineaS == lineaP)
        {
            bono += 0.01f;
        }
    }
    return bono;
}

float CQvnEquipo::GetRendimientoJugadorEnDemarcacion(CQvnJugador* jugador, int32_t demarcacion, bool sinLesionados,
                                                     bool conBono)
{
    if (!jugador)
        return 0.0f;
    if (sinLesionados && jugador->GetDiasLesionado() > 0)
        return 0.0f;
    const float c = jugador->GetCalidad(demarcacion, true);
    float d = jugador->m_tMoral.GetModificadorPorDemarcacion(demarcacion);
    if (jugador->SeDesenvuelveEnDemarcacion(demarcacion))
        d = d > -3.0f ? d : -3.0f;
    if (jugador->GetRank() == E_RANK_JUVENIL)
        d = d * 0.5f;
    const float m = (jugador->m_tMoral.GetMoralSinDemarcacion() + d) / 100.0f;
    const float u = static_cast<float>(jugador->GetFormaEfectiva()) / 100.0f;
    float b = 0.0f;
    const int32_t indice = GetTitularidadJugador(jugador);
    if (conBono && indice >= 0 && static_cast<uint32_t>(indice) < NumTitulares())
        b = GetBonoCobertura(jugador);
    float r = static_cast<float>(m * c * 0.35 + (c * 0.45 + b) + c * u * 0.2);
    r = AplicarEfectoFloat(&jugador->m_tEfectos, "Rendimiento", r);
    if (jugador->m_pEfectosGrupo)
        r = AplicarEfectoFloat(jugador->m_pEfectosGrupo, "Rendimiento", r);
    return r * jugador->m_tCansancio.GetFactorRendimiento();
}

float CQvnEquipo::GetRendimientoJugador(CQvnJugador* jugador)
{
    const int32_t indice = GetTitularidadJugador(jugador);
    const int32_t d = (indice >= 0 && indice < CQvnTactica::kNumIndices) ? m_tTactica.GetDemarcacionParaIndice(indice)
                                                                         : jugador->GetDemarcacion(0);
    return GetRendimientoJugadorEnDemarcacion(jugador, d, true, true);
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

float CQvnEquipo::RendimientoBandas(int32_t zona, const CQvnPartido* partido)
{
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    const uint32_t n = NumTitulares();
    SBanda bandas[3]; // defence and midfield: left/one side, centre, right/other side; attack: centre, wings
    float portero = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJugador* j = plantilla[i];
        float v = 0.0f;
        if (!(partido && QvnClubHost().GetRendimientoMarcaje(partido, j, v)))
            v = GetRendimientoJugador(j);
        int32_t x, y;
        m_tTactica.GetCasilla(static_cast<int32_t>(i), x, y);
        if (zona == QVN_POS_DEF)
        {
            if (i == 0)
            {
                portero = v;
                continue;
            }
            if (x >= 4)
                continue;
            if (x > 0 && y >= 4 && y <= 6)
                bandas[1].Add(v);
            else if (y <= 3)
                bandas[0].Add(v);
            else if (y >= 7)
                bandas[2].Add(v);
        }
        else if (zona == QVN_POS_MED)
        {
            if (x < 4 || x > 8)
                continue;
            bandas[y <= 3 ? 0 : (y <= 6 ? 1 : 2)].Add(v);
        }
        else
        {
            if (x < 9 || x > 11)
                continue;
            bandas[(y >= 2 && y <= 8) ? 0 : 1].Add(v);
        }
    }
    if (zona == QVN_POS_DEF)
        return (bandas[0].Media() + bandas[1].Media() + bandas[2].Media() + portero) * 0.25f;
    if (zona == QVN_POS_MED)
        return (bandas[0].Media() + bandas[1].Media() + bandas[2].Media()) / 3.0f;
    if (bandas[0].n == 0)
        return 0.0f;
    return (bandas[0].suma + bandas[1].suma) / static_cast<float>(bandas[0].n + bandas[1].n);
}

float CQvnEquipo::GetRendimientoDefensa(const CQvnPartido* partido) { return RendimientoBandas(QVN_POS_DEF, partido); }

float CQvnEquipo::GetRendimientoMediocampo(const CQvnPartido* partido)
{
    return RendimientoBandas(QVN_POS_MED, partido);
}

float CQvnEquipo::GetRendimientoDelantera(const CQvnPartido* partido)
{
    return RendimientoBandas(QVN_POS_DEL, partido);
}

float CQvnEquipo::GetRendimientoTitulares(const CQvnPartido* partido)
{
    const float f = m_tTactica.IsSimetrica() ? 1.0f : 0.9f;
    return (GetRendimientoDefensa(partido) + GetRendimientoMediocampo(partido) + GetRendimientoDelantera(partido)) * f /
           3.0f;
}

float CQvnEquipo::GetPuntuacionModificadores()
{
    const char* clave = QvnClubHost().GetCompeticionPartidoActual();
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

float CQvnEquipo::CapacidadLinea(bool ataque)
{
    // Footballers of the line's tendency count most; the further up the
    // pitch (or back, for defence) the more each one adds.
    const int32_t propia = ataque ? 0 : 1;
    float total = 0.0f;
    const uint32_t n = NumTitulares();
    for (uint32_t i = 0; i < n; ++i)
    {
        const int32_t t = CQvnTactica::GetTendenciaRol(m_arrJugadores[i]->m_iRol);
        if (t == propia)
            total += i == 0 ? 2.0f : 8.0f;
        else if (t == 2 && i > 0)
            total += 2.0f;
        const int32_t x = m_tTactica.GetCasillaX(static_cast<int32_t>(i));
        total += static_cast<float>(ataque ? x + 1 : 12 - x) * 0.25f;
    }
    return total;
}

float CQvnEquipo::GetCapacidadDelantera() { return CapacidadLinea(true); }

float CQvnEquipo::GetCapacidadDefensa() { return CapacidadLinea(false); }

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

float CQvnEquipo::GetProporcionDelantera()
{
    const float a = GetCapacidadDelantera();
    const float d = GetCapacidadDefensa();
    return (a + d) > 0.0f ? a * 100.0f / (d + a) : 0.0f;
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
