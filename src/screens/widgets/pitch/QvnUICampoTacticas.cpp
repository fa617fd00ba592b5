#include "screens/widgets/pitch/QvnUICampoTacticas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvETranslate.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnCurrentGame.h"
#include "screens/QvnUI.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kPitchWidth = 462.0f;
constexpr float kPitchHeight = 692.0f;
constexpr uint32_t kFigurineFlag = 0x1000000;
const CQvEColor kTacticsWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kTacticsShadow(0.0f, 0.0f, 0.0f, 0.7333333f);
const CQvEColor kTacticsGrey(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);

// The zones' lines and lanes, first and last of each, in the order of E_IMBALANCE_ZONES.
const int32_t kImbalanceZones[NUM_IMBALANCE_ZONES][4] = {
    {9, 11, 3, 7}, {4, 8, 4, 6}, {4, 8, 0, 3}, {4, 8, 7, 10}, {1, 3, 4, 6}, {0, 3, 0, 3}, {0, 3, 7, 10},
};

float Tween() { return 0.25f; }

CQvEVector2 CentreOf(const CQvEUIElement* e)
{
    return e->m_vPos + CQvEVector2(e->m_fWidth * 0.5f, e->m_fHeight * 0.5f);
}

bool MatchStarted()
{
    const CQvnPartido* partido = QvnCurrentPartido();
    return partido && partido->IsPreparado();
}

uint32_t PackColour(const CQvEColor& colour, float alpha)
{
    CQvEColor c = colour;
    c.a = std::clamp(c.a * alpha, 0.0f, 1.0f);
    return c.ToARGB();
}

CQvEUILabel* FigurineLabel(const char* text, const char* font, int32_t size, const CQvEColor& colour)
{
    auto* label = new CQvEUILabel(text);
    QvnUI::SetTextParamsTtf(label, font, size, colour);
    label->m_uFlags |= kFigurineFlag;
    label->SetEnabled(false);
    return label;
}

} // namespace

// --- Figurine

void CQvnUIFigurineTacticas::SetJugador(CQvnJugador* jugador, CQvnUICampoTacticas* campo)
{
    m_pJugador = jugador;
    m_pCampo = campo;
    m_iNamePlacement = 2;
    CQvnEquipo* club = jugador ? jugador->GetEquipo() : nullptr;
    if (club && jugador)
    {
        int32_t line = 0, lane = 0;
        club->GetTactica().GetCasilla(jugador->GetTitularidad(), line, lane);
        m_tCasilla = {line, lane};
    }
    SetEnabled(false);
    auto* shirt = new CQvnUIMiniShirt();
    BuildMiniShirt(shirt, jugador, true, true, false);
    shirt->m_uPivot = shirt->m_uParentPivot = ALIGN_CENTRE;
    shirt->SetEnabled(false);
    shirt->m_uFlags |= kFigurineFlag;
    m_pShirt = shirt;
    // The figurine is as large as its shirt and placed by its centre.
    m_fWidth = shirt->m_fWidth;
    m_fHeight = shirt->m_fHeight;
    AddElement(shirt);
    m_pHitBox = new CQvEUIElement(0.0f, 0.0f, 40.0f, 56.0f, "");
    m_pHitBox->m_uPivot = m_pHitBox->m_uParentPivot = ALIGN_CENTRE;
    m_pHitBox->SetEnabled(true);
    AddElement(m_pHitBox);

    const char* name = jugador ? jugador->m_sNombreL.c_str() : "";
    const bool fit = jugador && jugador->CanPlayPartido(QvnCurrentPartido());
    m_pNameShadow = FigurineLabel(name, "LatoRegular", 16, kTacticsShadow);
    m_pName = FigurineLabel(name, "LatoRegular", 16, fit ? kTacticsGrey : CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    AddElement(m_pNameShadow);
    AddElement(m_pName);
    PlaceName();

    const int32_t first =
        jugador && jugador->GetDemarcacion(0) != 0 ? jugador->GetDemarcacion(0) : QVN_DEMARCACION_INDEFINIDA;
    const CQvEString demarcacion = CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(first));
    const float half = m_pShirt->m_fHeight * 0.5f;
    m_pDemarcacionShadow = FigurineLabel(demarcacion.c_str(), "LatoBlack", 14, kTacticsShadow);
    m_pDemarcacionShadow->m_uPivot = m_pDemarcacionShadow->m_uParentPivot = ALIGN_CENTRE;
    m_pDemarcacionShadow->m_vPos = CQvEVector2(2.0f, 2.0f - half);
    m_pDemarcacion = FigurineLabel(demarcacion.c_str(), "LatoBlack", 14, kTacticsGrey);
    m_pDemarcacion->m_uPivot = m_pDemarcacion->m_uParentPivot = ALIGN_CENTRE;
    m_pDemarcacion->m_vPos = CQvEVector2(0.0f, -half);
    AddElement(m_pDemarcacionShadow);
    AddElement(m_pDemarcacion);
    ShowDemarcacion(false);

    m_pHitBox->SetCallback(OnLeftButtonPress, &OnPress, this);
    m_pHitBox->SetCallback(OnLeftButtonRelease, &OnRelease, this);
    m_pHitBox->SetCallback(OnEnterMouse, &OnEnter, this);
    m_pHitBox->SetCallback(OnExitMouse, &OnExit, this);
}

