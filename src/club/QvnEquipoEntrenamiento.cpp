// A club's individual training groups and the fitness coach's automatic
// assignment of its footballers to them.
#include <cstddef>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"

namespace {
bool GrupoValido(int32_t grupo) { return grupo >= 0 && grupo < E_TIPO_ENTRENAMIENTO_SIZE; }

// Row of the coach-quality tables: below 0.2, 0.4, 0.6, 0.8, and above.
int32_t FilaCalidad(float calidad)
{
    const double x = calidad;
    return x < 0.2 ? 0 : x < 0.4 ? 1 : x < 0.6 ? 2 : x < 0.8 ? 3 : 4;
}

// The ranking of the automatic assignment by the coach's subtype. A
// footballer's own value is read when he is first compared and kept (it does
// not change while the lists are built), then compared as it always was.
struct SClaveEntrenamiento
{
    CQvnJugador* j;
    // His place in the squad when ranked; checked again before it is used.
    int32_t indice = -1;
    bool leida = false;
    float rendimiento = 0.0f;
    int32_t forma = 0;
};

// The starters read each other's rank in every value and form: read once
// per ranking while it holds.
struct SLecturas
{
    CQvnEquipo::STitularesLeidos titulares;
    CQvnFormaLote& formas;
};

void Leer(CQvnEquipo* equipo, int32_t subtipo, SClaveEntrenamiento& c, SLecturas& lecturas)
{
    if (c.leida)
        return;
    c.leida = true;
    if (subtipo == 0)
        c.rendimiento = equipo->GetRendimientoJugadorEnDemarcacion(c.j, c.j->GetDemarcacion(0), lecturas.titulares);
    else if (subtipo == 1)
        c.forma = static_cast<int32_t>(lecturas.formas.GetFormaEfectiva(c.j));
}

int32_t Comparar(CQvnEquipo* equipo, int32_t subtipo, SClaveEntrenamiento& a, SClaveEntrenamiento& b,
                 SLecturas& lecturas)
{
    if (subtipo != 0 && subtipo != 1)
        return CQvnEmpleadoPreparadorFisico::CompararCalidad(a.j, b.j);
    Leer(equipo, subtipo, a, lecturas);
    Leer(equipo, subtipo, b, lecturas);
    if (subtipo == 0)
        return static_cast<int32_t>(100.0f * (a.rendimiento - b.rendimiento));
    return a.forma - b.forma;
}

int32_t IndiceEnPlantilla(CQvnEquipo* equipo, const CQvnJugador* j)
{
    for (uint32_t k = 0; k < equipo->GetNumJugadores(); ++k)
        if (equipo->m_arrJugadores[k] == j)
            return static_cast<int32_t>(k);
    return -1;
}

// One phase: takes footballers from `lista` in rotation (a starter, a
// substitute, one not called up) until `cuota` are taken, placing each in
// the first group of `grupos` that is not full. Returns how many were placed.
uint32_t Fase(CQvnEquipo* equipo, std::vector<SClaveEntrenamiento>& lista, uint32_t cuota, const int32_t* grupos,
              int32_t numGrupos, bool titularPrimero)
{
    uint32_t tomados = 0, colocados = 0;
    bool agotada[3] = {false, false, false};
    // Each one's category (starter, substitute, not called up) is read once:
    // placing footballers in groups leaves the squad as it is. The place he
    // was ranked at stands while the squad still holds him there.
    std::vector<int32_t> categorias;
    categorias.reserve(lista.size());
    for (const SClaveEntrenamiento& c : lista)
    {
        const bool sigue = c.indice >= 0 && static_cast<uint32_t>(c.indice) < equipo->GetNumJugadores() &&
                           equipo->m_arrJugadores[static_cast<uint32_t>(c.indice)] == c.j;
        const int32_t k = sigue ? c.indice : IndiceEnPlantilla(equipo, c.j);
        categorias.push_back(k < 11 ? 0 : k < 18 ? 1 : 2);
    }
    int32_t categoria = 0;
    while (tomados < cuota && !(agotada[0] && agotada[1] && agotada[2]))
    {
        const int32_t c = categoria;
        categoria = (categoria + 1) % 3;
        if (agotada[c])
            continue;
        int32_t elegido = -1;
        for (uint32_t i = 0; i < lista.size(); ++i)
        {
            if (categorias[i] != c)
                continue;
            elegido = static_cast<int32_t>(i);
            // Starters: the highest ranked (the last), unless told otherwise.
            if (!(c == 0 && !titularPrimero))
                break;
        }
        if (elegido < 0)
        {
            agotada[c] = true;
            continue;
        }
        CQvnJugador* j = lista[static_cast<uint32_t>(elegido)].j;
        lista.erase(lista.begin() + elegido);
        categorias.erase(categorias.begin() + elegido);
        ++tomados;
        for (int32_t g = 0; g < numGrupos; ++g)
            if (!equipo->IsEntrenamientoLleno(grupos[g]))
            {
                equipo->AddJugadorEntrenamiento(grupos[g], j);
                ++colocados;
                break;
            }
    }
    return colocados;
}
} // namespace

