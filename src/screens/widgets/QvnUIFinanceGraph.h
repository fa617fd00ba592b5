// Money amounts month by month: the month names along the bottom, one line
// segment per pair of months coloured by whether the amount rose, fell or
// stayed level, and optionally the amounts written at the points.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "ui/QvEUIElement.h"

class CQvnUILineTracer;

class CQvnUIFinanceGraph : public CQvEUIElement
{
public:
    CQvnUIFinanceGraph();
    ~CQvnUIFinanceGraph() override;

    void AddValue(int64_t amount);
    // The scripts' name of AddValue.
    void AddGraphValue(int64_t amount) { AddValue(amount); }
    // The month row from `first` (0 January), wrapping past December.
    void InitMonths(int32_t first, int32_t months);
    using CQvEUIElement::Draw;
    // The segments within the band of amounts (equal ends draw a level line) and, asked, the amounts.
    void Draw(int64_t minimum, int64_t maximum, bool fillBelow, bool knobs, bool labels);
    // The band from the amounts, at least -100000 to 100000.
    void DrawAuto(bool fillBelow, bool knobs, bool labels);
    void SetDashed(bool dashed);
    void SetColor(const CQvEColor& colour);
    // The scripts' one call: the months, the threshold, the segments, their look and colour (none: kept).
    void InitAndDraw(int32_t first, int32_t months = 12, int64_t threshold = 10000, bool fillBelow = false,
                     bool knobs = false, bool dashed = false, bool labels = false, const CQvEColor* colour = nullptr);
    void InitAndDrawMinMax(int32_t first, int32_t months, int64_t threshold, bool fillBelow, bool knobs, bool dashed,
                           bool labels, int64_t minimum, int64_t maximum, const CQvEColor* colour = nullptr);

    const TQvEDArray<int64_t>& GetValues() const { return m_arrValues; }
    const TQvEDArray<CQvnUILineTracer*>& GetSegments() const { return m_arrSegments; }
    float GetStep() const { return m_fStep; }
    float GetPlotHeight() const { return m_fPlotHeight; }
    int64_t GetThreshold() const { return m_iThreshold; }
    void SetThreshold(int64_t threshold) { m_iThreshold = threshold; }

    static int32_t GetTypeId();

private:
    TQvEDArray<int64_t> m_arrValues;
    TQvEDArray<CQvnUILineTracer*> m_arrSegments;
    float m_fStep = 76.0f;
    float m_fPlotHeight = 147.0f;
    int64_t m_iThreshold = 20000;
};
