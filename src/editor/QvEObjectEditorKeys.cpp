// The object editor's key commands: the selection history, cycling through a
// type, creating at the mouse, deleting, undo and redo, nudges, the fonts
// window, an icon element from the element under the mouse, and the gate of
// the floor copy tool.
#include <cstdio>
#include <ctime>

#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvEObjectEditorKeys.h"
#include "editor/floor/QvEFloor.h"
#include "platform/input/KeyCodes.h"
#include "platform/win/Time.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEObjectState.h"
#include "scene/QvEScene.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElementScene.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

constexpr uint32_t kKeysFileBacked = 0x1;
constexpr uint32_t kKeysSingleInstance = 0x2;
constexpr uint32_t kKeysNotClicked = 0x10;
constexpr uint32_t kKeysNotNudgedSimple = 0x20;
constexpr uint32_t kKeysKeepOne = 0x400;

uint32_t TypeFlags(int type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    return desc ? desc->m_uFlags : 0;
}

uint32_t CountOfType(int type)
{
    const TQvEDArray<CQvEGenericObject*>* list =
        CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
    return list ? list->count : 0;
}

bool IsFloorType(int type)
{
    const CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    return desc && QvStrICmp(desc->GetName(), "floor") == 0;
}

bool IsDeadEntry(const CQvEObjectEditor::SObjectKey& key) { return key.Find() == nullptr; }

} // namespace

namespace qveditorkeys {

bool Pressed(std::initializer_list<int> keys)
{
    if (!g_pInputEngine)
        return false;
    int list[4];
    int n = 0;
    for (int k : keys)
        if (n < 4)
            list[n++] = k;
    return g_pInputEngine->IsKeyComboPressed(list, n);
}

bool Held(int key) { return g_pInputEngine && g_pInputEngine->IsWindowFocused() && g_pInputEngine->IsKeyDown(key); }

bool Released(int key)
{
    return g_pInputEngine && g_pInputEngine->IsWindowFocused() &&
           (g_pInputEngine->GetKeyboardState()[key & 0xFF] & CInputEngine::KEY_RELEASED);
}

bool ShiftHeld() { return Held(plat::DIK_LSHIFT) || Held(plat::DIK_RSHIFT); }

bool ControlHeld() { return Held(plat::DIK_LCONTROL) || Held(plat::DIK_RCONTROL); }

bool HasTextFocus()
{
    const CQvEUIElement* focus = g_pQvEUI ? g_pQvEUI->GetFocusElement() : nullptr;
    return focus && (focus->m_iType == 6 || focus->m_iType == 7 || focus->m_iType == 11);
}

} // namespace qveditorkeys

using namespace qveditorkeys;

void CQvEObjectEditor::HandleHistoryKeys()
{
    if (s_arrHistory.count == 0)
        return;
    if (s_uHistoryPos >= s_arrHistory.count)
        s_uHistoryPos = s_arrHistory.count - 1;
    if (Pressed({plat::DIK_NEXT}))
    {
        if (s_uHistoryPos + 1 >= s_arrHistory.count)
            return;
        while (s_uHistoryPos + 1 < s_arrHistory.count && IsDeadEntry(s_arrHistory[s_uHistoryPos + 1]))
            s_arrHistory.RemoveAt(s_uHistoryPos + 1, false);
        if (s_uHistoryPos + 1 < s_arrHistory.count)
            ++s_uHistoryPos;
        if (CQvEGenericObject* object = s_arrHistory[s_uHistoryPos].Find())
            SelectOnly(object);
    }
    if (Pressed({plat::DIK_PRIOR}))
    {
        while (s_uHistoryPos > 0 && IsDeadEntry(s_arrHistory[s_uHistoryPos - 1]))
        {
            s_arrHistory.RemoveAt(s_uHistoryPos - 1, false);
            --s_uHistoryPos;
        }
        if (s_uHistoryPos > 0)
            --s_uHistoryPos;
        if (CQvEGenericObject* object = s_arrHistory[s_uHistoryPos].Find())
            SelectOnly(object);
    }
}

