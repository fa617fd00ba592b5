#include "club/QvnEntrenamientoColectivo.h"

#include <algorithm>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using QvnCompSaved::As;
using QvnCompSaved::Find;

namespace {
constexpr uint32_t kMaxSesiones = 8;

int32_t Indice(const TQvEDArray<int32_t>& lista, int32_t valor)
{
    for (uint32_t i = 0; i < lista.count; ++i)
        if (lista[i] == valor)
            return static_cast<int32_t>(i);
    return -1;
}

void EscribirEnteros(CQvnJObject* node, const char* clave, const TQvEDArray<int32_t>& lista)
{
    if (lista.count == 0)
        return;
    CQvnJObject* a = node->AddChild(clave);
    for (uint32_t i = 0; i < lista.count; ++i)
        a->AddItemAt(static_cast<int32_t>(i))->SetInt(lista[i]);
}

void LeerEnteros(CQvnJObject* a, TQvEDArray<int32_t>& lista)
{
    for (uint32_t i = 0; a && i < a->GetNumChildren(); ++i)
        lista.Append(a->GetChildAt(i)->GetInt());
}

} // namespace

CQvnEntrenamientoColectivo::~CQvnEntrenamientoColectivo() { LuaForgetObject(this); }

CQvnEntrenamientoColectivo::CQvnEntrenamientoColectivo(CQvnEquipo* equipo) : m_pEquipo(equipo)
{
    for (int32_t t = 0; t < E_TIPO_ENTRENAMIENTO_COLECTIVO_SIZE; ++t)
    {
        SUsageTraining u;
        u.type = t;
        m_arrUsage.Append(u);
        m_arrFechas.Append(CQvnDate::FromDayNumber(0));
        m_arrSesionesExtra.Append(false);
    }
}

bool CQvnEntrenamientoColectivo::IsSesionAsignada(int32_t tipo) const { return Indice(m_arrSesiones, tipo) >= 0; }

void CQvnEntrenamientoColectivo::SetSesion(int32_t tipo, bool asignar)
{
    const int32_t i = Indice(m_arrSesiones, tipo);
    if (asignar)
    {
        if (i >= 0)
            return;
        const uint32_t disponibles = GetTotalSesionesDisponible();
        if (m_arrSesiones.count >= disponibles)
            return;
        m_arrSesiones.Append(tipo);
        m_arrUltimasAsignaciones = m_arrSesiones;
        m_bMaxAsignados = m_arrSesiones.count >= disponibles;
        return;
    }
    if (i < 0)
        return;
    m_arrSesiones.RemoveAt(static_cast<uint32_t>(i), false);
    m_arrUltimasAsignaciones = m_arrSesiones;
    m_bMaxAsignados = false;
}

uint32_t CQvnEntrenamientoColectivo::CalcularDisponibles()
{
    const int32_t dias = m_pEquipo ? QvnCompetitionPort().GetDiasProximoPartido(m_pEquipo) : 0;
    const int64_t d = static_cast<int64_t>(dias > 0 ? dias : 0) + GetTotalSesionesExtra();
    return static_cast<uint32_t>(d);
}

uint32_t CQvnEntrenamientoColectivo::GetTotalSesionesDisponible()
{
    if (m_uSesionesDisponibles == 0)
        m_uSesionesDisponibles = std::min(CalcularDisponibles(), kMaxSesiones);
    return std::min(m_uSesionesDisponibles, kMaxSesiones);
}

uint32_t CQvnEntrenamientoColectivo::GetTotalSesionesExtra()
{
    if (!m_pEquipo || !m_pEquipo->IsUserManaged())
        return 0;
    const int32_t ligas = QvnManagerPort().GetLigasJugadasViajero(m_pEquipo->GetUser());
    if (ligas < 0)
        return 0;
    return ligas > 5 ? 2u : static_cast<uint32_t>(ligas / 2);
}

void CQvnEntrenamientoColectivo::SetCartas(bool single)
{
    m_arrCartas.Free();
    for (uint32_t i = 0; i < m_arrSesiones.count; ++i)
    {
        m_arrCartas.Append(m_arrSesiones[i]);
        if (!single)
            m_arrCartas.Append(m_arrSesiones[i]);
    }
}

uint32_t CQvnEntrenamientoColectivo::GetNumCartas(int32_t tipo) const
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < m_arrCartas.count; ++i)
        n += m_arrCartas[i] == tipo ? 1 : 0;
    return n;
}

bool CQvnEntrenamientoColectivo::ConsumirCarta(int32_t tipo)
{
    const int32_t i = Indice(m_arrCartas, tipo);
    if (i < 0)
        return false;
    m_arrCartas.RemoveAt(static_cast<uint32_t>(i), false);
    return true;
}

TQvEDArray<int32_t> CQvnEntrenamientoColectivo::GetFavourites(uint32_t n)
{
    std::stable_sort(m_arrUsage.data, m_arrUsage.data + m_arrUsage.count,
                     [](const SUsageTraining& a, const SUsageTraining& b) { return a.times > b.times; });
    TQvEDArray<int32_t> tipos;
    for (uint32_t i = 0; i < n && i < m_arrUsage.count && i < 10; ++i)
        tipos.Append(m_arrUsage[i].type);
    return tipos;
}

