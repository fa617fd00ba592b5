#include "ui/QvEUI.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/QvETrace.h"
#include "effects/QvEEffect.h"
#include "platform/input/KeyCodes.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIMouseCursor.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUITooltip.h"
#include "ui/controls/QvEUIWindow.h"

CQvEUI* g_pQvEUI = nullptr;
bool g_bQvEUIHighQuality = true;

namespace {

constexpr uint64_t kEscape = 0x1B;
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;
// The dimmed backdrop behind a top-level window.
constexpr uint32_t kBackdrop = 0x80000000u;

bool IsWindow(const CQvEUIElement* e) { return e && e->m_iType == CQvEUIElement::TYPE_WINDOW; }

constexpr uint32_t kStyleCount = 23;
// A second left press within this time at the same place is a double click.
constexpr float kDoubleClickTime = 0.3f;
constexpr uint64_t kReturn = 0x0D;
constexpr uint64_t kTab = 0x09;

bool ShiftHeld()
{
    return g_pInputEngine &&
           (g_pInputEngine->IsKeyDown(plat::DIK_LSHIFT) || g_pInputEngine->IsKeyDown(plat::DIK_RSHIFT));
}

// One registered element class.
struct SElementType
{
    std::string name;
    CQvEUI::tElementFactory make = nullptr;
    CQvEUI::tElementCopyFactory copy = nullptr;
};

// The engine's own kinds hold the first ids; registered classes follow.
std::vector<SElementType>& ElementTypes()
{
    static std::vector<SElementType> s_types = [] {
        std::vector<SElementType> types;
        for (const char* name :
             {"progress_bar", "check_box", "window", "icon", "label", "button", "input_text", "input_number", "frame",
              "tab", "scroll_bar", "list_box", "combo_box", "context_menu", "super_button", "element"})
            types.push_back({name, nullptr, nullptr});
        return types;
    }();
    return s_types;
}

// A class name as the registry keeps it: without a leading "class " or "struct ".
std::string PlainClassName(const char* name)
{
    std::string plain = name ? name : "";
    for (const char* prefix : {"class ", "struct "})
        if (plain.rfind(prefix, 0) == 0)
            plain.erase(0, std::strlen(prefix));
    return plain;
}

// The pointer in window pixels, for the scenes' pick rays.
void MousePixels(float* x, float* y)
{
    if (!g_pQvEUI || g_pQvEUI->m_vMouse.x < -1.0e8f)
        return;
    const CQvEVector2 p = g_pQvEUI->LayoutToPixels(g_pQvEUI->m_vMouse.x, g_pQvEUI->m_vMouse.y);
    *x = p.x;
    *y = p.y;
}

} // namespace

CQvEUI::CQvEUI() : m_tMainThread(std::this_thread::get_id())
{
    // The default styles: reset images, made in their slots (an assignment leaves a name behind).
    for (uint32_t i = 0; i < kStyleCount; ++i)
        m_arrStyles.AddNew()->Reset("");
}

CQvEUI::~CQvEUI()
{
    Release();
    delete m_pMouseCursor;
    m_pMouseCursor = nullptr;
    if (g_pQvEUI == this)
    {
        g_pQvEUI = nullptr;
        g_tSceneHooks.uiMousePosition = nullptr;
    }
}

void CQvEUI::Init(int32_t value)
{
    g_tSceneHooks.uiMousePosition = &MousePixels;
    // Every screen is designed for 1920 x 1080.
    m_fReferenceWidth = 1920.0f;
    m_fReferenceHeight = 1080.0f;
    g_tLayoutRect.m_fReferenceWidth = m_fReferenceWidth;
    g_tLayoutRect.m_fReferenceHeight = m_fReferenceHeight;
    m_iInitValue = value;
    if (!m_pMouseCursor)
    {
        m_pMouseCursor = new CQvEUIMouseCursor;
        m_pMouseCursor->Create("FLECHACURSOR.QOM", "MOD_FLECHA_CURSOR");
    }
    m_tWarningsModel = CQvEModel::Load("WARNINGS.QOM", "");
    m_tResourcesModel = CQvEModel::Load("MM_RECURSOS.QOM", "");
}

