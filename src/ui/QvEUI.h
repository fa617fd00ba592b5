// The engine's user-interface manager: the shown top-level elements, the
// pointer and keys handed to them, removals at the end of the frame, and the
// transform between layout units and screen pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "scene/model/QvEModel.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"

class CQvEFont;
class CQvEUIMouseCursor;
class CQvEUIElement;
class CQvEUIWindow;

// A key or character message queued for the interface.
struct SQvEUIKeyMessage
{
    int32_t m_iKind; // 2 key, 4 character
    uint64_t m_uKey;
    int64_t m_lParam;
};

class CQvEUI
{
public:
    CQvEUI();
    ~CQvEUI();
    CQvEUI(const CQvEUI&) = delete;
    CQvEUI& operator=(const CQvEUI&) = delete;

    // Every screen is designed for 1920 x 1080; makes the mouse cursor object
    // and loads the interface's models.
    void Init(int32_t value);
    // Runs the main-thread queue, reads the pointer, updates the element
    // tree, then removes what was queued for removal.
    void FrameMove(float step);
    void Render();
    // Draws an element and its children where they stand, as Render draws
    // a top-level element (for pictures drawn into textures).
    void DrawElement(CQvEUIElement* element);
    void QueueKey(int32_t kind, uint64_t key, int64_t lParam);
    void OnResetDevice();
    // Deletes every element and forgets the pointer state.
    void Release();

    // --- top level ---
    // Shows a top-level element (taken from any parent); the current popup is hidden and disabled first.
    void AddElement(CQvEUIElement* element);
    void AddElementAt(CQvEUIElement* element, uint32_t gravityX, uint32_t gravityY, float x, float y);
    // Removes a top-level element (or takes a child from its parent), deleting
    // it with `destroy`: at once, or at the flush at the end of the frame.
    // A queued element keeps one entry, whose destroy flag only ever rises.
    void RemoveElement(CQvEUIElement* element, bool destroy = true, bool deferred = true);
    // RemoveElement when the element is shown at top level.
    void RemoveElementIfPresent(CQvEUIElement* element, bool destroy = true);
    void FlushRemovals();
    void ProcessPendingRemovals() { FlushRemovals(); }
    // Takes the element off the top level and the removal queue now (not deleted); the focus
    // and the tooltip go with it when they lie inside it.
    void RemoveElementNow(CQvEUIElement* element);
    // An element holds the pointer, or the pointer lies over a shown window or its title bar.
    bool IsMouseOverWindow() const;
    bool IsTopLevel(const CQvEUIElement* element) const;
    // The top-most top-level element of that name, or none.
    CQvEUIElement* FindElement(const char* name) const;
    // True while a visible top-level element without flag 0x40000000 is shown and not leaving.
    bool HasActiveElements() const;
    // A new element of a type id (4 label, 3 icon, 8 frame, 2 window, 15 plain, or a registered
    // class's id); null for an unknown id.
    static CQvEUIElement* CreateElementOfType(int type);
    // The element type registry: a class registers once under its class name
    // (without "class " or "struct ") with a default and a copying factory and
    // gets the next id; registering a known name again gives its id.
    using tElementFactory = CQvEUIElement* (*)();
    using tElementCopyFactory = CQvEUIElement* (*)(const CQvEUIElement& source);
    static int32_t RegisterElementType(const char* className, tElementFactory make, tElementCopyFactory copy);
    // The id of a registered name; -1 when unknown.
    static int32_t FindElementType(const char* className);
    static const char* GetElementTypeName(int32_t type);
    // A copy made by the type's copying factory; null when it has none.
    static CQvEUIElement* CopyElementOfType(int32_t type, const CQvEUIElement& source);
    // Adds the element unless it is shown already.
    void AddElementIfAbsent(CQvEUIElement* element);
    // Writes the element's relative position for gravity flags against the reference size:
    // horizontal 0x10 keeps x, 1 centres, 8 right-aligns; vertical 2 keeps y, 1 centres, 4 bottom-aligns.
    void PlaceElement(CQvEUIElement* element, uint32_t gravityX, uint32_t gravityY, float x, float y) const;
    // The element is shown at top level (or, with `excludeQueued`, shown and not leaving).
    bool IsAdded(const CQvEUIElement* element, bool excludeQueued) const;
    // The element is, or lies inside, a top-level element.
    bool IsAddedHierarchy(const CQvEUIElement* element, bool excludeQueued) const;
    // A shown modal window stands above the element's own top-level element.
    bool UnderModalWindow(const CQvEUIElement* element) const;
    // The top-most shown modal window that is not closing; null when none shows.
    CQvEUIWindow* GetTopModalWindow() const;
    // Clicks the default button of the top modal window; false when it has none to press.
    bool PressModalDefault();
    // An element marked as popup: the current popup, when another shown one, is hidden and disabled.
    void OnPopupMarked(CQvEUIElement* element);
    CQvEUIElement* GetPopup() const { return m_pPopup; }
    // The stale-popup check: while anything is shown, a popup no longer enabled or marked is forgotten.
    void ForgetStalePopup();
    // Hides and disables every element marked as a popup.
    void CloseAllPopups();

