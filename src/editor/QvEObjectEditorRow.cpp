#include "editor/QvEObjectEditorRow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/QvETranslate.h"
#include "editor/QvEObjectEditor.h"
#include "reflection/QvEPropertyValue.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIImage.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kNormalHeight = 20.0f;
constexpr float kNormalIndent = 10.0f;
constexpr float kCompactIndent = 20.0f;
constexpr float kCompactHeight = 75.0f;
constexpr float kCompactGroupHeight = 25.0f;
// The attribute of a child row and its control that names the parent row's path.
constexpr const char* kMenuPathAttr = "menu_path";

CQvEColor RowTextColour(bool compact)
{
    const uint32_t style = compact ? 21u : 10u;
    return g_pQvEUI && style < g_pQvEUI->m_arrStyles.count ? g_pQvEUI->m_arrStyles[style].m_tTextColor
                                                           : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
}

bool EditorInMode1() { return CQvEObjectEditor::s_pCurrent && CQvEObjectEditor::s_pCurrent->m_iMode == 1; }

void SpawnRowEffect(bool open)
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (editor && camera && CQvEScene::s_pCurrent)
        editor->m_aEffects[open ? 6 : 7].CreateInstance(nullptr, camera->GetWorldPosition());
}

// Closes a difference of at most 0.1 at once, else steps 0.1 towards the target.
float StepAlpha(float value, float target)
{
    if (std::fabs(target - value) <= 0.1f)
        return target;
    return value + (target > value ? 0.1f : -0.1f);
}

void FadeImage(CQvEUIElement* e, float target, bool text)
{
    if (CQvEUIImage* image = e ? e->GetCurrentState() : nullptr)
    {
        if (text)
        {
            image->m_tTextColor.a = StepAlpha(image->m_tTextColor.a, target);
            return;
        }
        image->m_tColorFill.a = StepAlpha(image->m_tColorFill.a, target);
        image->m_tColorBorder.a = StepAlpha(image->m_tColorBorder.a, target);
        image->m_tTextColor.a = StepAlpha(image->m_tTextColor.a, target);
    }
}

// A shown part of the control (an open list) that the label must not cover.
bool HasShownChild(const CQvEUIElement* control)
{
    for (const CQvEUIElement* child : control->m_aChildren)
        if (child && child->IsVisibleInHierarchy())
            return true;
    return false;
}

} // namespace

CQvEObjectEditorRow::CQvEObjectEditorRow() : CQvEUIElement(TYPE_PLAIN) {}