void CQvEUI::OnResetDevice()
{
    if (m_pMouseCursor)
        m_pMouseCursor->OnResetDevice();
}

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
    // A focused popup loses the focus with its place.
    if (m_pFocus && m_pFocus != element && m_pFocus->m_bPopup && m_pFocus->m_bEnabled)
    {
        m_pFocus->SetVisible(false);
        m_pFocus->SetEnabled(false);
        SetFocusElement(nullptr);
    }
    TracePrintf("#*[CQvEUI] Mostrando ventana '%s' '%s'", element->m_Name.c_str(), element->m_Caption.c_str());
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
    PlaceElement(element, gravityX, gravityY, x, y);
}

void CQvEUI::PlaceElement(CQvEUIElement* element, uint32_t gravityX, uint32_t gravityY, float x, float y) const
{
    if (!element)
        return;
    const float w = m_fReferenceWidth, h = m_fReferenceHeight;
    if (!(gravityX & CQvEUIElement::GRAVITY_LEFT))
    {
        if (gravityX & CQvEUIElement::GRAVITY_CENTRE)
            x += (w - element->m_fWidth) * 0.5f;
        else if (gravityX & CQvEUIElement::GRAVITY_RIGHT)
            x = w + x - element->m_fWidth;
    }
    if (!(gravityY & CQvEUIElement::GRAVITY_TOP))
    {
        if (gravityY & CQvEUIElement::GRAVITY_CENTRE)
            y += (h - element->m_fHeight) * 0.5f;
        else if (gravityY & CQvEUIElement::GRAVITY_BOTTOM)
            y = h + y - element->m_fHeight;
    }
    element->m_vPos = CQvEVector2(x, y);
}

void CQvEUI::AddElementIfAbsent(CQvEUIElement* element)
{
    if (element && !IsTopLevel(element))
        AddElement(element);
}

bool CQvEUI::IsAdded(const CQvEUIElement* element, bool excludeQueued) const
{
    if (excludeQueued)
        for (uint32_t i = 0; i < m_arrRemovals.count; ++i)
            if (m_arrRemovals[i].m_pElement == element)
                return false;
    return IsTopLevel(element);
}

bool CQvEUI::IsAddedHierarchy(const CQvEUIElement* element, bool excludeQueued) const
{
    if (!element)
        return false;
    if (excludeQueued)
        for (uint32_t i = 0; i < m_arrRemovals.count; ++i)
            if (m_arrRemovals[i].m_pElement->IsInHierarchy(element))
                return false;
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
        if (m_arrTopLevel[i]->IsInHierarchy(element))
            return true;
    return false;
}

void CQvEUI::OnPopupMarked(CQvEUIElement* element)
{
    if (m_pPopup && m_pPopup != element && m_pPopup->m_bPopup && m_pPopup->IsVisibleInHierarchy())
    {
        m_pPopup->SetVisible(false);
        m_pPopup->SetEnabled(false);
    }
    m_pPopup = element;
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

void CQvEUI::RemoveElementNow(CQvEUIElement* element)
{
    if (!element)
        return;
    for (uint32_t i = 0; i < m_arrRemovals.count;)
        if (m_arrRemovals[i].m_pElement == element)
            m_arrRemovals.RemoveAt(i, false);
        else
            ++i;
    Detach(element);
    if (m_pFocus && element->IsInHierarchy(m_pFocus))
        SetFocusElement(nullptr);
    if (m_pTipElement == element)
        m_pTipElement = nullptr;
    if (m_pTipElement && m_pTipOwner && element->IsInHierarchy(m_pTipOwner))
    {
        CQvEUIElement* tip = m_pTipElement;
        m_pTipElement = m_pTipOwner = nullptr;
        RemoveElement(tip, true, false);
    }
}

bool CQvEUI::IsMouseOverWindow() const
{
    if (m_pPressed && m_bLeftDown)
        return true;
    // A window's title bar stands 35 units above its box.
    constexpr float kTitleBar = 35.0f;
    for (uint32_t i = 0; i < m_arrTopLevel.count; ++i)
    {
        const CQvEUIElement* e = m_arrTopLevel[i];
        if (!IsWindow(e) || !e->m_bVisible)
            continue;
        CQvEBox2 box = e->GetAbsBox();
        box.min.y -= kTitleBar;
        if (box.Contains(m_vMouse))
            return true;
    }
    return false;
}

void CQvEUI::FlushRemovals()
{
    // An element deleted here may queue others (its children, a handler's doing): take the list as it grows.
    while (m_arrRemovals.count > 0)
    {
        const SRemoval removal = m_arrRemovals[0];
        m_arrRemovals.RemoveAt(0, false);
        if (m_pFocus && (m_pFocus == removal.m_pElement || m_pFocus->m_pParent == removal.m_pElement))
            SetFocusElement(nullptr);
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

int32_t CQvEUI::RegisterElementType(const char* className, tElementFactory make, tElementCopyFactory copy)
{
    const std::string name = PlainClassName(className);
    if (name.empty())
        return -1;
    std::vector<SElementType>& types = ElementTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].name == name)
        {
            if (!types[i].make)
                types[i].make = make;
            if (!types[i].copy)
                types[i].copy = copy;
            return static_cast<int32_t>(i);
        }
    types.push_back({name, make, copy});
    return static_cast<int32_t>(types.size() - 1);
}

int32_t CQvEUI::FindElementType(const char* className)
{
    const std::string name = PlainClassName(className);
    const std::vector<SElementType>& types = ElementTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i].name == name)
            return static_cast<int32_t>(i);
    return -1;
}

