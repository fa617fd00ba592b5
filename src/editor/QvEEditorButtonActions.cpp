#include "editor/QvEEditorButtonActions.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/QvECase.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/floor/QvEFloor.h"
#include "reflection/QvEPropertyBasic.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBitmapScene.h"
#include "ui/QvEUIElementScene.h"
#include "ui/QvEUIImageLookup.h"

namespace {

// The floor's buttons act on the current floor's selected tiles.
template <void (CQvEFloor::*Operation)()> void OnCurrentFloor()
{
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        (floor->*Operation)();
}

// --- the interface elements' buttons ---

const TQvEDArray<CQvEGenericObject*>* ObjectsOfType(int type)
{
    return CQvEScene::s_pCurrent && type >= 0 ? CQvEScene::s_pCurrent->GetObjects(type) : nullptr;
}

// The open editor's selected objects of the type, in selection order.
TQvEDArray<CQvEGenericObject*> SelectedOfType(int type)
{
    TQvEDArray<CQvEGenericObject*> out;
    if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent; editor && type >= 0)
        for (CQvEGenericObject* object : editor->m_arrSelection)
            if (object && object->m_iType == type)
                out.Append(object);
    return out;
}

bool SameText(const CQvEString& a, const CQvEString& b)
{
    return a.Length() == b.Length() && std::memcmp(a.c_str(), b.c_str(), a.Length()) == 0;
}

CQvEUIElementScene* ElementNamed(const CQvEString& name)
{
    const TQvEDArray<CQvEGenericObject*>* list = ObjectsOfType(CQvEUIElementScene::s_iType);
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (auto* element = static_cast<CQvEUIElementScene*>((*list)[i]); SameText(element->m_ElementName, name))
            return element;
    return nullptr;
}

CQvEUIBitmapScene* BitmapNamed(const CQvEString& name)
{
    const TQvEDArray<CQvEGenericObject*>* list = ObjectsOfType(CQvEUIBitmapScene::s_iType);
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (auto* bitmap = static_cast<CQvEUIBitmapScene*>((*list)[i]); SameText(bitmap->m_tBitmap.m_Name, name))
            return bitmap;
    return nullptr;
}

bool UsesBitmap(const CQvEUIElementScene& element, const CQvEString& bitmap)
{
    for (const CQvEUIImage& image : element.m_arrImages)
        if (SameText(image.m_Bitmap, bitmap))
            return true;
    return false;
}

// The element a bitmap is cut for: the first with a size whose images show
// it, an element before a style.
const CQvEUIElementScene* ElementUsing(const CQvEString& bitmap)
{
    const TQvEDArray<CQvEGenericObject*>* list = ObjectsOfType(CQvEUIElementScene::s_iType);
    if (bitmap.IsEmpty() || !list)
        return nullptr;
    for (const bool style : {false, true})
        for (uint32_t i = 0; i < list->count; ++i)
        {
            const auto* element = static_cast<const CQvEUIElementScene*>((*list)[i]);
            if (element->m_bIsStyle == style && element->m_vSize.x > 0.0f && element->m_vSize.y > 0.0f &&
                UsesBitmap(*element, bitmap))
                return element;
        }
    return nullptr;
}

// A bitmap's size in pixels: its own size when it has one, else its part of
// its texture, else the loaded image of its name.
bool BitmapPixels(const CQvEString& name, CQvEVector2& size)
{
    if (const CQvEUIBitmapScene* bitmap = BitmapNamed(name))
    {
        if (bitmap->m_vTexSize.x > 0.0f && bitmap->m_vTexSize.y > 0.0f)
        {
            size = bitmap->m_vTexSize;
            return true;
        }
        CQvEUIBitmap part;
        part.m_tTexture = bitmap->m_tBitmap.m_tTexture;
        uint32_t w = 0, h = 0;
        part.GetTextureSize(w, h);
        const CQvEBox2& box = bitmap->m_tBitmap.m_tTexCoords;
        const CQvEVector2 cut((box.max.x - box.min.x) * static_cast<float>(w),
                              (box.max.y - box.min.y) * static_cast<float>(h));
        if (cut.x > 0.0f && cut.y > 0.0f)
        {
            size = cut;
            return true;
        }
    }
    SQvEUINamedImage found;
    if (name.IsEmpty() || !QvEUIFindImage(name.c_str(), found) || found.m_fWidth <= 0.0f || found.m_fHeight <= 0.0f)
        return false;
    size = CQvEVector2(found.m_fWidth, found.m_fHeight);
    return true;
}

// The size of the bitmap an element shows: its "on" image's first, then its
// other images', then those of its style.
bool BitmapSizeOf(const CQvEUIElementScene& element, CQvEVector2& size)
{
    const CQvEUIElementScene* style = element.m_Style.IsEmpty() ? nullptr : ElementNamed(element.m_Style);
    for (const CQvEUIElementScene* owner : {&element, style})
    {
        if (!owner)
            continue;
        for (const bool on : {true, false})
            for (const CQvEUIImage& image : owner->m_arrImages)
                if ((image.m_Name == "on") == on && BitmapPixels(image.m_Bitmap, size))
                    return true;
    }
    return false;
}

