// The tactics screen's formation panel: the fourteen predefined schemes as
// mini pitch diagrams on three pages of six, and a page of the manager's own
// schemes (four at most), each with its name and a delete button, and a
// button that asks the screen to start a new one. A choice or a removal
// fires the panel's OnChangeValue; the screen then applies it to the tactic.
#pragma once

#include <cstdint>

#include "club/QvnTactica.h"
#include "core/QvEDArray.h"
#include "ui/controls/QvEUIIcon.h"

class CQvEUILabel;
class CQvnEquipo;
class CQvnUIBoxButton;
class CQvnUIBoxFilter;
class CQvnUIRoundButton;

// One scheme drawn as a small pitch with eleven dots; a predefined one has its name below.
class CEsquemaTactica : public CQvEUIIcon
{
public:
    explicit CEsquemaTactica(int32_t esquema);
    // A custom scheme: its eleven cells, one per line-up index.
    CEsquemaTactica(const TQvEDArray<TPlayerPos>& posiciones, int32_t nombreIndice);
    ~CEsquemaTactica() override;

    void Build(bool personalizado, int32_t nombreIndice);
    // Places the eleven dots from the scheme's cells.
    void PlaceDots();

    int32_t m_iEsquema = 0;
    CQvEUIElement* m_pDotsLayer = nullptr;
    bool m_bPersonalizado = false;
    TQvEDArray<TPlayerPos> m_arrPosiciones;
    CQvnUIRoundButton* m_pDeleteButton = nullptr;
    TQvEDArray<CQvEUIElement*> m_arrDots;
    CQvEUILabel* m_pNombre = nullptr;
};

class CQvnUIEsquemasTactica : public CQvEUIElement
{
public:
    // Room for custom schemes: a tactic that holds more (an older save) shows its first ones and keeps the rest.
    static constexpr uint32_t kMaxPersonalizados = 4;
    static constexpr int32_t kNumPredefinidos = 14;

    CQvnUIEsquemasTactica();
    ~CQvnUIEsquemasTactica() override;

    // Builds everything from the club's tactic.
    void Build(CQvnEquipo* equipo);
    // With `isNew` the positions become a new custom scheme of the tactic, named and chosen.
    void AddCustomScheme(const TQvEDArray<TPlayerPos>& posiciones, bool isNew, int32_t nombreIndice);
    void UpdateCustomScheme(uint32_t index, const TQvEDArray<TPlayerPos>& posiciones);
    void RemoveCustomScheme(uint32_t index);
    void ShowPredefined();
    void ShowCustom();
    void UpdateNavButtons();

    // The choice: a custom scheme (its cells) or a predefined one (its number).
    bool IsCustomMode() const { return m_bCustomMode; }
    int32_t GetEsquema() const { return m_iEsquema; }
    const TQvEDArray<TPlayerPos>& GetCustomPositions() const { return m_arrCustomPositions; }
    int32_t GetSelectedPredefined() const { return m_iSelectedPredefined; }
    int32_t GetSelectedCustom() const { return m_iSelectedCustom; }
    int32_t GetPage() const { return m_iPage; }
    uint32_t GetNumCustom() const { return m_arrCustomDiagrams.count; }
    CQvnUIBoxFilter* GetFilter() const { return m_pFilter; }
    CQvnUIBoxButton* GetAddButton() const { return m_pAddButton; }
    CQvnUIBoxButton* GetPrevButton() const { return m_pPrev; }
    CQvnUIBoxButton* GetNextButton() const { return m_pNext; }
    CQvEUIElement* GetStrip() const { return m_pStrip; }
    CQvnUIBoxButton* GetPredefinedButton(uint32_t i) const;
    CQvnUIBoxButton* GetCustomButton(uint32_t i) const;
    CEsquemaTactica* GetCustomDiagram(uint32_t i) const;

private:
    void PlaceInSlot(CQvEUIElement* button, uint32_t slot);
    void PlaceAddButton();
    static void OnPredefinedClick(CQvEUIElement* button, void* panel);
    static void OnCustomClick(CQvEUIElement* button, void* panel);
    static void OnDeleteClick(CQvEUIElement* button, void* panel);
    static void OnNameKey(CQvEUIElement* input, void* panel);
    static void OnAddClick(CQvEUIElement* button, void* panel);
    static void OnFilterChanged(CQvEUIElement* filter, void* panel);
    static void OnNextPage(CQvEUIElement* button, void* panel);
    static void OnPrevPage(CQvEUIElement* button, void* panel);
    void SlideStrip(CQvnUIBoxButton* pressed);

    CQvnUIBoxFilter* m_pFilter = nullptr;
    bool m_bCustomMode = false;
    int32_t m_iSelectedPredefined = 0;
    int32_t m_iSelectedCustom = 0;
    int32_t m_iEsquema = 0;
    TQvEDArray<TPlayerPos> m_arrCustomPositions;
    TQvEDArray<CQvEUIElement*> m_arrPredefinedDiagrams;
    TQvEDArray<CQvEUIElement*> m_arrPredefinedButtons;
    TQvEDArray<CQvEUIElement*> m_arrCustomDiagrams;
    TQvEDArray<CQvEUIElement*> m_arrCustomButtons;
    CQvnUIBoxButton* m_pAddButton = nullptr;
    CQvnTactica* m_pTactica = nullptr;
    CQvEUIElement* m_pStrip = nullptr;
    CQvnUIBoxButton* m_pPrev = nullptr;
    CQvnUIBoxButton* m_pNext = nullptr;
    int32_t m_iPage = 0;
};
