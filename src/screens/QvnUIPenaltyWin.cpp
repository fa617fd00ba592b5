#include "screens/QvnUIPenaltyWin.h"

#include <algorithm>
#include <cmath>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvnScreenName.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoCompeticion.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUITabla.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUILanzadoresDescriptor.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImage.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr uint32_t kFlagsVentana = 0x00090000u;
constexpr uint32_t kFlagsOculta = CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW | CQvEUIElement::FLAG_NO_BACKDROP;

// The shoot-out's tweens take the widgets' standard curve.
float Easing(float t) { return QvnAnim::SCubicBezier().Weight(std::clamp(t, 0.0f, 1.0f)); }

void SetAlphaRecursive(CQvEUIElement& element, float alpha)
{
    element.m_fAlpha = std::clamp(alpha, 0.0f, 1.0f);
    for (CQvEUIElement* child : element.m_aChildren)
        SetAlphaRecursive(*child, alpha);
}

const QvnAnim::SAnimProperty kAlphaRecursive{[](const CQvEUIElement& e) { return e.m_fAlpha; },
                                             [](CQvEUIElement& e, float v) { SetAlphaRecursive(e, v); }};

// The name label's text colour from gold (0) to light blue (1).
const QvnAnim::SAnimProperty kColorNombre{[](const CQvEUIElement&) { return 0.0f; },
                                          [](CQvEUIElement& e, float v) {
                                              const CQvEColor a(0.9725f, 0.8039f, 0.3451f, 1.0f);
                                              const CQvEColor b(0.5529f, 0.8588f, 0.9843f, 1.0f);
                                              e.GetOrCreateState("on").m_tTextColor =
                                                  CQvEColor(a.r + (b.r - a.r) * v, a.g + (b.g - a.g) * v,
                                                            a.b + (b.b - a.b) * v, 1.0f);
                                          }};

// The blur amount of an element's "on" image.
const QvnAnim::SAnimProperty kBlur{[](const CQvEUIElement& e) {
                                       const CQvEUIImage* on = const_cast<CQvEUIElement&>(e).GetState("on");
                                       return on ? on->m_fBlur : 0.0f;
                                   },
                                   [](CQvEUIElement& e, float v) { e.GetOrCreateState("on").m_fBlur = v; }};

QvnAnim::CQvnAnimSequencer* Tween(CQvEUIElement* e, const QvnAnim::SAnimProperty& p, float from, float to, float time)
{
    return QvnAnim::MakeTween(e, p, from, to, Easing)->SetTime(time);
}

void Fill(CQvEUIElement* e, const CQvEColor& colour, int32_t border = 0)
{
    CQvEUIImage& on = e->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = colour;
    on.m_tColorBorder = colour;
    on.m_iBorderWidth = border;
}

// The atlas image as the element's state, the element sized to it.
void SetImageAndSize(CQvEUIElement* e, const char* state, const char* image)
{
    CQvEUIImage& on = e->GetOrCreateState(state);
    on.m_uPaint = CQvEUIImage::PAINT_BITMAP;
    on.m_Bitmap = image;
    const SAtlasImage& found = CQvnImageAtlas::GetInstance().GetImage(image);
    if (found.m_fW > 0.0f && found.m_fH > 0.0f)
    {
        e->m_fWidth = found.m_fW;
        e->m_fHeight = found.m_fH;
    }
}

CQvEUILabel* Label(CQvEUIElement* parent, float x, float y, float w, float h, const char* text, const char* font,
                   int32_t size, const CQvEColor& colour)
{
    auto* label = new CQvEUILabel(x, y, w, h, text);
    label->SetTextParamsTtf(font, size, colour);
    parent->AddElement(label);
    return label;
}

void Centre(CQvEUILabel* label)
{
    label->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
}

void FirePause(int value)
{
    if (CQvEvent<int>* pause = CQvEventManager::GetEvent<int>("ON_PAUSE"))
        pause->Fire(value);
}

int32_t AttrNumber(const CQvEUIElement* e, const char* name)
{
    const CQvEUIElement::SAttr* a = e ? e->GetAttr(name) : nullptr;
    return a ? static_cast<int32_t>(a->m_iValue) : 0;
}

// The open shoot-out window, or none.
CQvnUIPenaltyWin* OpenWindow()
{
    return g_pQvEUI ? dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties")) : nullptr;
}

} // namespace

CQvnUIPenaltyWin::CQvnUIPenaltyWin(CQvnEquipo* local, CQvnEquipo* visitante)
    : m_pEquipoLocal(local), m_pEquipoVisitante(visitante)
{
    Build();
}

