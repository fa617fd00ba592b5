// The object editor's radial menu, the pick prompt that asks for a value
// picked in the scene, and the dialogue around the editor tutorial.
#include <algorithm>
#include <cstdint>

#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "editor/QvETutorial.h"
#include "scene/QvEScene.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIEditorPort.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIRadialMenu.h"

void CQvEObjectEditor::AddRadialItem(CQvEUIElement* element)
{
    if (!element)
        return;
    AddElement(element);
    m_arrRadialMenu.Append(element);
}

void CQvEObjectEditor::PlaceRadialMenu(const CQvEVector2& point)
{
    const CQvEVector2 origin = GetAbsPosition();
    ArrangeRadialMenu(m_arrRadialMenu, CQvEVector2(point.x - origin.x, point.y - origin.y), origin);
}

namespace {
// The open editor as the toolkit's controls see it.
class CToolkitPort final : public IQvEUIEditorPort
{
public:
    bool HasRadialMenu() const override { return true; }
    void InputTaken() override
    {
        if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
            editor->m_bInputTaken = true;
    }
    bool InRadialMenu(const CQvEUIElement* element) const override
    {
        const CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        const TQvEDArray<CQvEUIElement*>* menu = editor ? &editor->m_arrRadialMenu : nullptr;
        return menu && element && std::find(menu->begin(), menu->end(), element) != menu->end();
    }
    void AddRadialItem(CQvEUIElement* element) override
    {
        if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
            editor->AddRadialItem(element);
        else
            delete element;
    }
    void PlaceRadialMenu(const CQvEVector2& point) override
    {
        if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
            editor->PlaceRadialMenu(point);
    }
    void CloseRadialMenu() override
    {
        if (CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent)
            editor->CloseRadialMenu();
    }
};
CToolkitPort s_tToolkitPort;
} // namespace

void CQvEObjectEditor::InstallToolkitPort(bool install) { QvEUISetEditorPort(install ? &s_tToolkitPort : nullptr); }

void CQvEObjectEditor::OpenPickPrompt(int pathIndex, const char* text, tCallback accept, void* userData)
{
    DeletePickPrompt();
    for (CQvEObjectEditorRow* row : m_arrRows)
        if (row)
            row->m_vPos.x = -1000.0f;
    m_iPromptPath = pathIndex;
    if (!m_pPropertyFrame)
        return;
    // Whatever the explanation adds to the frame belongs to the prompt.
    const uint32_t before = m_pPropertyFrame->m_aChildren.count;
    CQvEBox2 box;
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f);
    CQvEUIElement::CreateExplanation(text ? text : "", m_pPropertyFrame, box, 25.0f, 25.0f, nullptr, "", 1.0f, white,
                                     white, white);
    for (uint32_t i = before; i < m_pPropertyFrame->m_aChildren.count; ++i)
        m_arrPromptElements.Append(m_pPropertyFrame->m_aChildren[i]);
    const float top = box.max.y + 10.0f;
    auto* yes = new CQvEUISuperButton("true", "");
    yes->m_fWidth = yes->m_fHeight = 75.0f;
    yes->m_vPos = CQvEVector2(box.min.x, top);
    yes->SetCallbackSlot(OnLeftButtonRelease, accept, userData);
    auto* no = new CQvEUISuperButton("false", "");
    no->m_fWidth = no->m_fHeight = 75.0f;
    no->m_vPos = CQvEVector2(box.min.x + 75.0f + 10.0f, top);
    no->SetCallbackSlot(
        OnLeftButtonRelease,
        [](CQvEUIElement*, void*) {
            if (s_pCurrent)
                s_pCurrent->ClosePickPrompt();
        },
        nullptr);
    for (CQvEUIElement* button : {static_cast<CQvEUIElement*>(yes), static_cast<CQvEUIElement*>(no)})
    {
        m_pPropertyFrame->AddElement(button);
        m_arrPromptElements.Append(button);
    }
}

namespace {

CQvETutorial* FirstTutorial()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list =
        scene && CQvETutorial::s_iType >= 0 ? scene->GetObjects(CQvETutorial::s_iType) : nullptr;
    return list && list->count ? static_cast<CQvETutorial*>((*list)[0]) : nullptr;
}

} // namespace

void CQvEObjectEditor::OnTutorial(CQvEUIElement*, void*)
{
    if (!g_pQvEUI)
        return;
    if (CQvETutorial::GetCurrent())
    {
        g_pQvEUI->QuestionBox("TUTORIAL", "¿Seguro que quieres salir del tutorial?", &CQvEObjectEditor::OnTutorialQuit,
                              nullptr);
        return;
    }
    CQvETutorial* tutorial = FirstTutorial();
    if (!tutorial)
    {
        g_pQvEUI->MessageBox("TUTORIAL", "No hay ningún tutorial disponible en este momento.");
        return;
    }
    CQvEString text;
    text.Format("Va a dar comienzo el tutorial '%s'.", tutorial->m_Name.c_str());
    g_pQvEUI->MessageBox("TUTORIAL", text.c_str(), &CQvEObjectEditor::OnTutorialStart, nullptr);
}

// The box closes itself after its button's handler.
void CQvEObjectEditor::OnTutorialStart(CQvEUIElement*, void*)
{
    if (CQvETutorial* tutorial = FirstTutorial())
        tutorial->Begin();
}

void CQvEObjectEditor::OnTutorialQuit(CQvEUIElement*, void*)
{
    if (CQvETutorial* running = CQvETutorial::GetCurrent())
        running->Stop();
}
