#pragma once
#include <cstdint>

// The part of the design frame the window shows: every screen is laid out
// on the reference size and the window sees the visible rectangle of it.
struct SQvEUIScreenArea
{
    float fRefWidth = 1920.0f;
    float fRefHeight = 1080.0f;
    // Visible rectangle in design units.
    float fLeft = 0.0f;
    float fTop = 0.0f;
    float fRight = 1920.0f;
    float fBottom = 1080.0f;
    float fInvWidth = 1.0f / 1920.0f;
    float fInvHeight = 1.0f / 1080.0f;
    float fOffsetX = 0.0f;
    float fOffsetY = 0.0f;
    bool bSet = false;
};

extern SQvEUIScreenArea g_tQvEUIScreenArea;

// The process-wide screen metrics of the 2-D interface: the reference size
// widened or heightened to the window's aspect (the virtual size), and the
// window pixels per reference unit. The application computes them whenever
// the window size is set; the scripts read them.
struct SQvnScreenMetrics
{
    float m_fBaseWidth = 1920.0f;
    float m_fBaseHeight = 1080.0f;
    float m_fVirtualWidth = 1920.0f;
    float m_fVirtualHeight = 1080.0f;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    float m_fInvScaleX = 1.0f;
    float m_fInvScaleY = 1.0f;
    bool m_bFixedVirtualSize = false;
};
extern SQvnScreenMetrics g_tScreenMetrics;

void ComputeScreenMetrics(int32_t width, int32_t height, SQvnScreenMetrics& metrics);