CQvnUIPenaltyWin::~CQvnUIPenaltyWin() = default;

bool CQvnUIPenaltyWin::InSimulator()
{
    return g_pQvnMain && g_pQvnMain->GetCurrentScreenName() == QvnScreenName::kSimulador;
}

CQvnPartido* CQvnUIPenaltyWin::GetPartido() const { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

bool CQvnUIPenaltyWin::IsHuman(bool local) const
{
    const CQvnEquipo* e = GetEquipo(local);
    return e && e->IsUserManaged();
}

namespace {
// A player taken off during the match, replaced or not, cannot kick in its
// shoot-out: listed, the kick would find nobody on the pitch to take it.
bool LeftTheMatch(const CQvnPartido* p, bool local, const CQvnJugador* j)
{
    for (uint32_t i = 0; p && i < p->GetNumPartes(); ++i)
        if (const CQvnPartePartido* parte = p->GetParte(i))
            for (const auto& cambio : parte->GetCambios(local))
                if (cambio.jugadorSale == j)
                    return true;
    return false;
}
} // namespace

void CQvnUIPenaltyWin::FillStarters(bool local)
{
    TQvEDArray<CQvnJugador*>& out = GetTitulares(local);
    out.SetCount(0);
    CQvnEquipo* e = GetEquipo(local);
    const CQvnPartido* p = GetPartido();
    const char* clave = p ? p->GetCompeticion().c_str() : "";
    if (!e)
        return;
    const uint32_t n = std::min<uint32_t>(11, e->GetNumJugadores());
    for (uint32_t i = 0; i < n; ++i)
        if (CQvnJugador* j = e->GetJugadorPorTitularidad(i); j && j->CanPlay(clave) && !LeftTheMatch(p, local, j))
            out.Append(j);
}

void CQvnUIPenaltyWin::Build()
{
    m_Name = "penalties";
    m_bEdicion = true;
    m_bListoLocal = m_bListoVisitante = false;
    SetEnabledCancelKey(false);
    Fill(this, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    GetOrCreateState("on").m_uPaint = 0;
    m_uFlags |= kFlagsVentana;

    m_pPanel = new CQvEUIFrame(681.0f, 279.0f, 575.0f, 473.0f, "panel");
    Fill(m_pPanel, CQvEColor(0.0667f, 0.0980f, 0.0431f, 0.851f));
    AddElement(m_pPanel);
    CQvnUIShine::Add(m_pPanel, -100.0f, false);
    CQvEUILabel* title = Label(m_pPanel, 0.0f, 9.0f, 567.0f, 20.0f, Translate("SCR_FINAL_PARTIDO_TIRADORES"),
                               "LatoRegular", 14, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    Centre(title);
    auto* band = new CQvEUIFrame(0.0f, 257.0f, m_pPanel->m_fWidth, m_pPanel->m_fHeight - 257.0f, "band");
    Fill(band, CQvEColor(0.0667f, 0.0980f, 0.0431f, 1.0f));
    m_pPanel->AddElement(band);
    for (bool local : {true, false})
    {
        auto* box = new CQvEUIFrame(local ? 37.0f : 429.0f, 352.0f, 118.0f, 100.0f, "shield_box");
        Fill(box, CQvEColor(0.0078f, 0.0118f, 0.0078f, 1.0f), 2);
        box->GetOrCreateState("on").m_tColorBorder = CQvEColor(0.2824f, 0.2824f, 0.2745f, 1.0f);
        m_pPanel->AddElement(box);
        auto* shield = new CQvnUIShield(GetEquipo(local), 1);
        shield->m_vPos = CQvEVector2(16.0f, 5.0f);
        box->AddElement(shield);
    }

    m_pTablaManager = new CQvnTablaManager();
    AddElement(m_pTablaManager);
    FillStarters(true);
    FillStarters(false);
    for (bool local : {true, false})
    {
        CQvnUITabla* t = m_pTablaManager->AddTabla(new CQvnUITitularesLanzadoresDescriptor(local, this), nullptr);
        t->m_vPos = CQvEVector2(local ? 151.0f : 1300.0f, 297.0f);
        t->AddEventHandler("Swap_jugadores", &CQvnUIPenaltyWin::OnSwapJugadores, this);
        CQvnUIShine::Add(t, -100.0f, false)->SetAttrNumber("noreinit", 1);
        Label(t, 31.0f, 13.0f, 259.0f, 23.0f, Translate("SCR_FINAL_PARTIDO_TITULARES"), "LatoRegular", 18,
              CQvEColor(1.0f, 1.0f, 1.0f, 1.0f))
            ->SetAttrNumber("noreinit", 1);
        const CQvnEquipo* e = GetEquipo(local);
        CQvEUILabel* name = Label(t, 0.0f, 13.0f, 426.0f, 23.0f, e ? e->m_sNombreLargo.c_str() : "", "LatoBlack", 18,
                                  CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        Centre(name);
        name->SetAttrNumber("noreinit", 1);
        (local ? m_pTablaTitularesLocal : m_pTablaTitularesVisitante) = t;
    }
    for (bool local : {true, false})
    {
        CQvnUITabla* t = m_pTablaManager->AddTabla(new CQvnUILanzadoresDescriptor(local, this), nullptr);
        t->m_vPos = CQvEVector2(local ? 680.0f : 970.0f, 279.0f);
        t->AddEventHandler("Need_ReFill", &CQvnUIPenaltyWin::OnNeedReFill, this);
        t->AddEventHandler("Need_ReFill_Fila", &CQvnUIPenaltyWin::OnNeedReFillFila, this);
        (local ? m_pTablaLanzadoresLocal : m_pTablaLanzadoresVisitante) = t;
    }

    m_pBotonOk = new CQvnUIBoxButton(Translate("MSG_BOX_OK"), false, false, CQvnUIBoxButton::E_NONE);
    m_pBotonOk->m_vPos = CQvEVector2(1127.0f, 234.0f);
    m_pBotonOk->m_Name = "ok";
    m_pBotonOk->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CQvnUIPenaltyWin::OnOkClick, this);
    m_pBotonOk->SetAttrNumber("local", IsHuman(true) ? 1 : 0);
    AddElement(m_pBotonOk);

    for (bool local : {true, false})
    {
        auto* blur = new CQvEUIElement(local ? -794.0f : 510.0f, -210.0f, 294.0f, 420.0f, "");
        CQvEUIImage& on = blur->GetOrCreateState("on");
        on.m_uPaint = 0;
        on.m_fBlur = 0.0f;
        blur->SetEnabled(false);
        AddElement(blur);
        (local ? m_pBlurLocal : m_pBlurVisitante) = blur;
    }

    const CQvEColor grey(0.867f, 0.867f, 0.867f, 1.0f);
    for (uint32_t r = 0; r < FILAS_RESULTADO; ++r)
    {
        const float u = 38.0f * static_cast<float>(r);
        m_arrNombresLocal.Append(
            Label(m_pPanel, 8.0f, u + 44.0f, 220.0f, 17.0f, "Texto Dummy", "LatoRegular", 14, grey));
        CQvEUILabel* resL = Label(m_pPanel, 1.0f, u + 44.0f, 232.0f, 17.0f, "Texto Dummy", "LatoRegular", 14, grey);
        Centre(resL);
        m_arrResultadosLocal.Append(resL);
        for (bool local : {true, false})
        {
            auto* icon = new CQvEUIIcon(local ? 246.0f : 295.0f, 0.0f, 0.0f, 0.0f, "");
            SetImageAndSize(icon, "on", "partido\\penal_acierto");
            icon->m_vPos.y = (38.0f - icon->m_fHeight) / 2.0f + u + 32.0f;
            m_pPanel->AddElement(icon);
            (local ? m_arrIconosLocal : m_arrIconosVisitante).Append(icon);
            if (local)
            {
                CQvEUILabel* nameV =
                    Label(m_pPanel, 292.0f, u + 44.0f, 275.0f, 17.0f, "Texto Dummy", "LatoRegular", 14, grey);
                Centre(nameV);
                m_arrNombresVisitante.Append(nameV);
                m_arrResultadosVisitante.Append(
                    Label(m_pPanel, 341.0f, u + 44.0f, 232.0f, 17.0f, "Texto Dummy", "LatoRegular", 14, grey));
            }
        }
        for (CQvEUIElement* e :
             {static_cast<CQvEUIElement*>(m_arrNombresLocal[r]), static_cast<CQvEUIElement*>(m_arrResultadosLocal[r]),
              static_cast<CQvEUIElement*>(m_arrIconosLocal[r]), static_cast<CQvEUIElement*>(m_arrNombresVisitante[r]),
              static_cast<CQvEUIElement*>(m_arrResultadosVisitante[r]),
              static_cast<CQvEUIElement*>(m_arrIconosVisitante[r])})
            SetAlphaRecursive(*e, 0.0f);
    }

    AutoSelectTakers();
}

uint32_t CQvnUIPenaltyWin::TakersNeeded(bool local)
{
    // A side with fewer starters who may kick than kicks to take is complete
    // with all of them: it takes its kicks again from the top of its list.
    uint32_t elegibles = 0;
    TQvEDArray<CQvnJugador*>& titulares = GetTitulares(local);
    TQvEDArray<CQvnJugador*>& lista = GetLanzadores(local);
    for (uint32_t i = 0; i < titulares.count; ++i)
    {
        int32_t at = -1;
        if (lista.Find(titulares[i], at) || CanDragStarter(local, i))
            ++elegibles;
    }
    return std::min(m_uRondas, elegibles);
}

bool CQvnUIPenaltyWin::CanDragStarter(bool local, uint32_t index)
{
    TQvEDArray<CQvnJugador*>& titulares = GetTitulares(local);
    if (index >= titulares.count || !titulares[index] || !IsHuman(local))
        return false;
    CQvnJugador* j = titulares[index];
    const CQvnPartido* p = GetPartido();
    const char* clave = p ? p->GetCompeticion().c_str() : "";
    int32_t at = -1;
    return j->GetDiasLesionado() == 0 && !j->IsSancionado(clave) && !(p && j->IsExpulsadoPartido(p) == 1) &&
           !GetLanzadores(local).Find(j, at);
}

void CQvnUIPenaltyWin::AutoSelectTakers()
{
    for (bool local : {true, false})
    {
        if (IsHuman(local))
        {
            // A human side without enough starters to choose from is complete as it stands.
            if (GetLanzadores(local).count >= TakersNeeded(local))
                (local ? m_bListoLocal : m_bListoVisitante) = true;
            continue;
        }
        TQvEDArray<CQvnJugador*> copia = GetTitulares(local);
        CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(copia, GetLanzadores(local));
        if (GetLanzadores(local).count > 8)
            GetLanzadores(local).SetCount(8);
        for (CQvnUITabla* t : {local ? m_pTablaLanzadoresLocal : m_pTablaLanzadoresVisitante,
                               local ? m_pTablaTitularesLocal : m_pTablaTitularesVisitante})
            if (t)
                t->SyncRows();
        (local ? m_bListoLocal : m_bListoVisitante) = true;
    }
    if (m_pBotonOk)
        m_pBotonOk->SetVisible(m_bListoLocal && m_bListoVisitante);
}

CQvnJugador* CQvnUIPenaltyWin::GetTaker(bool local, uint32_t kick)
{
    TQvEDArray<CQvnJugador*>& lista = GetLanzadores(local);
    return lista.count ? lista[kick % lista.count] : nullptr;
}

void CQvnUIPenaltyWin::SetReady(bool local)
{
    (local ? m_bListoLocal : m_bListoVisitante) = true;
    if (m_pBotonOk)
        m_pBotonOk->SetVisible(m_bListoLocal && m_bListoVisitante);
}

void CQvnUIPenaltyWin::ClearReady(bool local)
{
    (local ? m_bListoLocal : m_bListoVisitante) = false;
    if (m_pBotonOk)
        m_pBotonOk->SetVisible(m_bListoLocal && m_bListoVisitante);
}

uint32_t CQvnUIPenaltyWin::CountGoals(const TQvEDArray<bool>& goles, uint32_t n)
{
    uint32_t g = 0;
    for (uint32_t i = 0; i < goles.count && i < n; ++i)
        g += goles[i] ? 1u : 0u;
    return g;
}

void CQvnUIPenaltyWin::OnOkClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnUIPenaltyWin*>(window);
    if (!self || self->m_bEdicion == false || !(self->m_bListoLocal && self->m_bListoVisitante))
        return;
    const bool local = AttrNumber(self->m_pBotonOk, "local") != 0;
    self->HideStarters(true);
    self->HideStarters(false);
    self->ClearReady(local);
    self->m_bEdicion = false;
    self->DecideKicks();
}

bool CQvnUIPenaltyWin::DecideKicks()
{
    m_bEdicion = false;
    CutEarlyEnd(DrawKicks());
    for (CQvnUITabla* t : {m_pTablaLanzadoresLocal, m_pTablaLanzadoresVisitante})
        if (t)
            t->SyncRows();
    if (InSimulator())
        return false;
    ShowKick(m_uRondas >= RONDAS + 1 ? m_uRondas - 1 : 0, m_bEmpiezaLocal);
    return true;
}

uint32_t CQvnUIPenaltyWin::DrawKicks()
{
    const uint32_t k0 = m_arrGolesLocal.count;
    const uint32_t n = m_uRondas > k0 ? m_uRondas - k0 : 0;
    const auto fallo = [](bool scored) { return scored ? GOL : static_cast<FailType>(DrawPenaltyOutcome()); };
    if (m_uMaxRondasExtra + RONDAS <= m_uRondas)
    {
        // A draw of lots: exactly one side scores; a side that has nobody to
        // kick cannot be the one.
        bool b = (RandomNext() & 1u) != 0;
        if (!GetLanzadores(true).count && GetLanzadores(false).count)
            b = false;
        else if (GetLanzadores(true).count && !GetLanzadores(false).count)
            b = true;
        m_arrGolesLocal.Append(b);
        m_arrGolesVisitante.Append(!b);
        m_arrFallosLocal.Append(fallo(b));
        m_arrFallosVisitante.Append(fallo(!b));
    }
    else
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            bool scored[2] = {false, false};
            for (bool local : {true, false})
            {
                CQvnJugador* taker = GetTaker(local, k0 + i);
                CQvnEquipo* rival = GetEquipo(!local);
                CQvnJugador* keeper = rival ? rival->GetJugadorPorTitularidad(0) : nullptr;
                // Nobody to kick misses; nobody in goal concedes.
                const bool goal = taker && (!keeper || DueloPenalti(taker, keeper));
                scored[local ? 0 : 1] = goal;
                GetGoles(local).Append(goal);
            }
            m_arrFallosLocal.Append(fallo(scored[0]));
            m_arrFallosVisitante.Append(fallo(scored[1]));
        }
    }
    if (m_uRondas <= RONDAS)
        m_bEmpiezaLocal = (RandomNext() & 1u) != 0;
    return n;
}

