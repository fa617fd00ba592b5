#include "match/view/QvnSoccerPlayerOverlayInfo.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvnMatchOverlayServices.h"
#include "match/view/QvnMatchReplay.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"

namespace {
// The pointer moving this far from the player closes his panel.
constexpr float kCloseDistance = 7.0f;

std::string KeyWithNumber(const char* key, int32_t value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s_%02d", key, value);
    return buffer;
}

CQvEString Upper(const char* text)
{
    CQvEString out;
    out.AssignUpper(CQvEString(text));
    return out;
}

CQvnEquipo* ClubOf(const CQvnJugador* jugador)
{
    return jugador && g_pQvnMain ? g_pQvnMain->GetEquipo(jugador->m_iEquipo) : nullptr;
}
} // namespace

CQvnSoccerPlayerOverlayInfo* CQvnSoccerPlayerOverlayInfo::Create(CQvSoccerPlayer* player)
{
    if (!player)
        return nullptr;
    // A second request for the same player's panel builds nothing.
    if (s_pCurrent && s_pCurrent->m_pPlayer == player && !s_pCurrent->IsClosing())
        return s_pCurrent;
    if (s_pCurrent)
        s_pCurrent->Close();
    return new CQvnSoccerPlayerOverlayInfo(player);
}

CQvnSoccerPlayerOverlayInfo::CQvnSoccerPlayerOverlayInfo(CQvSoccerPlayer* player) : m_pPlayer(player)
{
    s_pCurrent = this;
    m_uFlags |= FLAG_NOT_ACTIVE_WINDOW;
    m_fCreated = QvnSimApp().GetApplicationTime();
    const CQvnEquipo* club = ClubOf(player->m_pJugador);
    if (club && club->IsUserManaged())
        m_vPanelOffset = CQvEVector2(110.0f, 182.0f);
    QvnAddToTopLayer(this);
    BuildChildren();
}

CQvnSoccerPlayerOverlayInfo::~CQvnSoccerPlayerOverlayInfo()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

CQvEString CQvnSoccerPlayerOverlayInfo::FormatPerformance(float performance)
{
    const float scaled = performance * 100.0f;
    // Nearest, a half going down (toward zero for the 0..1 range).
    const int32_t value = static_cast<int32_t>(std::ceil(scaled - 0.5f));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%2d", value);
    return CQvEString(buffer);
}

