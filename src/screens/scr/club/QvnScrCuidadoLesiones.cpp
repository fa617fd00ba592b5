#include "screens/scr/club/QvnScrCuidadoLesiones.h"

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnUser.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/club/QvnClubScreens.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr const char* kLesionado = "Lesionado";
constexpr const char* kEnTratamiento = "Jugador_En_Tratamiento";

const CQvEColor kPanelFill(0.0f, 0.0f, 0.0f, 0.733333f);
const CQvEColor kPanelBorder(0.109804f, 0.109804f, 0.109804f, 1.0f);

// A panel of the screen with its two captions at its top right.
CQvEUIElement* AddPanel(CQvEUIElement* screen, float x, float y, float width, float height, const char* subtitle,
                        const char* title)
{
    CQvEUIElement* panel = QvnClubScreens::MakePanel(x, y, width, height, kPanelFill, kPanelBorder, 0);
    screen->AddElement(panel);
    const struct
    {
        const char* key;
        const char* font;
        int32_t size;
        float y;
    } captions[] = {{subtitle, "LatoRegular", 24, 46.0f}, {title, "LatoBlack", 32, 76.0f}};
    for (const auto& c : captions)
    {
        CQvEUILabel* label =
            QvnClubScreens::MakeLabel(QvnClubScreens::UpperText(c.key), c.font, c.size, QvnClubScreens::kGrey);
        label->m_uPivot = CQvEUIElement::ALIGN_BOTTOM_RIGHT;
        label->m_uParentPivot = CQvEUIElement::ALIGN_TOP_RIGHT;
        label->m_vPos = CQvEVector2(-25.0f, c.y);
        panel->AddElement(label);
    }
    return panel;
}

} // namespace

CQvnJugador* QvnJugadorDeTitularidad(const CQvEUIElement* element, CQvnEquipo* equipo)
{
    // The index comes from the scripts: one that is no squad place names nobody.
    const int64_t index = QvnUI::GetAttrNumber(element, "Titularidad", -1);
    if (!equipo || index < 0 || index >= static_cast<int64_t>(equipo->GetNumJugadores()))
        return nullptr;
    return equipo->GetJugadorPorTitularidad(static_cast<uint32_t>(index));
}

// --- The injured

CQvnUILesionadosDescriptor::CQvnUILesionadosDescriptor(CQvnEquipo* equipo)
    : CQvnUITablaDescriptorAlineacionModular(equipo, false)
{
    m_arrRows.SetCount(0);
    const uint32_t n = equipo ? equipo->GetNumJugadores() : 0;
    for (int32_t line = 0; line < 4; ++line)
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJugador* j = equipo->GetJugadorPorTitularidad(i);
            if (j && j->GetPosicion() == line && j->GetDiasLesionado() != 0)
                m_arrRows.Append(j);
        }
    BindRows();
}

void CQvnUILesionadosDescriptor::BindRows()
{
    ClearRowObjects();
    for (uint32_t i = 0; i < m_pRows->count; ++i)
        SetRowObject(i, kLesionado, (*m_pRows)[i]);
}

void CQvnUILesionadosDescriptor::Sort(const CQvEString& field, int32_t mode)
{
    CQvnUITablaDescriptorAlineacionModular::Sort(field, mode);
    BindRows();
}

// --- A treatment place

CQvnUITratadosDescriptor::CQvnUITratadosDescriptor(CQvnEquipo* equipo, uint32_t slot) : m_pEquipo(equipo), m_uSlot(slot)
{
    BindRow();
}

CQvnJugador* CQvnUITratadosDescriptor::GetJugador() const
{
    if (!m_pEquipo || m_uSlot >= m_pEquipo->m_arrTratamiento.count)
        return nullptr;
    return m_pEquipo->m_arrTratamiento[m_uSlot];
}

void CQvnUITratadosDescriptor::BindRow() { SetRowObject(0, kEnTratamiento, GetJugador()); }

void CQvnUITratadosDescriptor::OnRowFilled(uint32_t, CQvEUIElement*, bool) { BindRow(); }

bool CQvnUITratadosDescriptor::CanDropOnRow(uint32_t, const SRowObject* entry)
{
    if (!m_pEquipo || !entry || entry->m_sTypeName != kLesionado || !entry->m_pObject)
        return false;
    const auto* j = static_cast<const CQvnJugador*>(entry->m_pObject);
    return !m_pEquipo->IsTratamientoLleno() && !m_pEquipo->ContainsJugadorTratamiento(j);
}

bool CQvnUITratadosDescriptor::DropOnRow(uint32_t row, const SRowObject* entry)
{
    // The manager asks CanDropOnRow first; the list's own rule is kept here too.
    if (!CanDropOnRow(row, entry))
        return false;
    m_pEquipo->AddJugadorTratamiento(static_cast<CQvnJugador*>(entry->m_pObject));
    if (m_pTabla)
        m_pTabla->ExecuteCallback("fila_insertada");
    return true;
}