void CQvnUIPenaltyWin::CutEarlyEnd(uint32_t n)
{
    // The early end of the regulation kicks, walking the kick order. The
    // state after the first kicker's last kick is tested too: a shoot-out
    // decided there kept the other side's last kick, never taken on the
    // pitch, and stored it with the result.
    uint32_t a = 0, v = 0;
    bool turnoLocal = m_bEmpiezaLocal;
    while (a <= n && v <= n)
    {
        const uint32_t gL = CountGoals(m_arrGolesLocal, a), gV = CountGoals(m_arrGolesVisitante, v);
        if (gL > m_uRondas - v + gV || gV > m_uRondas - a + gL)
        {
            m_arrGolesLocal.SetCount(a);
            m_arrGolesVisitante.SetCount(v);
            for (uint32_t r = a; r < n && m_pTablaLanzadoresLocal; ++r)
                m_pTablaLanzadoresLocal->RefreshRow(r);
            for (uint32_t r = v; r < n && m_pTablaLanzadoresVisitante; ++r)
                m_pTablaLanzadoresVisitante->RefreshRow(r);
            break;
        }
        if (a == n || v == n)
            break;
        (turnoLocal ? a : v) += 1;
        turnoLocal = !turnoLocal;
    }
}

void CQvnUIPenaltyWin::ShowKick(uint32_t index, bool local)
{
    TQvEDArray<bool>& goles = GetGoles(local);
    TQvEDArray<FailType>& fallos = GetFallos(local);
    // Rows hold every kick a shoot-out can need; a kick that was not decided
    // has nothing to show, and a kick already shown is not counted twice.
    uint32_t& pedidos = local ? m_uPedidosLocal : m_uPedidosVisitante;
    if (index >= FILAS_RESULTADO || index >= goles.count || index < pedidos)
        return;
    // The side's earlier kicks not asked for yet are shown with it: one
    // skipped would never count as shown and the shoot-out never be stored.
    while (pedidos < index)
        ShowKick(pedidos, local);
    pedidos = index + 1;
    CQvEUILabel* nombre = (local ? m_arrNombresLocal : m_arrNombresVisitante)[index];
    CQvEUILabel* resultado = (local ? m_arrResultadosLocal : m_arrResultadosVisitante)[index];
    CQvEUIIcon* icono = (local ? m_arrIconosLocal : m_arrIconosVisitante)[index];
    const CQvnJugador* taker = GetTaker(local, index);
    nombre->SetCaption(taker ? taker->m_sNombreC : CQvEString());
    SetAlphaRecursive(*nombre, 0.0f);
    const char* sonido = "penalty_in";
    if (goles[index])
        resultado->SetCaption(Translate("SCR_FINAL_PARTIDO_PENALTI_GOL"));
    else
    {
        const FailType code = index < fallos.count ? fallos[index] : 0;
        resultado->SetCaption(Translate(CQvEString::FromFormat("SCR_FINAL_PARTIDO_PENALTI_FALLO_%d", code).c_str()));
        SetImageAndSize(icono, "on", "partido\\penal_fallo");
        SetAlphaRecursive(*icono, 0.0f);
        sonido = "penalty_out";
    }
    SetAlphaRecursive(*resultado, 0.0f);

    using namespace QvnAnim;
    CQvnAnimSequencerParallel* par = AddAnimation();
    CQvnAnimSequencer* a = CQvnAnimSequencerSequencial::Create();
    a->Add(Tween(nombre, kAlphaRecursive, 0.0f, 1.0f, 0.25f));
    a->Add(MakeWait(0.8f));
    a->Add(Tween(resultado, kAlphaRecursive, 0.0f, 1.0f, 0.25f));
    a->Add(Tween(icono, kAlphaRecursive, 0.0f, 1.0f, 0.25f));
    a->Add(Tween(nombre, kColorNombre, 0.0f, 1.0f, 0.25f));
    a->Add(MakeCall([this, index, local] { OnKickShown(index, local); }));
    CQvnAnimSequencer* b = CQvnAnimSequencerSequencial::Create();
    b->Add(MakeWait(0.25f));
    b->Add(MakeWait(0.8f));
    b->Add(MakeWait(0.25f));
    b->Add(MakeWait(0.125f));
    const CQvEString s(sonido);
    b->Add(MakeCall([this, s] { PlayKickSound(s); }));
    par->Add(a);
    par->Add(b);
}

