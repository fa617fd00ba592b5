// Three small player widgets: a miniature pitch marking a player's
// demarcations, a small shirt in his club's kit with his number (and
// optionally his name and a rating badge), and his morale as up to five icons.
#pragma once

#include <cstdint>

#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIIcon.h"

class CQvnJugador;

class CQvnUIMiniCampo : public CQvEUIIcon
{
public:
    CQvnUIMiniCampo(CQvnJugador* jugador, float scale = 1.0f, const char* fieldImage = "alineacion\\campito",
                    bool bandas = true);
    CQvnUIMiniCampo(int32_t demarcacion, bool star, float scale = 1.0f, const char* fieldImage = "alineacion\\campito",
                    bool bandas = true);

    void Init(const char* fieldImage);
    // The band of his line (when shown), his secondary demarcations, then his main one on top.
    void SetPlayer(CQvnJugador* jugador);
    // A marker at the demarcation's place; nothing for "no demarcation".
    void AddIcon(int32_t demarcacion, bool star);

    static int32_t GetTypeId();

    float m_fScale;
    bool m_bBandas;
};

class CQvnUIMiniShirt : public CQvEUIElement
{
};

// The small shirt of the player on the element: his club's kit (the
// goalkeeper's for the first of the line-up), his number, and unless
// `noLabels` his name under it and a badge: his match rating points with
// `ratingBadge`, else his expected performance.
void BuildMiniShirt(CQvEUIElement* element, CQvnJugador* jugador, bool home, bool noLabels, bool ratingBadge);

class CQvnUIMoral : public CQvEUIElement
{
public:
    CQvnUIMoral();
    void Init(CQvnJugador* jugador);
    void Refresh();

    static int32_t GetTypeId();

    CQvnJugador* m_pJugador = nullptr;
};
