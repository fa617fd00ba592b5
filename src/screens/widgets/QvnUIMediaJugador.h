// A rating as five stars, each full, half or empty, on a star background:
// a player's from his quality in his own demarcation, or a club's, a squad's
// or a staff member's from a value between 0 and 1.
#pragma once

#include <cstdint>

#include "ui/QvEUIElement.h"

class CQvnEquipo;
class CQvnJugador;

// Stars for a quality in the player's own demarcation (clamped to [0.5, 1]);
// goalkeepers' steps are lower.
float QvnStarsForQuality(float quality, bool keeper);
// The player's rating in stars, 0.5 to 5 in steps of 0.5.
float GetPlayerStars(CQvnJugador* player);

class CQvnUIMediaJugador : public CQvEUIElement
{
public:
    explicit CQvnUIMediaJugador(float scale = 0.6666667f);

    void InitJugador(CQvnEquipo* team, CQvnJugador* player, float scale);
    void InitValue(float value, float scale);
    // A staff member's quality: whole stars only.
    void SetValue(float value, float scale);
    // A club's or a squad's quality, in half stars from 0.5 upwards.
    void SetTeamValue(float value, float scale);
    void Refresh();

    static int32_t GetTypeId();

    CQvnEquipo* m_pEquipo = nullptr;
    CQvnJugador* m_pJugador = nullptr;
    float m_fValue = 0.0f;
    bool m_bRatePlayer = false;
    float m_fScale = 1.0f;
    int32_t m_iHalfStars = 0;

private:
    void Rescale(float scale);
};
