#include "screens/QvnPlayerStatusText.h"

CQvEString GetPlayerStatusText(CQvnJugador*)
{
    // Pending: the squad screen's status rules (new signing, on loan, renewal pending, listed for transfer or
    // loan, promoted, retiring, sold, leaving, else the default), each its translated text.
    return CQvEString();
}