// A Modify of the object around the change, added to the group; the change
// is in effect once this returns.
template <typename Change>
void ModifyInGroup(CQvEObjectEditorCommandMultiple& group, CQvEGenericObject* object, Change change)
{
    auto* modify = new CQvEObjectEditorCommandModify(object);
    change();
    const CQvEObjectEditorCommandModify after(object);
    modify->m_tAfter = after.m_tAfter;
    modify->Redo();
    group.Add(modify);
}

// An empty group changed nothing and is no undo step.
void FinishGroup(CQvEObjectEditor* editor, CQvEObjectEditorCommandMultiple* group)
{
    if (!group->m_arrCommands.count)
    {
        delete group;
        return;
    }
    CQvEObjectEditor::AddCommand(group);
    editor->RefreshSelection();
}

void AppendName(CQvEString& list, const CQvEString& name)
{
    if (!list.IsEmpty())
        list += ", ";
    list += "'";
    list += name.c_str();
    list += "'";
}

void Report(const char* format, const CQvEString& what)
{
    if (!g_pQvEUI)
        return;
    CQvEString text;
    text.Format(format, what.c_str());
    g_pQvEUI->MessageBox("ERROR", text.c_str());
}

// "<element>_style", or with the first number after it that no element holds.
CQvEString FreeStyleName(const CQvEString& element)
{
    CQvEString name;
    name.Format("%s_style", element.c_str());
    for (int n = 2; ElementNamed(name); ++n)
        name.Format("%s_style%d", element.c_str(), n);
    return name;
}

// The image whose row holds the pressed button: the element of "images" that
// the button's path names, of the one selected element.
const CQvEUIImage* ChosenImage(CQvEUIElementScene*& element)
{
    element = nullptr;
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const CQvEUIElement* control = CQvEPropertyButton::GetClickedControl();
    const CQvEUIElement::SAttr* attr = control ? control->GetAttr("path") : nullptr;
    const TQvEDArray<CQvEGenericObject*> elements = SelectedOfType(CQvEUIElementScene::s_iType);
    if (!editor || !attr || attr->m_iValue < 0 ||
        attr->m_iValue >= static_cast<int64_t>(editor->m_arrPropertyPaths.count) || elements.count != 1)
        return nullptr;
    const TQvEDArray<CQvEPropertyId>& path = editor->m_arrPropertyPaths[static_cast<uint32_t>(attr->m_iValue)];
    for (uint32_t i = 0; i + 1 < path.count; ++i)
    {
        const char* entry = path[i + 1].m_szName;
        if (QvStrICmp(path[i].m_szName, "images") != 0 || !std::isdigit(static_cast<unsigned char>(entry[0])))
            continue;
        element = static_cast<CQvEUIElementScene*>(elements[0]);
        const long index = std::strtol(entry, nullptr, 10);
        return index >= 0 && static_cast<uint64_t>(index) < element->m_arrImages.count
                   ? &element->m_arrImages[static_cast<uint32_t>(index)]
                   : nullptr;
    }
    return nullptr;
}

} // namespace

void EditorCreateFloor() { OnCurrentFloor<&CQvEFloor::CreateFloorOnSelection>(); }
void EditorRemoveFloor() { OnCurrentFloor<&CQvEFloor::RemoveFloorOnSelection>(); }
void EditorFloorPit() { OnCurrentFloor<&CQvEFloor::TogglePitOnSelection>(); }
void EditorFloorLava() { OnCurrentFloor<&CQvEFloor::SetLavaOnSelection>(); }
void EditorChangeWallHeight() { OnCurrentFloor<&CQvEFloor::ToggleWallHeight>(); }
void EditorCopyFloor() { OnCurrentFloor<&CQvEFloor::CopySelection>(); }
void EditorHideFloor() { OnCurrentFloor<&CQvEFloor::HideSelection>(); }
void EditorUnhideFloor() { OnCurrentFloor<&CQvEFloor::UnhideSelection>(); }
void EditorSelectObjects(int, const char* text)
{
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->SelectObjectsOnSelection(text);
}
void EditorRelativize()
{
    if (g_pQvEUI)
        g_pQvEUI->MessageBox("ERROR", "No vuelvas a pulsar este botón. Gracias.");
}
void EditorFitToElement()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*> bitmaps = SelectedOfType(CQvEUIBitmapScene::s_iType);
    if (!editor || !bitmaps.count)
        return;
    auto* group = new CQvEObjectEditorCommandMultiple;
    CQvEString missing;
    for (CQvEGenericObject* object : bitmaps)
    {
        auto* bitmap = static_cast<CQvEUIBitmapScene*>(object);
        const CQvEUIElementScene* element = ElementUsing(bitmap->m_tBitmap.m_Name);
        if (!element)
        {
            AppendName(missing, bitmap->m_tBitmap.m_Name);
            continue;
        }
        const CQvEVector2 size = element->m_vSize;
        ModifyInGroup(*group, bitmap, [&] { bitmap->m_vTexSize = size; });
    }
    FinishGroup(editor, group);
    if (!missing.IsEmpty())
        Report("Ningún elemento con tamaño usa: %s", missing);
}