const char* CQvEUI::GetElementTypeName(int32_t type)
{
    const std::vector<SElementType>& types = ElementTypes();
    return type >= 0 && static_cast<size_t>(type) < types.size() ? types[static_cast<size_t>(type)].name.c_str()
                                                                 : nullptr;
}

CQvEUIElement* CQvEUI::CopyElementOfType(int32_t type, const CQvEUIElement& source)
{
    const std::vector<SElementType>& types = ElementTypes();
    if (type < 0 || static_cast<size_t>(type) >= types.size() || !types[static_cast<size_t>(type)].copy)
        return nullptr;
    return types[static_cast<size_t>(type)].copy(source);
}

CQvEUIElement* CQvEUI::CreateElementOfType(int type)
{
    const std::vector<SElementType>& types = ElementTypes();
    if (type >= 0 && static_cast<size_t>(type) < types.size() && types[static_cast<size_t>(type)].make)
        return types[static_cast<size_t>(type)].make();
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
    if (m_pTipElement == element)
        m_pTipElement = nullptr;
    if (m_pTipOwner == element)
        m_pTipOwner = nullptr;
    if (m_pEditorWindow == element)
        m_pEditorWindow = nullptr;
}

// --- fonts ---

void CQvEUI::AddFont(CQvEFont* font)
{
    if (!font)
        return;
    for (uint32_t i = 0; i < m_arrFonts.count; ++i)
        if (m_arrFonts[i] == font)
            return;
    m_arrFonts.Append(font);
}

