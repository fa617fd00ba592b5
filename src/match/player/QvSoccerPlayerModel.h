// The model of one player of a 3-D match.
#pragma once

#include <cstdint>

#include "scene/QvE3DPhysiqueObject.h"

class CQvEShader;
class CQvSoccerPlayer;

// The material of that name: made once in the current scene as a copy of the
// base material's shader object, so that its textures and constants can be its own.
CQvEShader QvMaterialInstance(const char* baseMaterial, const char* instance);
// Kit templates come from team files and saved games and end up in texture
// lookups: only a plain name (letters, digits, '_') is taken, anything else
// is the default kit.
const char* QvPlainKitTemplate(const char* name);
// Whether the device runs pixel shaders 3.0: the kits' full material, else the low one.
bool QvPixelShader3();

// A skinned model posed by the player's animation; the model system draws the
// body, and the object's own draw slot draws the player's marker.
class CQvSoccerPlayerModel : public CQvE3DPhysiqueObject
{
public:
    CQvSoccerPlayerModel();
    ~CQvSoccerPlayerModel() override;

    // Once per rendered frame, with the scene's other visible objects: the
    // owner's ring or 3-D marker.
    void Render() override;

    static int32_t s_iType;
    // The player drawn; not owned.
    CQvSoccerPlayer* m_pOwner = nullptr;
};
