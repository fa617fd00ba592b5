// The window that gives a player another shirt number: the scripts build one
// button per number, the program enables the numbers nobody of his club
// wears and reports a change through the value-changed callback.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "ui/controls/QvEUIWindow.h"

class CQvnJugador;

class CQvnDorsalesWin : public CQvEUIWindow
{
public:
    explicit CQvnDorsalesWin(CQvnJugador* jugador);

    // Lets the script "CreateDorsalesWin" build the buttons "dorsal_0",
    // "dorsal_1" ... and takes them up to the first one missing.
    void Init();
    // Nobody of the player's club wears the number.
    bool IsNumberFree(uint32_t number) const;
    // The player, while the game still holds him under his id: the window
    // can outlive him (a game loaded or a new one started under it).
    CQvnJugador* GetJugador() const;
    void SetNumberState(CQvEUIElement* button, uint32_t number);

    // Any element the script named so: only the element's own operations are used.
    TQvEDArray<CQvEUIElement*> m_arrButtons;
    CQvnJugador* m_pJugador;
    uint32_t m_uJugador = 0;

private:
    static void OnNumberClick(CQvEUIElement* sender, void* window);
};