void CQvnUIFigurineTacticas::PlaceName()
{
    const float w = m_fWidth, h = m_fHeight;
    const float lw = m_pName->m_fWidth, lh = m_pName->m_fHeight;
    float y = h + 12.0f;
    switch (m_iNamePlacement)
    {
    case 0: y = -20.0f - lh; break;
    case 1: y = -18.0f - 2.0f * lh; break;
    case 3: y = lh + h + 25.0f; break;
    default: break;
    }
    m_pName->m_vPos = CQvEVector2(w * 0.5f - lw * 0.5f, y);
    m_pNameShadow->m_vPos = m_pName->m_vPos + CQvEVector2(2.0f, 2.0f);
}

void CQvnUIFigurineTacticas::FitName(float room)
{
    const CQvEString whole = m_pJugador ? m_pJugador->m_sNombreL : CQvEString();
    for (CQvEUIElement* label : {m_pName, m_pNameShadow})
    {
        label->SetCaption(whole);
        label->ShortenCaption(room);
        label->ResizeToCaption();
    }
    PlaceName();
}

void CQvnUIFigurineTacticas::Raise(const char* event)
{
    m_sEvent = event;
    HandleEvent();
}

void CQvnUIFigurineTacticas::HandleEvent()
{
    const CQvEString& e = m_sEvent;
    switch (m_iState)
    {
    case 1:
        if (e == "figurine_unselected")
        {
            FadeTo(0.2f);
            m_iState = 0;
        }
        else if (e == "figurine_mouse_pressed")
        {
            FadeTo(1.0f);
            m_iState = 2;
            m_bPressedThisFrame = true;
        }
        return;
    case 0:
        if (e == "figurine_mouse_pressed")
        {
            FadeTo(1.0f);
            m_iState = 2;
            m_bPressedThisFrame = true;
        }
        else if (e == "figurine_selected")
        {
            FadeTo(1.0f);
            m_iState = 1;
            ShowDemarcacion(true);
        }
        return;
    case 2:
        if (e == "figurine_dragging_started")
        {
            ShowDemarcacion(true);
            m_iState = 3;
            if (m_pCampo)
                m_pCampo->OnFigurineDragging(this);
            const QvnAnim::SCubicBezier curve;
            QvnAnim::CQvnAnimSequencerParallel* steps = AddAnimation();
            steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::PosMouse(this), 1.0f, 0.0f, curve)->SetTime(Tween()));
            steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Scale(m_pShirt), 1.0f, 1.1f, curve)->SetTime(Tween()));
        }
        else if (e == "figurine_mouse_released" || e == "figurine_mouse_pressed" || e == "figurine_mouse_exit")
        {
            m_iState = 1;
            ShowDemarcacion(true);
        }
        return;
    case 3:
        if (e == "figurine_mouse_released")
        {
            // The drop: the pitch decides what it means.
            const CQvEUIElementRef alive(this);
            if (m_pCampo)
                m_pCampo->OnFigurineReleased(this);
            if (!alive.Get())
                return;
            m_iState = 1;
            ShowDemarcacion(true);
        }
        return;
    default: return;
    }
}

void CQvnUIFigurineTacticas::FadeTo(float alpha)
{
    ShowName(alpha == 1.0f);
    ShowDemarcacion(false);
    const float from = QvnUI::GetAlpha(m_pShirt);
    m_pShirt->AddAnimation(
        QvnAnim::MakeTween<float>(QvnAnim::UI::AlphaRecursive(m_pShirt), from, alpha, QvnAnim::SCubicBezier())
            ->SetTime(Tween()));
}

void CQvnUIFigurineTacticas::ShowName(bool show)
{
    const float to = show ? 1.0f : 0.0f;
    for (CQvEUIElement* label : {m_pName, m_pNameShadow})
        label->AddAnimation(QvnAnim::MakeTween<float>(QvnAnim::UI::AlphaText(label), QvnUI::GetAlphaText(label), to,
                                                      QvnAnim::SCubicBezier())
                                ->SetTime(Tween()));
}

void CQvnUIFigurineTacticas::ShowDemarcacion(bool show)
{
    SetDemarcacionLabels(m_tCasilla);
    const float to = show ? 1.0f : 0.0f;
    for (CQvEUIElement* label : {m_pDemarcacion, m_pDemarcacionShadow})
        label->AddAnimation(QvnAnim::MakeTween<float>(QvnAnim::UI::AlphaText(label), QvnUI::GetAlphaText(label), to,
                                                      QvnAnim::SCubicBezier())
                                ->SetTime(Tween()));
}

void CQvnUIFigurineTacticas::SetDemarcacionLabels(const SQvnCasilla& square)
{
    if (!m_pDemarcacion || !m_pJugador)
        return;
    const int32_t d = CQvnTactica::GetDemarcacionFromCasilla(square.line, square.lane);
    const CQvEString name = CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(d));
    m_pDemarcacion->SetCaption(name);
    m_pDemarcacionShadow->SetCaption(name);
    const int32_t first =
        m_pJugador->GetDemarcacion(0) != 0 ? m_pJugador->GetDemarcacion(0) : QVN_DEMARCACION_INDEFINIDA;
    CQvEColor colour(0.5f, 0.5f, 0.5f, 1.0f);
    if (d == first)
        colour = CQvEColor(0.972549f, 0.8039216f, 0.34509805f, 1.0f);
    else if (m_pJugador->SeDesenvuelveEnDemarcacion(d))
        colour = kTacticsWhite;
    // The text's alpha is the fades': only the colour changes.
    colour.a = QvnUI::GetAlphaText(m_pDemarcacion);
    QvnUI::SetTextColor(m_pDemarcacion, colour);
}

