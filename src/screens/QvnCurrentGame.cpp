#include "screens/QvnCurrentGame.h"

#include "club/ports/QvnMatchPort.h"
#include "core/QvEString.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"

CQvnEquipo* QvnCurrentEquipo()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? user->GetEquipo() : nullptr;
}

const CQvnPartido* QvnCurrentPartido() { return QvnMatchPort().GetPartidoActual(); }

const CQvEString& QvnCurrentScreenName()
{
    static const CQvEString s_empty;
    return g_pQvnMain ? g_pQvnMain->GetCurrentScreenName() : s_empty;
}
