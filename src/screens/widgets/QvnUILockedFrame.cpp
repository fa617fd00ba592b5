#include "screens/widgets/QvnUILockedFrame.h"

#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

CQvnUILockedFrame::CQvnUILockedFrame(float width, float height, const CQvEString& text, bool hideLock)
{
    m_fWidth = width;
    m_fHeight = height;
    QvnUI::SetImage(this, "on", "ui_qv\\bars", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    CQvEUIImage& on = GetOrCreateState("on");
    if (on.FindFrame(0))
    {
        // The stripes tile at the picture's own pixel size.
        CQvEUIImage::SFrame& frame = on.GetFrame(0);
        uint32_t texWidth = 0;
        uint32_t texHeight = 0;
        frame.GetTextureSize(texWidth, texHeight);
        const float spanX = (frame.m_tTexRect.max.x - frame.m_tTexRect.min.x) * static_cast<float>(texWidth);
        const float spanY = (frame.m_tTexRect.max.y - frame.m_tTexRect.min.y) * static_cast<float>(texHeight);
        if (spanX > 0.0f && spanY > 0.0f)
            frame.m_tTexRect = CQvEBox2(0.0f, 0.0f, width / spanX, height / spanY);
    }
    QvnUI::SetMask(this, "on", "general\\0011gradient", CQvEVector2(0.0f, 0.0f), CQvEVector2(0.0f, 0.0f));
    QvnUI::SetAlpha(this, 0.1f);

    m_pLock = new CQvEUIIcon;
    m_pLock->InitIcon();
    QvnUI::SetImageAndSize(m_pLock, "on", "general\\lock", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    AddElementAt(m_pLock, GRAVITY_RIGHT, GRAVITY_BOTTOM, -8.0f, -10.0f);
    if (hideLock)
        m_pLock->SetVisible(false);

    m_pLabel = new CQvEUILabel(text.Length() == 0 ? Translate("NA_INFO") : text.c_str());
    QvnUI::SetTextParams(m_pLabel, "hnOb", CQvEColor(0.4823529f, 0.4823529f, 0.4823529f, 0.5215686f), 1.0f);
    m_pLabel->m_uTextGravityX = GRAVITY_LEFT;
    m_pLabel->m_uTextGravityY = GRAVITY_BOTTOM;
    AddElementAt(m_pLabel, GRAVITY_LEFT, GRAVITY_BOTTOM, 8.0f, -10.0f);
}

void CQvnUILockedFrame::SetText(const CQvEString& text) { m_pLabel->SetCaption(text); }

void CQvnUILockedFrame::SetInfoArea(const CQvEBox2& box)
{
    QvnUI::SetPositionWithPivot(m_pLock, box.max.x - 8.0f, box.max.y - 10.0f, ALIGN_BOTTOM_RIGHT);
    m_pLabel->m_fWidth = (box.max.x - box.min.x) - m_pLock->m_fWidth - 5.0f;
    m_pLabel->m_fHeight = box.max.y - box.min.y;
    QvnUI::SetPositionWithPivot(m_pLabel, box.min.x + 8.0f, box.max.y - 10.0f, ALIGN_BOTTOM_LEFT);
}