bool CQvnEquipo::TitularesLeidosValidos(const STitularesLeidos& t) const
{
    if (!t.leida || t.linea.n != NumTitulares())
        return false;
    for (uint32_t i = 0; i < t.linea.n; ++i)
    {
        const CQvnJugador* s = m_arrJugadores[i];
        if (s != t.jugador[i] || s->m_tCache.GetGeneracion() != t.generacion[i] || !s->m_tCache.m_bOn ||
            m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i)) != t.demarcacion[i])
            return false;
    }
    return true;
}

float CQvnEquipo::GetRendimientoJugadorEnDemarcacion(CQvnJugador* jugador, int32_t demarcacion, STitularesLeidos& t)
{
    const int32_t indice = GetTitularidadJugador(jugador);
    // Only a starter's value reads his teammates; the table stands for them
    // for one of this club's own whose form is his.
    if (indice < 0 || static_cast<uint32_t>(indice) >= NumTitulares() ||
        jugador->m_tEstadoForma.m_pJugador != jugador || jugador->GetEquipo() != this)
        return GetRendimientoJugadorEnDemarcacion(jugador, demarcacion, true, true);
    float r = 0.0f;
    if (jugador->GetDiasLesionado() == 0)
    {
        if (!TitularesLeidosValidos(t))
        {
            // A rank not kept is worked out on every read: then read as always.
            t.leida = false;
            const uint32_t n = NumTitulares();
            for (uint32_t i = 0; i < n; ++i)
                if (!m_arrJugadores[i]->m_tCache.m_bOn)
                    return GetRendimientoJugadorEnDemarcacion(jugador, demarcacion, true, true);
            LeerLineaTitulares(t.linea);
            for (uint32_t i = 0; i < n; ++i)
            {
                t.jugador[i] = m_arrJugadores[i];
                t.generacion[i] = m_arrJugadores[i]->m_tCache.GetGeneracion();
                t.demarcacion[i] = m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i));
            }
            t.leida = true;
        }
        r = Combinar(jugador, ComponentesTitular(jugador, demarcacion, t.linea));
    }
    const float factor = jugador->m_tCansancio.GetFactorRendimiento();
    // His own reads replace values of his cache (his quality in another
    // demarcation): the table still holds while his rank and place do.
    const uint32_t i = static_cast<uint32_t>(indice);
    static constexpr uint32_t kRango = CQvnValueCache::Hash("rank");
    int32_t rango;
    if (t.leida && t.jugador[i] == jugador && jugador->m_tCache.GetKey(kRango, &rango, sizeof(rango)) &&
        rango == t.linea.rango[i] && jugador->SeDesenvuelveEnDemarcacion(t.demarcacion[i]) == t.linea.desenvuelve[i])
        t.generacion[i] = jugador->m_tCache.GetGeneracion();
    return r * factor;
}

bool CQvnEquipo::IsJugadorEnEntrenamiento(int32_t grupo, const CQvnJugador* jugador, int32_t* indice) const
{
    if (!GrupoValido(grupo))
        return false;
    const TQvEDArray<CQvnJugador*>& g = m_aEntrenamiento[grupo];
    for (uint32_t i = 0; i < g.count; ++i)
        if (g[i] == jugador)
        {
            if (indice)
                *indice = static_cast<int32_t>(i);
            return true;
        }
    return false;
}

