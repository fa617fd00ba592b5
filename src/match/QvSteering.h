// The steering behaviours of a moving match object: a seek toward a point
// that slows down on arrival, and a pursuit of a moving object, with the
// ball's own interception rule. The behaviour-tree actions switch them on
// and give them their targets; the player's update switches them off on
// arrival and sums their outputs into his desired velocity.
#pragma once

#include "core/math/QvEMath.h"
#include "match/QvAgent.h"

class CQvSteering
{
public:
    virtual ~CQvSteering() = default;
    // Writes the desired velocity into x, y and z of out; the caller zeroes
    // it first. The base asks for nothing.
    virtual void Compute(CQvEVector4& out);

    // The object being steered (not owned); set by its owner's constructor.
    const CQvAgent* m_pOwner = nullptr;
    bool m_bActive = false;
};

class CQvSteeringSeek : public CQvSteering
{
public:
    // Toward the target in the ground plane: the owner's top speed, falling
    // linearly to 0 over the last tenth of it; nothing when he stands on it.
    void Compute(CQvEVector4& out) override;

    CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
};

class CQvSteeringPursue : public CQvSteeringSeek
{
public:
    // A seek of where the target will be; a loose ball is met on its
    // predicted path. Nothing without a target.
    void Compute(CQvEVector4& out) override;

    // The object pursued (not owned): the ball or a player.
    const CQvAgent* m_pTarget = nullptr;
};
