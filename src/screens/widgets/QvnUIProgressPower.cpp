#include "screens/widgets/QvnUIProgressPower.h"

#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

int32_t s_iPowerType = -1;

CQvEUIElement* MakePower() { return new CQvnUIProgressPower; }

} // namespace

CQvEUIElement* CopyProgressPower(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIProgressPower&>(source);
    auto* copy = new CQvnUIProgressPower;
    copy->m_vPos = from.m_vPos;
    copy->m_uPivot = from.m_uPivot;
    copy->m_uParentPivot = from.m_uParentPivot;
    if (from.GetRevealFrame())
    {
        copy->Init(1.0f);
        copy->SetPercentage(from.GetPercentage());
    }
    return copy;
}

int32_t CQvnUIProgressPower::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iPowerType, "CQvnUIProgressPower", &MakePower, &CopyProgressPower);
}

void CQvnUIProgressPower::Init(float percentage)
{
    GetTypeId();
    QvnUI::SetAtlasImage(this, "media_bg", 1.0f);
    auto* reveal = new CQvEUIFrame;
    reveal->InitFrame();
    QvnUI::SetBorderWidth(reveal, 0);
    QvnUI::SetFlatColour(reveal, CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));
    reveal->SetEnabled(false);
    AddElement(reveal);
    m_pReveal = reveal;
    if (CQvEUIIcon* picture = CQvnImageAtlas::CreateQvEUIIcon("media"))
    {
        // The factors that take the background to the bar's size scale the picture too.
        if (m_fWidth > 0.0f)
            picture->m_fWidth *= kWidth / m_fWidth;
        if (m_fHeight > 0.0f)
            picture->m_fHeight *= kHeight / m_fHeight;
        picture->SetEnabled(false);
        reveal->AddElement(picture);
    }
    m_fWidth = reveal->m_fWidth = kWidth;
    m_fHeight = reveal->m_fHeight = kHeight;
    m_fPercentage = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
    reveal->m_fWidth = m_fPercentage * m_fWidth;
}

void CQvnUIProgressPower::SetPercentage(float percentage)
{
    m_fPercentage = percentage;
    // Before Init there is no frame to resize.
    if (m_pReveal)
        m_pReveal->m_fWidth = m_fWidth * percentage;
}