bool CQvnEquipo::IsJugadorEntrenando(const CQvnJugador* jugador) const
{
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        if (IsJugadorEnEntrenamiento(g, jugador))
            return true;
    return false;
}

bool CQvnEquipo::IsEntrenamientoLleno(int32_t grupo) const
{
    return !GrupoValido(grupo) || m_aEntrenamiento[grupo].count >= m_aCapacidadEntrenamiento[grupo];
}

void CQvnEquipo::AddJugadorEntrenamiento(int32_t grupo, CQvnJugador* jugador)
{
    if (!jugador || IsEntrenamientoLleno(grupo) || IsJugadorEnEntrenamiento(grupo, jugador))
        return;
    m_aEntrenamiento[grupo].Append(jugador);
    jugador->m_tEstadoForma.m_bEntrenando = true;
}

void CQvnEquipo::QuitarJugadorGrupo(int32_t grupo, CQvnJugador* jugador)
{
    int32_t i = -1;
    if (!jugador || !IsJugadorEnEntrenamiento(grupo, jugador, &i))
        return;
    m_aEntrenamiento[grupo].RemoveAt(static_cast<uint32_t>(i), false);
    jugador->m_tEstadoForma.m_bEntrenando = false;
}

bool CQvnEquipo::QuitarDeGruposEntrenamiento(CQvnJugador* jugador)
{
    bool estaba = false;
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
    {
        int32_t i = -1;
        if (IsJugadorEnEntrenamiento(g, jugador, &i))
        {
            m_aEntrenamiento[g].RemoveAt(static_cast<uint32_t>(i), false);
            estaba = true;
        }
    }
    return estaba;
}

void CQvnEquipo::QuitarJugadorEntrenamiento(CQvnJugador* jugador)
{
    if (!jugador)
        return;
    QuitarDeGruposEntrenamiento(jugador);
    jugador->m_tEstadoForma.m_bEntrenando = false;
}

void CQvnEquipo::SetCapacidadEntrenamiento(int32_t grupo, uint32_t n)
{
    if (!GrupoValido(grupo))
        return;
    TQvEDArray<CQvnJugador*>& g = m_aEntrenamiento[grupo];
    // Those cut off stop training unless another group keeps them.
    while (g.count > n)
    {
        CQvnJugador* j = g[g.count - 1];
        g.SetCount(g.count - 1);
        j->m_tEstadoForma.m_bEntrenando = IsJugadorEntrenando(j);
    }
    m_aCapacidadEntrenamiento[grupo] = n;
}

void CQvnEquipo::SetCapacidadesEntrenamiento()
{
    static const uint32_t kCapacidades[5][E_TIPO_ENTRENAMIENTO_SIZE] = {
        {0, 2, 2, 0, 1, 1}, {1, 4, 2, 2, 1, 2}, {2, 5, 3, 2, 2, 4}, {2, 5, 5, 4, 3, 5}, {3, 6, 6, 4, 5, 6}};
    // The club's own fitness coach, not whoever manages on screen.
    const CQvnEmpleado* preparador = QvnGetEmpleadoEquipo(this, E_PREPARADOR_FISICO);
    const int32_t fila = FilaCalidad(preparador->GetDatos().calidad);
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        SetCapacidadEntrenamiento(g, kCapacidades[fila][g]);
}

void CQvnEquipo::GetCuotasEntrenamiento(uint32_t& porteros, uint32_t& defensas, uint32_t& medios, uint32_t& delanteros)
{
    static const uint32_t kCuotas[5][4] = {{0, 2, 2, 2}, {1, 4, 4, 3}, {2, 6, 6, 4}, {2, 8, 8, 6}, {3, 10, 10, 7}};
    const float calidad =
        IsUserManaged() ? QvnGetEmpleadoEquipo(this, E_PREPARADOR_FISICO)->GetDatos().calidad : m_fCalidadPreparador;
    const uint32_t* c = kCuotas[FilaCalidad(calidad)];
    porteros = c[0];
    defensas = c[1];
    medios = c[2];
    delanteros = c[3];
}

