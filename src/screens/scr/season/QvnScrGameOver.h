#pragma once
// The end of a career: the profiles page with the game-over message, which
// whoever ended the game left in the screen properties ("GameOverMessage").
#include "core/QvnScreenName.h"
#include "screens/scr/QvnScrPerfiles.h"

class CQvnScrGameOver : public CQvnScrPerfiles
{
public:
    CQvnScrGameOver() : CQvnScrPerfiles(QvnScreenName::kGameOver) {}
    // The profiles page, then the message: taken from the screen properties and shown once.
    void Init() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
};
