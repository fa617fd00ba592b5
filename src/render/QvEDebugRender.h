// Debug primitives queued by the match, its AI and the editors: screen and
// 3-D texts, squares on the pitch and arrows, each kept for a lifetime in
// seconds and drawn once per frame after the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvE3DObject;
class CQvEBatchRender;
struct SQvEBatchVertex;

class CQvEDebugRendereable
{
public:
    enum EKind
    {
        KIND_DRAWN = 0,
        KIND_STRING2D = 1,
        KIND_STRING3D = 2
    };

    explicit CQvEDebugRendereable(float lifetime) : m_fLifetime(lifetime) {}
    virtual ~CQvEDebugRendereable() = default;
    virtual void Render() {}
    virtual int GetKind() const { return KIND_DRAWN; }

    float m_fLifetime;
    float m_fUnused = 0.0f;
};

class CQvEDebugString2D : public CQvEDebugRendereable
{
public:
    // x with every bit set puts the text on the next free line.
    CQvEDebugString2D(float lifetime, float x, float y, const char* text);
    void Render() override;
    int GetKind() const override { return KIND_STRING2D; }

    float m_fX;
    float m_fY;
    CQvEString m_Text;
};

class CQvEDebugString3D : public CQvEDebugRendereable
{
public:
    CQvEDebugString3D(float lifetime, const char* text, CQvE3DObject* object, const CQvEVector3& position,
                      const CQvEColor& colour, float scale);
    void Render() override;
    int GetKind() const override { return KIND_STRING3D; }

    CQvEString m_Text;
    CQvE3DObject* m_pObject;
    CQvEVector3 m_vPosition;
    CQvEColor m_Colour;
    float m_fScale;
};

class CQvEFinalSquare : public CQvEDebugRendereable
{
public:
    CQvEFinalSquare(float lifetime, const CQvEVector3 corners[4], const char* texture, const CQvEColor& colour,
                    bool worldUV);
    void Render() override;
    // Deleting a square hands it back to the pool.
    static void operator delete(void* p);
    // A square from the pool, or a new one.
    static CQvEFinalSquare* Create(float lifetime, const CQvEVector3 corners[4], const char* texture,
                                   const CQvEColor& colour, bool worldUV);
    // Frees the pooled squares (at exit).
    static void FreePool();

    CQvEVector3 m_vCorners[4];
    CQvEString m_Texture;
    CQvEColor m_Colour;
    bool m_bWorldUV;
};

class CQvEFinalSquareNoTex : public CQvEDebugRendereable
{
public:
    CQvEFinalSquareNoTex(float lifetime, const CQvEVector3 corners[4], const CQvEColor& colour);
    void Render() override;

    CQvEVector3 m_vCorners[4];
    CQvEColor m_Colour;
};

class CQvEShotArrow : public CQvEDebugRendereable
{
public:
    CQvEShotArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to)
        : CQvEDebugRendereable(lifetime), m_vFrom(from), m_vTo(to)
    {
    }
    void Render() override;

    CQvEVector3 m_vFrom;
    CQvEVector3 m_vTo;
};

class CQvEArrowPlanar : public CQvEDebugRendereable
{
public:
    CQvEArrowPlanar(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                    const char* texture, float width, float headLength, bool tailColourSet, uint32_t tailColour);
    void Render() override;

    CQvEVector3 m_vFrom;
    CQvEVector3 m_vTo;
    uint32_t m_uColour;
    CQvEString m_Texture;
    float m_fWidth;
    float m_fHeadLength;
    bool m_bTailColour;
    uint32_t m_uTailColour;
};

class CQvECurvedArrow : public CQvEDebugRendereable
{
public:
    CQvECurvedArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                    const char* texture, float width, float headLength, float height, bool heightGiven, bool gradient,
                    uint32_t secondColour);
    void Render() override;

    CQvEVector3 m_vFrom;
    CQvEVector3 m_vTo;
    uint32_t m_uColour;
    CQvEString m_Texture;
    float m_fWidth;
    float m_fHeadLength;
    float m_fHeight;
    bool m_bHeightGiven;
    bool m_bGradient;
    uint32_t m_uSecondColour;
};

// A text draw handed to the application's debug font.
struct SQvEDebugText
{
    float x;
    float y;
    CQvEString text;
    uint32_t colour;
    int alignment;
    float scale;
};

class CQvEDebugRender
{
public:
    CQvEDebugRender() = default;
    ~CQvEDebugRender();
    CQvEDebugRender(const CQvEDebugRender&) = delete;
    CQvEDebugRender& operator=(const CQvEDebugRender&) = delete;

    void FrameMove(float dt);
    void PostRender();
    // The application's render operation closes the queue when a frame begins.
    void BeginFrame() { m_bQueueOpen = false; }
    void SetPaused(bool paused) { m_bPaused = paused; }

    // Queues the primitive (taking ownership) when the queue is open or it
    // has a lifetime; otherwise draws and deletes it at once.
    void Add(CQvEDebugRendereable* primitive);
    // Always queues it (taking ownership), whatever the queue's state: what a
    // worker job asks for is drawn by the next render pass on the main thread.
    void Queue(CQvEDebugRendereable* primitive);

    void AddString2D(float lifetime, float x, float y, const char* text);
    void AddString3D(float lifetime, const char* text, CQvE3DObject* object, const CQvEVector3& position,
                     const CQvEColor& colour, float scale);
    void AddSquare(float lifetime, const CQvEVector3 corners[4], const char* texture, const CQvEColor& colour,
                   bool worldUV);
    void AddSquareNoTex(float lifetime, const CQvEVector3 corners[4], const CQvEColor& colour);
    void AddShotArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to);
    void AddArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour, const char* texture,
                  float width, float headLength, bool tailColourSet, uint32_t tailColour);
    void AddCurvedArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                        const char* texture, float width, float headLength, float height, bool heightGiven,
                        bool gradient, uint32_t secondColour);

    // A straight arrow as a batch request of 8 vertices along a strip.
    static void DrawArrow(const CQvEVector3& from, const CQvEVector3& to, uint32_t colour, const char* texture,
                          float width, float headLength, bool tailColourSet, uint32_t tailColour);

    // Draws one line with the application's debug font (through the drawer it
    // installs; nothing is drawn without one) and keeps it among the frame's
    // texts, which the next PostRender forgets.
    void AddText(float x, float y, const char* text, uint32_t colour, int alignment, float scale);

    // Draws a line of text at (x, y) in 2-D drawing units, ARGB colour, both
    // scale factors `scale`, alignment 1 left or 2 centred on x.
    using TextDrawer = void (*)(float x, float y, const char* text, uint32_t colour, float scale, int alignment);
    TextDrawer m_pfnDrawText = nullptr;

    TQvEDArray<CQvEDebugRendereable*> m_aPrimitives;
    CQvEReadWriteLock m_Lock;
    bool m_bQueueOpen = false;
    bool m_bPaused = false;
    float m_fLineCursor = 100.0f;
    // The application's debug text scale, set with its drawer.
    float m_fTextScale = 1.0f;
    // The offset of the 2-D drawing space, subtracted from scaled pixels.
    float m_fOffset2D[2] = {0.0f, 0.0f};
    std::vector<SQvEDebugText> m_aTexts;
};

// The one debug renderer; null before start-up and after exit.
extern CQvEDebugRender* g_pDebugRender;

// The batch renderer that receives debug geometry (the default one).
CQvEBatchRender* QvEDebugBatch();