CQvEObjectEditorRow::CQvEObjectEditorRow(const CQvEPropertyValue& value, const CQvEPropertyId& id, bool top,
                                         bool several, bool compact, float& cursorX, float& cursorY, float width,
                                         CQvEProperty* holder, const CQvEPropertyValue* holding)
    : CQvEUIElement(TYPE_PLAIN)
{
    CQvEProperty* property = id.m_pProperty;
    m_bCompact = compact;
    m_bGroup = compact && property && property->IsStruct() && property->ShowsChildRows();
    const float height = !compact ? kNormalHeight : m_bGroup || !top ? kCompactGroupHeight : kCompactHeight;
    const float indent = compact ? kCompactIndent : kNormalIndent;
    const CQvEColor colour = RowTextColour(compact);
    m_fWidth = width;
    m_fHeight = height;
    m_vPos = CQvEVector2(cursorX, cursorY);
    // Named for the screen report, which shows the label's text as the row's and its control's value apart.
    m_Name = "editor_fila";
    m_tId = id;
    m_uValueId = value.m_uId;
    if (holder)
        m_sTypeName = holding ? holder->GetTypeName(*holding) : holder->GetName();
    SetCallbackSlot(OnMouseWheelOnMe, &CQvEObjectEditorRow::OnWheel, this);

    std::string tipKey = "PROPTIP_" + std::string(m_sTypeName.c_str()) + "_" + id.m_szName;
    std::transform(tipKey.begin(), tipKey.end(), tipKey.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool hasTip = HasTranslation(tipKey.c_str());
    const char* tip = hasTip ? Translate(tipKey.c_str()) : nullptr;

    m_pLabel = compact ? new CQvEUILabel(height + 10.0f, 0.0f, width - height - 10.0f, height, "")
                       : new CQvEUILabel(25.0f, 0.0f, 320.0f, height, "");
    m_pLabel->SetColor(colour.ToARGB());
    m_pLabel->m_uTextGravityX = GRAVITY_LEFT;
    m_pLabel->m_uTextGravityY = GRAVITY_CENTRE;
    m_pLabel->SetEnabled(true);
    if (tip)
        m_pLabel->SetToolTip(tip);
    AddElement(m_pLabel);
    UpdateFromValue(value);

    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (editor)
    {
        TQvEDArray<CQvEPropertyId> path = editor->m_arrCurrentPath;
        path.Append(id);
        m_iPathIndex = static_cast<int>(editor->m_arrPropertyPaths.count);
        editor->m_arrPropertyPaths.Append(path);
    }

    m_pControl = property ? property->CreateEditorControl(value, id.m_szName, m_sTypeName.c_str()) : nullptr;
    if (m_pControl)
    {
        if (m_pControl->m_Name.IsEmpty())
            m_pControl->m_Name = "editor_valor";
        m_pControl->SetAttrNumber("path", m_iPathIndex);
        // The descriptor's own context entries; its parent's come through the parent's BindChildRow.
        property->AddEditorMenuEntries(holder, m_pControl);
        if (!compact)
        {
            const bool labelled = !m_pLabel->m_Caption.IsEmpty();
            m_pControl->m_vPos = CQvEVector2(labelled ? width - 150.0f : 25.0f, 1.0f);
            m_pControl->m_fWidth = labelled ? 150.0f : width - 25.0f;
            m_pControl->m_fHeight = height - 2.0f;
        }
        else if (m_bGroup)
        {
            m_pControl->m_vPos = CQvEVector2(1.0f, 1.0f);
            m_pControl->m_fWidth = 320.0f - 2.0f * indent;
            m_pControl->m_fHeight = height - 2.0f;
            m_pControl->SetCallbackSlot(OnLeftButtonRelease, &CQvEObjectEditorRow::OnFoldClick, this);
        }
        else
        {
            m_pControl->m_vPos = CQvEVector2(1.0f, 1.0f);
            m_pControl->m_fWidth = m_pControl->m_fHeight = height - 2.0f;
            m_pLabel->SetCallbackSlot(OnLeftButtonRelease, &CQvEObjectEditorRow::OnLabelClick, this);
        }
        if (tip)
            m_pControl->SetToolTip(tip);
        AddElement(m_pControl);
    }

    m_bExpanded = false;
    m_fFoldAlpha = 0.0f;
    if (compact)
        cursorX -= 50.0f;
    cursorY += height;

    const bool mode1 = EditorInMode1();
    if (value.GetChildCount() && property && (!mode1 || property->ShowsChildRows()))
    {
        if (editor)
            editor->m_arrCurrentPath.Append(id);
        float childX = indent, childY = height;
        for (uint32_t i = 0; i < value.GetChildCount(); ++i)
        {
            CQvEPropertyId childId;
            property->GetChildId(value, static_cast<int>(i), childId);
            if (several && childId.m_pProperty && childId.m_pProperty->HideInMultiSelection())
                continue;
            if (mode1 && !property->IsChildShown(value, static_cast<int>(i)))
            {
                // No row, but the path, so that the child's editing hooks still run.
                if (editor)
                {
                    TQvEDArray<CQvEPropertyId> path = editor->m_arrPropertyPaths[static_cast<uint32_t>(m_iPathIndex)];
                    path.Append(childId);
                    editor->m_arrPropertyPaths.Append(path);
                }
                continue;
            }
            auto* child = new CQvEObjectEditorRow(value.GetChild(i), childId, false, several, compact, childX, childY,
                                                  width - indent, property, &value);
            AddElement(child);
            property->BindChildRow(static_cast<int>(i), child);
            if (child->m_pControl)
                property->BindChildRow(static_cast<int>(i), child->m_pControl);
            // The entries of their context menus act on this row's property.
            child->SetAttrNumber(kMenuPathAttr, m_iPathIndex);
            if (child->m_pControl)
                child->m_pControl->SetAttrNumber(kMenuPathAttr, m_iPathIndex);
            child->SetVisible(false);
            child->SetEnabled(false);
            m_arrChildren.Append(child);
        }
        if (editor)
            editor->m_arrCurrentPath.SetCount(editor->m_arrCurrentPath.count - 1);
    }

    if (m_arrChildren.count)
    {
        m_pFoldButton = new CQvEUIButton(2.0f, 2.0f, 23.0f, height - 4.0f, "+");
        m_pFoldButton->RemoveImage("over");
        m_pFoldButton->RemoveImage("on");
        m_pFoldButton->SetColor(colour.ToARGB());
        m_pFoldButton->SetCallbackSlot(OnLeftButtonRelease, &CQvEObjectEditorRow::OnFoldClick, this);
        AddElement(m_pFoldButton);
        if (compact)
        {
            m_pFoldButton->SetVisible(false);
            m_pFoldButton->SetEnabled(false);
        }
        else
            m_pLabel->SetCallbackSlot(OnLeftButtonRelease, &CQvEObjectEditorRow::OnFoldClick, this);
    }
}

CQvEObjectEditorRow::~CQvEObjectEditorRow()
{
    // Rows kept only in the list (not element children) go with it here; the
    // element children go with the element.
    for (uint32_t i = m_arrChildren.count; i-- > 0;)
        if (m_arrChildren[i] && m_arrChildren[i]->m_pParent != this)
            delete m_arrChildren[i];
}

uint32_t CQvEObjectEditorRow::CountAll(const TQvEDArray<CQvEObjectEditorRow*>& rows)
{
    uint32_t count = rows.count;
    for (uint32_t i = 0; i < rows.count; ++i)
        if (rows[i])
            count += CountAll(rows[i]->m_arrChildren);
    return count;
}

void CQvEObjectEditorRow::UpdateFromValue(const CQvEPropertyValue& value)
{
    if (m_pLabel && !(m_bGroup && EditorInMode1()))
    {
        std::string name = m_tId.m_szName;
        int element = -1;
        const size_t blank = name.find(' ');
        if (blank != std::string::npos && blank > 0 &&
            std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(blank),
                        [](unsigned char c) { return std::isdigit(c); }))
        {
            element = std::atoi(name.c_str());
            name = name.substr(blank + 1);
        }
        char text[512] = {};
        if (m_tId.m_pProperty)
            m_tId.m_pProperty->GetCaption(text, sizeof(text), name.c_str(), m_sTypeName.c_str(), value);
        std::string shown = text;
        if (element >= 0)
            shown = std::to_string(element + 1) + ": " + shown;
        const CQvEFont* font = m_pLabel->GetFont();
        auto width = [&](const std::string& s) {
            return font ? font->GetTextWidth(s.c_str()) * m_pLabel->m_fTextScaleX : 0.0f;
        };
        if (width(shown) <= m_pLabel->m_fWidth)
            m_pLabel->SetCaption(shown.c_str());
        else
        {
            std::string rest = shown;
            while (!rest.empty() && width("..." + rest) > m_pLabel->m_fWidth)
                rest.erase(0, 1);
            m_pLabel->SetCaption(("..." + rest).c_str());
            m_pLabel->SetToolTip(shown.c_str());
        }
    }
    if (m_arrChildren.count == value.GetChildCount())
    {
        for (uint32_t i = 0; i < m_arrChildren.count; ++i)
            m_arrChildren[i]->UpdateFromValue(value.GetChild(i));
        return;
    }
    for (CQvEObjectEditorRow* child : m_arrChildren)
        for (uint32_t i = 0; i < value.GetChildCount(); ++i)
            if (value.GetChild(i).m_uId == child->m_uValueId)
            {
                child->UpdateFromValue(value.GetChild(i));
                break;
            }
}

