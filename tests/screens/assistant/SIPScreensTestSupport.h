#pragma once
// The assistant's widgets over a main object of their own: one manager with
// his staff and assistant, message definitions and texts of the test's, the
// staff pictures at sizes that tell them apart, and screens that are plain
// elements of the interface.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "assistant/QvnSIP.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/WidgetTestSupport.h"

namespace qvtest {

// A management screen of the registry on the screens' own base: its Init
// counted, rebuilding its children as a screen does, its category and its
// staff member's work on it given by the test.
class CTestScreen : public CQvnUIScreen
{
public:
    CTestScreen(const char* name, int32_t category) : CQvnUIScreen(name), m_iCategory(category) {}
    void Init() override
    {
        ++m_iInits;
        RemoveAllElements(true);
    }
    int32_t GetCategory() const override { return m_iCategory; }
    void RunAutomatedTask(CQvnUser* user) override
    {
        ++m_iTasks;
        m_pTaskUser = user;
    }

    int32_t m_iCategory;
    int m_iInits = 0;
    int m_iTasks = 0;
    CQvnUser* m_pTaskUser = nullptr;
};

class CSIPScreensFixture : public CWidgetFixture
{
public:
    CSIPScreensFixture()
    {
        g_pQvnMain = &m_tMain;
        CQvETranslateTable::Get().Clear();
        CQvnSIP::ClearDefinitions();
        m_pUser = new CQvnUser();
        m_pUser->m_sName = "Tomas Ferrol";
        m_tMain.m_vecUsers.push_back(m_pUser);
        const char* const names[] = {"Luis Ortega", "Ana Prieto", "Juan Sastre", "Marta Cobos", "Junta"};
        const float qualities[] = {0.9f, 0.5f, 0.3f, 0.7f, 0.5f};
        for (uint32_t i = 0; i < 5; ++i)
        {
            m_pUser->GetEmpleado(i)->Datos().nombre = names[i];
            m_pUser->GetEmpleado(i)->Datos().calidad = qualities[i];
        }
        m_pUser->GetEmpleado(0)->SetSubtipo(2);
        for (int32_t i = 0; i < 5; ++i)
            AddPicture(CQvnSIP::GetStaffPicture(i), 90.0f + static_cast<float>(i), 90.0f);
        AddPicture("sip\\close_blue", 24.0f, 22.0f);
        AddPicture("sip\\close_blue_over", 24.0f, 22.0f);
        AddPicture("sip\\shadow_msg", 96.0f, 48.0f);
        AddPicture("sip\\shadow", 96.0f, 96.0f);
    }
    // The main object (and with it the screens) goes before the interface.
    ~CSIPScreensFixture()
    {
        QvnAnim::StopAllHandlers();
        CQvnSIP::ClearDefinitions();
        CQvETranslateTable::Get().Clear();
        g_pQvnMain = nullptr;
    }

    static void Definitions(const char* xml)
    {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml));
        CQvnSIP::InitFromDocument(doc);
    }
    static void Text(const char* key, const char* text)
    {
        CQvETranslateTable::Get().Insert(CQvEString(key), CQvEString(text));
    }

    CQvnSIP& SIP() const { return *m_pUser->GetSIP(); }
    // The message of that id as the rest of the game raises it, its texts from the table.
    CQvnSIP::CMessage& Raise(uint32_t id, bool plural = false)
    {
        CQvnSIP::CParams params;
        if (plural)
            params.GetChild("plural")->SetBool(true);
        SIP().AddMessage(id, params, true);
        return SIP().m_arrMessages.back();
    }

    // A screen of the registry, shown at top level; the main object owns it. Its category is the
    // assistant's for the name.
    CTestScreen* AddScreen(const char* name, bool current)
    {
        auto* screen = new CTestScreen(name, CQvnSIP::GetScreenCategory(name));
        m_tMain.m_mapScreens[CQvEString(name)] = screen;
        m_tUI.AddElement(screen);
        if (current)
            m_tMain.m_sCurrentScreen = name;
        return screen;
    }

    CQvnMain m_tMain;
    CQvnUser* m_pUser = nullptr;
};

} // namespace qvtest
