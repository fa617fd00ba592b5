// What the editor-driven descriptors reach through their services: the
// scene's objects and the mouse, the rows of the object editor (read, edited
// as undo steps), its pick prompt, their controls' handlers, the loaded
// fonts, the colour-function window and the drawing of their aids.
#include "reflection/QvEEditorRowPort.h"
#include "reflection/QvESceneQueryPort.h"
#include "reflection/QvEViewDrawPort.h"

#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyValue.h"
#include "render/QvEBatchRender.h"
#include "render/QvEEditPath.h"
#include "render/shaders/QvEOldShader.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvEColorFunction.h"
#include "scene/QvEObjectState.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/controls/QvEUIComboBox.h"
#include "ui/controls/QvEUIFunctionEditor.h"
#include "ui/controls/QvEUIListBox.h"

namespace {

// The path atlas: the ribbon in its top quarter, the point marker in its lower half.
constexpr const char* kPathShader = "PATH";
constexpr const char* kPathTexture = "EditorPath";
constexpr float kMarkerRect[4] = {0.0f, 0.5f, 0.5f, 1.0f};

CQvEObjectEditor* Editor() { return CQvEObjectEditor::s_pCurrent; }

// The aids' shader of that name in the current scene, made on first use: the
// texture tinted by the vertex colours, blended over the view, both faces.
void EnsureAidShader(const char* name, const char* texture)
{
    CQvEShader shader;
    CQvEOldShader description;
    description.m_uFlags = CQvEOldShader::FLAG_VERTEX_COLOR | CQvEOldShader::FLAG_ZENABLE;
    description.m_uSrcBlend = 5;
    description.m_uDestBlend = 6;
    description.m_uBlendOp = 1;
    description.m_arrTextures.SetCount(1);
    CQvEOldShader::Texture& stage = description.m_arrTextures[0];
    stage.m_uColorOp = stage.m_uAlphaOp = 4;
    stage.m_uColorArg1 = stage.m_uAlphaArg1 = 1;
    stage.m_uColorArg2 = stage.m_uAlphaArg2 = 2;
    stage.m_tTexture.Load(texture, 0);
    stage.m_sTextureName = texture;
    if (shader.Create(name, description, false))
        if (CQvEShaderResource* resource = shader.GetResource())
            resource->m_uFlags |= 1;
}

const TQvEDArray<CQvEPropertyId>* RowPath(int row)
{
    CQvEObjectEditor* editor = Editor();
    if (!editor || row < 0 || static_cast<uint32_t>(row) >= editor->m_arrPropertyPaths.count)
        return nullptr;
    const TQvEDArray<CQvEPropertyId>& path = editor->m_arrPropertyPaths[static_cast<uint32_t>(row)];
    return path.count && path[path.count - 1].m_pProperty ? &path : nullptr;
}

CQvEGenericObject* SingleSelected()
{
    CQvEObjectEditor* editor = Editor();
    return editor && editor->m_arrSelection.count == 1 ? editor->m_arrSelection[0] : nullptr;
}

// The node of the row's property in a value tree of the object's fields.
CQvEPropertyValue* NodeOf(CQvEGenericObject* object, CQvEPropertyValue& values, const TQvEDArray<CQvEPropertyId>& path)
{
    CQvEObjectDesc* desc = object ? object->GetTypeEntry() : nullptr;
    int at = -1;
    if (!desc || !desc->FindFieldByName(path[0].m_szName, at))
        return nullptr;
    const uint32_t id = desc->GetField(static_cast<uint32_t>(at)).m_uId;
    TQvEDArray<CQvEPropertyId> rest;
    for (uint32_t i = 1; i < path.count; ++i)
        rest.Append(path[i]);
    for (uint32_t i = 0; i < values.GetChildCount(); ++i)
        if (values.GetChild(i).m_uId == id)
            return CQvEPropertyValue::FindByPath(path[0].m_pProperty, rest, &values.GetChild(i));
    return nullptr;
}

bool ReadRow(CQvEGenericObject* object, int row, void (*read)(const CQvEPropertyValue&, void*), void* context)
{
    const TQvEDArray<CQvEPropertyId>* path = RowPath(row);
    if (!object)
        object = SingleSelected();
    if (!path || !object)
        return false;
    CQvEObjectState state;
    CQvEObjectEditor::s_bCapturing = true;
    CQvEObjectState::Capture(state, object, false);
    CQvEObjectEditor::s_bCapturing = false;
    const CQvEPropertyValue* node = NodeOf(object, state.m_tValues, *path);
    if (!node)
        return false;
    read(*node, context);
    return true;
}

bool EditRow(int row, void (*edit)(CQvEPropertyValue&, void*), void* context, bool refresh)
{
    CQvEObjectEditor* editor = Editor();
    const TQvEDArray<CQvEPropertyId>* found = RowPath(row);
    CQvEGenericObject* object = SingleSelected();
    if (!found || !object)
        return false;
    const TQvEDArray<CQvEPropertyId> path = *found;
    auto* modify = new CQvEObjectEditorCommandModify(object);
    CQvEPropertyValue* node = NodeOf(object, modify->m_tAfter.m_tValues, path);
    if (!node)
    {
        delete modify;
        return false;
    }
    edit(*node, context);
    modify->Redo();
    CQvEObjectEditor::AddCommand(modify);
    if (refresh && CQvEObjectEditor::s_pCurrent == editor)
        editor->RefreshSelection();
    return true;
}

// The one pick prompt's accept: the descriptor's handler and its context.
struct SPickAccept
{
    void (*accept)(void*) = nullptr;
    void* context = nullptr;
};
SPickAccept s_tPickAccept;

void OnPickAccepted(CQvEUIElement*, void*)
{
    const SPickAccept accept = s_tPickAccept;
    s_tPickAccept = {};
    if (accept.accept)
        accept.accept(accept.context);
}

void OpenPickPrompt(int row, const char* question, void (*accept)(void*), void* context)
{
    CQvEObjectEditor* editor = Editor();
    if (!editor)
        return;
    s_tPickAccept.accept = accept;
    s_tPickAccept.context = context;
    editor->OpenPickPrompt(row, question, &OnPickAccepted, nullptr);
}

CQvEUIElement* ClickValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                void (*click)(CQvEUIElement*, void*), void* user)
{
    auto* button =
        new CQvEUISuperButton(shownName ? shownName : "", ownerTypeName ? ownerTypeName : "", value, click, 0);
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, click, user);
    return button;
}

