#include "screens/QvnScreenHelpers.h"

#include <set>
#include <string>
#include <utility>

#include "core/QvETrace.h"
#include "screens/QvnUIScreen.h"
#include "ui/QvEUI.h"

namespace {
std::set<std::pair<std::string, std::string>>& Reported()
{
    static std::set<std::pair<std::string, std::string>> s_reported;
    return s_reported;
}
} // namespace

void QvnReportScriptElement(const CQvnUIScreen* screen, const char* name, const char* what)
{
    const std::string owner = screen ? screen->m_Name.c_str() : "";
    if (!Reported().insert({owner, name ? name : ""}).second)
        return;
    TracePrintf("#![Pantallas] %s: el elemento '%s' de su mitad en Lua %s; su control queda fuera", owner.c_str(),
                name ? name : "", what);
}

CQvEUIElement* QvnFindScriptElement(const CQvnUIScreen* screen, CQvEUIElement* root, const char* name)
{
    CQvEUIElement* from = root ? root : const_cast<CQvnUIScreen*>(screen);
    CQvEUIElement* e = from ? from->FindChild(name) : nullptr;
    if (!e)
        QvnReportScriptElement(screen, name, "no existe");
    return e;
}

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
