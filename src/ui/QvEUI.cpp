#include "ui/QvEUI.h"

#include "core/InputEngine.h"
#include "effects/QvEEffect.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "ui/QvEUIButton.h"
#include "ui/QvEUICheckBox.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIIcon.h"
#include "ui/QvEUIInputText.h"
#include "ui/QvEUILabel.h"
#include "ui/QvEUITooltip.h"
#include "ui/QvEUIWindow.h"

CQvEUI* g_pQvEUI = nullptr;
bool g_bQvEUIHighQuality = true;

namespace {

constexpr uint64_t kEscape = 0x1B;
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;
// The dimmed backdrop behind a top-level window.
constexpr uint32_t kBackdrop = 0x80000000u;

bool IsWindow(const CQvEUIElement* e) { return e && e->m_iType == CQvEUIElement::TYPE_WINDOW; }

} // namespace

CQvEUI::CQvEUI() : m_tMainThread(std::this_thread::get_id()) {}

CQvEUI::~CQvEUI()
{
    Release();
    if (g_pQvEUI == this)
        g_pQvEUI = nullptr;
}

// Pending: the toolkit's initialisation makes the mouse cursor object, the navigation axes and the interface models
// once the game's widgets exist.
void CQvEUI::Init(int32_t) {}

// Pending: the toolkit's device objects (cursor, blur targets) are made again after a reset once they exist.
void CQvEUI::OnResetDevice() {}

void CQvEUI::Release()
{
    m_arrKeys.Free();
    // Elements queued for deletion may have left every tree already.
    FlushRemovals();
    while (m_arrTopLevel.count > 0)
    {
        CQvEUIElement* top = m_arrTopLevel[m_arrTopLevel.count - 1];
        m_arrTopLevel.SetCount(m_arrTopLevel.count - 1);
        delete top;
    }
    m_arrTopLevel.Free();
    m_pOver = m_pPressed = m_pFocus = m_pPopup = nullptr;
    std::lock_guard<std::mutex> lock(m_tJobsLock);
    m_arrJobs.clear();
}

void CQvEUI::QueueKey(int32_t kind, uint64_t key, int64_t lParam)
{
    m_arrKeys.Append(SQvEUIKeyMessage{kind, key, lParam});
}

// --- top level ---

bool CQvEUI::IsTopLevel(const CQvEUIElement* element) const
{
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
        if (m_arrTopLevel[i] == element)
            return true;
    return false;
}

void CQvEUI::AddElement(CQvEUIElement* element)
{
    if (!element)
        return;
    if (!IsMainThread())
    {
        PostToMainThread([this, element] { AddElement(element); });
        return;
    }
    if (m_pPopup && m_pPopup != element && m_pPopup->m_bEnabled && m_pPopup->m_bPopup)
    {
        m_pPopup->SetVisible(false);
        m_pPopup->SetEnabled(false);
    }
    if (element->m_pParent)
        element->m_pParent->RemoveElement(element);
    // Shown again: it comes to the top and no longer leaves at the flush.
    Detach(element);
    for (uint32_t i = 0; i < m_arrRemovals.count;)
        if (m_arrRemovals[i].m_pElement == element)
            m_arrRemovals.RemoveAt(i, false);
        else
            ++i;
    m_arrTopLevel.Append(element);
    if (element->m_bPopup)
        m_pPopup = element;
}

void CQvEUI::AddElementAt(CQvEUIElement* element, uint32_t gravityX, uint32_t gravityY, float x, float y)
{
    if (!element)
        return;
    AddElement(element);
    element->m_uPivot = element->m_uParentPivot = CQvEUIElement::PivotOfGravity(gravityX, gravityY);
    element->m_vPos = CQvEVector2(x, y);
}

void CQvEUI::Detach(CQvEUIElement* element)
{
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
        if (m_arrTopLevel[i] == element)
        {
            m_arrTopLevel.RemoveAt(i, false);
            break;
        }
    if (m_pPopup == element)
        m_pPopup = nullptr;
}

