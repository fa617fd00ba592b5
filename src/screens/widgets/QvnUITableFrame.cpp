#include "screens/widgets/QvnUITableFrame.h"

#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUILockedFrame.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iTableFrameType = -1;

const CQvEColor kFrameWhite(1.0f, 1.0f, 1.0f, 1.0f);

const char* const kFrameImages[7] = {"general\\frame_general_brillo_derecha", "general\\frame_general_brillo_izquierda",
                                     "general\\frame_general_no_trazo",       "general\\frame_general_alpha",
                                     "general\\frame_general_alpha",          "general\\frame_general_alpha_dark",
                                     "general\\frame_general_alpha"};

CQvEUIElement* MakeTableFrame() { return new CQvnUITableFrame(2, 1); }

} // namespace

CQvEUIElement* CopyTableFrame(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUITableFrame&>(source);
    // The copy builds a decoration of its own: the members point at its own children.
    auto* copy = new CQvnUITableFrame(from.m_vPos, from.m_fWidth, from.m_fHeight, from.m_Caption, from.m_iTitleType,
                                      from.m_iKind);
    copy->m_uPivot = from.m_uPivot;
    copy->m_uParentPivot = from.m_uParentPivot;
    return copy;
}

void BuildFrameDecoration(CQvEUIElement* element, int32_t type, int32_t kind, CQvEUIElement** outDecoration,
                          CQvEUIElement** outTitle, CQvEUIIcon** outGlow)
{
    if (!element)
        return;
    if (kind < 0 || kind > 6)
        kind = 3;
    const float w = element->m_fWidth, h = element->m_fHeight;
    const CQvEVector2 border(30.0f, 30.0f);
    QvnUI::SetImage(element, "on", kFrameImages[kind], kFrameWhite, border, border);
    if (kind == 6)
    {
        auto* locked = new CQvnUILockedFrame(w - 26.0f, h - 20.0f, CQvEString(), false);
        locked->m_Name = "locked_frame";
        element->AddElementAt(locked, CQvEUIElement::GRAVITY_CENTRE, CQvEUIElement::GRAVITY_CENTRE, 0.0f, 0.0f);
    }
    if (kind == 5)
    {
        auto* dark = new CQvEUIElement(0.0f, 0.0f, w - 20.0f, h - 20.0f, nullptr);
        CQvEUIImage& on = dark->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = CQvEColor(0.137255f, 0.137255f, 0.145098f, 0.392157f);
        on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        on.m_iBorderWidth = 0;
        dark->SetEnabled(false);
        element->AddElementAt(dark, CQvEUIElement::GRAVITY_CENTRE, CQvEUIElement::GRAVITY_CENTRE, 0.0f, 0.0f);
    }
    if (kind == 4 || kind == 5)
    {
        auto* glow = new CQvEUIIcon;
        QvnUI::SetImageAndSize(glow, "on", "lights\\brillo_carta", CQvEColor(0.5f, 0.5f, 0.5f, 0.5f));
        glow->m_fWidth = w - 20.0f;
        const bool low = h < 500.0f;
        if (kind == 4)
        {
            glow->GetOrCreateState("on").m_tColorFill = CQvEColor(0.5f, 0.5f, 0.5f, 0.35f);
            glow->m_fHeight = low ? h - 30.0f : h - 200.0f;
        }
        glow->SetEnabled(false);
        element->AddElementAt(glow, CQvEUIElement::GRAVITY_CENTRE, CQvEUIElement::GRAVITY_TOP, 0.0f,
                              low ? -30.0f : 100.0f);
        if (outGlow)
            *outGlow = glow;
    }
    if (kind <= 2)
    {
        auto* gradient = new CQvEUIElement(4.0f, 4.0f, w - 8.0f, h - 8.0f, nullptr);
        QvnUI::SetImage(gradient, "on", "general\\degradado_general",
                        CQvEColor(0.207843f, 0.235294f, 0.364706f, 0.313726f));
        gradient->SetEnabled(false);
        element->AddElement(gradient);
        if (outDecoration)
            *outDecoration = gradient;
    }
    auto* title = new CQvEUILabel((CQvEString("  ") + element->m_Caption).c_str());
    title->m_uTextGravityX = CQvEUIElement::GRAVITY_LEFT;
    title->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
    title->SetFont("hnOb");
    const CQvEColor text =
        kind == 6 ? CQvEColor(0.643137f, 0.643137f, 0.643137f, 1.0f) : CQvEColor(0.090196f, 0.67451f, 0.815686f, 1.0f);
    QvnUI::SetImage(title, "on", "general\\frame_general_titulo", kFrameWhite, CQvEVector2(0.0f, 0.0f),
                    CQvEVector2(45.0f, 0.0f));
    QvnUI::SetTextColor(title, text);
    switch (type)
    {
    case 1: title->m_fWidth = 153.0f; break;
    case 2: title->m_fWidth = 241.0f; break;
    case 3: title->m_fWidth = 307.0f; break;
    case 4: title->m_fWidth = title->GetTextPixelWidth() + 75.0f; break;
    default: title->SetVisible(false); break;
    }
    title->m_fHeight = 27.0f;
    title->m_vPos = CQvEVector2(11.0f, 4.0f);
    title->SetEnabled(false);
    element->AddElement(title);
    if (outTitle)
        *outTitle = title;
}

