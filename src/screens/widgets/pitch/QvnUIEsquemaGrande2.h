#pragma once
// The large formation diagram of the match screens: a club's eleven on the
// pitch in perspective, in the kit it wears in the match, mirrored for the
// home side, each shirt with the player's marks of the match.
#include <cstdint>

#include "ui/QvEUIElement.h"

class CQvnEquipo;
class CQvnPartido;

class CQvnUIEsquemaGrande2 : public CQvEUIElement
{
public:
    // `firstKit`: the club's first kit (else its second); `shirts` is passed on to the shirts (1: their
    // badges show the match rating points).
    CQvnUIEsquemaGrande2(CQvnEquipo* club, const CQvnPartido* match, bool firstKit, bool mirrored, int32_t shirts);
};
