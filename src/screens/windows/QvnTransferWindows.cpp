// The transfer windows as the assistant's actions open them.
#include "assistant/QvnTransferView.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnVerOfertasWin.h"
#include "ui/QvEUI.h"

namespace {

CQvEVector2 TransferMouse() { return g_pQvEUI ? g_pQvEUI->m_vMouse : CQvEVector2(960.0f, 540.0f); }

class CQvnTransferWindowsView : public IQvnTransferView
{
public:
    void OpenOfferWindow(CQvnJugador* player, CQvnOferta* offer) override
    {
        if (g_pQvEUI && player)
            new CQvnOfertaWindow(player, offer, TransferMouse());
    }
    void OpenOffersList(CQvnJugador* player) override
    {
        if (g_pQvEUI && player)
            CQvnVerOfertasWin::Show(player, TransferMouse());
    }
    void OpenPlayerCard(CQvnJugador* player) override
    {
        if (g_pQvEUI && player)
            new CQvnPlayerWindow(player, false, false);
    }
};

CQvnTransferWindowsView g_tTransferWindowsView;

const bool s_bTransferViewInstalled = [] {
    QvnSetTransferView(&g_tTransferWindowsView);
    return true;
}();

} // namespace
