#pragma once
// The club test world for the bindings of the game's widgets: an interface
// manager of the test's own with pictures by size, a game main
// object whose manager runs club 1 and which finds the clubs made here by
// their ids, and the helpers the tests' scripts share.
#include <string>

#include "BindingWorld.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/QvnAnim.h"

class WidgetBindingWorld : public BindingWorld
{
protected:
    void SetUp() override
    {
        BindingWorld::SetUp();
        m_pSavedMain = g_pQvnMain;
        g_pQvnMain = &m_tMain;
        m_pUser = new CQvnUser();
        m_tMain.m_vecUsers.push_back(m_pUser);
        m_tMain.m_uCurrentUser = 0;
        m_tMain.m_pEquipoLibres = Equipo(0);
        ASSERT_EQ(m_tHost.Run("log = {} function LOG(text) log[#log + 1] = text end\n"
                              "function LOGGED() local t = table.concat(log, ' ') log = {} return t end\n"
                              "function s(v) return tostring(v) end\n"
                              "function SIZE(e) return e.width .. 'x' .. e.height end\n"
                              // The names of an element's children, in order.
                              "function KIDS(e) local t = {} for i = 0, e:GetNumChildren() - 1 do "
                              "t[#t + 1] = e:GetChild(i).name end return table.concat(t, ',') end\n"),
                  "");
    }
    void TearDown() override
    {
        QvnAnim::StopAllHandlers();
        m_tUI.m_tUI.Release();
        ClearImageAtlases();
        // The clubs and the manager's club are the world's, not the game's.
        m_tMain.m_mapEquipos.clear();
        m_tMain.m_pEquipoLibres = nullptr;
        m_pUser->SetEquipoReference(nullptr);
        g_pQvnMain = m_pSavedMain;
        CQvETranslateTable::Get().Clear();
        BindingWorld::TearDown();
    }

    // A club on 4-4-2 with its eleven at their demarcations, found by the game
    // by its id; exposed to the scripts as `name`.
    CQvnEquipo* Club(int32_t id, const char* name)
    {
        const SAtributos medio{70, 70, 70, 70, 70};
        CQvnEquipo* club = EquipoCompleto(QVN_ESQPREDEF_442, medio, id);
        club->m_sNombreLargo = CQvEString::FromFormat("Club %d", id);
        m_tMain.m_mapEquipos[id] = club;
        Expose(name, club, "Equipo");
        return club;
    }
    // The club becomes the current manager's.
    void Manage(CQvnEquipo* club) { m_pUser->SetEquipoReference(club); }

    // A registered picture of that size (no texture: the sizes are what count).
    static void AddPicture(const char* name, float width, float height)
    {
        qvtest::CWidgetFixture::AddPicture(name, width, height);
    }
    // Frames of the program: the animations, then the interface.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            QvnAnim::RunSequencers(1.0f / 60.0f);
            m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
        }
    }

    void ClickOn(const CQvEUIElement* element)
    {
        const CQvEVector2 centre = element->GetAbsBox().GetCenter();
        m_tUI.Click(centre.x, centre.y);
    }

    std::string Eval(const char* expression) { return m_tHost.Eval(expression); }
    std::string Error(const char* chunk) { return m_tHost.Run(chunk); }

    qvtest::CUIFixture m_tUI;
    CQvnMain m_tMain;
    CQvnMain* m_pSavedMain = nullptr;
    CQvnUser* m_pUser = nullptr;
};
