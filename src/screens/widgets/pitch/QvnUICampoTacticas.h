// The tactics pitch: the starting eleven as figurines on a grid of 12 lines
// by 11 lanes. A selected player sees every square coloured by how well he
// would perform there; dragged to an empty square he plays there, dropped on
// another figurine the two swap their line-up places; the zones the
// formation leaves uncovered carry a warning. The pitch tells the tactics
// screen what happened through named element events.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "ui/QvEUIElement.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnUICampoTacticas;

// The zones a formation should cover, in the order they are tested.
enum E_IMBALANCE_ZONES : int32_t
{
    FRONT_ZONE = 0,
    MEDIUM_CENTER_ZONE,
    MEDIUM_LEFT_ZONE,
    MEDIUM_RIGHT_ZONE,
    BACK_CENTER_ZONE,
    BACK_LEFT_ZONE,
    BACK_RIGHT_ZONE,
    NUM_IMBALANCE_ZONES
};

// A square of the pitch: line 0 (own goal) to 11, lane 0 (left) to 10.
struct SQvnCasilla
{
    int32_t line = 0;
    int32_t lane = 0;
    bool operator==(const SQvnCasilla& o) const { return line == o.line && lane == o.lane; }
};

// One starter on the tactics pitch: his shirt with his name under it and a
// demarcation above it; it reacts to the mouse and reports to its pitch.
class CQvnUIFigurineTacticas : public CQvEUIElement
{
public:
    ~CQvnUIFigurineTacticas() override = default;

    void SetJugador(CQvnJugador* jugador, CQvnUICampoTacticas* campo);
    // Handles the event stored in m_sEvent by the figurine's state.
    void HandleEvent();
    void Raise(const char* event);
    void ShowName(bool show);
    void ShowDemarcacion(bool show);
    // The centre of the figurine glides to the target (relative to its parent).
    void MoveTo(const CQvEVector2& target, bool selectAfterwards);
    // The demarcation labels name the square's demarcation in gold, white or grey.
    void SetDemarcacionLabels(const SQvnCasilla& square);
    // His name whole, or cut with an ellipsis to `room` (the space to the next figurine on his line).
    void FitName(float room);
    void FrameMove(float dt) override;

    CQvEUIElement* m_pShirt = nullptr;
    CQvEUIElement* m_pHitBox = nullptr;
    CQvnJugador* m_pJugador = nullptr;
    CQvnUICampoTacticas* m_pCampo = nullptr;
    CQvEUIElement* m_pName = nullptr;
    CQvEUIElement* m_pNameShadow = nullptr;
    int32_t m_iNamePlacement = 2;
    CQvEUIElement* m_pDemarcacion = nullptr;
    CQvEUIElement* m_pDemarcacionShadow = nullptr;
    SQvnCasilla m_tCasilla;
    // 1 normal, 0 dimmed, 2 pressed, 3 dragged.
    int32_t m_iState = 1;
    CQvEString m_sEvent;

private:
    void FadeTo(float alpha);
    void PlaceName();
    static void OnPress(CQvEUIElement* sender, void* figurine);
    static void OnRelease(CQvEUIElement* sender, void* figurine);
    static void OnEnter(CQvEUIElement* sender, void* figurine);
    static void OnExit(CQvEUIElement* sender, void* figurine);
    // A press counts from the next frame on.
    bool m_bPressedThisFrame = false;
};

class CQvnUICampoTacticas : public CQvEUIElement
{
public:
    static constexpr int32_t kLines = 12;
    static constexpr int32_t kLanes = 11;

    CQvnUICampoTacticas();
    ~CQvnUICampoTacticas() override = default;

    // --- What the tactics screen calls
    void SetEquipo(CQvnEquipo* equipo);
    void PlaceFigurines(bool animated);
    void SelectIndex(uint32_t index);
    void HoverIndex(uint32_t index);
    void OnFigurineExit();
    void Unselect();
    // The starters take the order of the pitch: by line (goalkeeper, defence,
    // midfield, attack), within a line from own goal up and right to left;
    // a custom formation takes the figurines' squares.
    void SortByPitch();

    // --- What the figurines call
    void SelectFigurine(CQvnUIFigurineTacticas* figurine);
    void OnFigurinePressed(CQvnUIFigurineTacticas* figurine);
    void OnFigurineEnter(CQvnUIFigurineTacticas* figurine);
    void OnFigurineDragging(CQvnUIFigurineTacticas* figurine);
    void OnFigurineReleased(CQvnUIFigurineTacticas* figurine);
    void ShowSelector(CQvnUIFigurineTacticas* figurine);
    void MoveFigurineTo(CQvnUIFigurineTacticas* figurine, int32_t line, int32_t lane);
    // The square under a point relative to the pitch's top-left corner (kept on the pitch).
    SQvnCasilla SquareAt(const CQvEVector2& point) const;
    // The square under the mouse.
    SQvnCasilla SquareUnderMouse() const;
    CQvEVector2 SquareCentre(const SQvnCasilla& square) const;
    CQvnUIFigurineTacticas* FigurineAt(const SQvnCasilla& square, bool& found) const;
    bool IsDragging() const { return m_iState == 2; }
    // The selected figurine, or none.
    CQvnUIFigurineTacticas* Selected() const;

    // The level 0 to 3 of each square for the selected player.
    int32_t GetLevel(int32_t line, int32_t lane) const { return m_arrLevels[line][lane]; }
    // Rates every square for the player: the levels of how close to his best he plays there.
    void RateSquares(CQvnJugador* jugador);
    // The levels from each square's performance and the one at his preferred demarcation:
    // above 3/4, 1/2 and 1/4 of the way from the lowest (at most 1) to that one.
    static void ComputeLevels(const float (&values)[kLines][kLanes], float best, int32_t (&levels)[kLines][kLanes]);

    void Draw() override;
    void FrameMove(float dt) override;

    CQvnEquipo* m_pEquipo = nullptr;
    TQvEDArray<CQvnUIFigurineTacticas*> m_arrFigurines;
    CQvEUIElement* m_pFigurineLayer = nullptr;
    CQvEUIElement* m_pTopLayer = nullptr;
    uint32_t m_uSelected = 0;
    // 0 idle, 1 a figurine selected, 2 dragging, 3 placed on a square, 4 swapped or put back.
    int32_t m_iState = 0;
    CQvEString m_sEvent;
    CQvEUIElement* m_pSelector = nullptr;
    uint32_t m_uSelectorAnim = 0;
    TQvEDArray<TQvEDArray<int32_t>> m_arrLevels;
    float m_fSoundDelay = 0.0f;
    TQvEDArray<CQvEUIElement*> m_arrImbalance;
    CQvEUIElement* m_pOverlay = nullptr;

private:
    void HandleEvent(const char* event);
    void Select();
    void UnselectAll();
    void StartDrag();
    void DropOnSquare();
    void DropOnFigurine();
    void RebuildImbalance();
    // The player takes the role of his kind for the demarcation of the line-up index.
    void DeriveRole(CQvnJugador* jugador, int32_t index);
    // The figurines in the club's line-up order; the selection follows its player.
    void ReorderFigurines();
    void FitNames();
    static void OnLayerRelease(CQvEUIElement* sender, void* campo);

    CQvnUIFigurineTacticas* m_pDropped = nullptr;
    CQvnUIFigurineTacticas* m_pDropTarget = nullptr;
    SQvnCasilla m_tDropSquare;
    bool m_bDropInside = false;
};
