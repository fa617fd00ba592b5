// A country's flag from the image atlas, and a large shirt in a player's kit
// colours with his shirt number.
#pragma once

#include <cstdint>

#include "club/QvnEquipo.h"
#include "ui/controls/QvEUIIcon.h"

class CQvnJugador;

class CQvnUIFlag : public CQvEUIIcon
{
public:
    explicit CQvnUIFlag(int32_t countryId = 0, float scale = 1.0f);

    // The flag "flags\flag_<country code>" at its picture's size times the scale.
    void Set(int32_t countryId, float scale = 1.0f);

    static int32_t GetTypeId();
};

class CQvnUIBigShirt : public CQvEUIElement
{
public:
    explicit CQvnUIBigShirt(CQvnJugador* player = nullptr, bool home = true);

    // The shirt of the player in his club's home or away kit, or in the kit given.
    void Init(CQvnJugador* player, bool home, const CQvnEquipo::SLayout* kit);
    // Builds the shirt again for the player in his club's kit.
    void SetPlayer(CQvnJugador* player, bool home = true);
    // The same in a kit of the caller's (a match team's).
    void SetPlayerWithKit(CQvnJugador* player, bool home, const CQvnEquipo::SLayout* kit);

    // The tinted layer (the first child): the background and the kit's template through the club's shader.
    CQvEUIElement* GetTinted() const { return m_aChildren.count > 0 ? m_aChildren[0] : nullptr; }

    static int32_t GetTypeId();
};