void CQvnEquipo::AsignarEntrenamientoAutomatico()
{
    CQvnFormaLote formas;
    AsignarEntrenamientoAutomatico(formas);
}

void CQvnEquipo::AsignarEntrenamientoAutomatico(CQvnFormaLote& formas)
{
    uint32_t q[4];
    GetCuotasEntrenamiento(q[0], q[1], q[2], q[3]);
    const int32_t subtipo = QvnGetEmpleadoEquipo(this, E_PREPARADOR_FISICO)->GetSubtipo();
    std::vector<SClaveEntrenamiento> orden[4];
    SLecturas lecturas{{}, formas};
    // Reading injuries and performance may run the scripts: walk a copy.
    const TQvEDArray<CQvnJugador*> plantilla = m_arrJugadores;
    for (uint32_t k = 0; k < plantilla.count; ++k)
    {
        CQvnJugador* j = plantilla[k];
        // As QuitarJugadorEntrenamiento for one who trains.
        if (QuitarDeGruposEntrenamiento(j))
            j->m_tEstadoForma.m_bEntrenando = false;
        if (j->GetDiasLesionado() > 0)
            continue;
        const int32_t pos = j->GetPosicion();
        if (pos < 0 || pos > 3)
            continue;
        std::vector<SClaveEntrenamiento>& l = orden[pos];
        SClaveEntrenamiento clave{j, static_cast<int32_t>(k)};
        // Ascending ranking; equal values go after the ones already there.
        size_t i = l.size();
        while (i > 0 && Comparar(this, subtipo, clave, l[i - 1], lecturas) < 0)
            --i;
        l.insert(l.begin() + static_cast<std::ptrdiff_t>(i), clave);
    }
    std::vector<SClaveEntrenamiento>* lineas = orden;
    for (int32_t p = 0; p < 4; ++p)
    {
        const int32_t siguiente = (p + 1) % 4;
        const auto n = static_cast<uint32_t>(lineas[p].size());
        if (n < q[p])
        {
            q[siguiente] += q[p] - n;
            q[p] = n;
        }
    }
    static const int32_t kPortero[1] = {E_TIPO_ENTRENAMIENTO_PORTERO};
    static const int32_t kDefensas[5] = {E_TIPO_ENTRENAMIENTO_DEFENSA, E_TIPO_ENTRENAMIENTO_VELOCIDAD,
                                         E_TIPO_ENTRENAMIENTO_PASE, E_TIPO_ENTRENAMIENTO_REGATE,
                                         E_TIPO_ENTRENAMIENTO_TIROS};
    static const int32_t kMedios[5] = {E_TIPO_ENTRENAMIENTO_PASE, E_TIPO_ENTRENAMIENTO_REGATE,
                                       E_TIPO_ENTRENAMIENTO_DEFENSA, E_TIPO_ENTRENAMIENTO_VELOCIDAD,
                                       E_TIPO_ENTRENAMIENTO_TIROS};
    static const int32_t kDelanteros[5] = {E_TIPO_ENTRENAMIENTO_TIROS, E_TIPO_ENTRENAMIENTO_VELOCIDAD,
                                           E_TIPO_ENTRENAMIENTO_REGATE, E_TIPO_ENTRENAMIENTO_PASE,
                                           E_TIPO_ENTRENAMIENTO_DEFENSA};
    const bool titularPrimero = subtipo == 2;
    const int32_t* grupos[4] = {kPortero, kDefensas, kMedios, kDelanteros};
    const int32_t numGrupos[4] = {1, 5, 5, 5};
    for (int32_t p = 0; p < 4; ++p)
    {
        if (q[p] == 0)
            continue;
        const uint32_t colocados = Fase(this, lineas[p], q[p], grupos[p], numGrupos[p], titularPrimero);
        if (colocados < q[p])
            q[(p + 1) % 4] += q[p] - colocados;
    }
    if (q[0] > 0)
        Fase(this, lineas[0], q[0], kPortero, 1, titularPrimero);
}