void CQvEUI::RemoveElement(CQvEUIElement* element, bool destroy, bool deferred)
{
    if (!element)
        return;
    if (!IsMainThread())
    {
        PostToMainThread([this, ref = CQvEUIElementRef(element), destroy] {
            if (CQvEUIElement* e = ref.Get())
                RemoveElement(e, destroy, true);
        });
        return;
    }
    if (deferred)
    {
        for (uint32_t i = 0; i < m_arrRemovals.count; ++i)
            if (m_arrRemovals[i].m_pElement == element)
            {
                m_arrRemovals[i].m_bDestroy = m_arrRemovals[i].m_bDestroy || destroy;
                return;
            }
        m_arrRemovals.Append(SRemoval{element, destroy});
        return;
    }
    for (uint32_t i = 0; i < m_arrRemovals.count; ++i)
        if (m_arrRemovals[i].m_pElement == element)
        {
            m_arrRemovals.RemoveAt(i, false);
            break;
        }
    Detach(element);
    if (element->m_pParent)
        element->m_pParent->RemoveElement(element);
    if (destroy)
        delete element;
}

void CQvEUI::RemoveElementIfPresent(CQvEUIElement* element, bool destroy)
{
    if (element && IsTopLevel(element))
        RemoveElement(element, destroy, true);
}

void CQvEUI::FlushRemovals()
{
    // An element deleted here may queue others (its children, a handler's doing): take the list as it grows.
    while (m_arrRemovals.count > 0)
    {
        const SRemoval removal = m_arrRemovals[0];
        m_arrRemovals.RemoveAt(0, false);
        Detach(removal.m_pElement);
        if (removal.m_pElement->m_pParent)
            removal.m_pElement->m_pParent->RemoveElement(removal.m_pElement);
        if (removal.m_bDestroy)
            delete removal.m_pElement;
    }
}

CQvEUIElement* CQvEUI::FindElement(const char* name) const
{
    if (!name)
        return nullptr;
    for (uint32_t i = m_arrTopLevel.count; i-- > 0;)
        if (m_arrTopLevel[i]->m_Name == name)
            return m_arrTopLevel[i];
    return nullptr;
}

bool CQvEUI::HasActiveElements() const
{
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
    {
        const CQvEUIElement* e = m_arrTopLevel[i];
        if (!e->m_bVisible || (e->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW))
            continue;
        bool leaving = false;
        for (uint32_t r = 0; r < m_arrRemovals.count && !leaving; ++r)
            leaving = m_arrRemovals[r].m_pElement == e;
        if (!leaving)
            return true;
    }
    return false;
}

CQvEUIElement* CQvEUI::CreateElementOfType(int type)
{
    switch (type)
    {
    case CQvEUIElement::TYPE_ELEMENT:
    case CQvEUIElement::TYPE_PLAIN: return new CQvEUIElement(type);
    case CQvEUIElement::TYPE_WINDOW: return new CQvEUIWindow;
    case CQvEUIElement::TYPE_ICON: return new CQvEUIIcon;
    case CQvEUIElement::TYPE_LABEL: return new CQvEUILabel;
    case CQvEUIElement::TYPE_FRAME: return new CQvEUIFrame;
    case CQvEUIElement::TYPE_CHECK_BOX: return new CQvEUICheckBox;
    case CQvEUIElement::TYPE_BUTTON: return new CQvEUIButton;
    case CQvEUIElement::TYPE_INPUT_TEXT: return new CQvEUIInputText;
    default: return nullptr;
    }
}

void CQvEUI::CloseAllPopups()
{
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
        if (m_arrTopLevel[i]->m_bPopup)
        {
            m_arrTopLevel[i]->SetVisible(false);
            m_arrTopLevel[i]->SetEnabled(false);
        }
    m_pPopup = nullptr;
}

void CQvEUI::SetFocusElement(CQvEUIElement* element)
{
    if (element == m_pFocus)
        return;
    // An enabled popup that holds the focus keeps it from others; a clear always goes through.
    if (element && m_pFocus && m_pFocus->m_bPopup && m_pFocus->m_bEnabled && m_pFocus->IsVisibleInHierarchy())
        return;
    CQvEUIElement* old = m_pFocus;
    m_pFocus = element;
    const CQvEUIElementRef next(element);
    if (old)
        old->FireEvent(CQvEUIElement::OnKillFocus);
    if (CQvEUIElement* e = next.Get())
        e->FireEvent(CQvEUIElement::OnSetFocus);
}

