#include "ui/QvEUIElementScene.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "scene/QvEScene.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {

const TQvEDArray<CQvEGenericObject*>* ElementObjects()
{
    if (!CQvEScene::s_pCurrent || CQvEUIElementScene::s_iType < 0)
        return nullptr;
    return CQvEScene::s_pCurrent->GetObjects(CQvEUIElementScene::s_iType);
}

CQvEUIElementScene* FindByElementName(const char* name)
{
    const TQvEDArray<CQvEGenericObject*>* list = ElementObjects();
    const size_t length = std::strlen(name);
    for (uint32_t i = 0; list && i < list->count; ++i)
    {
        auto* object = static_cast<CQvEUIElementScene*>((*list)[i]);
        if (object && object->m_ElementName.Length() == length &&
            std::memcmp(object->m_ElementName.c_str(), name, length) == 0)
            return object;
    }
    return nullptr;
}

uint32_t Depth(const CQvEUIElement* element)
{
    uint32_t depth = 0;
    for (const CQvEUIElement* e = element->m_pParent; e; e = e->m_pParent)
        ++depth;
    return depth;
}

} // namespace

int32_t CQvEUIElementScene::s_iType = -1;

CQvEUIElementScene::CQvEUIElementScene() = default;

CQvEUIElementScene::~CQvEUIElementScene() { DestroyElement(); }

CQvEUIElement* CQvEUIElementScene::GetElement() const { return m_tElement.Get(); }

void CQvEUIElementScene::DestroyElement()
{
    CQvEUIElement* element = m_tElement.Get();
    m_tElement = CQvEUIElementRef();
    if (!element)
        return;
    if (g_pQvEUI)
        g_pQvEUI->RemoveElementNow(element);
    // The elements of other objects under it are theirs: they leave it first
    // and join it again when it is built anew.
    // Only those whose parent is no other object's: deeper ones stay with their own parents.
    std::vector<CQvEUIElement*> owned;
    const TQvEDArray<CQvEGenericObject*>* list = ElementObjects();
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (auto* other = static_cast<CQvEUIElementScene*>((*list)[i]); other && other != this && other->GetElement())
            owned.push_back(other->GetElement());
    for (CQvEUIElement* child : owned)
        if (child != element && element->IsInHierarchy(child) && child->m_pParent &&
            std::find(owned.begin(), owned.end(), child->m_pParent) == owned.end())
            child->m_pParent->RemoveElement(child);
    // The element leaves its parent and deletes its own children.
    delete element;
}

void CQvEUIElementScene::Done()
{
    DestroyElement();
    CQvEGenericObject::Done();
}

void CQvEUIElementScene::ReInit()
{
    CQvEGenericObject::ReInit();
    DestroyElement();
    if (m_bIsStyle)
        return;
    CQvEUIElement* element = CQvEUI::CreateElementOfType(static_cast<int>(m_uType));
    if (!element)
        element = new CQvEUIElement(CQvEUIElement::TYPE_PLAIN);
    element->m_Name = m_ElementName;
    element->SetCaption(m_Caption.c_str());
    element->m_vPos = m_vPos;
    element->m_fWidth = m_vSize.x;
    element->m_fHeight = m_vSize.y;
    if (!m_Font.IsEmpty())
        element->SetFont(m_Font.c_str());
    if (m_uTextGravityH)
        element->m_uTextGravityX = m_uTextGravityH;
    if (m_uTextGravityV)
        element->m_uTextGravityY = m_uTextGravityV;
    if (m_fTextScale > 0.0f)
        element->SetTextScale(m_fTextScale, m_fTextScale);
    // The style's images first; the object's own images replace those of the same name.
    const TQvEDArray<CQvEUIImage>* styles[2] = {nullptr, &m_arrImages};
    if (!m_Style.IsEmpty())
        if (const CQvEUIElementScene* style = FindByElementName(m_Style.c_str()); style && style != this)
            styles[0] = &style->m_arrImages;
    for (const TQvEDArray<CQvEUIImage>* images : styles)
        for (uint32_t i = 0; images && i < images->count; ++i)
            element->GetOrCreateState((*images)[i].m_Name.c_str()) = (*images)[i];
    m_tElement = CQvEUIElementRef(element);
    const CQvEUIElementScene* parent = m_Parent.IsEmpty() ? nullptr : FindByElementName(m_Parent.c_str());
    if (CQvEUIElement* above = parent && parent != this ? parent->GetElement() : nullptr)
        above->AddElement(element);
    else if (g_pQvEUI)
        g_pQvEUI->AddElement(element);
    // Children read before this parent join it now.
    const TQvEDArray<CQvEGenericObject*>* list = ElementObjects();
    for (uint32_t i = 0; list && i < list->count; ++i)
    {
        auto* child = static_cast<CQvEUIElementScene*>((*list)[i]);
        CQvEUIElement* below = child && child != this ? child->GetElement() : nullptr;
        if (below && below != element && !child->m_Parent.IsEmpty() &&
            std::strcmp(child->m_Parent.c_str(), m_ElementName.c_str()) == 0 && !below->IsInHierarchy(element))
            element->AddElement(below);
    }
}