void CQvnUIPenaltyWin::PlayKickSound(CQvEString sound) { PlaySound(sound.c_str()); }

bool CQvnUIPenaltyWin::IsShownDecided() const
{
    if (m_uMostradosLocal >= m_arrGolesLocal.count && m_uMostradosVisitante >= m_arrGolesVisitante.count)
        return true;
    const auto gL = static_cast<int32_t>(CountGoals(m_arrGolesLocal, m_uMostradosLocal));
    const auto gV = static_cast<int32_t>(CountGoals(m_arrGolesVisitante, m_uMostradosVisitante));
    return IsShootOutDecided(gL, gV, static_cast<int32_t>(m_uMostradosLocal),
                             static_cast<int32_t>(m_uMostradosVisitante));
}

void CQvnUIPenaltyWin::OnKickShown(uint32_t index, bool local)
{
    (local ? m_uMostradosLocal : m_uMostradosVisitante) += 1;
    if (!IsShownDecided())
    {
        const bool next = !local;
        if (!InSimulator())
            ShowKick(next == m_bEmpiezaLocal ? index + 1 : index, next);
        return;
    }
    if (CountGoals(m_arrGolesLocal, m_uRondas) == CountGoals(m_arrGolesVisitante, m_uRondas))
    {
        OpenSuddenDeath();
        return;
    }
    StoreResult();
    using namespace QvnAnim;
    CQvnAnimSequencer* seq = CQvnAnimSequencerSequencial::Create();
    seq->Add(MakeWait(3.0f));
    seq->Add(MakeCall([this] {
        if (g_pQvnMain && g_pQvnMain->GetCurrentScreen())
            g_pQvnMain->RefreshScreen();
        Close(true);
    }));
    AddAnimation(seq);
}