void CQvnUIFigurineTacticas::MoveTo(const CQvEVector2& target, bool selectAfterwards)
{
    const QvnAnim::SCubicBezier curve;
    auto* move = QvnAnim::CQvnAnimSequencerParallel::Create();
    move->Add(
        QvnAnim::MakeTween<CQvEVector2>(QvnAnim::UI::QvnPos(this, 4), CentreOf(this), target, curve)->SetTime(Tween()));
    move->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Scale(m_pShirt), 1.0f, 0.9f, curve)->SetTime(Tween()));
    if (!selectAfterwards)
    {
        AddAnimation(move);
        return;
    }
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(move);
    const CQvEUIElementRef self(this);
    steps->Add(QvnAnim::MakeCall([self] {
        if (auto* f = static_cast<CQvnUIFigurineTacticas*>(self.Get()); f && f->m_pCampo)
            f->m_pCampo->ShowSelector(f);
    }));
    AddAnimation(steps);
}

void CQvnUIFigurineTacticas::FrameMove(float dt)
{
    if (m_iState == 2 && !m_bPressedThisFrame)
        Raise("figurine_dragging_started");
    else if (m_iState == 3 && m_pCampo)
        SetDemarcacionLabels(m_pCampo->SquareUnderMouse());
    m_bPressedThisFrame = false;
    CQvEUIElement::FrameMove(dt);
}

void CQvnUIFigurineTacticas::OnPress(CQvEUIElement*, void* figurine)
{
    auto* self = static_cast<CQvnUIFigurineTacticas*>(figurine);
    self->Raise("figurine_mouse_pressed");
    if (self->m_pCampo)
        self->m_pCampo->OnFigurinePressed(self);
}

void CQvnUIFigurineTacticas::OnRelease(CQvEUIElement*, void* figurine)
{
    static_cast<CQvnUIFigurineTacticas*>(figurine)->Raise("figurine_mouse_released");
}

void CQvnUIFigurineTacticas::OnEnter(CQvEUIElement*, void* figurine)
{
    auto* self = static_cast<CQvnUIFigurineTacticas*>(figurine);
    if (!self->m_pCampo)
        return;
    if (self->m_iState == 1)
        self->m_pCampo->OnFigurineEnter(self);
    else if (self->m_iState == 0 && !self->m_pCampo->IsDragging())
        self->ShowName(true);
}

void CQvnUIFigurineTacticas::OnExit(CQvEUIElement*, void* figurine)
{
    auto* self = static_cast<CQvnUIFigurineTacticas*>(figurine);
    if (self->m_pCampo)
    {
        if (self->m_iState == 1)
            self->m_pCampo->OnFigurineExit();
        else if (self->m_iState == 0 && !self->m_pCampo->IsDragging())
            self->ShowName(false);
    }
    self->Raise("figurine_mouse_exit");
}

// --- Pitch

CQvnUICampoTacticas::CQvnUICampoTacticas()
{
    for (int32_t line = 0; line < kLines; ++line)
    {
        TQvEDArray<int32_t>& row = *m_arrLevels.AddNew();
        for (int32_t lane = 0; lane < kLanes; ++lane)
            row.Append(0);
    }
}

void CQvnUICampoTacticas::SetEquipo(CQvnEquipo* equipo)
{
    m_pEquipo = equipo;
    QvnUI::SetImageAndSize(this, "on", "tacticas\\campo", kTacticsWhite);
    m_fWidth = kPitchWidth;
    m_fHeight = kPitchHeight;
    QvnUI::SetImage(this, "tile", "tacticas\\campo_tactica_tilex4", kTacticsWhite);
    CQvEShader shader("DA_UI_Field");
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI_Field", "DA_UI_Field");
    CQvEUIImage& tile = GetOrCreateState("tile");
    if (const CQvEUIImage::SFrame* field = GetOrCreateState("on").FindFrame(0))
        QvESetShaderTexture(shader, 0, field->m_tTexture);
    if (const CQvEUIImage::SFrame* quarters = tile.FindFrame(0))
        QvESetShaderTexture(shader, 1, quarters->m_tTexture);
    tile.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    tile.m_tShader = shader;

    m_pOverlay = new CQvEUIElement(0.0f, 0.0f, m_fWidth, m_fHeight, "");
    m_pOverlay->SetEnabled(false);
    AddElement(m_pOverlay);
    m_pSelector = new CQvEUIIcon();
    QvnUI::SetImageAndSize(m_pSelector, "on", "mercado\\selector_equipo_externo", kTacticsWhite);
    m_pSelector->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_ROTATE;
    QvnUI::SetAlpha(m_pSelector, 0.0f);
    m_pSelector->SetEnabled(false);
    AddElement(m_pSelector);
    m_pFigurineLayer = new CQvEUIElement(0.0f, 0.0f, m_fWidth, m_fHeight, "");
    AddElement(m_pFigurineLayer);
    const uint32_t n = equipo ? std::min<uint32_t>(11, equipo->GetNumJugadores()) : 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        auto* figurine = new CQvnUIFigurineTacticas();
        m_arrFigurines.Append(figurine);
        figurine->SetJugador(equipo->GetJugadorPorTitularidad(i), this);
        m_pFigurineLayer->AddElement(figurine);
        QvnUI::SetPositionWithPivot(figurine, m_fWidth, m_fHeight * 0.5f, 4);
    }
    PlaceFigurines(false);
    m_pTopLayer = new CQvEUIElement(0.0f, 0.0f, m_fWidth, m_fHeight, "");
    m_pTopLayer->SetEnabled(false);
    AddElement(m_pTopLayer);
    m_pFigurineLayer->SetCallback(OnLeftButtonRelease, &OnLayerRelease, this);
}

