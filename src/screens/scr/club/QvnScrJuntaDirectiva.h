#pragma once
// The board screen: the Lua half draws the board's page; the program builds
// the match-bonus panel, where the manager chooses one amount for the whole
// squad, sees how many players it would interest, motivate or greatly
// motivate, and promises it. A promised bonus stays locked on the panel until
// the club's next match has settled it.
#include <cstdint>

#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

class CQvEUILabel;
class CQvnEquipo;
class CQvnUIInputMoney;

class CQvnScrJuntaDirectiva : public CQvnUIScreen
{
public:
    // How many players of a squad an amount reaches, by how much it weighs against each one's wage.
    struct SPrimaCounts
    {
        uint32_t interesados = 0;
        uint32_t motivados = 0;
        uint32_t muyMotivados = 0;
    };

    CQvnScrJuntaDirectiva() : CQvnUIScreen(QvnScreenName::kJuntaDirectiva) {}
    void Init() override;
    void OnScreenEnter() override { PlayScreenIn(); }
    void OnScreenExit(const tDoneFunction& done) override { PlayScreenOut(done); }
    void ShowAssistantNotice(CQvnUser* user) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_finanzas_1200"); }
    int32_t GetCategory() const override { return 4; }

    // The amount shared out equally over the club's squad.
    static SPrimaCounts ContarPrimas(const CQvnEquipo* equipo, int64_t amount);
    // The squad's mean weekly wage: the wages' sum over 44 weeks, over the squad's size (at least 1).
    static int64_t GetFichaMedia(const CQvnEquipo* equipo);
    // The input's value changed: the counts again (user data: the screen).
    static void OnPrimaCambiada(CQvEUIElement* input, void* screen);
    // The pay button: the bonus promised, the panel locked (user data: the screen).
    static void OnPagarPrimas(CQvEUIElement* button, void* screen);

    CQvnUIInputMoney* m_pInput = nullptr;
    CQvEUIElement* m_pPanel = nullptr;
    CQvEUILabel* m_pInteresadosCaption = nullptr;
    CQvEUILabel* m_pInteresados = nullptr;
    CQvEUILabel* m_pMotivadosCaption = nullptr;
    CQvEUILabel* m_pMotivados = nullptr;
    CQvEUILabel* m_pMuyMotivadosCaption = nullptr;
    CQvEUILabel* m_pMuyMotivados = nullptr;

private:
    void ShowCounts(const SPrimaCounts& counts, bool fit);
};
