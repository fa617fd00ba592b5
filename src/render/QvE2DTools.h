// Screen-space drawing in pixels: coloured points, lines and quads collected
// during the frame and drawn in one flush, and textured screen quads drawn
// at once. Every coordinate is multiplied by the application's 2-D scale.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "platform/d3d/Direct3D9.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"

// A transformed, coloured vertex (x, y in pixels).
struct QVETLVERTEX_TEX0
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float rhw = 0.5f;
    uint32_t colour = 0;
};
static_assert(sizeof(QVETLVERTEX_TEX0) == 20);

// Vertex formats: position and colour; position, colour and one texture set; and two.
inline constexpr DWORD QV_FVF_TL = 68;
inline constexpr DWORD QV_FVF_TL_TEX1 = 324;
inline constexpr DWORD QV_FVF_TL_TEX2 = 580;

class CQvE2DTools
{
public:
    void Init();
    void AddPoint(float x, float y, uint32_t colour);
    void AddLine(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
    void AddRect(float x1, float y1, float x2, float y2, uint32_t topLeft, uint32_t bottomLeft, uint32_t topRight,
                 uint32_t bottomRight, bool filled);
    void AddTriangle(const float* p1, const float* p2, const float* p3, uint32_t colour, bool filled);
    void AddCircle(float x, float y, float radius, uint32_t colour, int segments);
    void Flush();

    // Write one quad of format 324 into the buffer (unscaled); the caller draws it.
    static void DrawQuad(CQvEVertexBuffer& buffer, const float* rect, const float* texRect, uint32_t colour);
    // The same for any four corners (top-left, top-right, bottom-left, bottom-right; x and y
    // in pixels, then u and v each): the one place where pixel centres move to whole numbers.
    static void WriteCorners(CQvEVertexBuffer& buffer, const float* x, const float* y, const float* u, const float* v,
                             uint32_t colour);
    // The same in format 580: a second texture set (u1, v1) for a shader's second texture.
    static void WriteCorners2(CQvEVertexBuffer& buffer, const float* x, const float* y, const float* u, const float* v,
                              const float* u1, const float* v1, uint32_t colour);
    static void DrawRect(CQvEVertexBuffer& buffer, const int32_t* rect, const float* texRect, uint32_t colour);
    // Scaled quad through the shared 2-D buffer, drawn at once.
    static void DrawTexturedQuad(const float* rect, const float* texRect, CQvEShader* shader, uint32_t colour);
    static void DrawFullScreen(const CQvETexture& texture);
    static void DrawTexture(const CQvETexture& texture, const float* rect, const float* texRect, uint32_t colour,
                            DWORD srcBlend, DWORD destBlend, DWORD blendOp);

    CQvEShader m_tShader;
    // The field of the "2DTools" context in the shader key (0 without one).
    uint32_t m_uContextMask = 0;
    CQvEVertexBuffer m_tBuffer;
    TQvEDArray<QVETLVERTEX_TEX0> m_arrPoints;
    TQvEDArray<QVETLVERTEX_TEX0> m_arrLines;
    TQvEDArray<QVETLVERTEX_TEX0> m_arrQuads;

private:
    // The quads' corners as triangles, for their one draw.
    TQvEDArray<QVETLVERTEX_TEX0> m_arrTriangles;
    void AddScaledLine(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
    void DrawList(TQvEDArray<QVETLVERTEX_TEX0>& list, plat::D3DPRIMITIVETYPE type);
};

extern CQvE2DTools g_t2DTools;