void CQvnUICampoTacticas::OnLayerRelease(CQvEUIElement*, void* campo)
{
    auto* self = static_cast<CQvnUICampoTacticas*>(campo);
    self->HandleEvent("campo_mouse_released");
    self->ExecuteCallback("campo_pressed");
}

SQvnCasilla CQvnUICampoTacticas::SquareAt(const CQvEVector2& p) const
{
    SQvnCasilla s;
    const float cellH = m_fHeight / static_cast<float>(kLines);
    const float cellW = m_fWidth / static_cast<float>(kLanes);
    s.line = cellH > 0.0f ? kLines - 1 - static_cast<int32_t>(std::trunc(p.y / cellH)) : 0;
    s.lane = cellW > 0.0f ? static_cast<int32_t>(std::trunc(p.x / cellW)) : 0;
    s.line = std::clamp(s.line, 0, kLines - 1);
    s.lane = std::clamp(s.lane, 0, kLanes - 1);
    return s;
}

SQvnCasilla CQvnUICampoTacticas::SquareUnderMouse() const
{
    const CQvEVector2 mouse = g_pQvEUI ? g_pQvEUI->m_vMouse : CQvEVector2(0.0f, 0.0f);
    return SquareAt(mouse - GetAbsPosition());
}

CQvEVector2 CQvnUICampoTacticas::SquareCentre(const SQvnCasilla& s) const
{
    return CQvEVector2(static_cast<float>(s.lane) * m_fWidth / kLanes + m_fWidth / 22.0f,
                       static_cast<float>(kLines - 1 - s.line) * m_fHeight / kLines + m_fHeight / 24.0f);
}

CQvnUIFigurineTacticas* CQvnUICampoTacticas::FigurineAt(const SQvnCasilla& square, bool& found) const
{
    for (CQvnUIFigurineTacticas* f : m_arrFigurines)
        if (f->m_tCasilla == square)
        {
            found = true;
            return f;
        }
    found = false;
    return nullptr;
}

CQvnUIFigurineTacticas* CQvnUICampoTacticas::Selected() const
{
    return m_uSelected < m_arrFigurines.count ? m_arrFigurines[m_uSelected] : nullptr;
}

void CQvnUICampoTacticas::PlaceFigurines(bool animated)
{
    Unselect();
    for (CQvnUIFigurineTacticas* f : m_arrFigurines)
    {
        if (!m_pEquipo || !f->m_pJugador)
            continue;
        int32_t line = 0, lane = 0;
        m_pEquipo->GetTactica().GetCasilla(m_pEquipo->GetTitularidadJugador(f->m_pJugador), line, lane);
        if (animated)
            MoveFigurineTo(f, line, lane);
        else
            QvnUI::SetPositionWithPivot(f, SquareCentre({line, lane}), 4);
    }
    ReorderFigurines();
    FitNames();
    RebuildImbalance();
}

void CQvnUICampoTacticas::FitNames()
{
    // Names stand centred under their shirts: each one no wider than the way to the nearest figurine on its
    // line (a small window's text is larger than the pitch was laid out for).
    const float lane = m_fWidth / kLanes;
    for (CQvnUIFigurineTacticas* f : m_arrFigurines)
    {
        int32_t nearest = kLanes;
        for (const CQvnUIFigurineTacticas* other : m_arrFigurines)
            if (other != f && other->m_tCasilla.line == f->m_tCasilla.line)
                nearest = std::min(nearest, std::abs(other->m_tCasilla.lane - f->m_tCasilla.lane));
        f->FitName(static_cast<float>(nearest) * lane - 6.0f);
    }
}

void CQvnUICampoTacticas::ReorderFigurines()
{
    if (!m_pEquipo)
        return;
    CQvnJugador* selected = Selected() ? Selected()->m_pJugador : nullptr;
    std::vector<CQvnUIFigurineTacticas*> order(m_arrFigurines.begin(), m_arrFigurines.end());
    std::stable_sort(order.begin(), order.end(), [this](CQvnUIFigurineTacticas* a, CQvnUIFigurineTacticas* b) {
        return m_pEquipo->GetTitularidadJugador(a->m_pJugador) < m_pEquipo->GetTitularidadJugador(b->m_pJugador);
    });
    for (uint32_t i = 0; i < order.size(); ++i)
    {
        m_arrFigurines[i] = order[i];
        if (order[i]->m_pJugador == selected)
            m_uSelected = i;
    }
}

void CQvnUICampoTacticas::SelectIndex(uint32_t index)
{
    if (index < m_arrFigurines.count)
        SelectFigurine(m_arrFigurines[index]);
}

void CQvnUICampoTacticas::HoverIndex(uint32_t index)
{
    if (index < m_arrFigurines.count)
        OnFigurineEnter(m_arrFigurines[index]);
}

void CQvnUICampoTacticas::Unselect()
{
    HandleEvent("campo_unselected");
    for (CQvnUIFigurineTacticas* f : m_arrFigurines)
        f->ShowDemarcacion(false);
}