void CQvnEntrenamientoColectivo::Update()
{
    CQvEProfileScope scope("CQvnEntrenamientoColectivo::Update");
    m_uSesionesDisponibles = CalcularDisponibles();
    for (uint32_t i = 0; i < m_arrSesionesExtra.count; ++i)
        m_arrSesionesExtra[i] = false;
    for (uint32_t i = 0; i < m_arrSesiones.count; ++i)
        for (uint32_t u = 0; u < m_arrUsage.count; ++u)
            if (m_arrUsage[u].type == m_arrSesiones[i])
                ++m_arrUsage[u].times;
    std::stable_sort(m_arrUsage.data, m_arrUsage.data + m_arrUsage.count,
                     [](const SUsageTraining& a, const SUsageTraining& b) { return a.times > b.times; });
    m_arrSesiones.Free();
}

void CQvnEntrenamientoColectivo::Serialize(CQvnJObject* node) const
{
    if (!node)
        return;
    EscribirEnteros(node, "sesiones", m_arrSesiones);
    EscribirEnteros(node, "ultimas_asignaciones", m_arrUltimasAsignaciones);
    if (m_arrFechas.count)
    {
        CQvnJObject* a = node->AddChild("fechas");
        for (uint32_t i = 0; i < m_arrFechas.count; ++i)
            a->AddItemAt(static_cast<int32_t>(i))->SetDate(m_arrFechas[i]);
    }
    if (m_arrSesionesExtra.count)
    {
        CQvnJObject* a = node->AddChild("sesiones_extra");
        for (uint32_t i = 0; i < m_arrSesionesExtra.count; ++i)
            a->AddItemAt(static_cast<int32_t>(i))->SetBool(m_arrSesionesExtra[i]);
    }
    if (m_arrUsage.count)
    {
        CQvnJObject* a = node->AddChild("usage");
        for (uint32_t i = 0; i < m_arrUsage.count; ++i)
        {
            CQvnJObject* o = a->AddItemAt(static_cast<int32_t>(i));
            o->AddChild("type")->SetInt(m_arrUsage[i].type);
            o->AddChild("times")->SetUInt(m_arrUsage[i].times);
        }
    }
    node->AddChild("sesiones_disponibles")->SetUInt(m_uSesionesDisponibles);
    node->AddChild("max_asignados")->SetBool(m_bMaxAsignados);
}

void CQvnEntrenamientoColectivo::Deserialize(CQvnJObject* node)
{
    CQvEProfileScope scope("CQvnEntrenamientoColectivo::Deserialize");
    if (!node)
        return;
    LeerEnteros(Find(node, "sesiones"), m_arrSesiones);
    LeerEnteros(Find(node, "ultimas_asignaciones"), m_arrUltimasAsignaciones);
    if (CQvnJObject* a = Find(node, "fechas"))
    {
        m_arrFechas.Free();
        for (uint32_t i = 0; i < a->GetNumChildren(); ++i)
            m_arrFechas.Append(As<CQvnDate>(a->GetChildAt(i)));
    }
    if (CQvnJObject* a = Find(node, "sesiones_extra"))
    {
        m_arrSesionesExtra.Free();
        for (uint32_t i = 0; i < a->GetNumChildren(); ++i)
            m_arrSesionesExtra.Append(a->GetChildAt(i)->GetBool());
    }
    if (CQvnJObject* a = Find(node, "usage"))
    {
        for (uint32_t u = 0; u < m_arrUsage.count; ++u)
            for (uint32_t i = 0; i < a->GetNumChildren(); ++i)
            {
                CQvnJObject* o = a->GetChildAt(i);
                CQvnJObject* tipo = Find(o, "type");
                CQvnJObject* veces = Find(o, "times");
                if (tipo && tipo->GetInt() == m_arrUsage[u].type)
                    m_arrUsage[u].times = veces ? veces->GetUInt() : 0;
            }
        // The stored order is the plan's own: the favourites' stable sort
        // breaks ties by it.
        TQvEDArray<SUsageTraining> ordenados;
        TQvEDArray<bool> tomado;
        tomado.SetCount(m_arrUsage.count);
        for (uint32_t u = 0; u < m_arrUsage.count; ++u)
            tomado[u] = false;
        for (uint32_t i = 0; i < a->GetNumChildren(); ++i)
        {
            CQvnJObject* tipo = Find(a->GetChildAt(i), "type");
            for (uint32_t u = 0; tipo && u < m_arrUsage.count; ++u)
                if (!tomado[u] && m_arrUsage[u].type == tipo->GetInt())
                {
                    ordenados.Append(m_arrUsage[u]);
                    tomado[u] = true;
                    break;
                }
        }
        for (uint32_t u = 0; u < m_arrUsage.count; ++u)
            if (!tomado[u])
                ordenados.Append(m_arrUsage[u]);
        m_arrUsage = ordenados;
    }
    if (CQvnJObject* n = Find(node, "sesiones_disponibles"))
        m_uSesionesDisponibles = n->GetUInt();
    if (CQvnJObject* n = Find(node, "max_asignados"))
        m_bMaxAsignados = n->GetBool();
}
