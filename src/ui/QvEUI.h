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
#include "core/QvEMath.h"

class CQvEFont;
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

    void Init(int32_t value);
    // Runs the main-thread queue, reads the pointer, updates the element
    // tree, then removes what was queued for removal.
    void FrameMove(float step);
    void Render();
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
    bool IsTopLevel(const CQvEUIElement* element) const;
    // The top-most top-level element of that name, or none.
    CQvEUIElement* FindElement(const char* name) const;
    // True while a visible top-level element without flag 0x40000000 is shown and not leaving.
    bool HasActiveElements() const;
    // A new element of a type id (4 label, 3 icon, 8 frame, 2 window, 15 plain); null for an unknown id.
    static CQvEUIElement* CreateElementOfType(int type);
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
    // Button 0 left, 1 right.
    void OnMouseButton(int button, bool pressed);
    bool HasMouseMoved() const { return m_bMouseMoved; }
    // An element holds the pressed mouse, or the mouse lies over a shown
    // top-level window (its box taken 35 units higher for the title bar).
    bool IsMouseOverWindow() const;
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

    TQvEDArray<SRemoval> m_arrRemovals;
    CQvEUIElement* m_pOver = nullptr;
    CQvEUIElement* m_pPressed = nullptr;
    CQvEUIElement* m_pFocus = nullptr;
    CQvEUIElement* m_pPopup = nullptr;
    bool m_bMouseMoved = false;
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

// The 2-D layout rectangle of the interface, with the reciprocals of its
// width and height.
struct SQvELayoutRect
{
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 1920.0f;
    float m_fBottom = 1080.0f;
    float m_fInvWidth = 1.0f / 1920.0f;
    float m_fInvHeight = 1.0f / 1080.0f;
};
extern SQvELayoutRect g_tLayoutRect;
void SetLayoutRect(float left, float top, float right, float bottom);