void CQvEObjectEditor::HandleCycleKeys()
{
    const bool next = Pressed({plat::DIK_LCONTROL, plat::DIK_NEXT});
    const bool previous = Pressed({plat::DIK_LCONTROL, plat::DIK_PRIOR});
    if ((!next && !previous) || m_arrSelection.count == 0 || !m_arrSelection[0] || !CQvEScene::s_pCurrent)
        return;
    CQvEGenericObject* first = m_arrSelection[0];
    const TQvEDArray<CQvEGenericObject*>* list = CQvEScene::s_pCurrent->GetObjects(first->m_iType);
    if (!list || list->count == 0)
        return;
    const uint32_t n = list->count;
    uint32_t i = 0;
    while (i < n && (*list)[i] != first)
        ++i;
    if (i == n)
        return;
    if (next)
        SelectOnly((*list)[(i + 1) % n]);
    else
        SelectOnly((*list)[(i + n - 1) % n]);
}

void CQvEObjectEditor::HandleCreateKey()
{
    if (!Pressed({plat::DIK_LCONTROL, plat::DIK_INSERT}) || !CQvEScene::s_pCurrent)
        return;
    const int type = GetSelectedType();
    if (type < 0 || !CQvEObjectDesc::GetType(type))
        return;
    if ((TypeFlags(type) & kKeysSingleInstance) && CountOfType(type) > 0)
        return;
    auto* add = new CQvEObjectEditorCommandAdd(type, CQvEScene::s_pCurrent->PickPoint());
    add->Redo();
    AddCommand(add);
}

void CQvEObjectEditor::HandleDeleteKey()
{
    if (!Pressed({plat::DIK_DELETE}) || m_arrSelection.count == 0 || HasTextFocus())
        return;
    auto* group = new CQvEObjectEditorCommandMultiple;
    const TQvEDArray<CQvEGenericObject*> selection = m_arrSelection;
    for (CQvEGenericObject* object : selection)
    {
        // An earlier removal may have taken this object with it.
        if (!object || !CQvEScene::s_pCurrent || !CQvEScene::s_pCurrent->ContainsObject(object))
            continue;
        const uint32_t flags = TypeFlags(object->m_iType);
        if ((flags & (kKeysFileBacked | kKeysSingleInstance)) ||
            ((flags & kKeysKeepOne) && CountOfType(object->m_iType) <= 1))
            continue;
        auto* remove = new CQvEObjectEditorCommandRemove(object);
        remove->Redo();
        group->Add(remove);
    }
    AddCommand(group);
}

void CQvEObjectEditor::HandleUndoRedoKeys()
{
    if (Pressed({plat::DIK_LCONTROL, plat::DIK_Z}))
        Undo();
    if (Pressed({plat::DIK_LCONTROL, plat::DIK_Y}))
        Redo();
}

void CQvEObjectEditor::HandleArrowKeys()
{
    if (HasTextFocus() || !CQvEScene::s_pCurrent)
        return;
    CQvEVector3 delta(0.0f, 0.0f, 0.0f);
    if (Released(plat::DIK_UP))
        delta.z += 0.5f;
    if (Released(plat::DIK_DOWN))
        delta.z -= 0.5f;
    if (Released(plat::DIK_LEFT))
        delta.x -= 0.5f;
    if (Released(plat::DIK_RIGHT))
        delta.x += 0.5f;
    if (delta.x == 0.0f && delta.y == 0.0f && delta.z == 0.0f)
        return;
    const uint32_t skipped = kKeysNotClicked | (m_iMode == 1 ? kKeysNotNudgedSimple : 0u);
    const bool floor = CQvEFloor::GetCurrent() != nullptr;
    CQvEObjectEditorCommandMultiple* group = nullptr;
    for (CQvEGenericObject* object : m_arrSelection)
    {
        CQvE3DObject* solid = object ? object->Get3DObject() : nullptr;
        if (!solid || IsFloorType(object->m_iType) || (TypeFlags(object->m_iType) & skipped))
            continue;
        const CQvEVector3 p = solid->GetWorldPosition();
        CQvEVector3 n = p + delta;
        n.y = floor ? GetFloorHeightAt(n) + GetHeightAboveFloor(p) : p.y;
        solid->SetPosition(n);
        CQvEScene::s_pCurrent->InsertInContainer(object);
        auto* modify = new CQvEObjectEditorCommandModify(object);
        CQvEObjectState::SetInitialPosition(modify->m_tAfter.m_tValues, n);
        if (!group)
            group = new CQvEObjectEditorCommandMultiple;
        group->Add(modify);
    }
    if (!group)
        return;
    group->Redo();
    AddCommand(group);
}

