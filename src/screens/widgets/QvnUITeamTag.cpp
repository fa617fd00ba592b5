#include "screens/widgets/QvnUITeamTag.h"

#include <vector>

#include "club/QvnEquipo.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iTagOldType = -1;
int32_t s_iTagType = -1;

const CQvEColor kHighlightBand(0.603922f, 0.039216f, 0.007843f, 1.0f);
const CQvEColor kTextGrey(0.866667f, 0.866667f, 0.866667f, 1.0f);

CQvEUIElement* MakeTagOld() { return new CQvnUITeamTagOld; }
CQvEUIElement* CopyTagOld(const CQvEUIElement& source)
{
    auto* copy = new CQvnUITeamTagOld;
    copy->m_vPos = source.m_vPos;
    return copy;
}
CQvEUIElement* MakeTag() { return new CQvnUITeamTag(nullptr); }
CQvEUIElement* CopyTag(const CQvEUIElement& source)
{
    auto* copy = new CQvnUITeamTag(nullptr);
    copy->m_vPos = source.m_vPos;
    return copy;
}

void Pivots(CQvEUIElement* element, uint32_t pivot, float x, float y)
{
    element->m_uPivot = element->m_uParentPivot = pivot;
    element->m_vPos = CQvEVector2(x, y);
}

// Clears every busy mark however the copying ends.
struct SBusyMarks
{
    SBusyMarks()
    {
        for (CQvnUIEditLabel* label : CQvnUIEditLabel::GetList())
            label->m_bBusy = true;
    }
    ~SBusyMarks()
    {
        for (CQvnUIEditLabel* label : CQvnUIEditLabel::GetList())
            label->m_bBusy = false;
    }
    SBusyMarks(const SBusyMarks&) = delete;
    SBusyMarks& operator=(const SBusyMarks&) = delete;
};

} // namespace

void QvnRenameClubFromTag(CQvEUIElement* element, void*)
{
    auto* label = static_cast<CQvnUIEditLabel*>(element);
    auto* club = static_cast<CQvnEquipo*>(label->GetOrigin());
    if (!club)
        return;
    club->m_sNombreLargo = label->m_Caption;
    if (label->m_bBusy)
        return;
    const CQvEString caption = label->m_Caption;
    if (label->GetInput())
        label->GetInput()->SetCaption(caption);
    // The labels of the club, taken before any handler runs: a handler may delete labels.
    std::vector<CQvEUIElementRef> group;
    for (CQvnUIEditLabel* other : CQvnUIEditLabel::GetList())
        if (other != label && other->GetOrigin() == club)
            group.emplace_back(other);
    const SBusyMarks marks;
    for (const CQvEUIElementRef& ref : group)
    {
        auto* other = static_cast<CQvnUIEditLabel*>(ref.Get());
        if (!other)
            continue;
        other->SetCaption(caption);
        if (other->GetInput())
            other->GetInput()->SetCaption(caption);
        other->FireEvent(CQvEUIElement::OnChangeValue);
    }
}

// --- CQvnUITeamTagOld -------------------------------------------------------------

int32_t CQvnUITeamTagOld::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iTagOldType, "CQvnUITeamTagOld", &MakeTagOld, &CopyTagOld);
}

CQvnUITeamTagOld::CQvnUITeamTagOld(CQvnEquipo* club, bool highlighted) : m_pClub(club), m_bHighlighted(highlighted)
{
    GetTypeId();
    m_fWidth = 137.0f;
    m_fHeight = 28.0f;
    if (club)
        Set(club, 0);
}