// --- CQvnUITableFrame -----------------------------------------------------------

int32_t CQvnUITableFrame::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iTableFrameType, "CQvnUITableFrame", &MakeTableFrame, &CopyTableFrame);
}

CQvnUITableFrame::CQvnUITableFrame(int32_t type, int32_t kind) { Init(type, kind); }

CQvnUITableFrame::CQvnUITableFrame(const CQvEString& caption, int32_t type, int32_t kind)
{
    SetCaption(caption);
    Init(type, kind);
}

CQvnUITableFrame::CQvnUITableFrame(float x, float y, float width, float height, const CQvEString& caption, int32_t type,
                                   int32_t kind)
    : CQvEUIFrame(x, y, width, height, nullptr)
{
    SetCaption(caption);
    Init(type, kind);
}

CQvnUITableFrame::CQvnUITableFrame(const CQvEVector2& position, float width, float height, const CQvEString& caption,
                                   int32_t type, int32_t kind)
    : CQvnUITableFrame(position.x, position.y, width, height, caption, type, kind)
{
}

CQvnUITableFrame::CQvnUITableFrame(const CQvEVector2& position, const CQvEVector2& size, const CQvEString& caption,
                                   int32_t type, int32_t kind)
    : CQvnUITableFrame(position.x, position.y, size.x, size.y, caption, type, kind)
{
}

void CQvnUITableFrame::Init(int32_t type, int32_t kind)
{
    GetTypeId();
    m_iTitleType = type;
    m_iKind = kind;
    m_pDecoration = nullptr;
    BuildFrameDecoration(this, type, kind, &m_pDecoration, &m_pTitle, nullptr);
}

void CQvnUITableFrame::SetNotAvailableText(const CQvEString& text)
{
    if (auto* locked = dynamic_cast<CQvnUILockedFrame*>(FindChild("locked_frame")))
        locked->SetText(text);
}

void CQvnUITableFrame::SetCaptionGravityBottom()
{
    if (!m_pTitle)
        return;
    m_pTitle->m_uPivot = ALIGN_BOTTOM_LEFT;
    m_pTitle->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pTitle->m_vPos = CQvEVector2(11.0f, m_fHeight - 11.0f);
    m_pTitle->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_MIRROR_Y;
}

void CQvnUITableFrame::SetHeaderTextColor(const CQvEColor& colour)
{
    if (m_pTitle)
        m_pTitle->SetColor(colour.ToARGB());
}

void CQvnUITableFrame::SetHeaderLength(float length)
{
    if (!m_pTitle)
        return;
    m_pTitle->m_fWidth = length;
    m_pTitle->m_fHeight = 27.0f;
}

// --- CQvnUITFrameWindow -----------------------------------------------------------

CQvnUITFrameWindow::CQvnUITFrameWindow(float width, float height, const CQvEString& caption, int32_t type, int32_t kind)
    : CQvEUIWindow(0.0f, 0.0f, width, height, caption.c_str())
{
    Init(type, kind);
}

void CQvnUITFrameWindow::Init(int32_t type, int32_t kind)
{
    m_uFlags |= FLAG_NO_CLOSE_BOX | FLAG_NO_TITLE;
    BuildFrameDecoration(this, type, kind, nullptr, &m_pTitle, &m_pGlow);
    m_pCloseButton = new CQvnUIRoundButton(CQvnUIRoundButton::E_CLOSE, CQvEString(), 1.0f);
    m_pCloseButton->SetCallbackSlot(OnLeftButtonRelease, &OnCloseClick, this);
    m_pCloseButton->m_uPivot = ALIGN_CENTRE;
    m_pCloseButton->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pCloseButton->m_vPos = CQvEVector2(m_fWidth - 10.0f, 10.0f);
    AddElement(m_pCloseButton);
    ShowCloseButton(m_bCloseShown);
}

void CQvnUITFrameWindow::ShowCloseButton(bool show)
{
    m_bCloseShown = show;
    if (!m_pCloseButton)
        return;
    m_pCloseButton->SetVisible(show);
    m_pCloseButton->SetEnabled(show);
}

void CQvnUITFrameWindow::OnCloseClick(CQvEUIElement*, void* window)
{
    static_cast<CQvnUITFrameWindow*>(window)->Close(true);
}