void CollectUIElementsInRect(const CQvEBox2& rect, CQvEUIElementScene* single, TQvEDArray<CQvEUIElementScene*>& out)
{
    const TQvEDArray<CQvEGenericObject*>* list = ElementObjects();
    std::vector<CQvEUIElementScene*> hits;
    for (uint32_t i = 0; list && i < list->count; ++i)
    {
        auto* object = static_cast<CQvEUIElementScene*>((*list)[i]);
        const CQvEUIElement* element = object ? object->GetElement() : nullptr;
        if (!element)
            continue;
        const CQvEBox2 box = element->GetAbsBox();
        if (rect.min.x < box.max.x && box.min.x < rect.max.x && rect.min.y < box.max.y && box.min.y < rect.max.y)
            hits.push_back(object);
    }
    const bool point = rect.max.x - rect.min.x == 0.0f || rect.max.y - rect.min.y == 0.0f;
    if (point && !hits.empty())
    {
        std::stable_sort(hits.begin(), hits.end(), [](const CQvEUIElementScene* a, const CQvEUIElementScene* b) {
            return Depth(a->GetElement()) > Depth(b->GetElement());
        });
        const auto at = std::find(hits.begin(), hits.end(), single);
        CQvEUIElementScene* next = at != hits.end() && at + 1 != hits.end() ? *(at + 1) : hits.front();
        hits.assign(1, next);
    }
    for (CQvEUIElementScene* object : hits)
        out.Append(object);
}

CQvEUIElementScene* FindUIElementObject(const CQvEUIElement* element)
{
    return element ? FindByElementName(element->m_Name.c_str()) : nullptr;
}

void RebuildUIElementScenes()
{
    if (g_pQvEUI)
    {
        std::vector<CQvEUIElement*> leaving;
        for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
        {
            CQvEUIElement* e = g_pQvEUI->m_arrTopLevel[i];
            const CQvEUIElement::SAttr* layer = e->GetAttr("layer");
            if (e == g_pQvEUI->m_pEditorWindow || (layer && std::strcmp(layer->m_sText.c_str(), "gui") == 0))
                continue;
            leaving.push_back(e);
        }
        const TQvEDArray<CQvEGenericObject*>* list = ElementObjects();
        for (CQvEUIElement* e : leaving)
        {
            // Elements that objects own are made again by their objects.
            bool owned = false;
            for (uint32_t i = 0; list && i < list->count && !owned; ++i)
                owned = static_cast<CQvEUIElementScene*>((*list)[i])->GetElement() == e;
            if (owned)
                g_pQvEUI->RemoveElementNow(e);
            else
                g_pQvEUI->RemoveElement(e, true, false);
        }
    }
    const TQvEDArray<CQvEGenericObject*>* list = ElementObjects();
    std::vector<CQvEUIElementScene*> objects;
    for (uint32_t i = 0; list && i < list->count; ++i)
        objects.push_back(static_cast<CQvEUIElementScene*>((*list)[i]));
    for (CQvEUIElementScene* object : objects)
        object->ReInit();
}
