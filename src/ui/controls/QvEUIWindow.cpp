#include "ui/controls/QvEUIWindow.h"

#include "render/QvE2DTools.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvnAnim.h"

namespace {

// Gap between the close box and the title bar's right end.
constexpr float kCloseMargin = 2.0f;

} // namespace

CQvEUIWindow::CQvEUIWindow() { InitWindow(); }

CQvEUIWindow::CQvEUIWindow(float x, float y, float width, float height, const char* title)
    : CQvEUIFrame(x, y, width, height, nullptr)
{
    InitWindow();
    SetCaption(title);
}

void CQvEUIWindow::InitWindow()
{
    m_iType = TYPE_WINDOW;
    // On a window the frame's clipping bit hides the close box instead.
    m_uFlags &= ~FLAG_NO_CLOSE_BOX;
    SetFont("Round18");
    m_uTextGravityX = GRAVITY_LEFT;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_aPadding[0] = 10.0f;
    const CQvEColor border(0.35f, 0.45f, 0.60f, 1.0f);
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f);
    SetBoxLook(*this, "on", CQvEColor(0.07f, 0.09f, 0.14f, 1.0f), border, 1, white);
    SetBoxLook(*this, "title", CQvEColor(0.12f, 0.22f, 0.40f, 1.0f), border, 1, white);
    SetBoxLook(*this, "close_on", CQvEColor(0.55f, 0.12f, 0.12f, 1.0f), border, 1, white);
    SetBoxLook(*this, "close_over", CQvEColor(0.85f, 0.20f, 0.20f, 1.0f), border, 1, white);
}

CQvEBox2 CQvEUIWindow::GetHitBox() const
{
    if (m_bModal)
        return CQvEBox2(g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fTop, g_tLayoutRect.m_fRight, g_tLayoutRect.m_fBottom);
    CQvEBox2 box = GetAbsBox();
    if (!(m_uFlags & FLAG_NO_TITLE))
        box.min.y -= TITLE_HEIGHT;
    return box;
}

bool CQvEUIWindow::IsMouseOver() const
{
    if (!g_pQvEUI || !IsVisibleInHierarchy())
        return false;
    CQvEBox2 box = GetAbsBox();
    if (!(m_uFlags & FLAG_NO_TITLE))
        box.min.y -= TITLE_HEIGHT;
    return box.Contains(g_pQvEUI->m_vMouse);
}

CQvEBox2 CQvEUIWindow::GetCloseBox() const
{
    if (m_uFlags & FLAG_NO_CLOSE_BOX)
        return CQvEBox2(0.0f, 0.0f, -1.0f, -1.0f);
    const CQvEBox2 box = GetAbsBox();
    const float right = box.max.x - kCloseMargin;
    // In the title bar, or in the window's corner when it has none.
    const float top = (m_uFlags & FLAG_NO_TITLE) ? box.min.y + kCloseMargin
                                                 : box.min.y - TITLE_HEIGHT + (TITLE_HEIGHT - CLOSE_HEIGHT) * 0.5f;
    return CQvEBox2(right - CLOSE_WIDTH, top, right, top + CLOSE_HEIGHT);
}

bool CQvEUIWindow::InCloseBox() const
{
    return g_pQvEUI && IsVisibleInHierarchy() && GetCloseBox().Contains(g_pQvEUI->m_vMouse);
}

bool CQvEUIWindow::OnInput(const SQvEUIInput& input)
{
    if (input.m_iKind != 1 || input.m_uKey != 0)
        return false;
    if (input.m_uFlags == 1)
    {
        m_bClosePressed = m_bEnabled && !m_bClosing && InCloseBox();
        return m_bClosePressed;
    }
    if (!m_bClosePressed)
        return false;
    m_bClosePressed = false;
    if (InCloseBox())
        Close(true);
    return true;
}

void CQvEUIWindow::Draw()
{
    const CQvEBox2 box = GetAbsBox();
    const float alpha = GetAlphaInHierarchy();
    if (const CQvEUIImage* image = GetCurrentState())
        DrawImageIn(*image, box, alpha);
    if (!(m_uFlags & FLAG_NO_TITLE))
    {
        const CQvEBox2 bar(box.min.x, box.min.y - TITLE_HEIGHT, box.max.x, box.min.y);
        const CQvEUIImage* title = GetState("title");
        if (title)
            DrawImageIn(*title, bar, alpha);
        CQvEColor text = title ? title->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
        text.a *= alpha;
        DrawCaption(bar, text);
    }
    if (m_uFlags & FLAG_NO_CLOSE_BOX)
        return;
    const CQvEBox2 close = GetCloseBox();
    const CQvEUIImage* image = GetState(InCloseBox() ? "close_over" : "close_on");
    if (!image)
        return;
    DrawImageIn(*image, close, alpha);
    if (!g_pQvEUI)
        return;
    // The cross.
    CQvEColor colour = image->m_tTextColor;
    colour.a *= alpha;
    const uint32_t c = colour.ToARGB();
    const CQvEVector2 a = g_pQvEUI->LayoutToPixels(close.min.x + 7.0f, close.min.y + 7.0f);
    const CQvEVector2 b = g_pQvEUI->LayoutToPixels(close.max.x - 7.0f, close.max.y - 7.0f);
    g_t2DTools.AddLine(a.x, a.y, b.x, b.y, c, c);
    g_t2DTools.AddLine(a.x, b.y, b.x, a.y, c, c);
}

void CQvEUIWindow::Close(bool fade, bool destroy)
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    m_fAlphaBeforeClose = m_fAlpha;
    m_uFlags |= FLAG_NOT_ACTIVE_WINDOW;
    if (!fade)
    {
        FinishClose(destroy);
        return;
    }
    QvnAnim::CQvnAnimSequencer* steps =
        QvnAnim::CQvnAnimSequencerSequencial::Create()
            ->InitFrom(QvnAnim::MakeTween(this, QvnAnim::Element::Alpha, m_fAlpha, 0.0f)->SetTime(CLOSE_FADE))
            ->Add(QvnAnim::MakeCall([this, destroy] { FinishClose(destroy); }));
    AddAnimation()->InitFrom(steps);
}

void CQvEUIWindow::FinishClose(bool destroy)
{
    const CQvEUIElementRef self(this);
    Hide();
    if (!self.Get())
        return;
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(this, destroy, true);
    if (destroy)
        return;
    // Kept: it comes back as it was before the fade.
    m_bClosing = false;
    m_uFlags &= ~FLAG_NOT_ACTIVE_WINDOW;
    m_fAlpha = m_fAlphaBeforeClose;
}

void CQvEUIWindow::Hide() { ExecuteCallback("window_close"); }

bool CQvEUIWindow::OnCancelKey()
{
    if (!m_bCancelKey || m_bClosing)
        return false;
    if (m_aCallbacks[OnCancelKeyRelease].function)
        FireEvent(OnCancelKeyRelease);
    else
        Close(true);
    return true;
}
