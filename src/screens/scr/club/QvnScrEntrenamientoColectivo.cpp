#include "screens/scr/club/QvnScrEntrenamientoColectivo.h"

#include <algorithm>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEntrenamientoColectivo.h"
#include "club/QvnEquipo.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnUI.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"

namespace {

constexpr const char* kLibre = "SesionLibre";
constexpr const char* kExtraLibre = "SesionExtraLibre";
constexpr const char* kAsignada = "SesionAsignada";
constexpr const char* kExtraAsignada = "SesionExtraAsignada";

// A place's row carries its place index.
int32_t PlaceOf(const SRowObject* entry)
{
    const auto* place = entry ? static_cast<const int32_t*>(entry->m_pObject) : nullptr;
    return place && *place >= 0 && *place < CQvnScrEntrenamientoColectivo::kNumPlazas ? *place : -1;
}

// The place is free: no session, no date, no extra flag.
void FreePlace(CQvnEntrenamientoColectivo& plan, int32_t place)
{
    plan.SetSesion(place, false);
    plan.m_arrFechas[static_cast<uint32_t>(place)] = CQvnDate::FromDayNumber(0);
    plan.m_arrSesionesExtra[static_cast<uint32_t>(place)] = false;
}

} // namespace

// --- A card

CQvnUIEntrenamientoSesionDescriptor::CQvnUIEntrenamientoSesionDescriptor(const CQvnDate& fecha, CQvnEquipo* equipo,
                                                                         CQvnScrEntrenamientoColectivo* screen)
    : m_pEquipo(equipo), m_pScreen(screen), m_tFecha(fecha), m_bExtra(false)
{
    BindRow();
}

CQvnUIEntrenamientoSesionDescriptor::CQvnUIEntrenamientoSesionDescriptor(uint32_t extra, CQvnEquipo* equipo,
                                                                         CQvnScrEntrenamientoColectivo* screen)
    : m_pEquipo(equipo), m_pScreen(screen), m_bExtra(true), m_uExtra(extra)
{
    BindRow();
}

void CQvnUIEntrenamientoSesionDescriptor::BindRow()
{
    SetRowObject(0, m_bExtra ? kExtraLibre : kLibre, m_bExtra ? nullptr : &m_tFecha);
}

void CQvnUIEntrenamientoSesionDescriptor::OnRowFilled(uint32_t, CQvEUIElement*, bool) { BindRow(); }

bool CQvnUIEntrenamientoSesionDescriptor::IsUsed() const
{
    if (!m_bExtra)
        return m_pScreen && m_pScreen->PlanHoldsDate(m_tFecha);
    return m_pScreen && m_uExtra < m_pScreen->m_arrExtrasUsados.count && m_pScreen->m_arrExtrasUsados[m_uExtra];
}

void CQvnUIEntrenamientoSesionDescriptor::SetUsed(bool used)
{
    if (m_bExtra && m_pScreen && m_uExtra < m_pScreen->m_arrExtrasUsados.count)
        m_pScreen->m_arrExtrasUsados[m_uExtra] = used;
}

bool CQvnUIEntrenamientoSesionDescriptor::CanDrag() { return !IsUsed(); }

bool CQvnUIEntrenamientoSesionDescriptor::CanDropOnRow(uint32_t, const SRowObject* entry)
{
    return entry && entry->m_sTypeName == (m_bExtra ? kExtraAsignada : kAsignada) && PlaceOf(entry) >= 0;
}

bool CQvnUIEntrenamientoSesionDescriptor::DropOnRow(uint32_t, const SRowObject* entry)
{
    CQvnEntrenamientoColectivo* plan = m_pScreen ? m_pScreen->GetPlan() : nullptr;
    const int32_t place = PlaceOf(entry);
    if (!plan || place < 0)
        return true;
    FreePlace(*plan, place);
    if (m_pTabla)
        m_pTabla->ExecuteCallback("sesion_liberada");
    return true;
}