    // --- dialogs ---
    // A handler of a dialog's button: the clicked element and the user data.
    using PFNDialogHandler = void (*)(CQvEUIElement* sender, void* userData);
    // A modal "message_box" window with the title, the text and one button
    // ("MSG_BOX_OK"); the button runs the handler, when given, and closes the box.
    CQvEUIWindow* MessageBox(const char* title, const char* text, PFNDialogHandler onOk = nullptr,
                             void* userData = nullptr);
    // The same with a second button ("MSG_BOX_CANCEL") that only closes the box.
    CQvEUIWindow* QuestionBox(const char* title, const char* text, PFNDialogHandler onOk, void* userData, uint32_t = 0,
                              uint32_t = 0);
    // A modal window asking for a text: Enter in its input, or its button, hands
    // the input (its caption is the text) to the handler and closes the window.
    CQvEUIWindow* TextDialog(const char* title, const char* prompt, const char* initialText, PFNDialogHandler onClose,
                             void* userData = nullptr);

    // --- input ---
    // The pointer in client pixels.
    void OnMouseMove(float pixelX, float pixelY);
    // Button 0 left, 1 right, 2 middle.
    void OnMouseButton(int button, bool pressed);
    // A wheel turn in units of 120 a notch, added to the frame's value.
    void OnMouseWheel(int32_t delta) { m_iWheel += delta; }
    // The frame's wheel value, taken: whoever reads it consumes it.
    int32_t TakeWheel()
    {
        const int32_t wheel = m_iWheel;
        m_iWheel = 0;
        return wheel;
    }
    bool HasMouseMoved() const { return m_bMouseMoved; }
    // The element under the pointer: the one with the lowest running z whose
    // rectangle holds it, the last drawn among equals.
    CQvEUIElement* FindElementAt(const CQvEVector2& point) const;
    CQvEUIElement* GetElementUnderMouse() const { return m_pOver; }
    void ForgetElementUnderMouse() { m_pOver = nullptr; }
    void SetFocusElement(CQvEUIElement* element);
    CQvEUIElement* GetFocusElement() const { return m_pFocus; }

    // --- layout and pixels ---
    // Maps the layout rectangle onto a client area; with scaling off, the
    // 1920 x 1080 reference area is stretched over it.
    void UpdateScale(uint32_t clientWidth, uint32_t clientHeight);
    // interface = pixel x inverse scale - offset.
    CQvEVector2 PixelsToLayout(float x, float y) const;
    // pixel = (interface + offset) x scale.
    CQvEVector2 LayoutToPixels(float x, float y) const;

    // --- threads ---
    // Elements are made and removed on the main thread: other threads post their work here.
    void PostToMainThread(std::function<void()> job);
    bool IsMainThread() const { return std::this_thread::get_id() == m_tMainThread; }
    void RunMainThreadJobs();

    // Called by a dying element: every reference the manager holds to it goes.
    void OnElementDestroyed(CQvEUIElement* element);

    // --- fonts ---
    // A font of the application's list (not owned), offered by name.
    void AddFont(CQvEFont* font);
    // The listed font of that name (without regard to case), else a named
    // font the toolkit makes from the installed faces; null when neither.
    CQvEFont* FindFont(const char* name);
    TQvEDArray<CQvEFont*> m_arrFonts;

