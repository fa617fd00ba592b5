#pragma once
// A screen's help picture: a full-screen image over the screen, revealed and
// hidden by a wipe of the shader "DA_UI_Overlay" that four progress values
// drive, and dismissed with a click. The screen is locked while it is shown.
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"

class CQvnUIOverlay : public CQvEUIIcon
{
public:
    // The picture is authored for this area; the overlay shows its centred visible part.
    static constexpr float kAuthoredWidth = 1920.0f;
    static constexpr float kAuthoredHeight = 1200.0f;
    static constexpr float kSeconds = 0.4f;

    // The picture "overlays\<screen>" growing from the origin (normally the help button).
    CQvnUIOverlay(const CQvEString& screenName, const CQvEVector2& origin);

    // True when "textures\overlays\<screen>.dds" exists.
    static bool HasPicture(const char* screenName);
    // Component 0 to 3 takes the value (any other changes nothing) and the
    // whole vector goes to "g_vProgress"; false when the shader has no such constant.
    bool SetProgress(float value, int32_t component);
    // The click: the overlay takes no more clicks and plays its leaving animation.
    static void Dismiss(CQvEUIElement* sender, void* overlay);

    const CQvEVector4& GetProgress() const { return m_vProgress; }
    // The part of the picture shown: top-left and bottom-right texture coordinates.
    static CQvEBox2 VisibleTexCoords();

private:
    void Build(const CQvEString& screenName, const CQvEVector2& origin);
    // The steps of one component between two values.
    QvnAnim::CQvnAnimSequencer* Component(int32_t component, float from, float to, float seconds, bool bezier,
                                          bool leaving);

    CQvEVector4 m_vProgress{0.0f, 0.0f, 0.0f, 0.0f};
};
