// A player of the manager's squad shown in a white box: a click opens the
// squad window to choose one, the cross beside the name clears the choice.
#pragma once

#include "ui/controls/QvEUILabel.h"

class CQvnJugador;
class CQvnUIBoxButton;

class CQvnUIInputPlayer : public CQvEUILabel
{
public:
    explicit CQvnUIInputPlayer(float width = 210.0f);
    // The squad window it opened goes with it.
    ~CQvnUIInputPlayer() override;

    // Null: no player ("choose").
    void SetPlayer(CQvnJugador* player);
    CQvnJugador* GetPlayer() const { return m_pPlayer; }
    CQvnUIBoxButton* GetClearButton() const { return m_pClear; }
    // The squad window opened by the last click, while it is open.
    CQvEUIElement* GetSquadWindow() const { return m_tWindow.Get(); }
    void OpenSquadWindow();
    static int32_t GetTypeId();

private:
    static void OnClick(CQvEUIElement* sender, void* input);
    static void OnClear(CQvEUIElement* sender, void* input);
    static void OnSelectPlayer(CQvEUIElement* window, void* unused);

    CQvnJugador* m_pPlayer = nullptr;
    CQvnUIBoxButton* m_pClear = nullptr;
    CQvEUIElementRef m_tWindow;
};
