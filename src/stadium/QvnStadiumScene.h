// The scene of the game: the engine's scene with the stadium's lighting,
// crowd and scene view.
#pragma once

#include "scene/QvEScene.h"

// Pending: the stadium's lighting, crowd and the scene view it hands to the camera each frame come with the stadium issue; until then it is the engine's scene.
class CQvnStadiumScene : public CQvEScene
{
};