void CQvEObjectEditor::HandleFontsKey()
{
    if (!Pressed({plat::DIK_LCONTROL, KEY_F}) || !g_pQvEUI)
        return;
    auto* window = new CQvEUIWindow(0.0f, 0.0f, 800.0f, 500.0f, "FONTS");
    auto* frame = new CQvEUIFrame(25.0f, 25.0f, window->m_fWidth - 50.0f, window->m_fHeight - 50.0f, nullptr);
    for (uint32_t m = 0; m < g_pQvEUI->m_arrFonts.count; ++m)
    {
        CQvEFont* font = g_pQvEUI->m_arrFonts[m];
        if (!font)
            continue;
        char text[256];
        std::snprintf(text, sizeof text, "%s: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", font->GetName().c_str());
        auto* label = new CQvEUILabel(25.0f, static_cast<float>(m) * 100.0f + 25.0f, 2000.0f, 100.0f, text);
        label->m_pFont = font;
        frame->AddElement(label);
    }
    window->AddElement(frame);
    frame->UpdateScrollBars(true, true, 15.0f, 0.0f);
    g_pQvEUI->AddElementAt(window, 1, 1, 0.0f, 0.0f);
}

void CQvEObjectEditor::HandleIconKey()
{
    if (!Pressed({plat::DIK_LCONTROL, plat::DIK_I}) || !g_pQvEUI || !CQvEScene::s_pCurrent)
        return;
    const int type = CQvEUIElementScene::s_iType;
    if (type < 0 || CountOfType(type) == 0 || IsMouseOver() || g_pQvEUI->m_arrTopLevel.count <= 1)
        return;
    CQvEUIElement* top = g_pQvEUI->m_arrTopLevel[0];
    CQvEUIElement* under = top ? top->GetAnyMouseElement() : nullptr;
    if (!under || !FindUIElementObject(under))
        return;
    const CQvEString parentName = under->m_Name;
    const CQvEVector2 offset = g_pQvEUI->m_vMouse - under->GetAbsPosition(under->m_uPivot);
    ClearSelection();
    auto* icon = static_cast<CQvEUIElementScene*>(CQvEScene::s_pCurrent->CreateObject(type));
    if (!icon)
        return;
    const std::time_t now =
        CQvEObjectEditorCommandAdd::s_pfnNow ? CQvEObjectEditorCommandAdd::s_pfnNow() : std::time(nullptr);
    std::tm utc{};
    plat::gmtime_s(&utc, &now);
    char name[64];
    std::snprintf(name, sizeof name, "icon_%02d%02d%02d%02d%02d%02d", utc.tm_year + 1900 - 2000, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    icon->m_bIsStyle = false;
    icon->m_uType = 3;
    icon->m_ElementName = name;
    icon->m_Caption = "";
    icon->m_Parent = parentName;
    icon->m_vPos = offset;
    icon->m_vSize = CQvEVector2(50.0f, 50.0f);
    icon->m_Font = "";
    icon->m_fTextScale = 1.0f;
    CQvEUIImage image;
    image.Reset("on");
    image.m_uPaint = 14;
    image.m_tColorFill = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    image.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    image.m_iBorderWidth = 0;
    icon->m_arrImages.SetCount(0);
    icon->m_arrImages.Append(image);
    RebuildUIElementScenes();
    SelectOnly(icon);
    auto* group = new CQvEObjectEditorCommandMultiple;
    auto* add = new CQvEObjectEditorCommandAdd(type, CQvEVector3(0.0f, 0.0f, 0.0f));
    group->Add(add);
    auto* modify = new CQvEObjectEditorCommandModify(icon);
    group->Add(modify);
    AddCommand(group);
}

bool CQvEObjectEditor::CanApplyFloorTool()
{
    if (!g_pQvEUI)
        return false;
    if (g_pQvEUI->m_bRightDown || Pressed({plat::DIK_PRIOR}) || Pressed({plat::DIK_NEXT}) ||
        Pressed({plat::DIK_LCONTROL, plat::DIK_Z}) || Pressed({plat::DIK_LCONTROL, plat::DIK_Y}) ||
        Pressed({plat::DIK_LCONTROL, plat::DIK_C}) || Pressed({plat::DIK_LCONTROL, KEY_V}))
    {
        if (s_pCurrent)
            s_pCurrent->ClearSelection();
        return false;
    }
    return g_pQvEUI->m_bLeftPressed && !g_pQvEUI->IsMouseOverWindow();
}