void CQvEObjectEditorRow::FrameLayout(float targetX, float& cursorY, float alpha, const CQvEBox2& clip)
{
    m_vPos.x += (targetX - m_vPos.x) * 0.5f;
    m_vPos.y = cursorY;
    const float step = m_pControl ? m_pControl->m_fHeight + 2.0f : 75.0f;
    const float y = GetAbsPosition().y;
    const bool visible = y >= clip.min.y - 0.1f && y <= clip.max.y - step + 0.1f;
    const float target = visible ? alpha : 0.0f;
    if (m_pControl)
    {
        FadeImage(m_pControl, target, false);
        m_pControl->SetEnabled(visible);
    }
    if (m_pLabel)
    {
        FadeImage(m_pLabel, m_pControl && HasShownChild(m_pControl) ? 0.0f : target, true);
        m_pLabel->SetEnabled(visible);
    }
    m_fHighlight = IsMouseOnMe() ? 1.0f : std::max(m_fHighlight - 0.1f, 0.0f);
    const float fold = m_bExpanded || m_arrChildren.count == 0 ? 1.0f : 0.0f;
    m_fFoldAlpha += (fold - m_fFoldAlpha) * 0.5f;
    float running = step * alpha;
    for (CQvEObjectEditorRow* child : m_arrChildren)
        child->FrameLayout(20.0f, running, m_fFoldAlpha * alpha, clip);
    m_fTotalHeight = running;
    cursorY += running;
}

