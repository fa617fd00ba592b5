#pragma once
// A game Lua host with an interface manager of the test's own, for the
// interface bindings' tests; the animation handlers are cleared at the end.
#include <gtest/gtest.h>

#include <string>

#include "../Lua/LuaTestHost.h"
#include "../ui/UITestSupport.h"
#include "Lua/Lua/LuaParams.h"
#include "ui/QvnAnim.h"

namespace qvtest {

// The C++ object behind a Lua global (null for nil, a deleted element or a taken step).
template <class T> T* LuaGlobalObject(const char* name)
{
    CLuaParams r = LuaRunString((std::string("return ") + name).c_str());
    return static_cast<T*>(r.GetUserData().pObject);
}

class CUIBindingTest : public ::testing::Test
{
protected:
    // Helpers every test's scripts use: s(v) is tostring, E makes a named element.
    explicit CUIBindingTest(const char* helpers) : m_szHelpers(helpers) {}
    void SetUp() override
    {
        m_tHost.Start();
        m_tHost.Run("function s(v) return tostring(v) end\n"
                    "function E(name, x, y, w, h) local e = UIElement.New(x or 0, y or 0, w or 100, h or 50) "
                    "e.name = name return e end\n");
        m_tHost.Run(m_szHelpers);
    }
    void TearDown() override
    {
        QvnAnim::StopAllHandlers();
        EXPECT_TRUE(CLuaTestHost::Asserts().empty()) << CLuaTestHost::Asserts().front();
    }
    // The error a chunk raised, "" when none.
    std::string Error(const char* chunk) { return m_tHost.Run(chunk); }
    std::string Eval(const char* expression) { return m_tHost.Eval(expression); }

    CUIFixture m_tUI;
    CLuaTestHost m_tHost;

private:
    const char* m_szHelpers;
};

} // namespace qvtest
