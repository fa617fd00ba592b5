#pragma once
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