void EditorFitToBitmap()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*> elements = SelectedOfType(CQvEUIElementScene::s_iType);
    if (!editor || !elements.count)
        return;
    auto* group = new CQvEObjectEditorCommandMultiple;
    CQvEString missing;
    for (CQvEGenericObject* object : elements)
    {
        auto* element = static_cast<CQvEUIElementScene*>(object);
        CQvEVector2 size(0.0f, 0.0f);
        if (!BitmapSizeOf(*element, size))
        {
            AppendName(missing, element->m_ElementName);
            continue;
        }
        ModifyInGroup(*group, element, [&] { element->m_vSize = size; });
    }
    FinishGroup(editor, group);
    if (!missing.IsEmpty())
        Report("Sin bitmap de tamaño conocido: %s", missing);
}

void EditorCreateStyle()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int type = CQvEUIElementScene::s_iType;
    const TQvEDArray<CQvEGenericObject*> elements = SelectedOfType(type);
    if (!editor || !scene || elements.count != 1)
    {
        if (editor && elements.count > 1 && g_pQvEUI)
            g_pQvEUI->MessageBox("ERROR", "Selecciona un solo elemento para crear su estilo.");
        return;
    }
    auto* element = static_cast<CQvEUIElementScene*>(elements[0]);
    if (element->m_bIsStyle)
    {
        Report("'%s' ya es un estilo.", element->m_ElementName);
        return;
    }
    const CQvEString name = FreeStyleName(element->m_ElementName);
    auto* group = new CQvEObjectEditorCommandMultiple;
    auto* add = new CQvEObjectEditorCommandAdd(type, CQvEVector3(0.0f, 0.0f, 0.0f));
    auto* style = static_cast<CQvEUIElementScene*>(add->Create(false));
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
    if (!style || !list || !list->count || (*list)[list->count - 1] != style)
    {
        delete add;
        delete group;
        return;
    }
    group->Add(add);
    // The look of the element: what a style hands on to the elements that name it.
    ModifyInGroup(*group, style, [&] {
        style->m_bIsStyle = true;
        style->m_ElementName = name;
        style->m_uType = element->m_uType;
        style->m_Font = element->m_Font;
        style->m_uTextGravityH = element->m_uTextGravityH;
        style->m_uTextGravityV = element->m_uTextGravityV;
        style->m_fTextScale = element->m_fTextScale;
        style->m_arrImages = element->m_arrImages;
    });
    ModifyInGroup(*group, element, [&] { element->m_Style = name; });
    CQvEObjectEditor::AddCommand(group);
    if (editor->GetSelectedType() == type)
        editor->RefreshObjectList();
    editor->RefreshSelection();
}

void EditorShowUIHierarchy()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*> elements = SelectedOfType(CQvEUIElementScene::s_iType);
    if (!editor || !elements.count)
        return;
    TQvEDArray<CQvEGenericObject*> parents;
    CQvEString orphans;
    for (CQvEGenericObject* object : elements)
    {
        auto* element = static_cast<CQvEUIElementScene*>(object);
        CQvEUIElementScene* parent = element->m_Parent.IsEmpty() ? nullptr : ElementNamed(element->m_Parent);
        if (!parent || parent == element)
        {
            AppendName(orphans, element->m_ElementName);
            continue;
        }
        bool listed = false;
        for (CQvEGenericObject* p : parents)
            listed = listed || p == parent;
        if (!listed)
            parents.Append(parent);
    }
    if (parents.count)
        editor->SetSelection(parents);
    if (!orphans.IsEmpty())
        Report("Sin padre en la escena: %s", orphans);
}

void EditorExportToQvTool() { ExportUIElementsToQvTool(); }

void EditorShowThisImage()
{
    CQvEUIElementScene* element = nullptr;
    const CQvEUIImage* image = ChosenImage(element);
    CQvEUIElement* live = element ? element->GetElement() : nullptr;
    if (!image)
        return;
    if (!live || !live->HasImage(image->m_Name.c_str()))
    {
        Report("El elemento no muestra la imagen '%s'.", image->m_Name);
        return;
    }
    // A look at the element only: its object keeps its images, and the next
    // build of the element shows them by their roles again.
    live->SetImagesOnOverOff(image->m_Name.c_str(), image->m_Name.c_str(), image->m_Name.c_str());
}

void EditorGoToBitmap()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    CQvEUIElementScene* element = nullptr;
    const CQvEUIImage* image = ChosenImage(element);
    if (!editor || !image)
        return;
    CQvEUIBitmapScene* bitmap = image->m_Bitmap.IsEmpty() ? nullptr : BitmapNamed(image->m_Bitmap);
    if (!bitmap)
    {
        Report("Ningún ui_bitmap se llama '%s'.", image->m_Bitmap);
        return;
    }
    editor->SelectOnly(bitmap);
}
