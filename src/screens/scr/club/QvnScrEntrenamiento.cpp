#include "screens/scr/club/QvnScrEntrenamiento.h"

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvEString.h"
#include "game/QvnUser.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnUI.h"
#include "screens/scr/club/QvnClubScreens.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr const char* kEnGrupo = "Jugador_Entrenando";
constexpr const char* kPorteroEnGrupo = "Portero_Entrenando";
constexpr const char* kAEntrenar = "Jugador_A_Entrenar";
constexpr const char* kPorteroAEntrenar = "Portero_A_Entrenar";

// The panels as they are built: title key, top-left corner, group.
struct SPanel
{
    const char* titulo;
    float x, y;
    int32_t grupo;
};
constexpr SPanel kPaneles[CQvnScrEntrenamiento::kNumGrupos] = {
    {"SCR_ENTRENAMIENTO_TABLA_TITULO_01", 961.0f, 165.0f, 0},
    {"SCR_ENTRENAMIENTO_TABLA_TITULO_02", 961.0f, 430.0f, 4},
    {"SCR_ENTRENAMIENTO_TABLA_TITULO_03", 961.0f, 695.0f, 2},
    {"SCR_ENTRENAMIENTO_TABLA_TITULO_04", 1375.0f, 165.0f, 3},
    {"SCR_ENTRENAMIENTO_TABLA_TITULO_05", 1375.0f, 430.0f, 1},
    {"SCR_ENTRENAMIENTO_TABLA_TITULO_06", 1375.0f, 695.0f, 5},
};

bool IsGoalkeeper(const CQvnJugador* j) { return j && j->GetDemarcacion(0) == QVN_DEMARCACION_PORTERO; }

// The footballer a dragged row carries: only the rows of this screen's tables carry one.
CQvnJugador* EntryPlayer(const SRowObject* entry)
{
    if (!entry || !entry->m_pObject)
        return nullptr;
    const CQvEString& type = entry->m_sTypeName;
    if (type != kEnGrupo && type != kPorteroEnGrupo && type != kAEntrenar && type != kPorteroAEntrenar)
        return nullptr;
    return static_cast<CQvnJugador*>(entry->m_pObject);
}

bool IsFit(CQvnJugador* j) { return j && j->GetDiasLesionado() == 0; }

uint32_t Capacity(const CQvnEquipo* club, int32_t group)
{
    return club && group >= 0 && group < E_TIPO_ENTRENAMIENTO_SIZE ? club->m_aCapacidadEntrenamiento[group] : 0;
}

uint32_t Count(const CQvnEquipo* club, int32_t group)
{
    return club && group >= 0 && group < E_TIPO_ENTRENAMIENTO_SIZE ? club->m_aEntrenamiento[group].count : 0;
}

// The table of a descriptor tells the screen what changed.
void Raise(CQvnUITabla* tabla, const char* event)
{
    if (tabla)
        tabla->ExecuteCallback(event);
}

void RaiseRemovedFrom(CQvnUITabla* tabla, int32_t group)
{
    if (!tabla)
        return;
    tabla->SetAttrNumber("Entrenamiento_eliminado", group);
    tabla->ExecuteCallback("fila_eliminada");
}

} // namespace