void CQvnUITeamTagOld::Set(CQvnEquipo* club, int32_t tabOrder)
{
    if (!m_pName)
    {
        m_pBackFrame = new CQvnUITeamBackFrame(club, true, false);
        m_pBackFrame->m_fWidth = 70.0f;
        m_pBackFrame->m_fHeight = 28.0f;
        m_pBackFrame->SetEnabled(false);
        AddElementAt(m_pBackFrame, GRAVITY_LEFT, GRAVITY_CENTRE, 0.0f, 0.0f);
        m_pShield = new CQvnUIShield(nullptr, 0);
        m_pShield->m_uPivot = ALIGN_CENTRE;
        m_pShield->m_vPos = CQvEVector2(0.0f, m_fHeight / 2.0f - 1.0f);
        AddElement(m_pShield);
        m_pName = new CQvnUIEditLabel(club ? club->m_sNombreLargo.c_str() : "");
        m_pName->m_iTabOrder = tabOrder;
        m_pName->Init(false, 20, 130.0f);
        SetNameStyle(m_bHighlighted ? 1 : 0);
        m_pName->m_vPos = CQvEVector2(15.0f, 0.0f);
        m_pName->m_uTextGravityX = GRAVITY_LEFT;
        m_pName->m_uTextGravityY = GRAVITY_CENTRE;
        m_pName->SetCallbackSlot(OnChangeValue, &QvnRenameClubFromTag, nullptr);
        AddElement(m_pName);
    }
    // The renaming group follows the club shown, so that a rename never reaches another club's tags.
    m_pClub = club;
    m_pName->SetOrigin(club);
    m_pBackFrame->Set(club, true, false, false);
    QvnUI::SetAlphaRecursive(m_pBackFrame, 0.4f, false);
    m_pShield->Set(club, 0);
    m_pName->SetCaption(club ? club->m_sNombreLargo : CQvEString());
    m_pName->ResizeToCaption();
    if (m_bLaidOut)
        Layout();
}

void CQvnUITeamTagOld::SetNameStyle(int32_t type)
{
    if (!m_pName)
        return;
    const CQvEColor colour = type == 1   ? CQvEColor(0.972549f, 0.803922f, 0.345098f, 1.0f)
                             : type == 2 ? CQvEColor(0.5f, 0.5f, 0.5f, 1.0f)
                                         : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    QvnUI::SetTextParams(m_pName, "hn18", colour, 1.0f);
}

void CQvnUITeamTagOld::Layout()
{
    m_bLaidOut = true;
    if (!m_pName)
        return;
    m_pBackFrame->Set(m_pClub, false, false, false);
    m_pBackFrame->m_uGravityX = 0;
    m_pBackFrame->m_uGravityY = 0;
    Pivots(m_pBackFrame, ALIGN_TOP_LEFT, m_fWidth - m_pBackFrame->m_fWidth, m_pBackFrame->m_vPos.y);
    QvnUI::SetAlphaRecursive(m_pBackFrame, 0.4f, false);
    m_pShield->m_uPivot = ALIGN_CENTRE;
    m_pShield->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pShield->m_vPos = CQvEVector2(m_fWidth, m_fHeight / 2.0f - 1.0f);
    m_pName->m_uPivot = ALIGN_TOP_RIGHT;
    m_pName->m_uParentPivot = ALIGN_TOP_LEFT;
    m_pName->m_vPos = CQvEVector2(m_fWidth - 15.0f, 0.0f);
    m_pName->m_uTextGravityX = GRAVITY_RIGHT;
    m_pName->m_uTextGravityY = GRAVITY_CENTRE;
}

// --- CQvnUITeamTag ---------------------------------------------------------------

int32_t CQvnUITeamTag::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iTagType, "CQvnUITeamTag", &MakeTag, &CopyTag);
}