CQvEFont* CQvEUI::FindFont(const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (uint32_t i = 0; i < m_arrFonts.count; ++i)
        if (QvStrICmp(m_arrFonts[i]->GetName().c_str(), name) == 0)
            return m_arrFonts[i];
    // The application's own fonts, then the named faces.
    if (g_pfnQvEUIFindFont)
        if (CQvEFont* font = g_pfnQvEUIFindFont(name))
            return font;
    return CQvEFont::GetNamed(name);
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
    m_iMouseX = static_cast<int32_t>(m_vMouse.x);
    m_iMouseY = static_cast<int32_t>(m_vMouse.y);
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
    if (CQvEBox2 own; e->OwnClipBox(own))
        clipped = !own.Contains(p);
    if (!e->m_bVisible || clipped)
        return;
    z -= e->ZDelta;
    const CQvEBox2 box = e->GetAbsBox();
    // Later-drawn elements lie above earlier ones of the same z. A disabled
    // element takes no input: the pointer goes through it to what lies
    // beneath (its children are tested on their own).
    if (e->m_bEnabled && e->GetHitBox().Contains(p) && (!best.element || z <= best.z))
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
    if (button == 2)
    {
        m_bMiddleDown = pressed;
        return;
    }
    if (button != 0 && button != 1)
        return;
    bool doubleClick = false;
    if (button == 0)
    {
        m_bLeftDown = pressed;
        m_bLeftPressed = m_bLeftPressed || pressed;
        m_bLeftReleased = m_bLeftReleased || !pressed;
        if (pressed)
        {
            doubleClick = m_fLastLeftPressTime >= 0.0f && m_fTime - m_fLastLeftPressTime <= kDoubleClickTime &&
                          m_aLastLeftPress[0] == m_iMouseX && m_aLastLeftPress[1] == m_iMouseY;
            m_fLastLeftPressTime = doubleClick ? -1.0f : m_fTime;
            m_aLastLeftPress[0] = m_iMouseX;
            m_aLastLeftPress[1] = m_iMouseY;
            m_bDoubleClick = m_bDoubleClick || doubleClick;
        }
    }
    else
    {
        m_bRightDown = pressed;
        m_bRightPressed = m_bRightPressed || pressed;
        m_bRightReleased = m_bRightReleased || !pressed;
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
        if (CQvEUIElement* e = ref.Get(); e && doubleClick)
            e->FireEvent(CQvEUIElement::OnLeftButtonDoubleClick);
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

void CQvEUI::ForgetStalePopup()
{
    if (m_arrTopLevel.count > 0 && m_pPopup && !(m_pPopup->m_bEnabled && m_pPopup->m_bPopup))
        m_pPopup = nullptr;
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
        // The windows shown when Escape goes down are those its release may close: a dialog that the press
        // opened (a screen's quit question) stays.
        if (key.m_iKind == 2 && key.m_uKey == kEscape && !released)
        {
            m_arrEscapeWindows.clear();
            for (uint32_t t = 0; t < m_arrTopLevel.count; ++t)
                if (IsWindow(m_arrTopLevel[t]))
                    m_arrEscapeWindows.emplace_back(m_arrTopLevel[t]);
            m_bEscapeDown = true;
        }
        // The focused element takes keys (the virtual-key code) and characters first, unless a modal window
        // stands over it: the button that opened a dialog must not be pressed again under it.
        CQvEUIElement* focus = m_pFocus;
        const bool toFocus = focus && focus->m_bEnabled && focus->IsVisibleInHierarchy() && key.m_uKey <= 0xFF &&
                             !UnderModalWindow(focus);
        const CQvEUIElementRef ref(toFocus ? focus : nullptr);
        SQvEUIInput input;
        input.m_iKind = key.m_iKind;
        input.m_uKey = static_cast<uint8_t>(key.m_uKey);
        input.m_uFlags = released ? 1u : 0u;
        if (toFocus)
        {
            if (focus->OnInput(input))
                continue;
            // Tab walks the focus links, Shift+Tab backwards, where the element has links that way.
            if (key.m_iKind == 2 && key.m_uKey == kTab && ref.Get())
                if (const bool forward = !ShiftHeld(); focus->HasFocusLinks(forward))
                {
                    if (!released)
                        focus->MoveFocus(forward);
                    continue;
                }
            // A key the focused element leaves goes up its parents (a screen takes the keys its buttons
            // leave); a text or number input keeps the keys it is typed with.
            bool taken = false;
            if (key.m_iKind == 2 && ref.Get() && focus->m_iType != CQvEUIElement::TYPE_INPUT_TEXT &&
                focus->m_iType != CQvEUIElement::TYPE_INPUT_NUMBER)
                for (CQvEUIElement* up = focus->m_pParent; up && !taken;)
                {
                    const CQvEUIElementRef next(up->m_pParent);
                    taken = up->m_bEnabled && up->OnInput(input);
                    up = ref.Get() ? next.Get() : nullptr;
                }
            if (taken)
                continue;
        }
        // Return that nothing took presses the default button of the modal window on top (its OK).
        const bool returnPress = key.m_iKind == 2 && !released && key.m_uKey == kReturn;
        if (returnPress && PressModalDefault())
            continue;
        if (ref.Get())
        {
            if (key.m_iKind == 2 && !released)
                focus->FireEvent(CQvEUIElement::OnPressKey);
            if (returnPress)
                continue;
        }
        if (!released || key.m_uKey != kEscape)
            continue;
        // The top-most window that reacts to Escape takes it; none under a modal window, or under a window that
        // swallows it, does.
        const bool pressSeen = m_bEscapeDown;
        m_bEscapeDown = false;
        for (uint32_t t = m_arrTopLevel.count; t-- > 0;)
        {
            auto* window = IsWindow(m_arrTopLevel[t]) ? static_cast<CQvEUIWindow*>(m_arrTopLevel[t]) : nullptr;
            bool shownAtPress = !pressSeen;
            for (const CQvEUIElementRef& shown : m_arrEscapeWindows)
                shownAtPress = shownAtPress || (window && shown.Get() == window);
            if (window && window->m_bVisible && shownAtPress && window->OnCancelKey())
                break;
            // A window whose cancel key is off only swallows it: the one beneath must not close.
            if (window && window->m_bVisible && shownAtPress && !window->IsClosing() && !window->m_bCancelKey)
                break;
            if (window && window->m_bVisible && window->m_bModal && !window->IsClosing())
                break;
        }
    }
}

namespace {
bool ShownModal(const CQvEUIElement* e)
{
    const auto* window = IsWindow(e) ? static_cast<const CQvEUIWindow*>(e) : nullptr;
    return window && window->m_bVisible && window->m_bModal && !window->IsClosing();
}
} // namespace

CQvEUIWindow* CQvEUI::GetTopModalWindow() const
{
    for (uint32_t t = m_arrTopLevel.count; t-- > 0;)
        if (ShownModal(m_arrTopLevel[t]))
            return static_cast<CQvEUIWindow*>(m_arrTopLevel[t]);
    return nullptr;
}

bool CQvEUI::PressModalDefault()
{
    CQvEUIWindow* modal = GetTopModalWindow();
    CQvEUIElement* button = modal ? modal->m_tDefaultButton.Get() : nullptr;
    if (!button || !button->m_bEnabled || !button->IsVisibleInHierarchy())
        return false;
    if (button->m_sClickSound.Length() > 0)
        button->PlaySound(button->m_sClickSound.c_str());
    button->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    return true;
}

bool CQvEUI::UnderModalWindow(const CQvEUIElement* element) const
{
    const CQvEUIElement* root = element;
    while (root && root->m_pParent)
        root = root->m_pParent;
    for (uint32_t t = m_arrTopLevel.count; t-- > 0;)
    {
        if (m_arrTopLevel[t] == root)
            return false;
        if (ShownModal(m_arrTopLevel[t]))
            return true;
    }
    return false;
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
    m_fTime += step;
    RunMainThreadJobs();
    PollInput();
    HandleKeys();
    UpdateOver();
    // The element under a moving pointer hears of each move.
    if (m_bMouseMoved && m_pOver)
        m_pOver->FireEvent(CQvEUIElement::OnMouseMoveOnMe);
    CQvEUITooltip::Update(step);
    // The wheel goes to the element under the pointer, which may take it.
    if (m_iWheel != 0 && m_pOver)
    {
        SQvEUIInput input;
        input.m_iKind = 5;
        input.m_uFlags = static_cast<uint32_t>(m_iWheel);
        const CQvEUIElementRef over(m_pOver);
        if (!m_pOver->OnInput(input))
        {
            // The nearest element with a wheel handler takes it: the pointer is
            // usually over a part of a scrolling panel, not the panel itself.
            CQvEUIElement* e = over.Get();
            while (e && !e->m_aCallbacks[CQvEUIElement::OnMouseWheelOnMe].function && e->m_pParent)
                e = e->m_pParent;
            if (e)
                e->FireEvent(CQvEUIElement::OnMouseWheelOnMe);
        }
    }
    ForgetStalePopup();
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
    m_bLeftReleased = false;
    m_bRightPressed = false;
    m_bRightReleased = false;
    m_bDoubleClick = false;
    // A wheel turn nobody took is gone with its frame.
    m_iWheel = 0;
    FlushRemovals();
}

// --- drawing ---

void CQvEUI::DrawTree(CQvEUIElement* element)
{
    if (!element->m_bVisible)
        return;
    const float savedZ = m_fRunningZ;
    m_fRunningZ -= element->ZDelta;
    // An element with a clip box of its own leaves its ancestors' scissor for its subtree.
    CQvEBox2 own;
    const bool ownClip = g_pQvED3DDevice && element->OwnClipBox(own);
    const bool savedOn = m_bScissor;
    int32_t saved[4] = {m_aScissor[0], m_aScissor[1], m_aScissor[2], m_aScissor[3]};
    if (ownClip)
        SetScissor(own);
    // An element wholly outside the scissor would draw nothing: the rows a scroll frame holds out of view
    // are most of a long table, and each of their draws costs a draw call.
    const bool hidden = m_bScissor && OutsideScissor(*element);
    if (!hidden)
        element->Draw();
    const bool clip =
        (element->m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN) && element->m_aChildren.count > 0 && g_pQvED3DDevice;
    // A clipping element inside another clips within it: a bar's text frame stays inside the bar.
    const bool outerOn = m_bScissor;
    const int32_t outer[4] = {m_aScissor[0], m_aScissor[1], m_aScissor[2], m_aScissor[3]};
    if (clip)
        SetScissor(element->GetAbsBox(), outerOn);
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        DrawTree(element->m_aChildren[i]);
    if (!hidden)
        element->DrawAfterChildren();
    if (clip)
        RestoreScissor(outerOn, outer);
    if (ownClip)
        RestoreScissor(savedOn, saved);
    m_fRunningZ = savedZ;
}

void CQvEUI::RestoreScissor(bool on, const int32_t* rect)
{
    g_t2DTools.Flush();
    m_bScissor = on;
    std::copy(rect, rect + 4, m_aScissor);
    if (on)
        g_pQvED3DDevice->SetScissorRect(m_aScissor);
    g_pQvED3DDevice->SetRenderState(plat::D3DRS_SCISSORTESTENABLE, on ? 1 : 0);
}

bool CQvEUI::OutsideScissor(const CQvEUIElement& element) const
{
    // A transform moves what the element draws away from its box.
    if (!element.m_tTransform.IsIdentity())
        return false;
    // A margin for what an element draws around its box (a shadow, a caption's overhang).
    constexpr float kMargin = 64.0f;
    const CQvEBox2 box = element.GetAbsBox();
    const CQvEVector2 a = LayoutToPixels(box.min.x, box.min.y);
    const CQvEVector2 b = LayoutToPixels(box.max.x, box.max.y);
    return b.x + kMargin < static_cast<float>(m_aScissor[0]) || a.x - kMargin > static_cast<float>(m_aScissor[2]) ||
           b.y + kMargin < static_cast<float>(m_aScissor[1]) || a.y - kMargin > static_cast<float>(m_aScissor[3]);
}

void CQvEUI::SetScissor(const CQvEBox2& box, bool within)
{
    g_t2DTools.Flush();
    const CQvEVector2 a = LayoutToPixels(box.min.x, box.min.y);
    const CQvEVector2 b = LayoutToPixels(box.max.x, box.max.y);
    int32_t rect[4] = {static_cast<int32_t>(a.x), static_cast<int32_t>(a.y), static_cast<int32_t>(b.x),
                       static_cast<int32_t>(b.y)};
    if (within && m_bScissor)
    {
        rect[0] = std::max(rect[0], m_aScissor[0]);
        rect[1] = std::max(rect[1], m_aScissor[1]);
        rect[2] = std::max(rect[0], std::min(rect[2], m_aScissor[2]));
        rect[3] = std::max(rect[1], std::min(rect[3], m_aScissor[3]));
    }
    std::copy(rect, rect + 4, m_aScissor);
    m_bScissor = true;
    g_pQvED3DDevice->SetScissorRect(m_aScissor);
    g_pQvED3DDevice->SetRenderState(plat::D3DRS_SCISSORTESTENABLE, 1);
}

void CQvEUI::DrawElement(CQvEUIElement* element)
{
    if (!element)
        return;
    const float savedZ = m_fRunningZ;
    m_fRunningZ = 0.0f;
    DrawTree(element);
    m_fRunningZ = savedZ;
}

void CQvEUI::Render()
{
    m_fRunningZ = 0.0f;
    if (!m_tBackground.IsEmpty() && m_tBackground.GetBuiltTexture())
        CQvE2DTools::DrawFullScreen(m_tBackground);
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

bool CQvEUI::DrawCursor()
{
    if (!m_bCursorVisible || !m_tCursor.HasTexture() || m_vCursorSize.x <= 0.0f || m_vCursorSize.y <= 0.0f)
        return false;
    // Drawn at the pointer by its hot spot, at the interface's scale.
    const CQvEVector2 at = LayoutToPixels(m_vMouse.x, m_vMouse.y);
    const float w = m_vCursorSize.x * m_fScale[0];
    const float h = m_vCursorSize.y * m_fScale[1];
    const float left = at.x - w * m_vCursorHotSpot.x;
    const float top = at.y - h * m_vCursorHotSpot.y;
    m_tCursor.Draw(SQvEUIDrawQuad::FromRect(left, top, left + w, top + h, m_fScale[0], m_fScale[1]), 1.0f);
    return true;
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
    g_tLayoutRect.m_fOffsetX = -left;
    g_tLayoutRect.m_fOffsetY = -top;
    g_tLayoutRect.m_bSet = true;
}
