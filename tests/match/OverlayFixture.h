#pragma once
// The query fixture's two teams in a match whose state exists, an interface
// manager with one top-level element for the plates and overlays to live
// under, a settable application clock and text-table entries of the test's own.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/QvETranslate.h"
#include "match/QueriesFixture.h"
#include "match/QvnSimMain.h"
#include "match/states/QvMatchStates.h"
#include "ui/QvEUIElement.h"
#include "ui/UITestSupport.h"

class OverlayFixture : public QueriesFixture
{
protected:
    class CClockApp : public IQvnSimApp
    {
    public:
        float GetApplicationTime() override { return m_fTime; }
        float m_fTime = 10.0f;
    };

    void SetUp() override
    {
        QueriesFixture::SetUp();
        m_pMatchState = std::make_unique<CQvMatchGameState>(&m_tSim);
        g_pQvMatchGameState = m_pMatchState.get();
        g_pCamp = m_pCamp;
        QvnSetSimApp(&m_tApp);
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_pRoot = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, nullptr);
        m_pUI->m_tUI.AddElement(m_pRoot);
    }

    void TearDown() override
    {
        m_pUI.reset();
        for (const auto& [key, text] : m_mapSaved)
            CQvETranslateTable::Get().Replace(key.c_str(), text.c_str());
        QvnSetSimApp(nullptr);
        g_pCamp = nullptr;
        g_pQvMatchGameState = nullptr;
        m_pMatchState.reset();
        QueriesFixture::TearDown();
    }

    void SetText(const char* key, const char* text)
    {
        if (!m_mapSaved.count(key))
            m_mapSaved[key] = Translate(key);
        CQvETranslateTable::Get().Replace(key, text);
    }

    // One interface frame of the given step.
    void Frame(float dt) { m_pUI->m_tUI.FrameMove(dt); }

    // The elements of a kind under the top-level element.
    template <class T> std::vector<T*> Shown() const
    {
        std::vector<T*> found;
        for (uint32_t i = 0; i < m_pRoot->m_aChildren.count; ++i)
            if (T* e = dynamic_cast<T*>(m_pRoot->m_aChildren[i]))
                found.push_back(e);
        return found;
    }

    std::unique_ptr<CQvMatchGameState> m_pMatchState;
    CClockApp m_tApp;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    CQvEUIElement* m_pRoot = nullptr;
    std::map<std::string, std::string> m_mapSaved;
};