void CQvnUIPenaltyWin::OpenSuddenDeath()
{
    m_uMaxRondasExtra = RandomNext() % 3u;
    m_uRondas += 1;
    for (CQvnUITabla* t : {m_pTablaLanzadoresLocal, m_pTablaLanzadoresVisitante})
        if (t)
            t->Reinit();
    if (m_pPanel)
        m_pPanel->m_fHeight += 30.0f;
    m_bEdicion = true;
    for (bool local : {true, false})
    {
        if (!IsHuman(local))
            continue;
        // Each human side chooses the new kick's taker, unless it has nobody left to choose.
        if (GetLanzadores(local).count >= TakersNeeded(local))
            SetReady(local);
        else
            ClearReady(local);
        ShowStarters(local);
    }
}

void CQvnUIPenaltyWin::StoreResult()
{
    CQvnPartido* p = GetPartido();
    if (!p || m_bGuardado)
        return;
    m_bGuardado = true;
    // The shoot-out's closing reads its line-ups, which a shoot-out played in
    // the 3-D match has not recorded.
    if (CQvnPartePartido* tanda = p->GetPenalties())
        for (bool local : {true, false})
            if (tanda->GetTitularesInicio(local).empty() && GetEquipo(local))
                tanda->CopiarTitulares(tanda->GetTitularesInicio(local), GetEquipo(local));
    TJugadores lanzadores[2];
    std::vector<bool> goles[2];
    for (bool local : {true, false})
    {
        const TQvEDArray<bool>& g = GetGoles(local);
        for (uint32_t k = 0; k < g.count; ++k)
        {
            lanzadores[local ? 0 : 1].push_back(GetTaker(local, k));
            goles[local ? 0 : 1].push_back(g[k]);
        }
    }
    p->SetResultadoPenaltis(lanzadores[0], goles[0], lanzadores[1], goles[1]);
    // A kick scored by lot for a side without takers has nobody to credit:
    // the shoot-out still holds its winner.
    const auto gL = static_cast<int32_t>(CountGoals(m_arrGolesLocal, m_arrGolesLocal.count));
    const auto gV = static_cast<int32_t>(CountGoals(m_arrGolesVisitante, m_arrGolesVisitante.count));
    if (p->GetPenalties() && p->GetGolesPenalties(true) == p->GetGolesPenalties(false) && gL != gV)
        p->SetGolesPenaltis(gL, gV);
    QvnPartidoCompeticion().OnJugado(p);
}