void CQvEObjectEditorRow::Draw()
{
    if (m_fHighlight > 0.0f && g_pQvEUI)
    {
        CQvEUIImage fill;
        fill.m_uPaint = CQvEUIImage::E_BOX_FILLED;
        fill.m_tColorFill = CQvEColor(1.0f, 1.0f, 1.0f, m_fHighlight * 64.0f / 255.0f);
        fill.m_tColorBorder = fill.m_tColorFill;
        const CQvEVector2 at = GetAbsPosition();
        DrawImageIn(fill, CQvEBox2(at, CQvEVector2(at.x + m_fWidth, at.y + m_fTotalHeight)), 1.0f);
    }
    CQvEUIElement::Draw();
}

bool CQvEObjectEditorRow::OnInput(const SQvEUIInput& input)
{
    if (input.m_iKind != 5)
        return false;
    FireEvent(OnMouseWheelOnMe);
    return true;
}

void CQvEObjectEditorRow::OnWheel(CQvEUIElement*, void*)
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (!editor || editor->m_iMode != 1 || !g_pQvEUI)
        return;
    const float notches = static_cast<float>(g_pQvEUI->TakeWheel()) / 120.0f;
    // Halves toward zero.
    const float rounded = std::fabs(notches - std::trunc(notches)) == 0.5f ? std::trunc(notches) : std::round(notches);
    editor->m_fScrollTarget -= 75.0f * rounded;
}

void CQvEObjectEditorRow::OnFoldClick(CQvEUIElement*, void* userData)
{
    auto* row = static_cast<CQvEObjectEditorRow*>(userData);
    if (row)
        SetFolded(row, !row->m_bExpanded);
}

void CQvEObjectEditorRow::OnLabelClick(CQvEUIElement*, void* userData)
{
    auto* row = static_cast<CQvEObjectEditorRow*>(userData);
    CQvEUIElement* control = row ? row->m_pControl : nullptr;
    if (!control || !control->m_bEventsEnabled || !control->m_aCallbacks[OnLeftButtonRelease].function)
        return;
    if (!control->m_sClickSound.IsEmpty())
        PlaySound(control->m_sClickSound.c_str());
    control->FireEvent(OnLeftButtonRelease);
}