void CQvnUIEntrenamientoSesionDescriptor::PushRowArgs(CLuaParams& call, uint32_t)
{
    call.PushBool(m_bExtra);
    call.PushBool(IsUsed());
    if (m_bExtra)
    {
        for (int i = 0; i < 3; ++i)
            call.PushInteger(0);
        return;
    }
    const uint32_t n = m_pScreen ? m_pScreen->GetNumNormales() : 0;
    const uint32_t position = m_pScreen ? m_pScreen->GetPosicionFecha(m_tFecha) : 0;
    call.PushInteger(m_tFecha.Day());
    call.PushInteger(m_tFecha.GetDayOfWeek());
    call.PushInteger(position ? n - position + 1 : 0);
}

// --- A place

CQvnUIEntrenamientoColectivoDescriptor::CQvnUIEntrenamientoColectivoDescriptor(int32_t plaza, CQvnEquipo* equipo,
                                                                               CQvnScrEntrenamientoColectivo* screen)
    : m_pEquipo(equipo), m_iPlaza(plaza), m_pScreen(screen)
{
    SetRowObject(0, kAsignada, &m_iPlaza);
}

void CQvnUIEntrenamientoColectivoDescriptor::BindRow()
{
    CQvnEntrenamientoColectivo* plan = m_pScreen ? m_pScreen->GetPlan() : nullptr;
    const bool extra = plan && plan->m_arrSesionesExtra[static_cast<uint32_t>(m_iPlaza)];
    SetRowObject(0, extra ? kExtraAsignada : kAsignada, &m_iPlaza);
}

void CQvnUIEntrenamientoColectivoDescriptor::OnRowFilled(uint32_t, CQvEUIElement*, bool) { BindRow(); }

bool CQvnUIEntrenamientoColectivoDescriptor::CanDrag()
{
    CQvnEntrenamientoColectivo* plan = m_pScreen ? m_pScreen->GetPlan() : nullptr;
    return plan && plan->IsSesionAsignada(m_iPlaza);
}

void CQvnUIEntrenamientoColectivoDescriptor::OnRowRemoved(uint32_t)
{
    CQvnEntrenamientoColectivo* plan = m_pScreen ? m_pScreen->GetPlan() : nullptr;
    if (!plan)
        return;
    const bool extra = plan->m_arrSesionesExtra[static_cast<uint32_t>(m_iPlaza)];
    FreePlace(*plan, m_iPlaza);
    if (m_pTabla)
        m_pTabla->ExecuteCallback(extra ? "sesion_extra_liberada" : "sesion_liberada");
}

bool CQvnUIEntrenamientoColectivoDescriptor::DropOnRow(uint32_t, const SRowObject* entry)
{
    CQvnEntrenamientoColectivo* plan = m_pScreen ? m_pScreen->GetPlan() : nullptr;
    if (!plan || !entry)
        return true;
    const auto here = static_cast<uint32_t>(m_iPlaza);
    const CQvEString& type = entry->m_sTypeName;
    if (type == kExtraLibre)
    {
        // A session taken by an assigned place is none: the card stays free to play.
        if (plan->IsSesionAsignada(m_iPlaza))
            return true;
        plan->SetSesion(m_iPlaza, true);
        if (!plan->IsSesionAsignada(m_iPlaza))
            return true;
        plan->m_arrSesionesExtra[here] = true;
        if (auto* card = dynamic_cast<CQvnUIEntrenamientoSesionDescriptor*>(entry->m_pDescriptor))
            card->SetUsed(true);
        return true;
    }
    if (type == kLibre)
    {
        const auto* fecha = static_cast<const CQvnDate*>(entry->m_pObject);
        if (!fecha)
            return true;
        plan->SetSesion(m_iPlaza, true);
        // A full plan took no session here: the card's day stays free.
        if (!plan->IsSesionAsignada(m_iPlaza))
            return true;
        plan->m_arrFechas[here] = *fecha;
        if (m_pTabla)
            m_pTabla->ExecuteCallback("sesion_asignada");
        return true;
    }
    if (type == kAsignada)
    {
        const int32_t from = PlaceOf(entry);
        if (from < 0)
            return true;
        const auto k = static_cast<uint32_t>(from);
        std::swap(plan->m_arrFechas[k], plan->m_arrFechas[here]);
        if (!plan->IsSesionAsignada(m_iPlaza))
        {
            plan->SetSesion(from, false);
            plan->SetSesion(m_iPlaza, true);
        }
        if (m_pTabla)
            m_pTabla->ExecuteCallback("sesion_asignada");
    }
    return true;
}