void CQvnUIPenaltyWin::ShowStarters(bool local)
{
    if (InSimulator())
    {
        if (CQvnUITabla* t = local ? m_pTablaTitularesLocal : m_pTablaTitularesVisitante)
            t->SetVisible(true);
        m_uFlags &= ~kFlagsOculta;
        m_vPos = CQvEVector2(0.5f * (g_tLayoutRect.m_fRight - g_tLayoutRect.m_fLeft),
                             0.5f * (g_tLayoutRect.m_fBottom - g_tLayoutRect.m_fTop));
        FirePause(1);
        return;
    }
    if (CQvEUIElement* blur = local ? m_pBlurLocal : m_pBlurVisitante)
        AddAnimation()->Add(Tween(blur, kBlur, 3.0f, 0.0f, 0.25f));
}

void CQvnUIPenaltyWin::HideStarters(bool local)
{
    if (InSimulator())
    {
        if (CQvnUITabla* t = local ? m_pTablaTitularesLocal : m_pTablaTitularesVisitante)
            t->SetVisible(false);
        m_uFlags |= kFlagsOculta;
        m_vPos = CQvEVector2(std::max(g_tLayoutRect.m_fLeft - 660.0f, -600.0f), 0.0f);
        FirePause(0);
        return;
    }
    if (CQvEUIElement* blur = local ? m_pBlurLocal : m_pBlurVisitante)
        AddAnimation()->Add(Tween(blur, kBlur, 0.0f, 3.0f, 0.25f));
}