void WidenToEntries(CQvEUIElement* control)
{
    auto* combo = dynamic_cast<CQvEUIComboBox*>(control);
    CQvEUIListBox* list = combo ? combo->GetListBox() : nullptr;
    if (!list)
        return;
    list->FitWidthToItems();
    if (list->m_fWidth > combo->m_fWidth)
        combo->m_fWidth = list->m_fWidth;
    else
        list->m_fWidth = combo->m_fWidth;
}

// The colour-function window of one row: a change goes back into the
// object it was opened on, while that object is still the one selected.
void OnColorFunctionChange(CQvEUIElement* sender, void* user)
{
    auto* window = dynamic_cast<CQvEUIColorFunctionEditor*>(sender);
    auto* descriptor = static_cast<CQvEProperty*>(user);
    const CQvEUIElement::SAttr* row = window ? window->GetAttr("row") : nullptr;
    const CQvEUIElement::SAttr* type = window ? window->GetAttr("type") : nullptr;
    const CQvEUIElement::SAttr* id = window ? window->GetAttr("id") : nullptr;
    CQvEGenericObject* object = SingleSelected();
    const TQvEDArray<CQvEPropertyId>* path = row ? RowPath(static_cast<int>(row->m_iValue)) : nullptr;
    if (!object || !path || !type || !id || object->m_iType != type->m_iValue || object->m_iId != id->m_iValue ||
        (*path)[path->count - 1].m_pProperty != descriptor)
        return;
    struct SWrite
    {
        CQvEProperty* descriptor;
        const CQvEColorFunction* function;
    } write{descriptor, &window->m_tFunction};
    EditRow(
        static_cast<int>(row->m_iValue),
        [](CQvEPropertyValue& value, void* context) {
            const auto* w = static_cast<const SWrite*>(context);
            const uint32_t keep = value.m_uId;
            w->descriptor->ToValue(value, w->function);
            value.m_uId = keep;
        },
        &write, true);
}

