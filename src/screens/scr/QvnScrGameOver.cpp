#include "screens/scr/QvnScrGameOver.h"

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
    // Pending: the assistant's dialog shows the text (CQvnSIP::ShowDialog with kind 4, the board).
}
