#pragma once
// The match-day screen's column of the manager's assistant messages, one bar
// each, the most important on top. A bar grows under the mouse to show the
// long text and its buttons (run the action, go to the message's screen), a
// close button marks it read; Stopper bars are red and cannot be closed, and
// a Game Over message also speaks in the assistant's dialog.
#include <cstdint>

#include "assistant/QvnSIP.h"
#include "core/QvEDArray.h"
#include "ui/QvEUIFrame.h"

class CQvEUIButton;
class CQvEUIIcon;

class CQvnUISIPStack : public CQvEUIFrame
{
public:
    class CMsgItem : public CQvEUIFrame
    {
    public:
        explicit CMsgItem(const CQvnSIP::CMessage& message);

        void Build();
        // Invisible until its turn (0.15 s an index), then it grows to its height.
        void AnimateIn(uint32_t index);
        // The mouse entered or left the bar.
        void Expand();
        void Collapse();
        // A factor 0 to 1 of the way between the collapsed and the expanded
        // height; an opening bar never shrinks, a closing one never grows.
        void SetExpansion(float factor, bool growing);
        bool IsStopper() const;
        // Runs the message's action, drops the message and rebuilds the stack.
        void RunAction();

        static void OnClose(CQvEUIElement* button, void* item);
        static void OnGoTo(CQvEUIElement* button, void* item);
        static void OnAction(CQvEUIElement* button, void* item);
        // The Game Over dialog's "window_close": the message's action, once
        // for the message, which the user data names by its serial.
        static void OnGameOverClosed(CQvEUIElement* dialog, void* serial);

        // The message shown; null once it has left the queue.
        CQvnSIP::CMessage* GetMessage() const;
        CQvnUISIPStack* GetStack() const;
        bool IsExpanded() const { return m_bExpanded; }
        CQvEUIButton* GetCloseButton() const { return m_pCloseButton; }
        CQvEUIIcon* GetShadow() const { return m_pShadow; }

        static constexpr float kWidth = 510.0f;
        static constexpr float kCollapsedHeight = 38.0f;
        static constexpr float kExpandedHeight = 130.0f;

    private:
        void FollowPointer(CQvEUIElement* button);
        static void OnEnter(CQvEUIElement* element, void* item);
        static void OnExit(CQvEUIElement* element, void* item);

        // The serial of the message (CQvnSIP::CMessage::serial), never its place in the queue.
        uint32_t m_uMessage = 0;
        CQvEUIIcon* m_pShadow = nullptr;
        CQvEUIButton* m_pCloseButton = nullptr;
        bool m_bExpanded = false;
    };

    CQvnUISIPStack();
    ~CQvnUISIPStack() override;

    void Init();
    // Builds every bar again from the current user's queue; the number of bars.
    int32_t Rebuild();
    // Every frame: the column follows the bars' current heights.
    void LayoutItems(float dt);
    void LateFrameMove(float dt) override { LayoutItems(dt); }
    // The manager wants to go on while a Stopper is queued: the top bar opens,
    // or, open already, runs its action.
    void PressStopper();

    CQvEUIElement* GetContainer() const { return m_pContainer; }
    const TQvEDArray<CMsgItem*>& GetItems() const { return m_arrItems; }

private:
    CQvEUIElement* m_pContainer = nullptr;
    // In the order built (the container owns them).
    TQvEDArray<CMsgItem*> m_arrItems;
};
