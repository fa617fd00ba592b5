#include "screens/widgets/QvnUIPropBar.h"

#include "club/QvnEquipo.h"
#include "screens/QvnAnimUI.h"
#include "ui/QvEUIImage.h"
#include "ui/QvnAnimProperty.h"

namespace {

const CQvEColor kSegmentColours[3] = {CQvEColor(0.6156863f, 0.6901961f, 0.227451f, 1.0f),
                                      CQvEColor(0.04705883f, 0.682353f, 0.8666667f, 1.0f),
                                      CQvEColor(0.9490197f, 0.4941177f, 0.02745098f, 1.0f)};

} // namespace

CQvnUIPropBar::CQvnUIPropBar(float width, float height)
{
    Build(width, height);
    SetValues(1.0f, 1.0f, 1.0f);
    m_bHorizontal = true;
    Redraw();
}

CQvnUIPropBar::CQvnUIPropBar(CQvnEquipo* team, int32_t minimum, float width, float height)
{
    Build(width, height);
    SetEquipo(team, minimum);
    m_bHorizontal = true;
    Redraw();
}

CQvnUIPropBar::CQvnUIPropBar(CQvnJugador* player, float width, float height)
{
    Build(width, height);
    SetJugador(player);
    m_bHorizontal = true;
    Redraw();
}

void CQvnUIPropBar::Build(float width, float height)
{
    m_fWidth = width;
    m_fHeight = height;
    SetEnabled(false);
    for (CQvEUIElement** segment : {&m_pSegment1, &m_pSegment2, &m_pSegment3})
    {
        *segment = new CQvEUIElement();
        (*segment)->SetEnabled(false);
        AddElement(*segment);
    }
    Layout();
}

void CQvnUIPropBar::SetValues(float a, float b, float c)
{
    m_fValue1 = a;
    m_fValue2 = b;
    m_fValue3 = c;
}

void CQvnUIPropBar::SetEquipo(CQvnEquipo* team, int32_t minimum)
{
    const float low = static_cast<float>(minimum);
    float defence = team ? team->GetProporcionDefensa() : 0.0f;
    float attack = team ? team->GetProporcionDelantera() : 0.0f;
    if (!(defence > low))
        defence = low;
    if (!(attack > low))
        attack = low;
    SetValues(defence, 0.0f, attack);
}

void CQvnUIPropBar::SetJugador(CQvnJugador*) { SetValues(1.0f, 1.0f, 1.0f); }

CQvEUIElement* CQvnUIPropBar::GetBox(int32_t index) const
{
    switch (index)
    {
    case 1: return m_pSegment1;
    case 2: return m_pSegment2;
    case 3: return m_pSegment3;
    default: return nullptr;
    }
}

void CQvnUIPropBar::Layout()
{
    CQvEUIElement* segments[3] = {m_pSegment1, m_pSegment2, m_pSegment3};
    const float s = m_fSpacing;
    for (int i = 0; i < 3; ++i)
    {
        CQvEUIImage& on = segments[i]->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = kSegmentColours[i];
        on.m_tColorBorder = kSegmentColours[i];
        on.m_iBorderWidth = 0;
        if (m_bHorizontal)
        {
            segments[i]->m_fWidth = (m_fWidth - 2.0f * s) / 3.0f;
            segments[i]->m_fHeight = m_fHeight;
        }
        else
        {
            segments[i]->m_fWidth = m_fWidth;
            segments[i]->m_fHeight = (m_fHeight - 2.0f * s) / 3.0f;
        }
    }
    for (int i = 1; i < 3; ++i)
    {
        const CQvEUIElement* before = segments[i - 1];
        if (m_bHorizontal)
            segments[i]->m_vPos = CQvEVector2(before->m_vPos.x + before->m_fWidth + s, 0.0f);
        else
            segments[i]->m_vPos = CQvEVector2(0.0f, before->m_vPos.y + before->m_fHeight + s);
    }
}

void CQvnUIPropBar::Redraw()
{
    float d = m_fValue1 + m_fValue2 + m_fValue3;
    if (!(d > 0.01f))
        d = 0.01f;
    const float s = m_fSpacing;
    const float span = (m_bHorizontal ? m_fWidth : m_fHeight) - 2.0f * s;
    const float lengths[3] = {m_fValue1 / d * span, m_fValue2 / d * span, m_fValue3 / d * span};
    CQvEUIElement* segments[3] = {m_pSegment1, m_pSegment2, m_pSegment3};
    for (CQvEUIElement* segment : segments)
    {
        if (m_bHorizontal)
        {
            segment->m_fHeight = m_fHeight;
            segment->m_vPos.y = 0.0f;
        }
        else
        {
            segment->m_fWidth = m_fWidth;
            segment->m_vPos.x = 0.0f;
        }
    }
    StopAnimations();
    const QvnAnim::SCubicBezier curve;
    QvnAnim::CQvnAnimSequencerParallel* steps = AddAnimation();
    const float starts[3] = {0.0f, s + lengths[0], 2.0f * s + lengths[0] + lengths[1]};
    for (int i = 0; i < 3; ++i)
    {
        CQvEUIElement* e = segments[i];
        if (m_bHorizontal)
            steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Width(e, false), e->m_fWidth, lengths[i], curve)
                           ->SetTime(0.25f));
        else
            steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(e, false), e->m_fHeight, lengths[i], curve)
                           ->SetTime(0.25f));
        // The first segment stays at the bar's origin.
        if (i == 0)
            continue;
        if (m_bHorizontal)
            steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::PosX(e), e->m_vPos.x, starts[i], curve)->SetTime(0.25f));
        else
            steps->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::PosY(e), e->m_vPos.y, starts[i], curve)->SetTime(0.25f));
    }
}