void CQvnUICampoTacticas::HandleEvent(const char* event)
{
    m_sEvent = event;
    const CQvEString e = m_sEvent;
    switch (m_iState)
    {
    case 0:
        if (e == "figurine_selected")
            Select();
        return;
    case 1:
        if (e == "campo_mouse_released" || e == "campo_unselected")
            UnselectAll();
        else if (e == "figurine_selected")
            Select();
        else if (e == "figurine_dragging")
            StartDrag();
        return;
    case 2:
        if (e == "figurine_drop_square")
            DropOnSquare();
        else if (e == "figurine_drop_figurine")
            DropOnFigurine();
        return;
    case 3: Select(); return;
    case 4:
        if (e == "campo_unselected")
            UnselectAll();
        else
            Select();
        return;
    default: return;
    }
}

void CQvnUICampoTacticas::Select()
{
    m_iState = 1;
    if (CQvnUIFigurineTacticas* f = Selected())
    {
        ShowSelector(f);
        RateSquares(f->m_pJugador);
    }
}

void CQvnUICampoTacticas::UnselectAll()
{
    for (CQvnUIFigurineTacticas* f : m_arrFigurines)
        f->Raise("figurine_selected");
    m_iState = 0;
    OnFigurineExit();
}

void CQvnUICampoTacticas::StartDrag()
{
    if (CQvnUIFigurineTacticas* f = Selected())
        QvnUI::ChangeParent(f, m_pTopLayer);
    m_iState = 2;
}

void CQvnUICampoTacticas::SelectFigurine(CQvnUIFigurineTacticas* figurine)
{
    bool found = false;
    for (uint32_t i = 0; i < m_arrFigurines.count; ++i)
    {
        CQvnUIFigurineTacticas* g = m_arrFigurines[i];
        if (g == figurine)
        {
            g->Raise("figurine_selected");
            g->ShowDemarcacion(true);
            m_uSelected = i;
            found = true;
        }
        else
        {
            g->Raise("figurine_unselected");
            g->ShowDemarcacion(false);
        }
    }
    if (found)
        HandleEvent("figurine_selected");
}

void CQvnUICampoTacticas::OnFigurinePressed(CQvnUIFigurineTacticas* figurine)
{
    SelectFigurine(figurine);
    ExecuteCallback("figurine_pressed");
}

void CQvnUICampoTacticas::OnFigurineDragging(CQvnUIFigurineTacticas*) { HandleEvent("figurine_dragging"); }

void CQvnUICampoTacticas::OnFigurineReleased(CQvnUIFigurineTacticas* figurine)
{
    const CQvEVector2 mouse = g_pQvEUI ? g_pQvEUI->m_vMouse : CQvEVector2(0.0f, 0.0f);
    const CQvEVector2 local = mouse - GetAbsPosition();
    m_bDropInside = local.x >= 0.0f && local.y >= 0.0f && local.x < m_fWidth && local.y < m_fHeight;
    m_tDropSquare = SquareAt(local);
    m_pDropped = figurine;
    bool found = false;
    m_pDropTarget = FigurineAt(m_tDropSquare, found);
    HandleEvent(found ? "figurine_drop_figurine" : "figurine_drop_square");
}

void CQvnUICampoTacticas::DeriveRole(CQvnJugador* jugador, int32_t index)
{
    if (!jugador || !m_pEquipo)
        return;
    const int32_t d = m_pEquipo->GetTactica().GetDemarcacionParaIndice(index);
    jugador->m_iRol = CQvnTactica::GetRolDemarcacion(d, CQvnTactica::GetTendenciaRol(jugador->m_iRol));
}

void CQvnUICampoTacticas::DropOnSquare()
{
    CQvnUIFigurineTacticas* f = m_pDropped;
    if (!f || !m_pEquipo)
        return;
    QvnUI::ChangeParent(f, m_pFigurineLayer);
    const int32_t index = m_pEquipo->GetTitularidadJugador(f->m_pJugador);
    // The goalkeeper keeps his square.
    if (index != 0 && m_bDropInside)
    {
        f->MoveTo(SquareCentre(m_tDropSquare), false);
        f->m_tCasilla = m_tDropSquare;
        ExecuteCallback("campo_jugador_en_casilla");
    }
    else
        f->MoveTo(SquareCentre(f->m_tCasilla), !m_bDropInside);
    DeriveRole(f->m_pJugador, index);
    FitNames();
    RebuildImbalance();
    m_iState = 3;
    HandleEvent(m_sEvent.c_str());
}

