// The floor's beetle swarms: particle systems hand their live particles to
// the floor as sources, and every frame the sources turn into a carpet, a
// grid over the visible floor whose cells record how strongly the sources
// cover them and are pushed aside by their motion. The carpet is drawn on
// the floor sections, crawling beetles on the walls near the sources and
// beetle sprites around each source.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShader.h"

class CQvEFloor;
class CQvE3DObject;

class CQvEBeetles
{
public:
    // One source of a frame: a live particle of a beetle particle system.
    struct BeetleGroup
    {
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        // The particle's velocity over one frame (1/60 s).
        CQvEVector3 m_vMotion{0.0f, 0.0f, 0.0f};
        float m_fRadius = 1.5f;
        uint8_t m_uIntensity = 0;
    };

    // A beetle drawn into the sprite target: pixels of the target, and a size
    // in its normalised units (2 spans the whole target).
    struct Beetle
    {
        float m_fCentreX = 0.0f, m_fCentreY = 0.0f;
        float m_fRadius = 0.0f;
        float m_fAngularSpeed = 0.0f;
        float m_fSize = 0.0f;
    };

    // A sprite around a source, in units of the source's radius.
    struct BeetleSprite
    {
        float m_fCurrentX = 0.0f, m_fCurrentZ = 0.0f;
        float m_fCentreX = 0.0f, m_fCentreZ = 0.0f;
        float m_fRadius = 0.0f;
        float m_fAngularSpeed = 0.0f;
        float m_fSize = 0.0f;
    };

    // A point of the carpet.
    struct Cell
    {
        float m_fX = 0.0f, m_fZ = 0.0f;
        float m_fPushX = 0.0f, m_fPushZ = 0.0f;
        uint8_t m_uCoverage = 0;
        uint8_t m_uCount = 0;
        uint8_t m_uLowest = 255;
        uint8_t m_uHighest = 0;
    };

    struct Grid
    {
        uint32_t m_uColumns = 0;
        uint32_t m_uRows = 0;
        TQvEDArray<Cell> m_arrCells;
        Cell& At(uint32_t i, uint32_t j) { return m_arrCells[i * m_uRows + j]; }
        const Cell& At(uint32_t i, uint32_t j) const { return m_arrCells[i * m_uRows + j]; }
    };

    explicit CQvEBeetles(CQvEFloor* floor);

    // The source a live particle of a beetle particle system hands over:
    // its motion over one frame, its size raised to 1.5, its alpha as a byte.
    static BeetleGroup FromParticle(const CQvEVector3& position, const CQvEVector3& velocity, float size, float alpha);
    CQvEBeetles(const CQvEBeetles&) = delete;
    CQvEBeetles& operator=(const CQvEBeetles&) = delete;

    // Targets, shaders and templates, once (nothing when the sprite target exists).
    void Init();
    // The pooled targets go back (the next first frame takes them again).
    void ReleaseTargets();
    void FindImages(const char* beetle, const char* glow);
    // The carpet follows the view and takes the frame's sources.
    void Update();
    void Render();

    // The carpet grids that the next update accumulates into and writes.
    Grid& Accumulating() { return m_uGridFlag ? m_tGridA : m_tGridB; }
    Grid& Output() { return m_uGridFlag ? m_tGridB : m_tGridA; }
    const Grid& Output() const { return m_uGridFlag ? m_tGridB : m_tGridA; }

    CQvEFloor* m_pFloor;
    int32_t m_aOrigin[2] = {0, 0};
    Grid m_tGridA;
    Grid m_tGridB;
    uint8_t m_uGridFlag = 1;
    float m_fTextureScale = 0.5f;
    TQvEDArray<BeetleSprite> m_arrSprites;
    TQvEDArray<BeetleGroup> m_arrGroups;
    uint8_t m_uActive = 0;
    CQvEBox m_tBounds;
    int32_t m_iBeetleImage = -1;
    int32_t m_iGlowImage = -1;
    CQvEShader m_atCarpetShaders[3];
    CQvERenderTargetHandle m_tSpriteTarget;
    TQvEDArray<Beetle> m_arrBeetles;
    CQvERenderTargetHandle m_tDepthTarget;
    CQvEShader m_atWallShaders[3];
    float m_fShift = 0.0f;
    TQvEDArray<CQvE3DObject*> m_arrFoundSections;

private:
    void ResetCell(Cell& cell, int32_t originColumn, int32_t originRow, uint32_t i, uint32_t j) const;
    void FollowView();
};