int32_t QvnGrupoEntrenamiento(const CQvnEquipo* equipo, const CQvnJugador* jugador)
{
    int32_t group = -1;
    for (int32_t g = 0; equipo && jugador && g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        if (equipo->IsJugadorEnEntrenamiento(g, jugador))
            group = g;
    return group;
}

// --- The counter

void CQvnUITrainingSlots::Init(int32_t capacity)
{
    m_iCapacidad = capacity;
    SetTextParamsTtf("LatoBlack", 22, QvnClubScreens::kGrey);
    SetCount(0);
}

void CQvnUITrainingSlots::SetCount(int32_t count)
{
    SetCaption(CQvEString::FromFormat("%d/%d", count, m_iCapacidad));
    FitToText();
}

// --- A place of a group

CQvnUIEntrenamientoEspecificoDescriptor::CQvnUIEntrenamientoEspecificoDescriptor(int32_t grupo, CQvnEquipo* equipo,
                                                                                 uint32_t plaza)
    : m_pEquipo(equipo), m_iGrupo(grupo), m_uPlaza(plaza)
{
    SetRowObject(0, "EntrenamientoEspecifico", nullptr);
}

uint32_t CQvnUIEntrenamientoEspecificoDescriptor::GetNumFilas() { return m_uPlaza < Capacity(m_pEquipo, m_iGrupo); }

CQvnJugador* CQvnUIEntrenamientoEspecificoDescriptor::GetJugador() const
{
    if (m_uPlaza >= Count(m_pEquipo, m_iGrupo))
        return nullptr;
    return m_pEquipo->m_aEntrenamiento[m_iGrupo][m_uPlaza];
}

void CQvnUIEntrenamientoEspecificoDescriptor::BindRow()
{
    CQvnJugador* j = GetJugador();
    SetRowObject(0, IsGoalkeeper(j) ? kPorteroEnGrupo : kEnGrupo, j);
}

void CQvnUIEntrenamientoEspecificoDescriptor::OnRowFilled(uint32_t, CQvEUIElement*, bool) { BindRow(); }

bool CQvnUIEntrenamientoEspecificoDescriptor::CanDropOnRow(uint32_t, const SRowObject* entry)
{
    CQvnJugador* j = EntryPlayer(entry);
    if (!IsFit(j))
        return false;
    const int32_t from = QvnGrupoEntrenamiento(m_pEquipo, j);
    if (from < 0)
        return true;
    if (from == m_iGrupo)
        return false;
    // The swap would move this place's player into the goalkeepers' group.
    const CQvnJugador* here = GetJugador();
    return !(from == 0 && here && !here->SeDesenvuelveEnDemarcacion(QVN_DEMARCACION_PORTERO));
}

bool CQvnUIEntrenamientoEspecificoDescriptor::CanDropOnTable(const SRowObject* entry)
{
    CQvnJugador* j = EntryPlayer(entry);
    // A full group would take him out of his own and keep him nowhere.
    return IsFit(j) && !m_pEquipo->IsJugadorEnEntrenamiento(m_iGrupo, j) && !m_pEquipo->IsEntrenamientoLleno(m_iGrupo);
}

bool CQvnUIEntrenamientoEspecificoDescriptor::DropOnRow(uint32_t, const SRowObject* entry)
{
    CQvnJugador* j = EntryPlayer(entry);
    if (!j)
        return true;
    CQvnJugador* here = GetJugador();
    if (here)
        m_pEquipo->QuitarJugadorGrupo(m_iGrupo, here);
    const int32_t from = QvnGrupoEntrenamiento(m_pEquipo, j);
    if (from >= 0)
    {
        m_pEquipo->QuitarJugadorGrupo(from, j);
        if (here)
            m_pEquipo->AddJugadorEntrenamiento(from, here);
        RaiseRemovedFrom(m_pTabla, from);
    }
    m_pEquipo->AddJugadorEntrenamiento(m_iGrupo, j);
    Raise(m_pTabla, "fila_insertada");
    return true;
}

bool CQvnUIEntrenamientoEspecificoDescriptor::DropOnTable(const SRowObject* entry)
{
    CQvnJugador* j = EntryPlayer(entry);
    if (!j)
        return true;
    const int32_t from = QvnGrupoEntrenamiento(m_pEquipo, j);
    if (from >= 0)
    {
        m_pEquipo->QuitarJugadorGrupo(from, j);
        RaiseRemovedFrom(m_pTabla, from);
    }
    m_pEquipo->AddJugadorEntrenamiento(m_iGrupo, j);
    Raise(m_pTabla, "fila_insertada");
    return true;
}

void CQvnUIEntrenamientoEspecificoDescriptor::OnRowRemoved(uint32_t)
{
    CQvnJugador* here = GetJugador();
    if (!here)
        return;
    m_pEquipo->QuitarJugadorGrupo(m_iGrupo, here);
    if (!m_pTabla)
        return;
    m_pTabla->SetAttrNumber("titularidad", m_pEquipo->GetTitularidadJugador(here));
    m_pTabla->ExecuteCallback("fila_borrada");
}

void CQvnUIEntrenamientoEspecificoDescriptor::PushRowArgs(CLuaParams& call, uint32_t)
{
    LuaPushObject(call, GetJugador(), "Jugador");
    call.PushInteger(m_uPlaza);
    call.PushInteger(m_iGrupo);
}

// --- A squad table

CQvnUIPlantillaDescriptor::CQvnUIPlantillaDescriptor(CQvnEquipo* equipo, bool titulares)
    : CQvnUITablaDescriptorAlineacionModular(equipo, false), m_bTitulares(titulares)
{
    m_arrRows.SetCount(0);
    const uint32_t n = equipo ? equipo->GetNumJugadores() : 0;
    for (uint32_t i = titulares ? 0 : 11; i < (titulares && n > 11 ? 11 : n); ++i)
        if (CQvnJugador* j = equipo->GetJugadorPorTitularidad(i))
            m_arrRows.Append(j);
    m_sNombre = "";
    BindAllRows();
}

void CQvnUIPlantillaDescriptor::BindAllRows()
{
    ClearRowObjects();
    for (uint32_t i = 0; i < m_pRows->count; ++i)
    {
        CQvnJugador* j = (*m_pRows)[i];
        SetRowObject(i, IsGoalkeeper(j) ? kPorteroAEntrenar : kAEntrenar, j);
    }
}

void CQvnUIPlantillaDescriptor::Sort(const CQvEString& field, int32_t mode)
{
    CQvnUITablaDescriptorAlineacionModular::Sort(field, mode);
    BindAllRows();
}

bool CQvnUIPlantillaDescriptor::CanDropOnRow(uint32_t, const SRowObject* entry)
{
    return entry && (entry->m_sTypeName == kEnGrupo || entry->m_sTypeName == kPorteroEnGrupo);
}

bool CQvnUIPlantillaDescriptor::DropOnRow(uint32_t row, const SRowObject* entry)
{
    if (!entry || entry->m_pDescriptor == this || !m_pEquipo)
        return true;
    CQvnJugador* j = EntryPlayer(entry);
    const int32_t group = QvnGrupoEntrenamiento(m_pEquipo, j);
    if (group < 0)
        return true;
    m_pEquipo->QuitarJugadorGrupo(group, j);
    CQvnJugador* other = row < GetNumFilas() ? GetRowItem(row) : nullptr;
    if (other && other != j && IsFit(other) && (group != 0 || IsGoalkeeper(other)))
    {
        if (m_pEquipo->IsJugadorEntrenando(other))
            m_pEquipo->QuitarJugadorEntrenamiento(other);
        m_pEquipo->AddJugadorEntrenamiento(group, other);
    }
    RaiseRemovedFrom(m_pTabla, group);
    return true;
}

// --- The screen

void CQvnScrEntrenamiento::Init()
{
    m_pTablaTitulares = m_pTablaOtros = nullptr;
    m_pManager = nullptr;
    m_arrTablasGrupos.SetCount(0);
    for (int32_t g = 0; g < kNumGrupos; ++g)
    {
        m_apContadores[g] = nullptr;
        m_apPaneles[g] = nullptr;
    }
    CQvnEquipo* club = QvnCurrentEquipo();
    if (club)
        club->SetCapacidadesEntrenamiento();

    for (const SPanel& p : kPaneles)
    {
        CQvEUIElement* panel = QvnClubScreens::MakePanel(p.x, p.y, 384.0f, 245.0f, QvnClubScreens::Rgb255(0, 0, 0, 187),
                                                         QvnClubScreens::Rgb255(28, 28, 28), /*borderWidth=*/1);
        panel->m_Name = CQvEString::FromFormat("entrenamiento_panel_%d", p.grupo);
        AddElement(panel);
        CQvnUIShine::Add(panel, -116.0f, false);
        CQvEUILabel* title =
            QvnClubScreens::MakeLabel(QvnClubScreens::UpperText(p.titulo), "LatoRegular", 18, QvnClubScreens::kGrey);
        title->m_uPivot = title->m_uParentPivot = CQvEUIElement::ALIGN_TOP_RIGHT;
        title->m_vPos = CQvEVector2(-54.0f, 9.0f);
        panel->AddElement(title);
        auto* counter = new CQvnUITrainingSlots();
        counter->m_Name = CQvEString::FromFormat("entrenamiento_contador_%d", p.grupo);
        counter->Init(static_cast<int32_t>(Capacity(club, p.grupo)));
        counter->SetCount(static_cast<int32_t>(Count(club, p.grupo)));
        counter->m_uPivot = counter->m_uParentPivot = CQvEUIElement::ALIGN_TOP_RIGHT;
        counter->m_vPos = CQvEVector2(-11.0f, 3.0f);
        counter->m_uFlags |= 0x1000000u;
        panel->AddElement(counter);
        m_apPaneles[p.grupo] = panel;
        m_apContadores[p.grupo] = counter;
    }

    m_pManager = new CQvnTablaManager();
    const uint32_t gradient = m_pManager->AddGradient() - 1;
    m_pManager->AddGradientSegment(gradient, CQvEVector2(695.0f, 540.0f), CQvEVector2(953.0f, 540.0f));
    AddElement(m_pManager);
    if (club)
        club->SetCapacidadesEntrenamiento();

    for (int32_t g = 0; g < kNumGrupos; ++g)
        m_arrTablasGrupos.Append(TQvEDArray<CQvnUITabla*>());
    for (const SPanel& p : kPaneles)
    {
        const uint32_t places = Capacity(club, p.grupo);
        for (uint32_t place = 0; place < places; ++place)
        {
            CQvnUITabla* tabla =
                m_pManager->AddTabla(new CQvnUIEntrenamientoEspecificoDescriptor(p.grupo, club, place), nullptr);
            m_arrTablasGrupos[static_cast<uint32_t>(p.grupo)].Append(tabla);
            tabla->m_Name = CQvEString::FromFormat("entrenamiento_plaza_%d_%u", p.grupo, place);
            QvnUI::SetPositionWithPivot(tabla, p.x + 20.0f + static_cast<float>(place % 3) * 120.0f,
                                        p.y + 47.0f + static_cast<float>(place / 3) * 102.0f, 0);
            for (const char* event : {"fila_insertada", "fila_eliminada", "fila_borrada"})
                tabla->AddEventHandler(event, &CQvnScrEntrenamiento::OnTablasCambiadas, this);
        }
    }

    if (club)
    {
        m_pTablaTitulares = m_pManager->AddTabla(new CQvnUIPlantillaDescriptor(club, true), nullptr);
        m_pTablaTitulares->m_Name = "entrenamiento_titulares";
        m_pTablaTitulares->AddEventHandler("fila_eliminada", &CQvnScrEntrenamiento::OnTablasCambiadas, this);
        QvnUI::SetPositionWithPivot(m_pTablaTitulares, 164.0f, 110.0f, 0);
        m_pTablaOtros = m_pManager->AddTabla(new CQvnUIPlantillaDescriptor(club, false), nullptr);
        m_pTablaOtros->m_Name = "entrenamiento_otros";
        m_pTablaOtros->AddEventHandler("fila_eliminada", &CQvnScrEntrenamiento::OnTablasCambiadas, this);
        QvnUI::SetPositionWithPivot(m_pTablaOtros, 164.0f, 560.0f, 0);
    }
    InitBars();
}

void CQvnScrEntrenamiento::OnScreenExit(const tDoneFunction& done)
{
    PlayScreenOut(done);
    QvnClubScreens::DropTooltip();
}

void CQvnScrEntrenamiento::ShowAssistantNotice(CQvnUser* user) { QvnClubScreens::AddNotice(user, 6002); }

void CQvnScrEntrenamiento::RunAutomatedTask(CQvnUser* user)
{
    if (CQvnEquipo* club = user ? user->GetEquipo() : nullptr)
        club->AsignarEntrenamientoAutomatico();
}

void CQvnScrEntrenamiento::OnTablasCambiadas(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEntrenamiento*>(screen);
    // The table that raised it is among them: every one shows the groups as they stand now.
    for (const TQvEDArray<CQvnUITabla*>& places : self->m_arrTablasGrupos)
        for (CQvnUITabla* tabla : places)
            tabla->SyncRows();
    for (CQvnUITabla* tabla : {self->m_pTablaTitulares, self->m_pTablaOtros})
        if (tabla)
            tabla->SyncRows();
    CQvnEquipo* club = QvnCurrentEquipo();
    for (int32_t g = 0; g < kNumGrupos; ++g)
        if (self->m_apContadores[g])
            self->m_apContadores[g]->SetCount(static_cast<int32_t>(Count(club, g)));
}