void CQvnUICampoTacticas::DropOnFigurine()
{
    CQvnUIFigurineTacticas* f = m_pDropped;
    CQvnUIFigurineTacticas* g = m_pDropTarget;
    if (!f || !g || !m_pEquipo)
        return;
    QvnUI::ChangeParent(f, m_pFigurineLayer);
    const CQvnPartido* partido = QvnCurrentPartido();
    const int32_t fIndex = m_pEquipo->GetTitularidadJugador(f->m_pJugador);
    const int32_t gIndex = m_pEquipo->GetTitularidadJugador(g->m_pJugador);
    const bool refused = MatchStarted() && ((fIndex == 0 && !g->m_pJugador->CanPlayPartido(partido)) ||
                                            (!f->m_pJugador->CanPlayPartido(partido) && gIndex == 0));
    if (refused)
    {
        f->MoveTo(SquareCentre(f->m_tCasilla), false);
        DeriveRole(f->m_pJugador, fIndex);
        m_iState = 3;
    }
    else
    {
        m_iState = 4;
        if (g == f)
        {
            f->MoveTo(SquareCentre(m_tDropSquare), false);
            f->m_tCasilla = m_tDropSquare;
        }
        else
        {
            MoveFigurineTo(g, f->m_tCasilla.line, f->m_tCasilla.lane);
            DeriveRole(g->m_pJugador, fIndex);
            f->MoveTo(SquareCentre(m_tDropSquare), false);
            f->m_tCasilla = m_tDropSquare;
            m_pEquipo->SwapTitularidades(g->m_pJugador, f->m_pJugador);
            g->m_pJugador->GetMoral().ActualizarModificadorDemarcacion();
            f->m_pJugador->GetMoral().ActualizarModificadorDemarcacion();
            ReorderFigurines();
            for (uint32_t i = 0; i < m_arrFigurines.count; ++i)
                if (m_arrFigurines[i] == f)
                    m_uSelected = i;
            ExecuteCallback("campo_swap_titulares");
        }
    }
    if (CQvnUIFigurineTacticas* s = Selected())
        DeriveRole(s->m_pJugador, m_pEquipo->GetTitularidadJugador(s->m_pJugador));
    FitNames();
    HandleEvent(m_sEvent.c_str());
}

void CQvnUICampoTacticas::MoveFigurineTo(CQvnUIFigurineTacticas* f, int32_t line, int32_t lane)
{
    if (!f)
        return;
    f->m_tCasilla = {line, lane};
    const CQvEVector2 half(f->m_fWidth * 0.5f, f->m_fHeight * 0.5f);
    const CQvEVector2 to = GetAbsPosition() + SquareCentre(f->m_tCasilla) - half;
    f->AddAnimation(
        QvnAnim::MakeTween<CQvEVector2>(QvnAnim::UI::AbsPos(f), f->GetAbsPosition(), to, QvnAnim::SCubicBezier())
            ->SetTime(0.25f));
}

void CQvnUICampoTacticas::ComputeLevels(const float (&values)[kLines][kLanes], float best,
                                        int32_t (&levels)[kLines][kLanes])
{
    float low = 1.0f;
    for (int32_t line = 0; line < kLines; ++line)
        for (int32_t lane = 0; lane < kLanes; ++lane)
            // The goalkeeper's square does not set the floor.
            if (!(line == 0 && lane == 5))
                low = std::min(low, values[line][lane]);
    const float range = best - low;
    for (int32_t line = 0; line < kLines; ++line)
        for (int32_t lane = 0; lane < kLanes; ++lane)
        {
            const float d = values[line][lane] - low;
            levels[line][lane] = d > 0.75f * range ? 3 : d > 0.5f * range ? 2 : d > 0.25f * range ? 1 : 0;
        }
}

void CQvnUICampoTacticas::RateSquares(CQvnJugador* p)
{
    CQvnEquipo* club = p ? p->GetEquipo() : nullptr;
    if (!club)
        club = m_pEquipo;
    float values[kLines][kLanes] = {};
    for (int32_t line = 0; line < kLines; ++line)
        for (int32_t lane = 0; lane < kLanes; ++lane)
        {
            const int32_t d = CQvnTactica::GetDemarcacionFromCasilla(line, lane);
            values[line][lane] = club && p ? club->GetRendimientoJugadorEnDemarcacion(p, d, true, true) : 0.0f;
        }
    const int32_t first = p && p->GetDemarcacion(0) != 0 ? p->GetDemarcacion(0) : QVN_DEMARCACION_INDEFINIDA;
    const float best = club && p ? club->GetRendimientoJugadorEnDemarcacion(p, first, true, true) : 0.0f;
    int32_t levels[kLines][kLanes] = {};
    ComputeLevels(values, best, levels);
    for (int32_t line = 0; line < kLines; ++line)
        for (int32_t lane = 0; lane < kLanes; ++lane)
            m_arrLevels[line][lane] = levels[line][lane];
}

void CQvnUICampoTacticas::ShowSelector(CQvnUIFigurineTacticas* f)
{
    if (!m_pSelector || !f)
        return;
    CQvEUIImage& on = m_pSelector->GetOrCreateState("on");
    const float alpha = QvnUI::GetAlpha(m_pSelector);
    const float angle = on.m_fAngle;
    QvnUI::SetImageAndSize(m_pSelector, "on", "mercado\\selector_equipo_externo", kTacticsWhite);
    CQvEUIImage& again = m_pSelector->GetOrCreateState("on");
    again.m_uPaint = CQvEUIImage::E_BITMAP_ROTATE;
    again.m_fAngle = angle;
    QvnUI::SetAlpha(m_pSelector, alpha);
    StopAnimation(m_uSelectorAnim);
    const QvnAnim::SCubicBezier curve;
    QvnAnim::CQvnAnimSequencerParallel* steps = QvnAnim::CQvnAnimSequencerParallel::Create();
    const CQvEVector2 centre = f->GetAbsPosition(4) - GetAbsPosition();
    if (alpha > 0.1f)
        steps->Add(QvnAnim::MakeTween<CQvEVector2>(QvnAnim::UI::QvnPos(m_pSelector, 4), CentreOf(m_pSelector),
                                                   SquareCentre(f->m_tCasilla), curve)
                       ->SetTime(0.125f));
    else
    {
        QvnUI::SetPositionWithPivot(m_pSelector, centre, 4);
        const float w = m_pSelector->m_fWidth, h = m_pSelector->m_fHeight;
        steps->Add(
            QvnAnim::MakeTween<float>(QvnAnim::UI::Height(m_pSelector, true), h * 1.5f, h, curve)->SetTime(0.125f));
        steps->Add(
            QvnAnim::MakeTween<float>(QvnAnim::UI::Width(m_pSelector, true), w * 1.5f, w, curve)->SetTime(0.125f));
    }
    steps->Add(QvnAnim::FadeIn(m_pSelector, curve)->SetTime(0.125f));
    m_uSelectorAnim = AddAnimation(steps);
    if (!(m_fSoundDelay > 0.0f))
    {
        PlaySound("over");
        m_fSoundDelay = 0.1f;
    }
}

