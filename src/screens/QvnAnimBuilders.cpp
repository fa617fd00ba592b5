#include "screens/QvnAnimBuilders.h"

#include <vector>

#include "core/QvECrc32.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"

namespace QvnAnim {

namespace {

// The reference screen.
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
// ScreenIn's timing: a base and a factor.
constexpr float kBase = 0.2f;
constexpr float kFactor = 0.4f;

uint32_t s_uInterfaceRandom = kRandomInitialState;

// The project's generator run on the interface's own state.
uint32_t InterfaceRandom()
{
    const CQvERandomStateScope own(s_uInterfaceRandom);
    return RandomNext();
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// A composite: the null step first, then the steps, taken over by a new sequencer.
template <class Sequencer> CQvnAnimSequencer* Compose(const std::vector<CQvnAnimSequencer*>& steps)
{
    CQvnAnimSequencer* result = Sequencer::Create();
    result->InitFrom(CQvnAnimSequencerNull::Create());
    for (CQvnAnimSequencer* step : steps)
        result->Add(step);
    return result;
}

CQvnAnimSequencer* SlideX(CQvEUIElement* e, float from, float to, bool now, FloatInterpolator i)
{
    if (now)
        e->m_vPos.x = from;
    return MakeTween<float>(UI::PosX(e), from, to, std::move(i));
}

CQvnAnimSequencer* SlideY(CQvEUIElement* e, float from, float to, bool now, FloatInterpolator i)
{
    if (now)
        e->m_vPos.y = from;
    return MakeTween<float>(UI::PosY(e), from, to, std::move(i));
}

// The offsets of the element's pivot from its top-left corner: x - lx and y - ty.
float OffsetX(const CQvEUIElement* e) { return e->m_vPos.x - e->GetPosForAnchor(0).x; }
float OffsetY(const CQvEUIElement* e) { return e->m_vPos.y - e->GetPosForAnchor(0).y; }

// Pivot 0 at the top-left corner.
void ToTopLeft(CQvEUIElement* e)
{
    e->m_vPos = e->GetPosForAnchor(0);
    e->m_uPivot = 0;
    e->m_uParentPivot = 0;
}

float ParentWidth(const CQvEUIElement* e) { return e->m_pParent ? e->m_pParent->m_fWidth : kScreenWidth; }
float ParentHeight(const CQvEUIElement* e) { return e->m_pParent ? e->m_pParent->m_fHeight : kScreenHeight; }

bool ShownUpToRoot(const CQvEUIElement* e)
{
    for (; e; e = e->m_pParent)
        if (!e->m_bVisible)
            return false;
    return true;
}

bool InTileRange(float v) { return v >= 100.0f && v <= 600.0f; }

} // namespace

void SeedInterfaceRandom(uint32_t seed) { s_uInterfaceRandom = seed; }

CQvnAnimSequencer* EnterLeft(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideX(e, -e->m_fWidth - OffsetX(e), e->m_vPos.x, true, std::move(i));
}
CQvnAnimSequencer* ExitLeft(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideX(e, e->m_vPos.x, -e->m_fWidth - OffsetX(e), false, std::move(i));
}
CQvnAnimSequencer* EnterRight(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideX(e, OffsetX(e) + kScreenWidth, e->m_vPos.x, true, std::move(i));
}
CQvnAnimSequencer* ExitRight(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideX(e, e->m_vPos.x, OffsetX(e) + kScreenWidth, false, std::move(i));
}
CQvnAnimSequencer* EnterTop(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideY(e, OffsetY(e) - e->m_fHeight, e->m_vPos.y, true, std::move(i));
}
CQvnAnimSequencer* ExitTop(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideY(e, e->m_vPos.y, OffsetY(e) - e->m_fHeight, false, std::move(i));
}
CQvnAnimSequencer* ExitTopBy(CQvEUIElement* e, float margin, FloatInterpolator i)
{
    return SlideY(e, e->m_vPos.y, OffsetY(e) - (e->m_fHeight + margin), false, std::move(i));
}
CQvnAnimSequencer* EnterBottom(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideY(e, OffsetY(e) + kScreenHeight, e->m_vPos.y, true, std::move(i));
}
CQvnAnimSequencer* ExitBottom(CQvEUIElement* e, FloatInterpolator i)
{
    return SlideY(e, e->m_vPos.y, OffsetY(e) + kScreenHeight, false, std::move(i));
}

CQvnAnimSequencer* SwipeLeft(CQvEUIElement* e, FloatInterpolator i)
{
    ToTopLeft(e);
    return SlideX(e, ParentWidth(e), -e->m_fWidth, true, std::move(i));
}
CQvnAnimSequencer* SwipeRight(CQvEUIElement* e, FloatInterpolator i)
{
    ToTopLeft(e);
    return SlideX(e, -e->m_fWidth, ParentWidth(e), true, std::move(i));
}
CQvnAnimSequencer* SwipeDown(CQvEUIElement* e, FloatInterpolator i)
{
    ToTopLeft(e);
    return SlideY(e, -e->m_fHeight, ParentHeight(e), true, std::move(i));
}
CQvnAnimSequencer* SwipeUp(CQvEUIElement* e, FloatInterpolator i)
{
    ToTopLeft(e);
    return SlideY(e, ParentHeight(e), -e->m_fHeight, true, std::move(i));
}

CQvnAnimSequencer* FadeTo(CQvEUIElement* e, float value, FloatInterpolator i)
{
    return MakeTween<float>(UI::Alpha(e), QvnUI::GetAlpha(e), Clamp01(value), std::move(i));
}
CQvnAnimSequencer* FadeIn(CQvEUIElement* e, FloatInterpolator i) { return FadeTo(e, 1.0f, std::move(i)); }
CQvnAnimSequencer* FadeOut(CQvEUIElement* e, FloatInterpolator i) { return FadeTo(e, 0.0f, std::move(i)); }

CQvnAnimSequencer* FadeTextTo(CQvEUIElement* e, float value, FloatInterpolator i)
{
    return MakeTween<float>(UI::AlphaText(e), QvnUI::GetAlphaText(e), Clamp01(value), std::move(i));
}
CQvnAnimSequencer* FadeTextIn(CQvEUIElement* e, FloatInterpolator i) { return FadeTextTo(e, 1.0f, std::move(i)); }
CQvnAnimSequencer* FadeTextOut(CQvEUIElement* e, FloatInterpolator i) { return FadeTextTo(e, 0.0f, std::move(i)); }

CQvnAnimSequencer* FadeRecursiveTo(CQvEUIElement* e, float value, FloatInterpolator i)
{
    return MakeTween<float>(UI::AlphaRecursive(e), QvnUI::GetAlpha(e), Clamp01(value), std::move(i));
}
CQvnAnimSequencer* FadeInRecursive(CQvEUIElement* e, FloatInterpolator i)
{
    return FadeRecursiveTo(e, 1.0f, std::move(i));
}

CQvnAnimSequencer* FadeOutRecursive(CQvEUIElement* e, FloatInterpolator i)
{
    std::vector<CQvnAnimSequencer*> steps;
    for (uint32_t c = 0; c < e->m_aChildren.count; ++c)
        steps.push_back(FadeOutRecursive(e->m_aChildren[c], i));
    steps.push_back(MakeTween<float>(UI::Alpha(e), QvnUI::GetAlpha(e), 0.0f, i));
    steps.push_back(MakeTween<float>(UI::AlphaText(e), QvnUI::GetAlphaText(e), 0.0f, i));
    return Compose<CQvnAnimSequencerParallel>(steps);
}

CQvnAnimSequencer* FadeInFrom(CQvEUIElement* e, float start, FloatInterpolator i)
{
    start = Clamp01(start);
    std::vector<CQvnAnimSequencer*> steps;
    for (uint32_t c = 0; c < e->m_aChildren.count; ++c)
        steps.push_back(FadeInFrom(e->m_aChildren[c], start, i));
    steps.push_back(MakeTween<float>(UI::Alpha(e), start, QvnUI::GetAlpha(e), i));
    steps.push_back(MakeTween<float>(UI::AlphaText(e), start, QvnUI::GetAlphaText(e), i));
    QvnUI::SetAlpha(e, start);
    QvnUI::SetAlphaText(e, start);
    return Compose<CQvnAnimSequencerParallel>(steps);
}

CQvnAnimSequencer* ClearMatrix(CQvEUIElement* e)
{
    return MakeCall([e] { e->ResetMatrix(); });
}

CQvnAnimSequencer* ScreenOut(CQvEUIElement* screen, FloatInterpolator i)
{
    std::vector<CQvnAnimSequencer*> steps;
    steps.push_back(
        FadeOutRecursive(screen, SSlowDecellerationSquaredInterpolator())->SetRestoreAtEnd()->SetTime(0.4f));
    steps.push_back(MakeTween<float>(UI::Scale(screen), 1.0f, 0.0f, std::move(i))->SetRestoreAtEnd()->SetTime(0.4f));
    return Compose<CQvnAnimSequencerParallel>(steps);
}

CQvnAnimSequencer* ScreenIn(CQvEUIElement* screen, FloatInterpolator i)
{
    std::vector<CQvnAnimSequencer*> main;
    main.push_back(FadeInFrom(screen, 0.0f, i)->SetTime(kBase * 0.5f));
    main.push_back(MakeTween<float>(UI::Scale(screen), 2.0f, 1.0f, i)->SetTime(kBase));

    // The tiles: shown, drawn children of moderate size.
    const int32_t shineType = CQvEUI::FindElementType("CQvnUIShine");
    std::vector<CQvEUIElement*> stack(screen->m_aChildren.begin(), screen->m_aChildren.end());
    std::vector<CQvEUIElement*> candidates;
    while (!stack.empty())
    {
        CQvEUIElement* c = stack.back();
        stack.pop_back();
        if (!ShownUpToRoot(c))
            continue;
        const CQvEUIImage* state = c->GetCurrentState();
        if ((!InTileRange(c->m_fWidth) && !InTileRange(c->m_fHeight)) || !state ||
            state->m_uPaint == CQvEUIImage::E_NONE || (shineType >= 0 && c->m_iType == shineType))
        {
            stack.insert(stack.end(), c->m_aChildren.begin(), c->m_aChildren.end());
            continue;
        }
        candidates.push_back(c);
    }

    // Groups of tiles of one size flip one after another along the group's longer side.
    while (!candidates.empty())
    {
        const CQvEUIElement* first = candidates.front();
        std::vector<CQvEUIElement*> group;
        for (CQvEUIElement* c : candidates)
            if (c->m_fWidth == first->m_fWidth && c->m_fHeight == first->m_fHeight)
                group.push_back(c);
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
        for (size_t k = 0; k < group.size(); ++k)
        {
            const CQvEVector2 a = group[k]->GetAbsPosition(group[k]->m_uPivot);
            minX = k ? std::min(minX, a.x) : a.x;
            minY = k ? std::min(minY, a.y) : a.y;
            maxX = k ? std::max(maxX, a.x) : a.x;
            maxY = k ? std::max(maxY, a.y) : a.y;
        }
        const uint32_t r = InterfaceRandom() % 3;
        const float dx = maxX - minX, dy = maxY - minY;
        const bool horizontal = dx >= dy;
        const float ix = 1.0f / (dx + 0.001f), iy = 1.0f / (dy + 0.001f);
        const bool wide = first->m_fWidth > first->m_fHeight;
        for (CQvEUIElement* m : group)
        {
            const CQvEVector2 tl = m->GetPosForAnchor(0);
            const float right = tl.x + m->m_fWidth, bottom = tl.y + m->m_fHeight;
            const float cx = (tl.x + right) * 0.5f, cy = (tl.y + bottom) * 0.5f;
            QvnUI::Scale(m, 0.0f, 0.0f);
            const CQvEVector2 a = m->GetAbsPosition(m->m_uPivot);
            const float frac = horizontal ? (a.x - minX) * ix : (a.y - minY) * iy;
            const float delay = (frac * kFactor + 0.5f) * kBase;
            CQvnAnimSequencer* flip = nullptr;
            if (wide)
            {
                const float ey = r == 0 ? tl.y : (r == 1 ? cy : bottom);
                flip = MakeTween<float>(UI::TranslateAndScaleY(m, CQvEVector2(cx, ey), CQvEVector2(cx, cy)), 0.0f, 1.0f,
                                        i);
            }
            else
            {
                const float ex = r == 0 ? tl.x : (r == 1 ? cx : right);
                flip = MakeTween<float>(UI::TranslateAndScaleX(m, CQvEVector2(ex, cy), CQvEVector2(cx, cy)), 0.0f, 1.0f,
                                        i);
            }
            main.push_back(Compose<CQvnAnimSequencerSequencial>({MakeWait(delay), flip->SetTime(kFactor * kBase)}));
        }
        for (CQvEUIElement* m : group)
            for (size_t k = 0; k < candidates.size(); ++k)
                if (candidates[k] == m)
                {
                    candidates[k] = candidates.back();
                    candidates.pop_back();
                    break;
                }
    }

    CQvnAnimSequencer* inner = Compose<CQvnAnimSequencerParallel>(main);
    CQvnAnimSequencer* delayed = Compose<CQvnAnimSequencerSequencial>({MakeWait(kBase * 0.33f), inner});
    CQvnAnimSequencer* result = CQvnAnimSequencerParallel::Create();
    result->Add(delayed);
    return result;
}

} // namespace QvnAnim