void CQvnUIPenaltyWin::OnNeedReFill(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnUIPenaltyWin*>(window);
    for (CQvnUITabla* t : {self->m_pTablaTitularesLocal, self->m_pTablaTitularesVisitante})
        if (t)
            t->SyncRows();
}

void CQvnUIPenaltyWin::OnNeedReFillFila(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnUIPenaltyWin*>(window);
    const int32_t fila = AttrNumber(self, "fila_drop");
    for (CQvnUITabla* t : {self->m_pTablaTitularesVisitante, self->m_pTablaTitularesLocal})
    {
        if (!t || !t->GetDescriptor())
            continue;
        const uint32_t n = std::min(t->GetDescriptor()->GetNumFilas(), t->GetNumRows());
        for (uint32_t r = 0; r < n; ++r)
            if (static_cast<int32_t>(r) != fila)
                t->RefreshRow(r);
    }
}

void CQvnUIPenaltyWin::OnSwapJugadores(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnUIPenaltyWin*>(window);
    const int32_t antiguo = AttrNumber(self, "swap_lanzador_antiguo");
    const int32_t nuevo = AttrNumber(self, "swap_lanzador_nuevo");
    const bool local = AttrNumber(self, "swap_lanzador_local") != 0;
    CQvnEquipo* e = self->GetEquipo(local);
    CQvnJugador* viejo = e && antiguo >= 0 ? e->GetJugadorPorTitularidad(static_cast<uint32_t>(antiguo)) : nullptr;
    CQvnJugador* entra = e && nuevo >= 0 ? e->GetJugadorPorTitularidad(static_cast<uint32_t>(nuevo)) : nullptr;
    TQvEDArray<CQvnJugador*>& lista = self->GetLanzadores(local);
    int32_t j = -1, k = -1;
    if (viejo && entra && lista.Find(viejo, j) && !lista.Find(entra, k))
    {
        lista[static_cast<uint32_t>(j)] = entra;
        CQvnUITabla* t = local ? self->m_pTablaLanzadoresLocal : self->m_pTablaLanzadoresVisitante;
        if (t)
        {
            // The row that shows kick j: its own row, or the single sudden-death row.
            const uint32_t row =
                self->m_uRondas <= RONDAS ? static_cast<uint32_t>(j) : static_cast<uint32_t>(j) + 1 - self->m_uRondas;
            if (self->m_uRondas <= RONDAS || static_cast<uint32_t>(j) + 1 == self->m_uRondas)
                t->RefreshRow(row);
        }
    }
    for (CQvnUITabla* t : {self->m_pTablaTitularesLocal, self->m_pTablaTitularesVisitante})
        if (t)
            t->SyncRows();
}