void CQvEObjectEditorRow::SetFolded(CQvEObjectEditorRow* row, bool open)
{
    if (!row || !row->m_pFoldButton || row->m_bExpanded == open)
        return;
    SpawnRowEffect(open);
    row->m_bExpanded = open;
    row->m_pFoldButton->SetCaption(open ? "-" : "+");
    float moved = 0.0f;
    std::vector<CQvEObjectEditorRow*> work(row->m_arrChildren.begin(), row->m_arrChildren.end());
    while (!work.empty())
    {
        CQvEObjectEditorRow* r = work.back();
        work.pop_back();
        r->SetVisible(open);
        r->SetEnabled(open);
        if (r->m_pControl)
            r->m_pControl->SetEnabled(open);
        moved += 20.0f;
        if (r->m_bExpanded)
            work.insert(work.end(), r->m_arrChildren.begin(), r->m_arrChildren.end());
    }
    if (EditorInMode1())
        return;
    // The rows below this one move with it, up to the editor's window.
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    for (CQvEUIElement* e = row; e && e->m_pParent && e != editor; e = e->m_pParent)
    {
        CQvEUIElement* parent = e->m_pParent;
        bool after = false;
        for (CQvEUIElement* sibling : parent->m_aChildren)
        {
            if (after && sibling->m_iType == TYPE_PLAIN)
                sibling->m_vPos.y += open ? moved : -moved;
            after = after || sibling == e;
        }
        if (parent == editor)
            break;
    }
    if (editor)
        editor->LayoutPanel();
}

void CQvEObjectEditorRow::SetFoldedAll(const TQvEDArray<CQvEObjectEditorRow*>& rows, bool open)
{
    for (CQvEObjectEditorRow* row : rows)
        SetFolded(row, open);
    for (CQvEObjectEditorRow* row : rows)
        SetFoldedAll(row->m_arrChildren, open);
}

namespace {

bool SameProperty(const CQvEObjectEditorRow* a, const CQvEObjectEditorRow* b)
{
    return a->m_tId.m_pProperty == b->m_tId.m_pProperty &&
           std::strncmp(a->m_tId.m_szName, b->m_tId.m_szName, CQvEPropertyId::NAME_CHARS) == 0;
}

} // namespace

void CQvEObjectEditorRow::CopyFoldStates(const TQvEDArray<CQvEObjectEditorRow*>& rows,
                                         const TQvEDArray<CQvEObjectEditorRow*>& old)
{
    const uint32_t n = std::min(rows.count, old.count);
    for (uint32_t i = 0; i < n; ++i)
    {
        if (!SameProperty(rows[i], old[i]))
            continue;
        SetFolded(rows[i], old[i]->m_bExpanded);
        if (rows[i]->m_arrChildren.count == old[i]->m_arrChildren.count)
            CopyFoldStates(rows[i]->m_arrChildren, old[i]->m_arrChildren);
    }
}

bool CQvEObjectEditorRow::SameLayout(const TQvEDArray<CQvEObjectEditorRow*>& a,
                                     const TQvEDArray<CQvEObjectEditorRow*>& b)
{
    if (a.count != b.count)
        return false;
    for (uint32_t i = 0; i < a.count; ++i)
        if (!SameProperty(a[i], b[i]) || !SameLayout(a[i]->m_arrChildren, b[i]->m_arrChildren))
            return false;
    return true;
}

void CQvEObjectEditorRow::LinkFocusForward(const TQvEDArray<CQvEObjectEditorRow*>& rows, CQvEUIElement*& last)
{
    for (CQvEObjectEditorRow* row : rows)
    {
        if (!row)
            continue;
        if (row->m_pControl)
        {
            row->m_pControl->SetFocusLinks(false, last);
            last = row->m_pControl;
        }
        LinkFocusForward(row->m_arrChildren, last);
    }
}

void CQvEObjectEditorRow::LinkFocusBackward(const TQvEDArray<CQvEObjectEditorRow*>& rows, CQvEUIElement*& last)
{
    for (uint32_t i = rows.count; i-- > 0;)
    {
        CQvEObjectEditorRow* row = rows[i];
        if (!row)
            continue;
        LinkFocusBackward(row->m_arrChildren, last);
        if (row->m_pControl)
        {
            row->m_pControl->SetFocusLinks(true, last);
            last = row->m_pControl;
        }
    }
}
