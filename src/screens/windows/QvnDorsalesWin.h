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
    void SetNumberState(CQvEUIElement* button, uint32_t number);

    // Any element the script named so: only the element's own operations are used.
    TQvEDArray<CQvEUIElement*> m_arrButtons;
    CQvnJugador* m_pJugador;

private:
    static void OnNumberClick(CQvEUIElement* sender, void* window);
};