// ---------------------------------------------------------------------------
// The 3-D match's calls

namespace {

bool SideOf(const CQvSoccerTeam* team) { return team && team->m_iSide == 0; }

void OpenShootOut(CQvnEquipo* first, CQvnEquipo* second)
{
    if (!g_pQvEUI || g_pQvEUI->FindElement("penalties"))
        return;
    g_pQvEUI->AddElement(new CQvnUIPenaltyWin(first, second));
}

const CQvnJugador* Kicker(const CQvSoccerTeam* team, int32_t kick)
{
    CQvnUIPenaltyWin* w = OpenWindow();
    if (!w)
        return QvShootOutPitchKicker(team, kick);
    if (!team || kick < 0)
        return nullptr;
    const bool local = SideOf(team);
    // Only kicks that have been decided are taken.
    const uint32_t decided = std::min(w->GetGoles(local).count, w->GetFallos(local).count);
    return static_cast<uint32_t>(kick) < decided ? w->GetTaker(local, static_cast<uint32_t>(kick)) : nullptr;
}

bool KickPending(const CQvSoccerTeam* team, int32_t kick)
{
    CQvnUIPenaltyWin* w = OpenWindow();
    if (!w || !team || kick < 0 || w->m_bGuardado)
        return false;
    const bool local = SideOf(team);
    const uint32_t decided = std::min(w->GetGoles(local).count, w->GetFallos(local).count);
    if (static_cast<uint32_t>(kick) < decided)
        return false;
    // Waiting for a round's takers, or a kick still to be shown: its end
    // decides whether a new round opens.
    return w->m_bEdicion || w->m_uMostradosLocal < w->m_arrGolesLocal.count ||
           w->m_uMostradosVisitante < w->m_arrGolesVisitante.count;
}

bool FirstTeamKicks()
{
    CQvnUIPenaltyWin* w = OpenWindow();
    return !w || w->m_bEmpiezaLocal;
}

bool Result(int32_t teamIndex, int32_t kick, int32_t& result)
{
    CQvnUIPenaltyWin* w = OpenWindow();
    if (!w || kick < 1)
        return false;
    const bool local = teamIndex == 0;
    // The early end shortens the scored flags only: the shorter list counts.
    const uint32_t n = std::min(w->GetGoles(local).count, w->GetFallos(local).count);
    if (static_cast<uint32_t>(kick) > n)
        return false;
    result = w->GetFallos(local)[static_cast<uint32_t>(kick) - 1];
    return true;
}

void ShowKick(int32_t teamIndex, int32_t kick)
{
    if (CQvnUIPenaltyWin* w = OpenWindow(); w && kick >= 0)
        w->ShowKick(static_cast<uint32_t>(kick), teamIndex == 0);
}

const bool s_bInstalled = [] {
    QvnInstallPenaltyWinHooks();
    return true;
}();

} // namespace

void QvnInstallPenaltyWinHooks()
{
    g_pfnQvShootOutOpen = &OpenShootOut;
    g_pfnQvShootOutKicker = &Kicker;
    g_pfnQvShootOutFirstTeamKicks = &FirstTeamKicks;
    g_pfnQvShootOutResult = &Result;
    g_pfnQvShootOutShowKick = &ShowKick;
    g_pfnQvShootOutKickPending = &KickPending;
}
