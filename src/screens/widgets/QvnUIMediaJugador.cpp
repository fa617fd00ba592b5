#include "screens/widgets/QvnUIMediaJugador.h"

#include <algorithm>
#include <cmath>

#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "screens/QvnUI.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

int32_t s_iMediaType = -1;

CQvEUIElement* MakeMedia() { return new CQvnUIMediaJugador(0.6666667f); }
CQvEUIElement* CopyMedia(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIMediaJugador&>(source);
    auto* copy = new CQvnUIMediaJugador(from.m_fScale);
    copy->m_pEquipo = from.m_pEquipo;
    copy->m_pJugador = from.m_pJugador;
    copy->m_fValue = from.m_fValue;
    copy->m_bRatePlayer = from.m_bRatePlayer;
    copy->m_iHalfStars = from.m_iHalfStars;
    return copy;
}

// Halves go down: the fraction must pass 0.5 to round up.
int32_t RoundHalfDown(float v) { return static_cast<int32_t>(std::ceil(v - 0.5f)); }

} // namespace

float QvnStarsForQuality(float quality, bool keeper)
{
    const float q = std::clamp(quality, 0.5f, 1.0f);
    static const float kOutfield[5][2] = {{0.5f, 0.55f}, {0.6f, 0.65f}, {0.7f, 0.75f}, {0.8f, 0.85f}, {0.9f, 0.95f}};
    static const float kKeeper[5][2] = {{0.48f, 0.52f}, {0.56f, 0.6f}, {0.64f, 0.68f}, {0.72f, 0.76f}, {0.8f, 0.84f}};
    float stars = 0.0f;
    for (const auto& step : keeper ? kKeeper : kOutfield)
        stars += q >= step[1] ? 1.0f : (q >= step[0] ? 0.5f : 0.0f);
    return stars;
}

float GetPlayerStars(CQvnJugador* player)
{
    if (!player)
        return 0.0f;
    return QvnStarsForQuality(player->GetCalidad(QVN_DEMARCACION_INDEFINIDA), player->GetPosicion() == 0);
}

int32_t CQvnUIMediaJugador::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iMediaType, "CQvnUIMediaJugador", &MakeMedia, &CopyMedia);
}

CQvnUIMediaJugador::CQvnUIMediaJugador(float scale) : m_fScale(scale)
{
    m_iType = GetTypeId();
    SetEnabled(false);
    QvnUI::SetAtlasImage(this, "estrellas_bg", 1.0f);
    m_fWidth *= scale;
    m_fHeight *= scale;
}

void CQvnUIMediaJugador::Rescale(float scale)
{
    // A scale of 0 would leave nothing to rescale from: the size is kept.
    if (m_fScale > 0.0f && scale > 0.0f)
    {
        m_fWidth = m_fWidth / m_fScale * scale;
        m_fHeight = m_fHeight / m_fScale * scale;
        m_fScale = scale;
    }
}

void CQvnUIMediaJugador::InitJugador(CQvnEquipo* team, CQvnJugador* player, float scale)
{
    m_pEquipo = team;
    m_pJugador = player;
    m_bRatePlayer = true;
    Rescale(scale);
    Refresh();
}

void CQvnUIMediaJugador::InitValue(float value, float scale)
{
    m_fValue = value;
    Rescale(scale);
    Refresh();
}

void CQvnUIMediaJugador::SetValue(float value, float)
{
    m_bRatePlayer = false;
    m_iHalfStars = value < 0.2f ? 2 : value < 0.4f ? 4 : value < 0.6f ? 6 : value < 0.8f ? 8 : 10;
    Refresh();
}

void CQvnUIMediaJugador::SetTeamValue(float value, float)
{
    m_bRatePlayer = false;
    static const float kSteps[9] = {0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f};
    int32_t half = 10;
    for (int32_t i = 0; i < 9; ++i)
        if (value < kSteps[i])
        {
            half = i + 1;
            break;
        }
    m_iHalfStars = half;
    Refresh();
}

void CQvnUIMediaJugador::Refresh()
{
    while (m_aChildren.count > 0)
    {
        CQvEUIElement* child = m_aChildren[m_aChildren.count - 1];
        RemoveElement(child);
        delete child;
    }
    const float stars =
        m_bRatePlayer ? GetPlayerStars(m_pJugador) : std::min(static_cast<float>(m_iHalfStars) * 0.5f, 5.0f);
    const int32_t full = RoundHalfDown(stars);
    const int32_t half = RoundHalfDown((stars - static_cast<float>(full)) * 2.0f);
    const int32_t empty = 5 - full - half;
    int32_t index = 0;
    for (const auto& [count, image] : {std::pair<int32_t, const char*>{full, "alineacion\\estrella-on"},
                                       {half, "alineacion\\estrella-half"},
                                       {empty, "alineacion\\estrella-off"}})
        for (int32_t i = 0; i < count; ++i, ++index)
        {
            auto* icon = new CQvEUIIcon();
            icon->m_Name = image;
            QvnUI::SetImageAndSize(icon, "on", image, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
            icon->m_vPos = CQvEVector2(13.0f * static_cast<float>(index), 0.0f);
            AddElement(icon);
        }
}
