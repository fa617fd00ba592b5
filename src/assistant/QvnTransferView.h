#pragma once
// The transfer windows that the assistant's actions open on the screens: the
// offer window, the list of offers made for a player and the player's card.
// The interface installs it at start-up; until then nothing opens.
#include "core/QvnPort.h"

class CQvnJugador;
class CQvnOferta;

class IQvnTransferView
{
public:
    virtual ~IQvnTransferView() = default;

    // The offer window for the player, on the manager's existing offer (null: a new one), growing from the mouse.
    virtual void OpenOfferWindow(CQvnJugador* /*player*/, CQvnOferta* /*offer*/) {}
    // The offers made for the player, growing from the mouse.
    virtual void OpenOffersList(CQvnJugador* /*player*/) {}
    virtual void OpenPlayerCard(CQvnJugador* /*player*/) {}
};

// Null puts back the default that opens nothing.
inline IQvnTransferView& QvnTransferView() { return TQvnPort<IQvnTransferView>::Get(); }
inline void QvnSetTransferView(IQvnTransferView* view) { TQvnPort<IQvnTransferView>::Set(view); }