void CQvnUIEntrenamientoColectivoDescriptor::PushRowArgs(CLuaParams& call, uint32_t)
{
    CQvnEntrenamientoColectivo* plan = m_pScreen ? m_pScreen->GetPlan() : nullptr;
    const auto here = static_cast<uint32_t>(m_iPlaza);
    const bool extra = plan && plan->m_arrSesionesExtra[here];
    const bool assigned = plan && plan->IsSesionAsignada(m_iPlaza);
    call.PushBool(extra);
    call.PushBool(assigned);
    if (!assigned)
        return;
    const CQvnDate& fecha = plan->m_arrFechas[here];
    if (fecha == CQvnDate())
        return;
    call.PushInteger(fecha.Day());
    call.PushInteger(fecha.GetDayOfWeek());
    call.PushInteger(m_pScreen->GetPosicionFecha(fecha));
}

// --- The screen

CQvnEntrenamientoColectivo* CQvnScrEntrenamientoColectivo::GetPlan() const
{
    CQvnEquipo* club = QvnCurrentEquipo();
    if (!club)
        return nullptr;
    CQvnEntrenamientoColectivo& plan = club->m_tEntrenamientoColectivo;
    // A saved plan may hold fewer places than the screen shows.
    while (plan.m_arrFechas.count < static_cast<uint32_t>(kNumPlazas))
        plan.m_arrFechas.Append(CQvnDate::FromDayNumber(0));
    while (plan.m_arrSesionesExtra.count < static_cast<uint32_t>(kNumPlazas))
        plan.m_arrSesionesExtra.Append(false);
    return &plan;
}

uint32_t CQvnScrEntrenamientoColectivo::GetPosicionFecha(const CQvnDate& fecha) const
{
    for (uint32_t i = 0; i < m_arrFechas.count; ++i)
        if (m_arrFechas[i] == fecha)
            return i + 1;
    return 0;
}

bool CQvnScrEntrenamientoColectivo::PlanHoldsDate(const CQvnDate& fecha) const
{
    const CQvnEntrenamientoColectivo* plan = GetPlan();
    if (!plan)
        return false;
    for (uint32_t p = 0; p < plan->m_arrFechas.count; ++p)
        if (plan->m_arrFechas[p] == fecha)
            return true;
    return false;
}

void CQvnScrEntrenamientoColectivo::RedatePlan(CQvnEntrenamientoColectivo& plan)
{
    TQvEDArray<CQvnDate> free;
    for (const CQvnDate& d : m_arrFechas)
        if (!PlanHoldsDate(d))
            free.Append(d);
    for (int32_t p = 0; p < kNumPlazas; ++p)
    {
        const auto i = static_cast<uint32_t>(p);
        // An extra session has no day: it keeps none, also when entered again.
        if (!plan.IsSesionAsignada(p) || plan.m_arrSesionesExtra[i] || GetPosicionFecha(plan.m_arrFechas[i]))
            continue;
        if (free.count > 0)
        {
            plan.m_arrFechas[i] = free[0];
            free.RemoveAt(0, false);
        }
        else
            plan.m_arrSesionesExtra[i] = true;
    }
    for (int32_t p = 0; p < kNumPlazas; ++p)
        if (plan.m_arrSesionesExtra[static_cast<uint32_t>(p)])
            m_arrExtrasUsados.Append(true);
    while (m_arrExtrasUsados.count < plan.GetTotalSesionesExtra())
        m_arrExtrasUsados.Append(false);
}

