#pragma once
// The manager-profiles page, pushed from the title screen: its content is
// its Lua half's; the program gives it a back button. The game-over screen is
// this page with the game-over message.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvnScrPerfiles : public CQvnUIScreen
{
public:
    CQvnScrPerfiles() : CQvnUIScreen(QvnScreenName::kPerfiles) {}
    void Init() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }
    // Goes back as the back button does.
    bool OnBackKey() override;

    // The back button's handler (user data: the screen).
    static void OnBackButton(CQvEUIElement* button, void* screen);

protected:
    explicit CQvnScrPerfiles(const char* name) : CQvnUIScreen(name) {}
    // Back to the screen that pushed the page; on the game-over screen the current user's game ends.
    void GoBack();
};
