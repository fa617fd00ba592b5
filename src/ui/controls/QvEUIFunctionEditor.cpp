#include "ui/controls/QvEUIFunctionEditor.h"

#include <algorithm>
#include <cmath>

#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIButton.h"

namespace {

constexpr float kMarginUIFunctionEditor = 20.0f;
// How near (in layout units) a press must come to take a point.
constexpr float kPickRadius = 8.0f;
constexpr float kPointSize = 6.0f;

// A segment drawn as a chain of small boxes: the toolkit's images have no lines.
void DrawSegment(const CQvEVector2& a, const CQvEVector2& b, const CQvEColor& colour, float alpha)
{
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const int steps = std::max(1, static_cast<int>(length / 2.0f));
    const CQvEUIImage dot = FilledBoxImage(colour);
    for (int i = 0; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float x = a.x + (b.x - a.x) * t;
        const float y = a.y + (b.y - a.y) * t;
        CQvEUIElement::DrawImageIn(dot, CQvEBox2(x - 1.0f, y - 1.0f, x + 1.0f, y + 1.0f), alpha);
    }
}

} // namespace

// --- the curve ---

CQvEUIFunctionEditor::CQvEUIFunctionEditor(const TQvEDArray<CQvEVector2>& curve)
    : CQvEUIWindow(0.0f, 0.0f, 600.0f, 400.0f, "")
{
    m_Name = "function_editor";
    for (uint32_t i = 0; i < curve.count; ++i)
        m_arrCurve.Append(curve[i]);
    if (m_arrCurve.count > 0)
    {
        CQvEBox2 range(m_arrCurve[0], m_arrCurve[0]);
        for (uint32_t i = 1; i < m_arrCurve.count; ++i)
            range.AddPoint(m_arrCurve[i]);
        // A flat or single-point curve still gets room to move in.
        if (range.max.x - range.min.x <= 0.0f)
            range.max.x = range.min.x + 1.0f;
        if (range.max.y - range.min.y <= 0.0f)
        {
            range.min.y -= 1.0f;
            range.max.y += 1.0f;
        }
        m_tRange = range;
    }
    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

CQvEBox2 CQvEUIFunctionEditor::GetGraphBox() const
{
    const CQvEBox2 box = GetAbsBox();
    return CQvEBox2(box.min.x + kMarginUIFunctionEditor, box.min.y + kMarginUIFunctionEditor,
                    box.max.x - kMarginUIFunctionEditor, box.max.y - kMarginUIFunctionEditor);
}

CQvEVector2 CQvEUIFunctionEditor::ToScreen(const CQvEVector2& p) const
{
    const CQvEBox2 g = GetGraphBox();
    const float fx = (p.x - m_tRange.min.x) / (m_tRange.max.x - m_tRange.min.x);
    const float fy = (p.y - m_tRange.min.y) / (m_tRange.max.y - m_tRange.min.y);
    return CQvEVector2(g.min.x + fx * (g.max.x - g.min.x), g.max.y - fy * (g.max.y - g.min.y));
}

CQvEVector2 CQvEUIFunctionEditor::FromScreen(const CQvEVector2& s) const
{
    const CQvEBox2 g = GetGraphBox();
    const float fx = std::clamp((s.x - g.min.x) / (g.max.x - g.min.x), 0.0f, 1.0f);
    const float fy = std::clamp((g.max.y - s.y) / (g.max.y - g.min.y), 0.0f, 1.0f);
    return CQvEVector2(m_tRange.min.x + fx * (m_tRange.max.x - m_tRange.min.x),
                       m_tRange.min.y + fy * (m_tRange.max.y - m_tRange.min.y));
}

void CQvEUIFunctionEditor::MovePoint(uint32_t index, const CQvEVector2& point)
{
    if (index >= m_arrCurve.count)
        return;
    CQvEVector2 p = point;
    const float low = index > 0 ? m_arrCurve[index - 1].x : -INFINITY;
    const float high = index + 1 < m_arrCurve.count ? m_arrCurve[index + 1].x : INFINITY;
    p.x = std::clamp(p.x, low, high);
    if (p.x == m_arrCurve[index].x && p.y == m_arrCurve[index].y)
        return;
    m_arrCurve[index] = p;
    FireEvent(OnChangeValue);
}

uint32_t CQvEUIFunctionEditor::AddPoint(const CQvEVector2& point)
{
    uint32_t at = 0;
    while (at < m_arrCurve.count && m_arrCurve[at].x <= point.x)
        ++at;
    m_arrCurve.Append(point);
    for (uint32_t i = m_arrCurve.count - 1; i > at; --i)
        m_arrCurve[i] = m_arrCurve[i - 1];
    m_arrCurve[at] = point;
    FireEvent(OnChangeValue);
    return at;
}

bool CQvEUIFunctionEditor::RemovePoint(uint32_t index)
{
    if (index >= m_arrCurve.count || m_arrCurve.count <= 2)
        return false;
    for (uint32_t i = index; i + 1 < m_arrCurve.count; ++i)
        m_arrCurve[i] = m_arrCurve[i + 1];
    m_arrCurve.SetCount(m_arrCurve.count - 1);
    FireEvent(OnChangeValue);
    return true;
}

int32_t CQvEUIFunctionEditor::PointAt(const CQvEVector2& screen) const
{
    int32_t best = -1;
    float bestDistance = kPickRadius * kPickRadius;
    for (uint32_t i = 0; i < m_arrCurve.count; ++i)
    {
        const CQvEVector2 s = ToScreen(m_arrCurve[i]);
        const float d = (s.x - screen.x) * (s.x - screen.x) + (s.y - screen.y) * (s.y - screen.y);
        if (d <= bestDistance)
        {
            bestDistance = d;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

bool CQvEUIFunctionEditor::OnInput(const SQvEUIInput& input)
{
    if (CQvEUIWindow::OnInput(input))
        return true;
    if (input.m_iKind != 1 || !g_pQvEUI || !GetGraphBox().Contains(g_pQvEUI->m_vMouse))
        return false;
    const CQvEVector2 mouse = g_pQvEUI->m_vMouse;
    if (input.m_uKey == 0 && input.m_uFlags != 0)
    {
        m_iDragged = PointAt(mouse);
        if (m_iDragged < 0 && g_pQvEUI->m_bDoubleClick)
            m_iDragged = static_cast<int32_t>(AddPoint(FromScreen(mouse)));
        return m_iDragged >= 0;
    }
    if (input.m_uKey == 1 && input.m_uFlags == 0)
    {
        const int32_t index = PointAt(mouse);
        return index >= 0 && RemovePoint(static_cast<uint32_t>(index));
    }
    return false;
}

void CQvEUIFunctionEditor::FrameMove(float dt)
{
    CQvEUIWindow::FrameMove(dt);
    if (m_iDragged < 0)
        return;
    if (!g_pQvEUI || !g_pQvEUI->m_bLeftDown)
    {
        m_iDragged = -1;
        return;
    }
    MovePoint(static_cast<uint32_t>(m_iDragged), FromScreen(g_pQvEUI->m_vMouse));
}

void CQvEUIFunctionEditor::Draw()
{
    CQvEUIWindow::Draw();
    const float alpha = GetAlphaInHierarchy();
    DrawImageIn(FilledBoxImage(CQvEColor(0.0f, 0.0f, 0.0f, 0.5f)), GetGraphBox(), alpha);
    const CQvEColor line(0.4f, 0.8f, 1.0f, 1.0f);
    for (uint32_t i = 0; i + 1 < m_arrCurve.count; ++i)
        DrawSegment(ToScreen(m_arrCurve[i]), ToScreen(m_arrCurve[i + 1]), line, alpha);
    const CQvEUIImage point = FilledBoxImage(CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    for (uint32_t i = 0; i < m_arrCurve.count; ++i)
    {
        const CQvEVector2 s = ToScreen(m_arrCurve[i]);
        DrawImageIn(point,
                    CQvEBox2(s.x - kPointSize * 0.5f, s.y - kPointSize * 0.5f, s.x + kPointSize * 0.5f,
                             s.y + kPointSize * 0.5f),
                    alpha);
    }
}

// --- the colour function ---

CQvEUIColorFunctionEditor::CQvEUIColorFunctionEditor(const CQvEColorFunction& function)
    : CQvEUIWindow(0.0f, 0.0f, 520.0f, 200.0f, "")
{
    m_Name = "color_function_editor";
    for (uint32_t i = 0; i < function.m_arrColors.count; ++i)
        m_tFunction.m_arrColors.Append(function.m_arrColors[i]);
    if (m_tFunction.m_arrColors.count == 0)
        m_tFunction.SetConstantColor(CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    const char* names[5] = {"time", "r", "g", "b", "a"};
    for (int i = 0; i < 5; ++i)
    {
        auto* field =
            new CQvEUIInputNumber(kMarginUIFunctionEditor + 95.0f * static_cast<float>(i), 90.0f, 85.0f, 28.0f);
        field->m_Name = names[i];
        field->m_fMinimum = 0.0f;
        field->m_fMaximum = 1.0f;
        field->m_fStep = 0.01f;
        SetBoxLook(*field, "on", CQvEColor(0.1f, 0.1f, 0.12f, 1.0f), CQvEColor(0.5f, 0.5f, 0.55f, 1.0f), 1,
                   CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        field->SetCallbackSlot(OnChangeValue, &CQvEUIColorFunctionEditor::OnFieldChange, this);
        AddElement(field);
        m_aFields[i] = field;
    }
    auto* add = new CQvEUIButton(kMarginUIFunctionEditor, 140.0f, 120.0f, 30.0f, "+");
    add->m_Name = "add_key";
    add->SetCallbackSlot(OnLeftButtonRelease, &CQvEUIColorFunctionEditor::OnAdd, this);
    AddElement(add);
    auto* remove = new CQvEUIButton(kMarginUIFunctionEditor + 130.0f, 140.0f, 120.0f, 30.0f, "-");
    remove->m_Name = "remove_key";
    remove->SetCallbackSlot(OnLeftButtonRelease, &CQvEUIColorFunctionEditor::OnRemove, this);
    AddElement(remove);
    RefreshFields();
    if (g_pQvEUI)
        g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

void CQvEUIColorFunctionEditor::SelectKey(uint32_t index)
{
    if (index < m_tFunction.m_arrColors.count)
        m_uSelected = index;
    RefreshFields();
}

void CQvEUIColorFunctionEditor::RefreshFields()
{
    if (m_tFunction.m_arrColors.count == 0)
        return;
    const CQvEColorFunction::CColorTime& key = m_tFunction.m_arrColors[m_uSelected];
    const float values[5] = {key.m_fTime, key.m_tColor.r, key.m_tColor.g, key.m_tColor.b, key.m_tColor.a};
    for (int i = 0; i < 5; ++i)
        m_aFields[i]->SetValue(values[i]);
}

void CQvEUIColorFunctionEditor::OnFieldChange(CQvEUIElement*, void* userData)
{
    auto* editor = static_cast<CQvEUIColorFunctionEditor*>(userData);
    TQvEDArray<CQvEColorFunction::CColorTime>& keys = editor->m_tFunction.m_arrColors;
    if (editor->m_uSelected >= keys.count)
        return;
    CQvEColorFunction::CColorTime& key = keys[editor->m_uSelected];
    float* targets[5] = {&key.m_fTime, &key.m_tColor.r, &key.m_tColor.g, &key.m_tColor.b, &key.m_tColor.a};
    for (int i = 0; i < 5; ++i)
        if (!editor->m_aFields[i]->IsUnset())
            *targets[i] = editor->m_aFields[i]->m_fValue;
    // A key's time stays between its neighbours'.
    const uint32_t s = editor->m_uSelected;
    if (s > 0)
        key.m_fTime = std::max(key.m_fTime, keys[s - 1].m_fTime);
    if (s + 1 < keys.count)
        key.m_fTime = std::min(key.m_fTime, keys[s + 1].m_fTime);
    editor->RefreshFields();
    editor->FireEvent(OnChangeValue);
}

void CQvEUIColorFunctionEditor::AddKey()
{
    TQvEDArray<CQvEColorFunction::CColorTime>& keys = m_tFunction.m_arrColors;
    CQvEColorFunction::CColorTime key = keys[m_uSelected];
    const float next = m_uSelected + 1 < keys.count ? keys[m_uSelected + 1].m_fTime : std::max(1.0f, key.m_fTime);
    key.m_fTime = (key.m_fTime + next) * 0.5f;
    keys.Append(key);
    for (uint32_t i = keys.count - 1; i > m_uSelected + 1; --i)
        keys[i] = keys[i - 1];
    keys[m_uSelected + 1] = key;
    SelectKey(m_uSelected + 1);
    FireEvent(OnChangeValue);
}

bool CQvEUIColorFunctionEditor::RemoveKey()
{
    TQvEDArray<CQvEColorFunction::CColorTime>& keys = m_tFunction.m_arrColors;
    if (keys.count <= 1)
        return false;
    for (uint32_t i = m_uSelected; i + 1 < keys.count; ++i)
        keys[i] = keys[i + 1];
    keys.SetCount(keys.count - 1);
    SelectKey(std::min(m_uSelected, keys.count - 1));
    FireEvent(OnChangeValue);
    return true;
}

void CQvEUIColorFunctionEditor::OnAdd(CQvEUIElement*, void* userData)
{
    static_cast<CQvEUIColorFunctionEditor*>(userData)->AddKey();
}

void CQvEUIColorFunctionEditor::OnRemove(CQvEUIElement*, void* userData)
{
    static_cast<CQvEUIColorFunctionEditor*>(userData)->RemoveKey();
}

CQvEBox2 CQvEUIColorFunctionEditor::GetBarBox() const
{
    const CQvEBox2 box = GetAbsBox();
    return CQvEBox2(box.min.x + kMarginUIFunctionEditor, box.min.y + kMarginUIFunctionEditor,
                    box.max.x - kMarginUIFunctionEditor, box.min.y + 70.0f);
}

void CQvEUIColorFunctionEditor::Draw()
{
    CQvEUIWindow::Draw();
    const float alpha = GetAlphaInHierarchy();
    const CQvEBox2 bar = GetBarBox();
    const TQvEDArray<CQvEColorFunction::CColorTime>& keys = m_tFunction.m_arrColors;
    // Each key's colour from its time to the next key's.
    for (uint32_t i = 0; i < keys.count; ++i)
    {
        const float from = std::clamp(keys[i].m_fTime, 0.0f, 1.0f);
        const float to = i + 1 < keys.count ? std::clamp(keys[i + 1].m_fTime, 0.0f, 1.0f) : 1.0f;
        const float x0 = bar.min.x + from * (bar.max.x - bar.min.x);
        const float x1 = bar.min.x + to * (bar.max.x - bar.min.x);
        DrawImageIn(FilledBoxImage(keys[i].m_tColor), CQvEBox2(x0, bar.min.y, std::max(x0 + 1.0f, x1), bar.max.y),
                    alpha);
        const CQvEColor mark = i == m_uSelected ? CQvEColor(1.0f, 1.0f, 0.0f, 1.0f) : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
        DrawImageIn(FilledBoxImage(mark), CQvEBox2(x0 - 2.0f, bar.max.y, x0 + 2.0f, bar.max.y + 8.0f), alpha);
    }
}