void CQvnSoccerPlayerOverlayInfo::BuildChildren()
{
    CQvnJugador* jugador = m_pPlayer->m_pJugador;
    CQvnEquipo* club = ClubOf(jugador);
    const bool managed = club && club->IsUserManaged();
    const SQvnMatchWidgets& widgets = QvnMatchWidgets();

    m_pFrame = new CQvEUIFrame(0.0f, 0.0f, 290.0f, managed ? 203.0f : 100.0f, nullptr);
    QvnOverlayLabel(m_pFrame, 88.0f, 17.0f, 180.0f, 17.0f, m_pPlayer->GetName(), "LatoRegular", 24, GRAVITY_CENTRE);
    const int32_t demarcation = m_pPlayer->m_iDemarcacion;
    QvnOverlayLabel(m_pFrame, 88.0f, 38.0f, 180.0f, 11.0f,
                    CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(demarcation)).c_str(), "LatoRegular", 15,
                    GRAVITY_CENTRE);
    CQvEUIElement* bar = QvnOverlayBox(m_pFrame, 120.0f, 63.0f, 117.0f, 28.0f, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f),
                                       CQvEColor(1.0f, 1.0f, 1.0f, 0.5f));
    const float performance = club && jugador ? club->GetRendimientoJugador(jugador) : 0.0f;
    m_pValueLabel = new CQvEUILabel(-30.0f, 1.0f, 57.0f, 0.0f, FormatPerformance(performance).c_str());
    m_pValueLabel->SetTextFontTtf("LatoBold", 16);
    m_pValueLabel->SetColor(0xFFFFFFFFu);
    m_pValueLabel->m_uTextGravityX = GRAVITY_RIGHT;
    CQvEUIElement* gradient =
        widgets.createProgressGradient ? widgets.createProgressGradient(performance, m_pValueLabel) : nullptr;
    if (gradient)
    {
        gradient->m_vPos = CQvEVector2(32.0f, 6.0f);
        bar->AddElement(gradient);
    }
    bar->AddElement(m_pValueLabel);

    if (managed && jugador)
    {
        const CQvEColor line(1.0f, 1.0f, 1.0f, 0.5f);
        QvnOverlayBox(m_pFrame, 88.0f, 102.0f, 72.0f, 1.0f, line, line);
        QvnOverlayBox(m_pFrame, 183.0f, 102.0f, 72.0f, 1.0f, line, line);
        const char* icon = demarcation == jugador->m_aDemarcaciones[0] ? "alineacion\\demarcacion_campo_primary"
                           : jugador->SeDesenvuelveEnDemarcacion(demarcation)
                               ? "alineacion\\demarcacion_campo_secondary"
                               : "alineacion\\demarcacion_campo_pos";
        if (CQvEUIElement* image = widgets.createAtlasIcon ? widgets.createAtlasIcon(icon, 0.33f) : nullptr)
        {
            image->m_vPos = CQvEVector2(165.0f, 98.0f);
            m_pFrame->AddElement(image);
        }
        struct SRow
        {
            const char* key;
            float y;
            int32_t value;
        };
        const SRow rows[] = {{"SCR_TACTICAS_MODIFICADORES_PASE", 117.0f, jugador->m_iModificadorPase},
                             {"SCR_TACTICAS_MODIFICADORES_TIRO", 131.0f, jugador->m_iModificadorTiro},
                             {"SCR_TACTICAS_MODIFICADORES_CONDUCCION", 145.0f, jugador->m_iModificadorConduccion}};
        for (const SRow& row : rows)
        {
            QvnOverlayLabel(m_pFrame, 12.0f, row.y, 150.0f, 10.0f, Upper(Translate(row.key)).c_str(), "LatoRegular", 14,
                            GRAVITY_RIGHT);
            QvnOverlayLabel(m_pFrame, 175.0f, row.y, 150.0f, 10.0f,
                            Translate(KeyWithNumber(row.key, row.value).c_str()), "LatoRegular", 14, GRAVITY_LEFT);
        }
        QvnOverlayLabel(m_pFrame, 12.0f, 173.0f, 150.0f, 10.0f, Translate("SCR_TACTICAS_MODIFICADORES_ROL"),
                        "LatoRegular", 14, GRAVITY_RIGHT);
        QvnOverlayLabel(m_pFrame, 175.0f, 173.0f, 150.0f, 10.0f,
                        Translate(KeyWithNumber("MAIN_ROL", jugador->m_iRol).c_str()), "LatoRegular", 14, GRAVITY_LEFT);
    }
    if (widgets.addShine)
        widgets.addShine(m_pFrame, -100.0f, 0);
    QvnCarryOverlay(this, m_pFrame, GetScreenPosition(), 8, 0.0f, 0.0f);
}

CQvEVector2 CQvnSoccerPlayerOverlayInfo::GetScreenPosition() const
{
    const CQvEVector2 point = QvnScreenToInterface(ProjectToScreen(m_pPlayer->GetPosition()));
    return CQvEVector2(point.x + m_vPanelOffset.x, point.y + m_vPanelOffset.y);
}

void CQvnSoccerPlayerOverlayInfo::FadeOut()
{
    if (HasAttr("fading_out"))
        return;
    SetAttrNumber("fading_out", 1);
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(this, true, true);
}

void CQvnSoccerPlayerOverlayInfo::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    Update();
}

void CQvnSoccerPlayerOverlayInfo::Update()
{
    if (!g_pQvnSimMain || !QvnMatchStateAlive() || !QvnIsMatchPlayer(m_pPlayer))
    {
        FadeOut();
        return;
    }
    SetAbsPositionTopLeft(GetScreenPosition());
    m_fWidth = 1.0f;
    m_fHeight = 1.0f;
    m_vOffset = CQvEVector2(0.0f, 0.0f);
    m_fTextScaleX = m_fTextScaleY = 1.0f;
    const CQvEVector3 away = g_pQvMatchGameState->m_vPointed - m_pPlayer->GetPosition();
    if (away.Length() > kCloseDistance)
    {
        FadeOut();
        return;
    }
    const CQvnMatchReplay* replay = CQvnMatchReplay::Get(true);
    if (replay && replay->IsPlaying())
        FadeOut();
}

void CQvnSoccerPlayerOverlayInfo::Draw()
{
    if (!QvnMatchStateAlive() || !QvnIsMatchPlayer(m_pPlayer))
    {
        FadeOut();
        return;
    }
    QvnDrawOverWholeBuffer([this] {
        CQvEUIElement::Draw();
        m_pPlayer->DrawDisc();
    });
}
