// The walls of one square of the floor's grid: wall-style models on
// full-height walls and procedural strips everywhere else, built in world
// coordinates into a coarse collision model and a detailed render model.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "editor/floor/QvEFloorTile.h"
#include "editor/floor/QvESection.h"
#include "reflection/QvEPropertyMisc.h"
#include "render/QvEModelCombo.h"

class CQvEFloor;

class CQvEWall
{
public:
    // The wall between two tiles that share a side: it belongs to the lower tile.
    struct Place
    {
        // 1 when the second tile of the pair is the higher one.
        uint8_t m_uSecondHigher = 0;
        // Built as the diagonal piece of a natural wall's inner corner.
        uint8_t m_uDiagonal = 0;
        float m_fLow = 0.0f;
        float m_fHigh = 0.0f;
        uint32_t m_uLowTile = 0;
        uint32_t m_uHighTile = 0;

        // From two adjacent tiles, a first and b second; equal heights leave only
        // style slot 7 in the low tile (no wall).
        void Set(uint32_t a, uint32_t b);
        // A wall stands here and the first tile is the higher one.
        bool HasWall() const;
        // The styles that meet at the corner of the 2 x 2 block p q / r s.
        void SetCorner(uint32_t p, uint32_t q, uint32_t r, uint32_t s);
        // Set from A and B, with the natural-wall rule over their neighbours
        // (a, b, a - e, b - e, a + e, b + e, a - d, b + d).
        void Compute(const uint32_t tiles[8]);
        uint32_t Style() const { return (m_uLowTile >> 8) & 7; }
        bool IsWall() const { return Style() < QVE_FLOOR_STYLE_NONE; }
        bool Matches(const Place& o) const
        {
            return Style() == o.Style() && m_fLow == o.m_fLow && m_fHigh == o.m_fHigh;
        }
        bool operator==(const Place& o) const
        {
            return m_uSecondHigher == o.m_uSecondHigher && m_uDiagonal == o.m_uDiagonal && m_fLow == o.m_fLow &&
                   m_fHigh == o.m_fHigh && m_uLowTile == o.m_uLowTile && m_uHighTile == o.m_uHighTile;
        }
    };
};

// One of an edge's two lower tiles of different height codes joins a natural wall.
bool TouchesNaturalWall(uint32_t p, uint32_t q, uint32_t r, uint32_t s);

class CQvEWallSection : public CQvESection
{
public:
    typedef CQvEWall::Place Place;

    // A procedural wall in its local frame: the face in x = 0, along z from 0
    // to its length and along y from 0 to its height, looking along +x.
    struct ProgWall
    {
        enum : uint8_t
        {
            DIAGONAL = 1,
            CAP_START = 2,
            CAP_END = 4,
        };
        CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
        float m_fHeight = 0.0f;
        float m_fLength = 0.0f;
        float m_fAngle = 0.0f;
        uint8_t m_uFlags = 0;
        uint16_t m_uVertexCount = 0;
        uint16_t m_uFaceVertexCount = 0;
    };

    // The procedural walls of one material: the low tile's style and texture, the high tile's texture.
    struct ProgWalls
    {
        uint32_t m_uKey = 0;
        uint32_t m_uKey2 = 0;
        TQvEDArray<ProgWall> m_arrWalls;
    };

    CQvEWallSection();
    ~CQvEWallSection() override;

    static int32_t s_iType;

    void Rebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row, int32_t width,
                 int32_t height);
    // Rebuild in two halves: the collision walls' box tree is still being
    // built on a worker when the first returns, and is the models' once the
    // second has. Nothing may use the collision model in between.
    void BeginRebuild(CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles, int32_t column, int32_t row,
                      int32_t width, int32_t height);
    void FinishRebuild() { FinishCollisionTree(); }
    // The walls of the square into the model, coarse for collisions or detailed.
    static void BuildGeometry(CQvEModel& model, bool coarse, CQvEFloor& floor, const SQvEArray2D<CQvEFloorTile>& tiles,
                              int32_t column, int32_t row, int32_t width, int32_t height);

    // The heights, from the record's bottom, at which its face is cut into bands.
    static void Levels(const ProgWall& wall, bool coarse, std::vector<float>& out);

    // The builder's scratch lists, reused by every build (main thread only):
    // the edges of a line, the procedural walls by material and the placed models.
    static TQvEDArray<Place> s_arrPlaces;
    static TQvEDArray<CQvEModelCombo::ShaderInfo> s_arrCombo;
    // The wall-style models that the last build placed: world matrix and length in tiles.
    struct SPlacedModel
    {
        CQvEMatrix m_mWorld;
        uint32_t m_uLength = 0;
    };
    static TQvEDArray<SPlacedModel> s_arrPlaced;
    static TQvEDArray<ProgWalls> s_arrProgWalls;
    static uint32_t s_uProgWallGroups;
};
