// The engine's user-interface manager, as the application drives it.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"

class CQvEFont;
class CQvEUIElement;

// A key or character message queued for the interface.
struct SQvEUIKeyMessage
{
    int32_t m_iKind; // 2 key, 4 character
    uint64_t m_uKey;
    int64_t m_lParam;
};

class CQvEUI
{
public:
    CQvEUI();
    ~CQvEUI();
    CQvEUI(const CQvEUI&) = delete;
    CQvEUI& operator=(const CQvEUI&) = delete;

    void Init(int32_t value);
    bool HasActiveElements() const;
    void FrameMove(float step);
    void Render();
    CQvEUIElement* FindElement(const char* name) const;
    void QueueKey(int32_t kind, uint64_t key, int64_t lParam);
    void OnResetDevice();
    void Release();

    // The top-level elements: while there are none the manager is neither
    // updated nor drawn.
    TQvEDArray<CQvEUIElement*> m_arrTopLevel;
    TQvEDArray<SQvEUIKeyMessage> m_arrKeys;
    // The mouse cursor object's wheel value.
    int32_t m_iWheel = 0;
    CQvEFont* m_pDefaultFont = nullptr;
    bool m_bHighQuality = false;
    // The 2-D offset and scale that map interface coordinates to pixels.
    float m_fOffset[2] = {0.0f, 0.0f};
    float m_fScale[2] = {1.0f, 1.0f};
};

// The manager; null before the application makes it.
extern CQvEUI* g_pQvEUI;

// The 2-D layout rectangle of the interface, with the reciprocals of its
// width and height.
struct SQvELayoutRect
{
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 1920.0f;
    float m_fBottom = 1080.0f;
    float m_fInvWidth = 1.0f / 1920.0f;
    float m_fInvHeight = 1.0f / 1080.0f;
};
extern SQvELayoutRect g_tLayoutRect;
void SetLayoutRect(float left, float top, float right, float bottom);