void CQvnScrEntrenamientoColectivo::Init()
{
    CallLua("Init");
    m_arrFechas.SetCount(0);
    m_arrExtrasUsados.SetCount(0);
    m_arrTablasCartas.SetCount(0);
    m_arrTablasSesiones.SetCount(0);
    m_pManager = nullptr;
    CQvnEquipo* club = QvnCurrentEquipo();
    CQvnEntrenamientoColectivo* plan = GetPlan();
    if (plan && g_pQvnMain)
    {
        const uint32_t disponibles = plan->GetTotalSesionesDisponible();
        const uint32_t extras = plan->GetTotalSesionesExtra();
        const uint32_t n = disponibles > extras ? disponibles - extras : 0;
        CQvnDate day = g_pQvnMain->m_tCalendario.GetDiaActual();
        for (uint32_t i = 0; i < n; ++i)
            m_arrFechas.Append(day.DecDay());
        RedatePlan(*plan);
    }

    m_pManager = new CQvnTablaManager();
    AddElement(m_pManager);
    const uint32_t n = m_arrFechas.count;
    for (uint32_t h = 0; plan && h < n; ++h)
    {
        CQvnUITabla* tabla =
            m_pManager->AddTabla(new CQvnUIEntrenamientoSesionDescriptor(m_arrFechas[n - 1 - h], club, this), nullptr);
        tabla->m_Name = CQvEString::FromFormat("colectivo_carta_%u", h);
        QvnUI::SetPositionWithPivot(tabla, 182.0f + static_cast<float>(h % 3) * 160.0f,
                                    339.0f + static_cast<float>(h / 3) * 124.0f, 0);
        tabla->AddEventHandler("sesion_liberada", &CQvnScrEntrenamientoColectivo::OnCartasCambiadas, this);
        m_arrTablasCartas.Append(tabla);
    }
    for (uint32_t i = 0; plan && i < m_arrExtrasUsados.count; ++i)
    {
        CQvnUITabla* tabla = m_pManager->AddTabla(new CQvnUIEntrenamientoSesionDescriptor(i, club, this), nullptr);
        tabla->m_Name = CQvEString::FromFormat("colectivo_extra_%u", i);
        // Three to a row, each row under the one before: no card hides another.
        QvnUI::SetPositionWithPivot(tabla, 500.0f - static_cast<float>(i % 3) * 160.0f,
                                    686.0f + static_cast<float>(i / 3) * 124.0f, 0);
        tabla->AddEventHandler("sesion_liberada", &CQvnScrEntrenamientoColectivo::OnSesionExtraLiberada, this);
        m_arrTablasCartas.Append(tabla);
    }
    for (int32_t j = 0; plan && j < kNumPlazas; ++j)
    {
        CQvnUITabla* tabla = m_pManager->AddTabla(new CQvnUIEntrenamientoColectivoDescriptor(j, club, this), nullptr);
        tabla->m_Name = CQvEString::FromFormat("colectivo_plaza_%d", j);
        QvnUI::SetPositionWithPivot(tabla, 675.0f + static_cast<float>(j / 5) * 563.0f,
                                    177.0f + static_cast<float>(j % 5) * 158.0f, 0);
        tabla->AddEventHandler("sesion_asignada", &CQvnScrEntrenamientoColectivo::OnCartasCambiadas, this);
        tabla->AddEventHandler("sesion_liberada", &CQvnScrEntrenamientoColectivo::OnCartasCambiadas, this);
        tabla->AddEventHandler("sesion_extra_liberada", &CQvnScrEntrenamientoColectivo::OnSesionExtraLiberada, this);
        m_arrTablasSesiones.Append(tabla);
    }
    InitBars();
}

void CQvnScrEntrenamientoColectivo::RunAutomatedTask(CQvnUser* user)
{
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    if (club)
        CQvnEmpleadoPreparadorFisico::SeleccionarEntrenamientoColectivoAuto(
            club, g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr);
}

void CQvnScrEntrenamientoColectivo::SyncCartas()
{
    for (CQvnUITabla* tabla : m_arrTablasCartas)
        tabla->SyncRows();
}

void CQvnScrEntrenamientoColectivo::OnCartasCambiadas(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrEntrenamientoColectivo*>(screen)->SyncCartas();
}

void CQvnScrEntrenamientoColectivo::OnSesionExtraLiberada(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEntrenamientoColectivo*>(screen);
    for (uint32_t i = self->GetNumNormales(); i < self->m_arrTablasCartas.count; ++i)
    {
        auto* card = dynamic_cast<CQvnUIEntrenamientoSesionDescriptor*>(self->m_arrTablasCartas[i]->GetDescriptor());
        if (card && card->IsUsed())
        {
            card->SetUsed(false);
            break;
        }
    }
    self->SyncCartas();
}
