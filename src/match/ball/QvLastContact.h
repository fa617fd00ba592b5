// What the ball remembers of its last contact, as the restart's comments read it.
#pragma once

#include <string>

#include "core/math/QvEMath.h"

class CQvBall;
class CQvCamp;
class CQvSoccerPlayer;

struct SLastContact
{
    CQvSoccerPlayer* shooter = nullptr;
    std::string animation;
    bool byAnimation = false;
    bool firstTime = false;
    bool shot = false;
    bool pass = false;
    CQvEVector3 origin{0.0f, 0.0f, 0.0f};
};

// Empty when somebody touched the ball after the last kick.
SLastContact ReadLastContact(const CQvBall* ball, const CQvCamp* camp);
