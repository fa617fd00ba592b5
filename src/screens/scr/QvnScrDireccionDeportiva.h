#pragma once
// The sporting-director screen: what the manager's club has under way in the
// market, its offers for other clubs' players (transfers and loans) and the
// analyses its sporting director is making, one row each. From a row the
// manager opens the player's window, makes or improves an offer, reads the
// negotiation's history or cancels the entry; the first free row takes him
// to the team map to start a new offer or analysis. The offers belong to the
// club model; the screen shows them and calls its operations.
#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/windows/QvnUIBoxWindow.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnOferta;
class CQvnUITabla;
class CQvnUIScrollFrame;

// The offers table: one row an entry of the club (its offers in the club's
// order, the accepted ones left out), the rows built by the program; the
// first row after the entries holds the big buttons of a new offer and a
// new analysis. At least seven rows; more entries scroll.
class CQvnUITablaDescOfertas : public CQvnUITablaDescriptor
{
public:
    static constexpr uint32_t kRows = 7;

    explicit CQvnUITablaDescOfertas(CQvnEquipo* equipo);

    const char* GetClassName() const override { return "CQvnUITablaDescOfertas"; }
    static constexpr SQvnTablaShape kShape = {
        .m_fWidth = 1600.0f, .m_fHeight = 880.0f, .m_fFilaHeight = 115.0f, .m_fFilaSpacing = 12.0f};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override;
    bool IsScrollable() override { return CountEntries() > kRows; }
    // The row's content, after the Lua half's fill.
    void OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame) override;
    // The club, as "Equipo", whatever the row.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;

    // The row-th of the club's offers that are not accepted; null past them.
    CQvnOferta* GetOfertaFila(uint32_t row) const;
    uint32_t CountEntries() const;
    CQvnEquipo* GetEquipo() const { return m_pEquipo; }

    // The three blocks of a row, each a frame that does not clip.
    static CQvEUIElement* CreateMoneyBlock(const CQvEString& title, const CQvEString& caption, const CQvEString& value);
    static CQvEUIElement* CreateValueBlock(const CQvEString& caption, const CQvEString& value, bool left);
    static CQvEUIElement* CreateStateBlock(const CQvEString& caption, const CQvEString& text, const CQvEColor& colour);
    // Whether the manager's club knows the player's terms: on a list, one of its own, or known to its director.
    static bool IsKnown(CQvnJugador* jugador, CQvnEquipo* club);

    // The row actions; each button carries its row in "index".
    static void ShowPlayerWindow(CQvEUIElement* button, void* descriptor);
    static void ShowOfertaWindow(CQvEUIElement* button, void* descriptor);
    static void ConfirmCancelOferta(CQvEUIElement* button, void* descriptor);
    // The cancel dialog's "ok"; the dialog carries the row. Bound to the screen, which outlives any table.
    static void CancelOferta(CQvEUIElement* dialog, void* screen);
    static void ShowEventosOferta(CQvEUIElement* button, void* descriptor);
    static void GoToMapaOfertas(CQvEUIElement* button, void* descriptor);
    static void GoToMapaAnalisis(CQvEUIElement* button, void* descriptor);

private:
    void BuildEntry(uint32_t row, CQvEUIElement* e, CQvnOferta* oferta);
    void BuildFreeRow(CQvEUIElement* e);
    // The row of a button's "index", when it is a row of an entry.
    CQvnOferta* OfertaOf(const CQvEUIElement* element) const;
    void Resync();

    CQvnEquipo* m_pEquipo;
};

// The history of one offer: its dated events in a scrolling list.
class CQvnEventosOfertaWin : public CQvnUIBoxWindow
{
public:
    explicit CQvnEventosOfertaWin(CQvnOferta* oferta);
    void BuildEventList(CQvnOferta* oferta);
    CQvnUIScrollFrame* GetList() const { return m_pList; }

private:
    CQvnUIScrollFrame* m_pList = nullptr;
};

class CQvnScrDireccionDeportiva : public CQvnUIScreen
{
public:
    CQvnScrDireccionDeportiva();

    void Init() override;
    // The rows slide in from below, the lower ones later.
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    void ShowAssistantNotice(CQvnUser* user) override;
    // Only the rows follow the club's offers again; the screen is not rebuilt.
    void Refresh() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_fichajes_1200"); }
    int32_t GetCategory() const override { return 3; }

    CQvnUITabla* m_pTabla = nullptr;
};
