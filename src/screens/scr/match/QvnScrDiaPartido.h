#pragma once
// The match-day hub, the manager's home on every day his club plays: four
// menus of screens (competitions, management, training, squad), the coming
// match's stadium and weather, the play button that leads to the pre-match
// screen, save, options and quit, the editor's button and the assistant's
// notices. Coming back after a match it saves the game to the autosave slot.
#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvEUIFrame;
class CQvnUIBoxButton;
class CQvnUISIPStack;

class CQvnScrDiaPartido : public CQvnUIScreen
{
public:
    CQvnScrDiaPartido() : CQvnUIScreen(QvnScreenName::kDiaPartido) {}
    ~CQvnScrDiaPartido() override;

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    // The play action.
    void OnScreenContinue() override { Play(); }
    CQvEString GetBackground() const override { return QvnScreenBackground("background_main_1200"); }
    int32_t GetCategory() const override { return 7; }
    // Space plays; Escape, Delete and Backspace ask whether to quit the game.
    bool OnContinueKey() override;
    bool OnBackKey() override;

    // The play action: the assistant's check, the manager's counters, then the pre-match screen (or, for the
    // visitor of a match between two managers, the day loop that hands the match to the home manager).
    void Play();
    // The quit confirmation; its OK ends the game and goes back to the title.
    void AskQuit();

    static void OnPlayClick(CQvEUIElement* button, void* screen);
    static void OnSaveClick(CQvEUIElement* button, void* screen);
    static void OnOptionsClick(CQvEUIElement* button, void* screen);
    static void OnQuitClick(CQvEUIElement* button, void* screen);
    static void OnEditorClick(CQvEUIElement* button, void* screen);
    static void OnQuitConfirmed(CQvEUIElement* dialog, void* screen);

    CQvEUIElement* m_pBalon = nullptr;
    CQvEUIElement* m_pWeatherPanel = nullptr;
    CQvEUIElement* m_pBtnJugar = nullptr;
    CQvEUIElement* m_pPanelEntrenamiento = nullptr;
    CQvEUIElement* m_pPanelPlantilla = nullptr;
    CQvEUIElement* m_pPanelCompeticiones = nullptr;
    CQvEUIElement* m_pPanelGestion = nullptr;
    CQvnUISIPStack* m_pSIPStack = nullptr;
    // Save, options and quit.
    TQvEDArray<CQvnUIBoxButton*> m_arrButtons;
    // The play action sent the manager to his match: the next Init saves the game.
    bool m_bPlayed = false;

private:
    // The screen the handler's user data names, when it takes clicks (not locked).
    static CQvnScrDiaPartido* Unlocked(void* screen);
    void AddEntryMessages();
    void AddWeatherPanel();
    void AddMenus();
};