void OpenColorFunctionEditor(int row, CQvEProperty* descriptor)
{
    CQvEGenericObject* object = SingleSelected();
    if (!object)
        return;
    struct SRead
    {
        CQvEProperty* descriptor;
        CQvEColorFunction function;
    } read{descriptor, {}};
    if (!ReadRow(
            object, row,
            [](const CQvEPropertyValue& value, void* context) {
                auto* r = static_cast<SRead*>(context);
                r->descriptor->FromValue(value, &r->function);
            },
            &read))
        return;
    auto* window = new CQvEUIColorFunctionEditor(read.function);
    window->SetAttrNumber("row", row);
    window->SetAttrNumber("type", object->m_iType);
    window->SetAttrNumber("id", object->m_iId);
    window->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnColorFunctionChange, descriptor);
}

// The scene, the mouse, the open editor's rows and the view's drawing as the
// editor-driven descriptors see them.
class CSceneEditPorts final : public IQvESceneQueryPort, public IQvEEditorRowPort, public IQvEViewDrawPort
{
public:
    const TQvEDArray<CQvEGenericObject*>* ObjectsOfType(int type) override
    {
        return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
    }
    CQvEGenericObject* FindObject(const char* name, int type) override
    {
        return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->FindObject(name, type) : nullptr;
    }
    CQvEGenericObject* ObjectUnderMouse() override
    {
        return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjectUnderMouse() : nullptr;
    }
    bool ObjectPlacement(CQvEGenericObject* object, CQvEVector3* position, CQvEVector3* scale, CQvEBox* box) override
    {
        CQvE3DObject* solid = object->Get3DObject();
        if (!solid)
            return false;
        if (position)
            *position = solid->GetWorldPosition();
        if (scale)
            *scale = solid->m_vScale;
        if (box)
        {
            solid->EnsureWorldBounds();
            *box = solid->m_tWorldBox;
        }
        return true;
    }
    bool MouseRay(CQvEVector3& eye, CQvEVector3& direction) override
    {
        CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
        if (!camera)
            return false;
        eye = camera->GetWorldPosition();
        direction = CQvEScene::GetMouseRayDirection();
        return true;
    }
    bool LeftDown() override { return g_pQvEUI && g_pQvEUI->m_bLeftDown; }
    bool LeftPressed() override { return g_pQvEUI && g_pQvEUI->m_bLeftPressed; }
    bool MouseOverInterface() override { return g_pQvEUI && g_pQvEUI->IsMouseOverWindow(); }
    int ControlRow(const CQvEUIElement* control) override
    {
        const CQvEUIElement::SAttr* attr = control->GetAttr("path");
        return attr && attr->m_iValue >= 0 && RowPath(static_cast<int>(attr->m_iValue))
                   ? static_cast<int>(attr->m_iValue)
                   : -1;
    }
    bool ReadRow(CQvEGenericObject* object, int row, void (*read)(const CQvEPropertyValue& value, void* context),
                 void* context) override
    {
        return ::ReadRow(object, row, read, context);
    }
    bool EditRow(int row, void (*edit)(CQvEPropertyValue& value, void* context), void* context, bool refresh) override
    {
        return ::EditRow(row, edit, context, refresh);
    }
    void RefreshRows() override
    {
        if (CQvEObjectEditor* editor = Editor())
            editor->RefreshSelection();
    }
    int SelectionCount() override { return Editor() ? static_cast<int>(Editor()->m_arrSelection.count) : 0; }
    void SelectObject(CQvEGenericObject* object) override
    {
        if (CQvEObjectEditor* editor = Editor())
            editor->SelectOnly(object);
    }
    void OpenPickPrompt(int row, const char* question, void (*accept)(void* context), void* context) override
    {
        ::OpenPickPrompt(row, question, accept, context);
    }
    bool PickPromptOpen() override { return Editor() && Editor()->m_arrPromptElements.count > 0; }
    void ClosePickPrompt() override
    {
        if (CQvEObjectEditor* editor = Editor())
            editor->ClosePickPrompt();
    }
    CQvEUIElement* ClickValueButton(const CQvEPropertyValue& value, const char* shownName, const char* ownerTypeName,
                                    void (*click)(CQvEUIElement* sender, void* user), void* user) override
    {
        return ::ClickValueButton(value, shownName, ownerTypeName, click, user);
    }
    void SetChangeHandler(CQvEUIElement* control, void (*change)(CQvEUIElement* sender, void* user),
                          void* user) override
    {
        control->SetCallbackSlot(CQvEUIElement::OnChangeValue, change, user);
    }
    void ApplyEdit(CQvEUIElement* control) override { CQvEObjectEditor::ApplyPropertyEdit(control, nullptr); }
    void WidenToEntries(CQvEUIElement* control) override { ::WidenToEntries(control); }
    int FontCount() override { return g_pQvEUI ? static_cast<int>(g_pQvEUI->m_arrFonts.count) : 0; }
    const char* FontName(int index) override
    {
        if (!g_pQvEUI || index < 0 || static_cast<uint32_t>(index) >= g_pQvEUI->m_arrFonts.count)
            return "";
        const CQvEFont* font = g_pQvEUI->m_arrFonts[static_cast<uint32_t>(index)];
        return font ? font->GetName().c_str() : "";
    }
    void OpenColorFunctionEditor(int row, CQvEProperty* descriptor) override
    {
        ::OpenColorFunctionEditor(row, descriptor);
    }
    void DrawSegment(const CQvEVector3& a, const CQvEVector3& b, float width, uint32_t colour,
                     const char* texture) override
    {
        CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
        if (!batch)
            return;
        EnsureAidShader(texture ? texture : kPathShader, texture ? texture : kPathTexture);
        const CQvEVector3 d = b - a;
        // The path ribbon repeats once a unit; a texture of its own spans the segment.
        const float rect[4] = {0.0f, 0.0f, texture ? 1.0f : d.Length(), texture ? 1.0f : 0.25f};
        batch->AddSegment(a, b, width, texture ? texture : kPathShader, rect, colour, -1.0f);
    }
    void DrawMarker(const CQvEVector3& centre, float size, uint32_t colour) override
    {
        EnsureAidShader(kPathShader, kPathTexture);
        if (CQvEBatchRender* batch = CQvEBatchRender::s_pDefault)
            batch->AddBillboardRotated(centre, size, 0.0f, kPathShader, kMarkerRect, colour, -1.0f);
    }
    void* PathDisplayNew() override { return new CQvEPropertyPath::CEditPath(); }
    void PathDisplayUpdate(void* display, float seconds) override
    {
        static_cast<CQvEPropertyPath::CEditPath*>(display)->Update(seconds);
    }
    void PathDisplayDraw(void* display, const float* points, int count, bool closed, int selected) override
    {
        EnsureAidShader(kPathShader, kPathTexture);
        auto* path = static_cast<CQvEPropertyPath::CEditPath*>(display);
        path->SetPath(count, points, closed);
        path->m_iSelected = selected;
        path->Render(0);
        path->SetPath(0, nullptr, closed);
    }
    void PathDisplayDelete(void* display) override { delete static_cast<CQvEPropertyPath::CEditPath*>(display); }
};
CSceneEditPorts s_tSceneEditPorts;
const bool s_bSceneEditPorts = [] {
    QvESetSceneQueryPort(&s_tSceneEditPorts);
    QvESetEditorRowPort(&s_tSceneEditPorts);
    QvESetViewDrawPort(&s_tSceneEditPorts);
    return true;
}();

} // namespace
