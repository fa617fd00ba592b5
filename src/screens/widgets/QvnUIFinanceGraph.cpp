#include "screens/widgets/QvnUIFinanceGraph.h"

#include <algorithm>
#include <cinttypes>

#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iFinanceGraphType = -1;

CQvEUIElement* MakeFinanceGraph() { return new CQvnUIFinanceGraph; }
CQvEUIElement* CopyFinanceGraph(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIFinanceGraph&>(source);
    auto* copy = new CQvnUIFinanceGraph;
    for (const int64_t value : from.GetValues())
        copy->AddValue(value);
    copy->SetThreshold(from.GetThreshold());
    copy->m_vPos = from.m_vPos;
    return copy;
}

CQvEString Upper(const char* text)
{
    CQvEString out;
    out.AssignUpper(CQvEString(text));
    return out;
}

} // namespace

int32_t CQvnUIFinanceGraph::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iFinanceGraphType, "CQvnUIFinanceGraph", &MakeFinanceGraph, &CopyFinanceGraph);
}

CQvnUIFinanceGraph::CQvnUIFinanceGraph() : CQvEUIElement(0.0f, 0.0f, 920.0f, 210.0f, nullptr)
{
    GetTypeId();
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_NONE;
    on.m_tColorFill = on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    on.m_iBorderWidth = 0;
}

CQvnUIFinanceGraph::~CQvnUIFinanceGraph() = default;

void CQvnUIFinanceGraph::AddValue(int64_t amount) { m_arrValues.Append(amount); }

void CQvnUIFinanceGraph::InitMonths(int32_t first, int32_t months)
{
    // No months: nothing to lay out, and the step keeps a width to divide.
    if (months <= 0)
        return;
    m_fStep = m_fWidth / static_cast<float>(months);
    m_fPlotHeight = m_fHeight * 0.7f;
    for (int32_t i = 0; i < months; ++i)
    {
        const int32_t month = ((first + i) % 12 + 12) % 12 + 1;
        auto* label =
            new CQvEUILabel(Upper(Translate(CQvEString::FromFormat("DATE_MONTH_SHORT_%02d", month).c_str())).c_str());
        label->m_uTextGravityX = GRAVITY_CENTRE;
        label->m_uTextGravityY = GRAVITY_CENTRE;
        label->SetTextParamsTtf("LatoRegular", 14, CQvEColor(221.0f / 255.0f, 221.0f / 255.0f, 221.0f / 255.0f, 1.0f));
        label->m_vPos = CQvEVector2(m_fStep * static_cast<float>(i), m_fHeight * 0.7f);
        label->m_fWidth = m_fStep;
        label->m_fHeight = m_fHeight * 0.3f;
        label->SetEnabled(false);
        AddElement(label);
    }
}

void CQvnUIFinanceGraph::Draw(int64_t minimum, int64_t maximum, bool fillBelow, bool knobs, bool labels)
{
    if (maximum < minimum)
        std::swap(minimum, maximum);
    const double range = static_cast<double>(maximum) - static_cast<double>(minimum);
    // Equal ends: a level line across the middle of the band, never a division by nothing.
    const auto pointY = [&](int64_t value) {
        const double f = range > 0.0 ? (static_cast<double>(value) - static_cast<double>(minimum)) / range : 0.5;
        return static_cast<float>((1.0 - f) * m_fPlotHeight);
    };
    const uint32_t count = m_arrValues.count;
    // The first amount is kept within the band as every later one is.
    if (count > 1)
        m_arrValues[0] = std::clamp(m_arrValues[0], minimum, maximum);
    for (uint32_t e = 1; e < count; ++e)
    {
        m_arrValues[e] = std::clamp(m_arrValues[e], minimum, maximum);
        const int64_t before = m_arrValues[e - 1], now = m_arrValues[e];
        TQvEDArray<CQvEVector2> points;
        points.Append(CQvEVector2(m_fStep * static_cast<float>(e - 1), pointY(before)));
        points.Append(CQvEVector2(m_fStep * static_cast<float>(e), pointY(now)));
        CQvEColor colour(1.0f, 1.0f, 0.0f, 1.0f);
        if (now < before - m_iThreshold)
            colour = CQvEColor(1.0f, 0.0f, 0.0f, 1.0f);
        else if (now > before + m_iThreshold)
            colour = CQvEColor(0.0f, 1.0f, 0.0f, 1.0f);
        if (e - 1 < m_arrSegments.count)
        {
            CQvnUILineTracer* segment = m_arrSegments[e - 1];
            segment->SetPoints(points, colour.r, colour.g, colour.b, colour.a, false, false);
            segment->SetProgress(1.0f);
            continue;
        }
        auto* segment = new CQvnUILineTracer(points, colour.r, colour.g, colour.b, colour.a, fillBelow, knobs && e > 1);
        segment->m_fWidth = m_fWidth;
        segment->m_fHeight = m_fPlotHeight;
        segment->SetWidth(4.0f);
        AddElement(segment);
        m_arrSegments.Append(segment);
        segment->SetProgress(1.0f);
    }
    if (!labels)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* label = new CQvEUILabel(CQvEString::FromFormat("%" PRId64, m_arrValues[i]).c_str());
        label->SetTextParamsTtf("LatoBlack", 16, CQvEColor(0.8f, 0.8f, 0.8f, 1.0f));
        CQvEUIImage& on = label->GetOrCreateState("on");
        on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        on.m_tColorFill = on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
        on.m_iBorderWidth = 0;
        label->ResizeToCaption();
        label->m_vPos = CQvEVector2(m_fStep * static_cast<float>(i), pointY(m_arrValues[i]) - label->m_fHeight / 2.0f);
        label->SetEnabled(false);
        AddElement(label);
    }
}

void CQvnUIFinanceGraph::DrawAuto(bool fillBelow, bool knobs, bool labels)
{
    int64_t minimum = 100000, maximum = -100000;
    for (const int64_t value : m_arrValues)
    {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    Draw(minimum, maximum + 1, fillBelow, knobs, labels);
}

void CQvnUIFinanceGraph::SetDashed(bool dashed)
{
    for (CQvnUILineTracer* segment : m_arrSegments)
        segment->SetLineLook(dashed ? "LineTracer_Lines_dashed" : "LineTracer_Lines",
                             dashed ? "linea_discontinua" : "linea");
}

void CQvnUIFinanceGraph::SetColor(const CQvEColor& colour)
{
    for (CQvnUILineTracer* segment : m_arrSegments)
        segment->SetColor(colour.r, colour.g, colour.b, colour.a);
}

void CQvnUIFinanceGraph::InitAndDraw(int32_t first, int32_t months, int64_t threshold, bool fillBelow, bool knobs,
                                     bool dashed, bool labels, const CQvEColor* colour)
{
    InitMonths(first, months);
    m_iThreshold = threshold;
    DrawAuto(fillBelow, knobs, labels);
    SetDashed(dashed);
    if (colour)
        SetColor(*colour);
}

void CQvnUIFinanceGraph::InitAndDrawMinMax(int32_t first, int32_t months, int64_t threshold, bool fillBelow, bool knobs,
                                           bool dashed, bool labels, int64_t minimum, int64_t maximum,
                                           const CQvEColor* colour)
{
    InitMonths(first, months);
    m_iThreshold = threshold;
    Draw(minimum, maximum, fillBelow, knobs, labels);
    SetDashed(dashed);
    if (colour)
        SetColor(*colour);
}
