// The game's type registry: the engine's types followed by the objects of
// the match scene, their value structures and the game's option keys.
#pragma once

#include "registry/QvEProperties.h"

class CQvnProperties : public CQvEProperties
{
public:
    CQvnProperties();
    ~CQvnProperties() override;
};
