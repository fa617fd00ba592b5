// A club's shield, composed at run time from four atlas images of the club's
// shield layout and its colours (the template coloured by a shader), or a
// mod's ready-made picture for the club; and the shine, a decorative
// highlight over the top-right part of another element.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "ui/controls/QvEUIIcon.h"

class CQvnEquipo;

// The layout of a club's shield: image names (used as "shields\<name>") and colours.
struct SQvnShieldLayout
{
    CQvEString sBackground, sBorder, sTemplate, sFrame;
    CQvEColor colA, colB, colC, colD;
};

class CQvnUIShield : public CQvEUIIcon
{
public:
    CQvnUIShield();
    CQvnUIShield(const CQvnEquipo* club, int32_t mode);
    // A shield with a shader of its own (the layout is being edited).
    CQvnUIShield(int32_t clubId, const SQvnShieldLayout& layout, int32_t mode);

    // Null is the free-agents club (id 0).
    void Set(const CQvnEquipo* club, int32_t mode);
    void BuildShield(int32_t clubId, const SQvnShieldLayout& layout, int32_t mode, bool unique);
    // The template's colours (on a custom picture nothing changes).
    void SetTeamColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c);
    CQvEUIElement* GetOverlay() const { return m_pOverlay; }
    // Shrinks the shield, its parts with it, to lie within width by height (never larger than its
    // pictures): for a place laid out for a smaller picture than the atlas has.
    void FitInto(float width, float height);

    static SQvnShieldLayout LayoutOf(const CQvnEquipo* club);
    static int32_t GetTypeId();

private:
    CQvEUIElement* m_pOverlay = nullptr;
};

class CQvnUIShine : public CQvEUIIcon
{
public:
    CQvnUIShine();
    CQvnUIShine(float width, float height, float* outImageWidth = nullptr);

    // A shine over the element's top-right part, x from the edge (right-aligned
    // when asked or when the picture is at least as wide as the element).
    static CQvnUIShine* Add(CQvEUIElement* element, float x, bool alignRight);
    // Decoration: it never takes the pointer from what it lies over.
    CQvEBox2 GetHitBox() const override;

private:
    void InitShine(float* outImageWidth);
};

// Every club with a picture "<prefix><id as five digits>.png" gets it as its custom shield.
void LoadCustomShields(const CQvEString& prefix);
// The custom shields are let go (the program's end).
void ClearCustomShields();