void CQvEUI::OnElementDestroyed(CQvEUIElement* element)
{
    Detach(element);
    for (uint32_t i = 0; i < m_arrRemovals.count;)
        if (m_arrRemovals[i].m_pElement == element)
            m_arrRemovals.RemoveAt(i, false);
        else
            ++i;
    if (m_pOver == element)
        m_pOver = nullptr;
    if (m_pPressed == element)
        m_pPressed = nullptr;
    if (m_pFocus == element)
        m_pFocus = nullptr;
}

// --- layout and pixels ---

void CQvEUI::UpdateScale(uint32_t clientWidth, uint32_t clientHeight)
{
    if (clientWidth == 0 || clientHeight == 0)
        return;
    const float w = static_cast<float>(clientWidth);
    const float h = static_cast<float>(clientHeight);
    const float layoutW = g_tLayoutRect.m_fRight - g_tLayoutRect.m_fLeft;
    const float layoutH = g_tLayoutRect.m_fBottom - g_tLayoutRect.m_fTop;
    if (!m_bScaling || layoutW <= 0.0f || layoutH <= 0.0f)
    {
        m_fScale[0] = w / kReferenceWidth;
        m_fScale[1] = h / kReferenceHeight;
        m_fOffset[0] = m_fOffset[1] = 0.0f;
    }
    else
    {
        m_fScale[0] = w / layoutW;
        m_fScale[1] = h / layoutH;
        m_fOffset[0] = -g_tLayoutRect.m_fLeft;
        m_fOffset[1] = -g_tLayoutRect.m_fTop;
    }
    m_fInvScale[0] = 1.0f / m_fScale[0];
    m_fInvScale[1] = 1.0f / m_fScale[1];
}

CQvEVector2 CQvEUI::PixelsToLayout(float x, float y) const
{
    return CQvEVector2(x * m_fInvScale[0] - m_fOffset[0], y * m_fInvScale[1] - m_fOffset[1]);
}

CQvEVector2 CQvEUI::LayoutToPixels(float x, float y) const
{
    return CQvEVector2((x + m_fOffset[0]) * m_fScale[0], (y + m_fOffset[1]) * m_fScale[1]);
}

// --- threads ---

void CQvEUI::PostToMainThread(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_tJobsLock);
    m_arrJobs.push_back(std::move(job));
}

void CQvEUI::RunMainThreadJobs()
{
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_tJobsLock);
        jobs.swap(m_arrJobs);
    }
    for (std::function<void()>& job : jobs)
        job();
}

// --- input ---

void CQvEUI::OnMouseMove(float pixelX, float pixelY)
{
    m_vMouse = PixelsToLayout(pixelX, pixelY);
    m_bMouseMoved = true;
}

namespace {

struct SHit
{
    CQvEUIElement* element = nullptr;
    float z = 0.0f;
};

void FindAt(CQvEUIElement* e, const CQvEVector2& p, float z, bool clipped, SHit& best)
{
    if (!e->m_bVisible || clipped)
        return;
    z -= e->ZDelta;
    const CQvEBox2 box = e->GetAbsBox();
    // Later-drawn elements lie above earlier ones of the same z.
    if (e->GetHitBox().Contains(p) && (!best.element || z <= best.z))
        best = SHit{e, z};
    const bool clipsOut = (e->m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN) && !box.Contains(p);
    for (uint32_t i = 0; i < e->m_aChildren.count; ++i)
        FindAt(e->m_aChildren[i], p, z, clipsOut, best);
}

} // namespace

CQvEUIElement* CQvEUI::FindElementAt(const CQvEVector2& point) const
{
    SHit best;
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
        FindAt(m_arrTopLevel[i], point, 0.0f, false, best);
    return best.element;
}