void CQvnUICampoTacticas::OnFigurineEnter(CQvnUIFigurineTacticas* f)
{
    if (!f)
        return;
    if (m_iState == 0)
    {
        SetAttrNumber("Over_figurine_titularidad", f->m_pJugador ? f->m_pJugador->GetTitularidad() : -1);
        ExecuteCallback("Over_figurine");
        ShowSelector(f);
    }
    else if (m_iState == 1)
    {
        f->ShowName(true);
        for (CQvnUIFigurineTacticas* g : m_arrFigurines)
            if (g != f && g != Selected())
                g->ShowName(false);
    }
}

void CQvnUICampoTacticas::OnFigurineExit()
{
    if (m_iState == 1)
    {
        for (CQvnUIFigurineTacticas* g : m_arrFigurines)
            if (g != Selected())
                g->ShowName(false);
    }
    else if (m_pSelector)
    {
        StopAnimation(m_uSelectorAnim);
        QvnAnim::CQvnAnimSequencerParallel* steps = QvnAnim::CQvnAnimSequencerParallel::Create();
        steps->Add(QvnAnim::FadeOut(m_pSelector, QvnAnim::SCubicBezier())->SetTime(0.25f));
        m_uSelectorAnim = AddAnimation(steps);
    }
    ExecuteCallback("Exit_figurine");
}

void CQvnUICampoTacticas::RebuildImbalance()
{
    for (CQvEUIElement* box : m_arrImbalance)
    {
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(box, true, true);
        else
        {
            if (box->m_pParent)
                box->m_pParent->RemoveElement(box);
            delete box;
        }
    }
    m_arrImbalance.SetCount(0);
    if (!m_pEquipo || !m_pOverlay)
        return;
    const float cellW = m_fWidth / kLanes;
    const float cellH = m_fHeight / kLines;
    for (int32_t zone = 0; zone < NUM_IMBALANCE_ZONES; ++zone)
    {
        if (m_pEquipo->GetTactica().IsZonaOcupada(zone))
            continue;
        const int32_t* z = kImbalanceZones[zone];
        auto* box = new CQvEUIElement(static_cast<float>(z[2]) * cellW, static_cast<float>(kLines - 1 - z[1]) * cellH,
                                      static_cast<float>(z[3] - z[2] + 1) * cellW,
                                      static_cast<float>(z[1] - z[0] + 1) * cellH, "");
        box->m_Name = CQvEString::FromFormat("imbalance_%d", zone);
        box->SetEnabled(false);
        CQvEUIImage& on = box->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = CQvEColor(1.0f, 0.0f, 0.0f, 0.4f);
        on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        on.m_iBorderWidth = 1;
        for (const bool shadow : {true, false})
        {
            auto* label = new CQvEUILabel(Translate("SCR_TACTICAS_DESEQUILIBRIO"));
            QvnUI::SetTextParamsTtf(label, "LatoRegular", 16, shadow ? kTacticsShadow : kTacticsGrey);
            label->m_fWidth = 120.0f;
            label->m_uPivot = label->m_uParentPivot = ALIGN_CENTRE;
            label->m_vPos = shadow ? CQvEVector2(2.0f, 2.0f) : CQvEVector2(0.0f, 0.0f);
            label->SetEnabled(false);
            box->AddElement(label);
        }
        AddElement(box);
        m_arrImbalance.Append(box);
    }
    for (CQvEUIElement* box : m_arrImbalance)
        QvnUI::ChangeParent(box, m_pOverlay);
}

void CQvnUICampoTacticas::SortByPitch()
{
    if (!m_pEquipo)
        return;
    std::vector<CQvnUIFigurineTacticas*> groups[4];
    for (int32_t line = 0; line < kLines; ++line)
        for (int32_t lane = kLanes - 1; lane >= 0; --lane)
        {
            bool found = false;
            CQvnUIFigurineTacticas* f = FigurineAt({line, lane}, found);
            if (!found)
                continue;
            const int32_t pos = std::clamp(CQvnTactica::GetPosicionFromCasilla(line, lane), 0, 3);
            groups[pos].push_back(f);
        }
    std::vector<CQvnUIFigurineTacticas*> order;
    for (const auto& group : groups)
        order.insert(order.end(), group.begin(), group.end());
    // Figurines sharing a square are kept, after the others.
    for (CQvnUIFigurineTacticas* f : m_arrFigurines)
        if (std::find(order.begin(), order.end(), f) == order.end())
            order.push_back(f);
    CQvnJugador* selected = Selected() ? Selected()->m_pJugador : nullptr;
    for (uint32_t i = 0; i < order.size(); ++i)
    {
        m_arrFigurines[i] = order[i];
        CQvnJugador* there = m_pEquipo->GetJugadorPorTitularidad(i);
        if (there && there != order[i]->m_pJugador)
            m_pEquipo->SwapTitularidades(there, order[i]->m_pJugador);
        if (order[i]->m_pJugador == selected)
            m_uSelected = i;
    }
    CQvnTactica& tactica = m_pEquipo->GetTactica();
    if (tactica.m_iNumPredefEsquema == QVN_ESQ_PERSONALIZADO &&
        tactica.m_uEsquemaPersSel < tactica.m_arrTacticaPers.count)
    {
        TQvEDArray<TPlayerPos>& squares = tactica.m_arrTacticaPers[tactica.m_uEsquemaPersSel];
        squares.SetCount(0);
        for (CQvnUIFigurineTacticas* f : order)
            squares.Append(TPlayerPos{f->m_tCasilla.line, f->m_tCasilla.lane});
    }
    for (CQvnJugador* j : m_pEquipo->m_arrJugadores)
        if (j)
            j->ClearCache();
}