void CQvnUITratadosDescriptor::OnRowRemoved(uint32_t)
{
    CQvnJugador* j = GetJugador();
    if (!j)
        return;
    m_pEquipo->QuitarJugadorTratamiento(j);
    if (!m_pTabla)
        return;
    m_pTabla->SetAttrNumber("Titularidad", m_pEquipo->GetTitularidadJugador(j));
    m_pTabla->ExecuteCallback("destratar_tratado");
}

void CQvnUITratadosDescriptor::PushRowArgs(CLuaParams& call, uint32_t)
{
    LuaPushObject(call, GetJugador(), "Jugador");
    call.PushInteger(m_uSlot);
}

// --- The screen

void CQvnScrCuidadoLesiones::Init()
{
    m_pTablaLesionados = nullptr;
    m_pManager = nullptr;
    m_arrTablasTratados.SetCount(0);
    CQvnUICabecera::AttachToScreen(this, true);
    CQvnEquipo* club = QvnCurrentEquipo();

    m_pPanelIzquierdo = AddPanel(this, 162.0f, 340.0f, 1059.0f, 380.0f, "SCR_LESIONADOS_TABLA_TRATAMIENTO_TITLE_02",
                                 "SCR_LESIONADOS_TABLA_TRATAMIENTO_TITLE_03");
    m_pPanelDerecho = AddPanel(this, 1251.0f, 174.0f, 510.0f, 666.0f, "SCR_LESIONADOS_TABLA_TRATAMIENTO_TITLE_02",
                               "SCR_LESIONADOS_TABLA_TRATAMIENTO_TITLE");
    auto* caduceus = new CQvEUIIcon();
    QvnUI::SetAtlasImage(caduceus, "lesionados\\caduceo", 1.0f);
    caduceus->m_vPos = CQvEVector2(20.0f, 20.0f);
    caduceus->SetEnabled(false);
    m_pPanelDerecho->AddElement(caduceus);

    m_pManager = new CQvnTablaManager();
    AddElement(m_pManager);
    if (club)
    {
        m_pTablaLesionados = m_pManager->AddTabla(new CQvnUILesionadosDescriptor(club), nullptr);
        m_pTablaLesionados->m_Name = "lesionados_tabla";
        QvnUI::SetPositionWithPivot(m_pTablaLesionados, 230.0f, 433.0f, 0);
        m_pTablaLesionados->AddEventHandler("tratar_lesionado", &CQvnScrCuidadoLesiones::OnTratarLesionado, this);
        const auto slots = static_cast<uint32_t>(club->m_iMaxTratamientoSize > 0 ? club->m_iMaxTratamientoSize : 0);
        for (uint32_t i = 0; i < slots; ++i)
        {
            CQvnUITabla* tabla = m_pManager->AddTabla(new CQvnUITratadosDescriptor(club, i), nullptr);
            tabla->m_Name = CQvEString::FromFormat("tratamiento_plaza_%u", i);
            m_arrTablasTratados.Append(tabla);
            QvnUI::SetPositionWithPivot(tabla, 1267.0f + 165.0f * static_cast<float>(i % 3),
                                        278.0f + 135.0f * static_cast<float>(i / 3), 0);
            tabla->AddEventHandler("destratar_tratado", &CQvnScrCuidadoLesiones::OnDestratarTratado, this);
            tabla->AddEventHandler("fila_insertada", &CQvnScrCuidadoLesiones::OnFilaInsertada, this);
        }
    }
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrCuidadoLesiones::RunAutomatedTask(CQvnUser* user)
{
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    CQvnEmpleado* medical = user ? user->GetEmpleado(CQvnUser::EMPLEADO_EQUIPO_MEDICO) : nullptr;
    if (club && medical)
        CQvnEmpleadoEquipoMedico::AsignarTratamientos(medical, club);
}

void CQvnScrCuidadoLesiones::SyncTablas()
{
    if (m_pTablaLesionados)
        m_pTablaLesionados->SyncRows();
    for (CQvnUITabla* tabla : m_arrTablasTratados)
        tabla->SyncRows();
}

void CQvnScrCuidadoLesiones::OnTratarLesionado(CQvEUIElement* table, void* screen)
{
    CQvnEquipo* club = QvnCurrentEquipo();
    CQvnJugador* j = QvnJugadorDeTitularidad(table, club);
    if (j && !club->IsTratamientoLleno() && !club->ContainsJugadorTratamiento(j))
        club->AddJugadorTratamiento(j);
    static_cast<CQvnScrCuidadoLesiones*>(screen)->SyncTablas();
}

void CQvnScrCuidadoLesiones::OnDestratarTratado(CQvEUIElement* table, void* screen)
{
    CQvnEquipo* club = QvnCurrentEquipo();
    if (CQvnJugador* j = QvnJugadorDeTitularidad(table, club))
        club->QuitarJugadorTratamiento(j);
    static_cast<CQvnScrCuidadoLesiones*>(screen)->SyncTablas();
}

void CQvnScrCuidadoLesiones::OnFilaInsertada(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrCuidadoLesiones*>(screen)->SyncTablas();
}
