#pragma once
// The title screen: the menu of seven buttons (continue, new game, load,
// profiles, options, credits, exit) over the looping background video or the
// loading picture, and the program's version in the corner. Its first entry
// in a run fades the buttons in one after another and unlocks the screen at
// the end; a later entry fades them in at once.
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvEUILabel;
class CQvEUIMovie;
class CQvnUIBoxButton;

class CQvnScrPantallaInicio : public CQvnUIScreen
{
public:
    CQvnScrPantallaInicio() : CQvnUIScreen(QvnScreenName::kPantallaInicio) {}

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_loading_screen"); }
    // Space, Escape, Delete and Backspace do nothing here.
    bool OnContinueKey() override { return false; }
    bool OnBackKey() override { return false; }

    // Whether the background video plays: a strong enough machine without "/simulator", or the option.
    static bool WantsVideo(uint32_t capacity, const char* commandLine, bool forced);

    static void OnContinuarClick(CQvEUIElement* button, void* screen);
    static void OnNuevaPartidaClick(CQvEUIElement* button, void* screen);
    static void OnCargarClick(CQvEUIElement* button, void* screen);
    static void OnPerfilesClick(CQvEUIElement* button, void* screen);
    static void OnOpcionesClick(CQvEUIElement* button, void* screen);
    static void OnCreditosClick(CQvEUIElement* button, void* screen);
    static void OnSalirClick(CQvEUIElement* button, void* screen);

    // The first entry of the run is still to come.
    static bool s_bFirstEntry;

    CQvEUIElement* m_pPanel = nullptr;
    // Null when there is no saved game.
    CQvnUIBoxButton* m_pBtnContinuar = nullptr;
    CQvnUIBoxButton* m_pBtnNuevaPartida = nullptr;
    CQvnUIBoxButton* m_pBtnPerfiles = nullptr;
    CQvnUIBoxButton* m_pBtnCargar = nullptr;
    CQvnUIBoxButton* m_pBtnOpciones = nullptr;
    CQvnUIBoxButton* m_pBtnCreditos = nullptr;
    CQvnUIBoxButton* m_pBtnSalir = nullptr;
    CQvEUILabel* m_pVersion = nullptr;
    // The background video while it plays.
    CQvEUIMovie* m_pMovie = nullptr;

private:
    // The screen the handler's user data names, when it takes clicks (not locked).
    static CQvnScrPantallaInicio* Unlocked(void* screen);
};