void CQvnUICampoTacticas::FrameMove(float dt)
{
    if (m_iState == 2 && g_pQvEUI)
        if (CQvnUIFigurineTacticas* f = Selected())
            f->SetAbsPosition(g_pQvEUI->m_vMouse - CQvEVector2(f->m_fWidth * 0.5f, f->m_fHeight * 0.5f), 0, 0);
    if (m_pSelector)
    {
        CQvEUIImage& on = m_pSelector->GetOrCreateState("on");
        on.m_fAngle = std::fmod(on.m_fAngle + 0.3f * dt, 6.2831855f);
        if (on.m_fAngle < 0.0f)
            on.m_fAngle += 6.2831855f;
    }
    if (m_fSoundDelay > 0.0f)
        m_fSoundDelay -= dt;
    CQvEUIElement::FrameMove(dt);
}

void CQvnUICampoTacticas::Draw()
{
    CQvEUIImage* on = GetState("on");
    CQvEUIImage* tile = GetState("tile");
    const CQvEUIImage::SFrame* field = on ? on->FindFrame(0) : nullptr;
    const CQvEUIImage::SFrame* quarters = tile ? tile->FindFrame(0) : nullptr;
    if (m_iState == 0 || !field || !quarters || tile->m_tShader.IsEmpty())
    {
        CQvEUIElement::Draw();
        return;
    }
    g_t2DTools.Flush();
    const CQvEBox2 box = GetAbsBox();
    const CQvEVector2 topLeft = g_pQvEUI ? g_pQvEUI->LayoutToPixels(box.min.x, box.min.y) : box.min;
    const CQvEVector2 bottomRight = g_pQvEUI ? g_pQvEUI->LayoutToPixels(box.max.x, box.max.y) : box.max;
    const CQvEVector2 size = bottomRight - topLeft;
    const CQvEBox2& ft = field->m_tTexRect;
    const CQvEBox2& qt = quarters->m_tTexRect;
    const float qw = (qt.max.x - qt.min.x) * 0.5f;
    const float qh = (qt.max.y - qt.min.y) * 0.5f;
    const uint32_t colour = PackColour(on->m_tColorFill, GetAlphaInHierarchy());
    CQvEShader shader = tile->m_tShader;
    for (int32_t row = 0; row < kLines; ++row)
        for (int32_t column = 0; column < kLanes; ++column)
        {
            const float fx0 = static_cast<float>(column) / kLanes, fx1 = static_cast<float>(column + 1) / kLanes;
            const float fy0 = static_cast<float>(row) / kLines, fy1 = static_cast<float>(row + 1) / kLines;
            const float x[4] = {(topLeft.x + size.x * fx0) * g_tDeviceApp.m_fScale2DX,
                                (topLeft.x + size.x * fx1) * g_tDeviceApp.m_fScale2DX,
                                (topLeft.x + size.x * fx0) * g_tDeviceApp.m_fScale2DX,
                                (topLeft.x + size.x * fx1) * g_tDeviceApp.m_fScale2DX};
            const float y[4] = {(topLeft.y + size.y * fy0) * g_tDeviceApp.m_fScale2DY,
                                (topLeft.y + size.y * fy0) * g_tDeviceApp.m_fScale2DY,
                                (topLeft.y + size.y * fy1) * g_tDeviceApp.m_fScale2DY,
                                (topLeft.y + size.y * fy1) * g_tDeviceApp.m_fScale2DY};
            const float u0 = ft.min.x + (ft.max.x - ft.min.x) * fx0, u1 = ft.min.x + (ft.max.x - ft.min.x) * fx1;
            const float v0 = ft.min.y + (ft.max.y - ft.min.y) * fy0, v1 = ft.min.y + (ft.max.y - ft.min.y) * fy1;
            const float u[4] = {u0, u1, u0, u1};
            const float v[4] = {v0, v0, v1, v1};
            // The quarter of the tile picture: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
            const int32_t level = m_arrLevels[kLines - 1 - row][column];
            const float tu = qt.min.x + qw * static_cast<float>(level % 2);
            const float tv = qt.min.y + qh * static_cast<float>(level / 2);
            const float su[4] = {tu, tu + qw, tu, tu + qw};
            const float sv[4] = {tv, tv, tv + qh, tv + qh};
            CQvE2DTools::WriteCorners2(g_tVertexBuffer2D, x, y, u, v, su, sv, colour);
            g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX2, plat::D3DPT_TRIANGLESTRIP, 2, &shader);
        }
    g_t2DTools.Flush();
}
