#pragma once
// A tutorial message of the screen in the lower right corner: it slides in
// from the right with a sound, shows its title and text, and slides out at a
// click on it (or a press beside it); the screen's next unread tutorial then
// follows in a panel of its own.
#include "assistant/QvnSIP.h"
#include "ui/QvEUIElement.h"

class IQvnScreen;

class CQvnUISIPTutorial : public CQvEUIElement
{
public:
    // Shows the screen's next unread tutorial to the current user, marks it
    // read and logs it; false when there is none (or no user, or the screen
    // has no element to stand on).
    static bool ShowNext(IQvnScreen* screen);

    // The panel puts itself on the screen's element.
    CQvnUISIPTutorial(CQvEUIElement* screen, CQvnSIP::CMessage& message);
    void Init(CQvEUIElement* screen, CQvnSIP::CMessage& message);

    // A left press beside the panel, or a left release over it, dismisses it.
    bool OnInput(const SQvEUIInput& input) override;
    // A press that went to another element dismisses the panel too.
    void FrameMove(float dt) override;

    bool IsLeaving() const { return m_bLeaving; }

    static constexpr const char* kSoundIn = "GlassA_R-L";
    static constexpr const char* kSoundOut = "GlassA_L-R";

private:
    void Dismiss();

    bool m_bLeaving = false;
    // The press of the frame the panel was made in was not meant for it.
    bool m_bSkipPress = false;
};