void CQvEUI::OnMouseButton(int button, bool pressed)
{
    if (button != 0 && button != 1)
        return;
    if (button == 0)
    {
        m_bLeftDown = pressed;
        m_bLeftPressed = m_bLeftPressed || pressed;
    }
    CQvEUIElement* target = FindElementAt(m_vMouse);
    if (button == 0 && !pressed && m_pPressed)
        target = m_pPressed;
    if (!target)
    {
        if (button == 0 && !pressed)
            m_pPressed = nullptr;
        return;
    }
    const CQvEUIElementRef ref(target);
    SQvEUIInput input;
    input.m_iKind = 1;
    input.m_uKey = static_cast<uint8_t>(button);
    input.m_uFlags = pressed ? 1u : 0u;
    if (target->OnInput(input) || !ref.Get())
        return;
    if (!target->m_bEnabled)
        return;
    if (button == 0 && pressed)
    {
        m_pPressed = target;
        SetFocusElement(target);
        if (CQvEUIElement* e = ref.Get())
            e->FireEvent(CQvEUIElement::OnLeftButtonPress);
    }
    else if (button == 0)
    {
        // A click is a release over the element that took the press.
        const bool click = m_pPressed == target && target->GetAbsBox().Contains(m_vMouse);
        m_pPressed = nullptr;
        if (click)
        {
            if (target->m_sClickSound.Length() > 0)
                target->PlaySound(target->m_sClickSound.c_str());
            if (CQvEUIElement* e = ref.Get())
                e->FireEvent(CQvEUIElement::OnLeftButtonRelease);
        }
    }
    else
        target->FireEvent(pressed ? CQvEUIElement::OnRightButtonPress : CQvEUIElement::OnRightButtonRelease);
}

void CQvEUI::UpdateOver()
{
    CQvEUIElement* now = FindElementAt(m_vMouse);
    // While the left button is held the pressed element stays the one under the mouse.
    if (m_bLeftDown && m_pPressed)
        now = m_pPressed;
    if (now == m_pOver)
        return;
    CQvEUIElement* old = m_pOver;
    m_pOver = now;
    const CQvEUIElementRef next(now);
    if (old)
        old->FireEvent(CQvEUIElement::OnExitMouse);
    if (CQvEUIElement* e = next.Get())
        e->FireEvent(CQvEUIElement::OnEnterMouse);
}

void CQvEUI::HandleKeys()
{
    TQvEDArray<SQvEUIKeyMessage> keys = m_arrKeys;
    m_arrKeys.Free();
    for (uint32_t i = 0; i < keys.count; ++i)
    {
        const SQvEUIKeyMessage& key = keys[i];
        // Bit 31 of a key message's parameter marks the release.
        const bool released = key.m_iKind == 2 && (key.m_lParam & 0x80000000LL);
        // Keys and typed characters go to the focused element first.
        if (m_pFocus && m_pFocus->IsEnabledAndShown() && key.m_uKey <= 0xFF)
        {
            SQvEUIInput input;
            input.m_iKind = key.m_iKind;
            input.m_uKey = static_cast<uint8_t>(key.m_uKey);
            input.m_uFlags = released ? 0u : 1u;
            if (m_pFocus->OnInput(input))
                continue;
        }
        if (!released || key.m_uKey != kEscape)
            continue;
        // The top-most window that reacts to Escape takes it.
        for (uint32_t t = m_arrTopLevel.count; t-- > 0;)
        {
            auto* window = IsWindow(m_arrTopLevel[t]) ? static_cast<CQvEUIWindow*>(m_arrTopLevel[t]) : nullptr;
            if (window && window->m_bVisible && window->OnCancelKey())
                break;
        }
    }
}

void CQvEUI::PollInput()
{
    if (!g_pInputEngine || !g_pInputEngine->HasMouse())
        return;
    CInputEngine::SMouseState state{};
    if (FAILED(g_pInputEngine->GetMouseState(&state)))
        return;
    const float px = static_cast<float>(state.m_lCursorX);
    const float py = static_cast<float>(state.m_lCursorY);
    if (px != m_fLastPixel[0] || py != m_fLastPixel[1])
    {
        m_fLastPixel[0] = px;
        m_fLastPixel[1] = py;
        OnMouseMove(px, py);
    }
    for (int b = 0; b < 2; ++b)
    {
        const bool down = (state.m_aButtons[b] & 0x80) != 0;
        if (down != m_aPolledButtons[b])
        {
            m_aPolledButtons[b] = down;
            OnMouseButton(b, down);
        }
    }
}

// --- frame ---

