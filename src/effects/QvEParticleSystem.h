// A particle emitter of an effect.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "effects/QvEFunctionEx.h"
#include "effects/QvESubEffect.h"
#include "reflection/QvEGenericObject.h"

class CQvEBatchRender;

class CQvEParticleSystem : public CQvESubEffect
{
public:
    enum ParticleShape : uint32_t
    {
        PARTICLE_SHAPE_CIRCLE_XZ = 0,
        PARTICLE_SHAPE_SPHERE = 1,
        PARTICLE_SHAPE_FLOOR = 2,
        PARTICLE_SHAPE_OBJECT = 3,
        PARTICLE_SHAPE_OBJECT_BOX = 4,
        PARTICLE_SHAPE_OBJECT_BOX_FLOOR = 5,
        PARTICLE_SHAPE_INTEREST = 6,
        PARTICLE_SHAPE_FLOOR_COMMAND = 7,
        PARTICLE_SHAPE_FLOOR_PROJECTED = 8,
        PARTICLE_SHAPE_SPHERE_RETRACT = 9,
        PARTICLE_SHAPE_CEIL = 10,
        PARTICLE_SHAPE_NONE = 11,
    };

    enum ParticlePaintType : uint32_t
    {
        PARTICLE_PAINT_ALPHA = 0,
        PARTICLE_PAINT_ADDITIVE = 1,
        PARTICLE_PAINT_QOM_DIRECTIONAL = 2,
        PARTICLE_PAINT_BEETLE = 3,
        PARTICLE_PAINT_BEETLE_GROUP = 4,
        PARTICLE_PAINT_NONE = 5,
    };

    enum ParticleCollisionType : uint32_t
    {
        PARTICLE_COLLISION_NO_COLLIDE = 0,
        PARTICLE_COLLISION_PROJECT = 1,
        PARTICLE_COLLISION_BOUNCE = 2,
        PARTICLE_COLLISION_BEETLE = 3,
        PARTICLE_COLLISION_END = 4,
    };

    // One image that particle systems can use (held by the particle parameters).
    class ParticleImage
    {
    public:
        CQvEString m_BitmapName;
        CQvEBox2 m_tTexCoords{0.0f, 0.0f, 0.0f, 0.0f};
        bool m_bRotable = false;
        CQvEResourcePtr m_tEffect;
        float m_fEffectSize = 0.0f;
        float m_fEffectUpDown = 0.0f;
        CQvEString m_Model;
        CQvEString m_ModelAnim;
        CQvEResourcePtr m_tModelShader;
        // Run time: raised while systems using the image have particles.
        bool m_bLive = false;
    };

    CQvEParticleSystem();
    CQvEParticleSystem(const CQvEParticleSystem& other);
    ~CQvEParticleSystem() override;

    // After reading: stretches the emitter's curves over the system's time
    // and the particles' own curves over a particle's life, and looks its
    // image up among the images of the scene's particle parameters.
    void AfterRead();

    CQvEString m_Name;
    CQvEVector3 m_vStartPosition{0.0f, 0.0f, 0.0f};
    uint32_t m_uStartShape = 0;
    CQvEFunctionEx m_tStartRadius;
    CQvEFunctionEx m_tStartVel;
    CQvEFunctionEx m_tStartYaw;
    CQvEFunctionEx m_tStartPitch;
    int32_t m_iStartNumber = 0;
    float m_fGravity = 0.0f;
    float m_fFriction = 0.0f;
    CQvEFunctionEx m_tExpansion;
    CQvEFunctionEx m_tRotation;
    CQvEFunctionEx m_tOrbit;
    CQvEFunctionEx m_tMaxPartTime;
    float m_fMaxSystemTime = 0.0f;
    bool m_bLoop = false;
    CQvEFunctionEx m_tFrequency;
    float m_fDelay = 0.0f;
    CQvEString m_Image;
    uint32_t m_uPaintMode = 0;
    CQvEBatchRender* m_pBatchRender = nullptr;
    float m_fLightModify = 0.0f;
    CQvEColorFunctionEx m_tColor;
    CQvEFunctionEx m_tColorA;
    CQvEFunctionEx m_tSize;
    float m_fStretch = 0.0f;
    uint32_t m_uTerrainBehaviour = 0;
    CQvEString m_Qom;
    CQvEResourcePtr m_tShader;
    uint32_t m_uCollision = 0;
    CQvEResourcePtr m_tSubeffect;
    float m_fSubeffectProb = 0.0f;
    CQvEResourcePtr m_tSubeffectCollision;
    float m_fProbability = 0.0f;
    bool m_bLod = false;
    bool m_bNoRemove = false;

    // Derived by AfterRead: the index of its image among the particle
    // parameters' images; -1 when no image of that name was found.
    int32_t m_iImage = -1;
};
