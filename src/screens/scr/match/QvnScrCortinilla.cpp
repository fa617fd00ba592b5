#include "screens/scr/match/QvnScrCortinilla.h"

#include "game/QvnMain.h"

namespace {
// The value of the screen properties, taken out of them; empty when it is missing.
CQvEString TakeText(CQvProperties& properties, const char* name)
{
    if (!properties.Has(name))
        return CQvEString();
    CQvEString text = properties.Get<CQvEString>(name);
    properties.Remove(name);
    return text;
}
} // namespace

void CQvnScrCortinilla::Init()
{
    if (!g_pQvnMain)
        return;
    m_sBackground = TakeText(g_pQvnMain->m_tScreenProperties, "Background");
    m_sNextScreen = TakeText(g_pQvnMain->m_tScreenProperties, "NextScreen");
}

void CQvnScrCortinilla::OnScreenContinue()
{
    if (g_pQvnMain)
        g_pQvnMain->GoToScreen(m_sNextScreen.c_str());
}
