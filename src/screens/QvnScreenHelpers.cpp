#include "screens/QvnScreenHelpers.h"

#include <set>
#include <string>
#include <utility>

#include "core/QvETrace.h"
#include "screens/frame/QvnUIScreen.h"
#include "ui/QvEUI.h"

namespace {
std::set<std::pair<std::string, std::string>>& Reported()
{
    static std::set<std::pair<std::string, std::string>> s_reported;
    return s_reported;
}
} // namespace

void QvnReportScriptElement(const char* owner, const char* name, const char* what)
{
    if (!Reported().insert({owner ? owner : "", name ? name : ""}).second)
        return;
    TracePrintf("#![Pantallas] %s: el elemento '%s' de su mitad en Lua %s; su control queda fuera", owner ? owner : "",
                name ? name : "", what);
}

const char* QvnScreenOwnerName(const CQvnUIScreen* screen) { return screen ? screen->m_Name.c_str() : ""; }

CQvEUIElement* QvnScreenRoot(const CQvnUIScreen* screen) { return const_cast<CQvnUIScreen*>(screen); }

void QvnIgnoreEvent(CQvEUIElement* /*sender*/, void* /*userData*/) {}

void QvnCloseOpenWindow()
{
    CQvEUIElement* window = g_pQvEUI ? g_pQvEUI->GetPopup() : nullptr;
    if (!window || dynamic_cast<CQvnUIScreen*>(window))
        return;
    window->SetVisible(false);
    window->SetEnabled(false);
    g_pQvEUI->ForgetStalePopup();
}