CQvnUITeamTag::CQvnUITeamTag(CQvnEquipo* club, bool leftAligned, int32_t mode, const CQvEString& text, int32_t tabOrder,
                             const CQvEColor& colour)
    : m_pClub(club)
{
    GetTypeId();
    m_fWidth = mode == 4 ? 247.0f : 350.0f;
    m_fHeight = 36.0f;
    SetBackground(mode, colour);
    const float offset = text.Length() > 0 || mode == 3 || mode == 4 ? 0.0f : 92.0f;

    m_pShield = new CQvnUIShield(club, 0);
    m_pShield->m_Name = "shield";
    m_pShieldFrame = new CQvEUIFrame(0.0f, 0.0f, m_pShield->m_fWidth, m_fHeight - 6.0f, "shield_frame");
    m_pShieldFrame->m_Name = "shield_frame";
    m_pShieldFrame->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pShieldFrame->SetEnabled(false);
    if (leftAligned)
        Pivots(m_pShieldFrame, ALIGN_MIDDLE_LEFT, offset, 0.0f);
    else
        Pivots(m_pShieldFrame, ALIGN_MIDDLE_RIGHT, -offset, 0.0f);
    if (mode == 3)
    {
        m_uFlags &= ~FLAG_CLIP_CHILDREN;
        m_pShieldFrame->m_uFlags &= ~FLAG_CLIP_CHILDREN;
        m_pShield->m_vPos = CQvEVector2(0.0f, 15.0f - (m_pShield->m_fHeight - m_pShieldFrame->m_fHeight));
    }
    else
    {
        m_uFlags |= FLAG_CLIP_CHILDREN;
        m_pShieldFrame->m_uFlags |= FLAG_CLIP_CHILDREN;
        m_pShield->m_vPos = CQvEVector2(0.0f, -10.0f);
    }
    m_pShieldFrame->AddElement(m_pShield);
    AddElement(m_pShieldFrame);

    m_pName = new CQvnUIEditLabel(club ? club->m_sNombreLargo.c_str() : "");
    m_pName->m_iTabOrder = tabOrder;
    m_pName->Init(false, 30, 150.0f);
    m_pName->m_Name = "name_lbl";
    m_pName->SetOrigin(club);
    if (leftAligned)
    {
        Pivots(m_pName, ALIGN_MIDDLE_LEFT, m_pShieldFrame->m_fWidth + offset + 10.0f, 0.0f);
        m_pName->m_uTextGravityX = GRAVITY_LEFT;
    }
    else
    {
        Pivots(m_pName, ALIGN_MIDDLE_RIGHT, -(offset + m_pShieldFrame->m_fWidth + 20.0f), 0.0f);
        m_pName->m_uTextGravityX = GRAVITY_RIGHT;
    }
    m_pName->m_uTextGravityY = GRAVITY_CENTRE;
    m_pName->SetCallbackSlot(OnChangeValue, &QvnRenameClubFromTag, nullptr);
    AddElement(m_pName);

    m_pText = new CQvEUILabel(text.c_str());
    m_pText->m_Name = "text_lbl";
    QvnUI::SetTextParamsTtf(m_pText, "LatoRegular", 15, kTextGrey);
    if (leftAligned)
    {
        Pivots(m_pText, ALIGN_MIDDLE_RIGHT, -13.0f, 0.0f);
        m_pText->m_uTextGravityX = GRAVITY_RIGHT;
    }
    else
    {
        Pivots(m_pText, ALIGN_MIDDLE_LEFT, 13.0f, 0.0f);
        m_pText->m_uTextGravityX = GRAVITY_LEFT;
    }
    m_pText->m_uTextGravityY = GRAVITY_CENTRE;
    AddElement(m_pText);
}

void CQvnUITeamTag::SetBackground(int32_t mode, const CQvEColor& colour)
{
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = mode == 1 ? kHighlightBand : colour;
    on.m_tColorBorder = on.m_tColorFill;
    on.m_iBorderWidth = 0;
}

void CQvnUITeamTag::Set(CQvnEquipo* club, int32_t mode, const CQvEString& text, int32_t tabOrder,
                        const CQvEColor& colour)
{
    m_pClub = club;
    m_pShield->Set(club, 0);
    m_pName->SetOrigin(club);
    m_pName->SetCaption(club ? club->m_sNombreLargo : CQvEString());
    m_pName->ResizeToCaption();
    m_pName->SetTabOrder(tabOrder);
    m_pText->SetCaption(text);
    m_pText->ResizeToCaption();
    SetBackground(mode, colour);
}