void CQvEUI::FrameMoveTree(CQvEUIElement* element, float dt, bool late)
{
    const CQvEUIElementRef ref(element);
    // Children first; the list is copied since an update may change it.
    TQvEDArray<CQvEUIElement*> children = element->m_aChildren;
    for (uint32_t i = 0; i < children.count; ++i)
    {
        const CQvEUIElementRef child(children[i]);
        if (child.Get() && ref.Get() && children[i]->m_pParent == element)
            FrameMoveTree(children[i], dt, late);
    }
    CQvEUIElement* e = ref.Get();
    if (e && late)
        e->LateFrameMove(dt);
    if (e && !late)
        e->FrameMove(dt);
    if (!late && (e = ref.Get()) != nullptr)
        e->FireEvent(CQvEUIElement::OnFrameMoveElement);
}

void CQvEUI::FrameMove(float step)
{
    RunMainThreadJobs();
    PollInput();
    HandleKeys();
    UpdateOver();
    CQvEUITooltip::Update(step);
    // The stale-popup check: a popup no longer enabled or marked is forgotten.
    if (m_arrTopLevel.count > 0 && m_pPopup && !(m_pPopup->m_bEnabled && m_pPopup->m_bPopup))
        m_pPopup = nullptr;
    std::vector<CQvEUIElementRef> tops;
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
        tops.emplace_back(m_arrTopLevel[i]);
    for (const CQvEUIElementRef& top : tops)
        if (CQvEUIElement* e = top.Get(); e && IsTopLevel(e))
            FrameMoveTree(e, step, false);
    for (const CQvEUIElementRef& top : tops)
        if (CQvEUIElement* e = top.Get(); e && IsTopLevel(e))
            FrameMoveTree(e, step, true);
    m_bMouseMoved = false;
    m_bLeftPressed = false;
    FlushRemovals();
}

// --- drawing ---

void CQvEUI::DrawTree(CQvEUIElement* element)
{
    if (!element->m_bVisible)
        return;
    const float savedZ = m_fRunningZ;
    m_fRunningZ -= element->ZDelta;
    element->Draw();
    const bool clip =
        (element->m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN) && element->m_aChildren.count > 0 && g_pQvED3DDevice;
    if (clip)
    {
        g_t2DTools.Flush();
        const CQvEBox2 box = element->GetAbsBox();
        const CQvEVector2 a = LayoutToPixels(box.min.x, box.min.y);
        const CQvEVector2 b = LayoutToPixels(box.max.x, box.max.y);
        const int32_t scissor[4] = {static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), static_cast<int32_t>(b.x),
                                    static_cast<int32_t>(b.y)};
        g_pQvED3DDevice->SetScissorRect(scissor);
        g_pQvED3DDevice->SetRenderState(plat::D3DRS_SCISSORTESTENABLE, 1);
    }
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        DrawTree(element->m_aChildren[i]);
    if (clip)
    {
        g_t2DTools.Flush();
        g_pQvED3DDevice->SetRenderState(plat::D3DRS_SCISSORTESTENABLE, 0);
    }
    m_fRunningZ = savedZ;
}

void CQvEUI::Render()
{
    m_fRunningZ = 0.0f;
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
    {
        CQvEUIElement* top = m_arrTopLevel[i];
        if (!top->m_bVisible)
            continue;
        if (IsWindow(top) && !(top->m_uFlags & CQvEUIElement::FLAG_NO_BACKDROP) &&
            !(top->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW))
        {
            const CQvEVector2 a = LayoutToPixels(g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fTop);
            const CQvEVector2 b = LayoutToPixels(g_tLayoutRect.m_fRight, g_tLayoutRect.m_fBottom);
            g_t2DTools.AddRect(a.x, a.y, b.x, b.y, kBackdrop, kBackdrop, kBackdrop, kBackdrop, true);
        }
        DrawTree(top);
    }
    g_t2DTools.Flush();
}

SQvELayoutRect g_tLayoutRect;

void SetLayoutRect(float left, float top, float right, float bottom)
{
    g_tLayoutRect.m_fLeft = left;
    g_tLayoutRect.m_fTop = top;
    g_tLayoutRect.m_fRight = right;
    g_tLayoutRect.m_fBottom = bottom;
    g_tLayoutRect.m_fInvWidth = right != left ? 1.0f / (right - left) : 0.0f;
    g_tLayoutRect.m_fInvHeight = bottom != top ? 1.0f / (bottom - top) : 0.0f;
}
