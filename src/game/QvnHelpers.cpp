#include "game/QvnHelpers.h"

#include "club/QvnJugador.h"
#include "core/QvECrc32.h"
#include "game/QvnMain.h"

int32_t RandomUpTo(int32_t n)
{
    const uint32_t state = RandomNext();
    uint32_t d = static_cast<uint32_t>(n) + 1u;
    if (d <= 1)
        d = 1;
    return static_cast<int32_t>(state % d);
}

void RemoveJugadoresEquipo(TQvEDArray<CQvnJugador*>& encontrados, CQvnEquipo* team)
{
    TQvEDArray<CQvnJugador*> kept;
    for (uint32_t i = 0; i < encontrados.count; ++i)
    {
        CQvnJugador* player = encontrados[i];
        const int32_t id = player->m_iEquipo;
        CQvnEquipo* club = g_pQvnMain ? g_pQvnMain->GetEquipo(id) : nullptr;
        if (club != team)
            kept.Append(player);
    }
    encontrados = kept;
}

int32_t GetNivelCansancio(float factorRendimiento)
{
    // The bands of 10, 20 and 30 points apply to the loss of performance in
    // hundredths, so that the level rises as the factor falls below 1.0.
    const float perdida = (1.0f - factorRendimiento) * 100.0f;
    if (!(perdida >= 10.0f))
        return 0;
    if (perdida < 20.0f)
        return 1;
    if (perdida < 30.0f)
        return 2;
    return 3;
}