    // The top-level elements, last top-most: while there are none the
    // manager is neither updated nor drawn.
    TQvEDArray<CQvEUIElement*> m_arrTopLevel;
    TQvEDArray<SQvEUIKeyMessage> m_arrKeys;
    // The mouse cursor object's wheel value.
    int32_t m_iWheel = 0;
    CQvEFont* m_pDefaultFont = nullptr;
    // Match-mode switches: the match only sets them.
    bool m_bHighQuality = false;
    bool m_bMatchMode = false;
    bool m_bMatchModeExtra = false;
    // Compared by the match's hover logic with the game view's mode.
    int32_t m_iInputMode = 0;
    bool m_bCursorVisible = true;
    bool m_bScaling = true;
    // The 2-D offset and scale that map interface coordinates to pixels, and the scale's inverse.
    float m_fOffset[2] = {0.0f, 0.0f};
    float m_fScale[2] = {1.0f, 1.0f};
    float m_fInvScale[2] = {1.0f, 1.0f};
    // The pointer in layout units, and the left button's state.
    CQvEVector2 m_vMouse{-1.0e9f, -1.0e9f};
    bool m_bLeftDown = false;
    bool m_bLeftPressed = false;
    // The running z while the tree is drawn.
    float m_fRunningZ = 0.0f;
    // The pointer in whole layout units; the other buttons and the frame's edges.
    int32_t m_iMouseX = -1000000000;
    int32_t m_iMouseY = -1000000000;
    bool m_bRightDown = false;
    bool m_bMiddleDown = false;
    bool m_bLeftReleased = false;
    bool m_bRightPressed = false;
    // The right button went up during the frame.
    bool m_bRightReleased = false;
    // A second left press at the same place within 0.3 s.
    bool m_bDoubleClick = false;
    // Raised while a number input is dragged with the mouse.
    bool m_bDraggingNumber = false;
    // The reference size of the interface: every screen is designed for it.
    float m_fReferenceWidth = 1920.0f;
    float m_fReferenceHeight = 1080.0f;
    // The tooltip element shown, and the element it belongs to.
    CQvEUIElement* m_pTipElement = nullptr;
    CQvEUIElement* m_pTipOwner = nullptr;
    // The drop shadow's image and margin.
    CQvEUIImage* m_pShadowImage = nullptr;
    float m_fShadowMargin = 16.0f;
    // The default styles that widgets copy (window, close button, labels ...).
    TQvEDArray<CQvEUIImage> m_arrStyles;
    // The program's own mouse pointer; null before Init.
    CQvEUIMouseCursor* m_pMouseCursor = nullptr;
    // The models of the warning signs and of the resource marks.
    CQvEModel m_tWarningsModel;
    CQvEModel m_tResourcesModel;
    int32_t m_iInitValue = 0;
    // The object editor's window, which the rebuild of the interface scenes leaves shown.
    CQvEUIElement* m_pEditorWindow = nullptr;
    // Drawn over the whole screen before everything else once it is loaded
    // (the object editor's backdrop for the screens it edits); none at start.
    CQvETexture m_tBackground;
    // The default click sound of new elements.
    CQvEString m_sDefaultClickSound;
    // The mouse cursor drawn over the interface (the system's stays hidden):
    // its image, size in layout units and hot spot as fractions of the size.
    CQvEUIImage m_tCursor;
    CQvEVector2 m_vCursorSize{0.0f, 0.0f};
    CQvEVector2 m_vCursorHotSpot{0.5f, 0.5f};
    // Draws the cursor image at the pointer; false when there is none to draw.
    bool DrawCursor();

private:
    struct SRemoval
    {
        CQvEUIElement* m_pElement;
        bool m_bDestroy;
    };
    void Detach(CQvEUIElement* element);
    void UpdateOver();
    void HandleKeys();
    void PollInput();
    // The element's update after its children's; `late` runs the late updates instead.
    void FrameMoveTree(CQvEUIElement* element, float dt, bool late);
    void DrawTree(CQvEUIElement* element);
    // The element's box lies wholly outside the current scissor rectangle.
    bool OutsideScissor(const CQvEUIElement& element) const;
    // Draws from now on inside the box (layout units) only; `within`: inside the scissor in force too.
    void SetScissor(const CQvEBox2& box, bool within = false);
    // The scissor in force before (on or off, its rectangle in pixels) again.
    void RestoreScissor(bool on, const int32_t* rect);

    TQvEDArray<SRemoval> m_arrRemovals;
    // The windows shown when Escape last went down, and whether its release is still to come.
    std::vector<CQvEUIElementRef> m_arrEscapeWindows;
    bool m_bEscapeDown = false;
    // The scissor rectangle in force while the tree is drawn (pixels), and whether it is.
    int32_t m_aScissor[4] = {0, 0, 0, 0};
    bool m_bScissor = false;
    CQvEUIElement* m_pOver = nullptr;
    CQvEUIElement* m_pPressed = nullptr;
    CQvEUIElement* m_pFocus = nullptr;
    CQvEUIElement* m_pPopup = nullptr;
    bool m_bMouseMoved = false;
    float m_fTime = 0.0f;
    float m_fLastLeftPressTime = -1.0f;
    int32_t m_aLastLeftPress[2] = {0, 0};
    float m_fLastPixel[2] = {-1.0f, -1.0f};
    bool m_aPolledButtons[2] = {false, false};
    std::thread::id m_tMainThread;
    std::mutex m_tJobsLock;
    std::vector<std::function<void()>> m_arrJobs;
};

// The manager; null before the application makes it.
extern CQvEUI* g_pQvEUI;
// The global high-quality drawing switch of the interface.
extern bool g_bQvEUIHighQuality;

// The 2-D layout rectangle of the interface (the visible area), with the
// reciprocals of its width and height.
struct SQvELayoutRect
{
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 1920.0f;
    float m_fBottom = 1080.0f;
    float m_fInvWidth = 1.0f / 1920.0f;
    float m_fInvHeight = 1.0f / 1080.0f;
    // The design frame of every screen; the offset (the negated left and top); set once the game computed it.
    float m_fReferenceWidth = 1920.0f;
    float m_fReferenceHeight = 1080.0f;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
    bool m_bSet = false;
};
extern SQvELayoutRect g_tLayoutRect;
void SetLayoutRect(float left, float top, float right, float bottom);
