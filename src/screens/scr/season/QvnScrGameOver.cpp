#include "screens/scr/season/QvnScrGameOver.h"

#include "assistant/QvnSIP.h"
#include "game/QvnMain.h"

void CQvnScrGameOver::Init()
{
    CQvnScrPerfiles::Init();
    if (!g_pQvnMain)
        return;
    CQvProperties& properties = g_pQvnMain->m_tScreenProperties;
    if (!properties.Has("GameOverMessage"))
        return;
    const CQvEString text = properties.Get<CQvEString>("GameOverMessage");
    // Only the screen's own value goes: another screen's value (a draw) may wait there for its screen.
    properties.Remove("GameOverMessage");
    if (text.IsEmpty())
        return;
    // The board's own words, in the assistant's dialog.
    CQvnSIP::ShowDialog(text, 4);
}
