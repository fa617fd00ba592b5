#pragma once
// The frame around the screens: the loading root with its cross-fade icon
// and background, the navigation bar, the header pop-up and the tutorial.
// The interface installs it at start-up; until then nothing is shown.
#include <cstdint>

#include "core/QvEString.h"
#include "core/QvnPort.h"

class CQvnUser;
class IQvnScreen;

class IQvnScreenFrame
{
public:
    virtual ~IQvnScreenFrame() = default;

    // Loading root, cross-fade icon and background.
    virtual void ShowLoadingRoot(bool /*show*/) {}
    virtual void RaiseLoadingRoot() {}
    // Empties the root without deleting its children and puts the icon back.
    virtual void ClearLoadingRoot() {}
    virtual void AddToLoadingRoot(IQvnScreen* /*screen*/) {}
    virtual void RemoveFromLoadingRoot(IQvnScreen* /*screen*/) {}
    virtual void SetBackgroundKinds(int32_t /*kind*/) {}
    // The root shows image `name` over the texture rectangle; the icon keeps
    // the old background and fades out.
    virtual void CrossFadeBackground(const CQvEString& /*name*/, int32_t /*kind*/, float /*u0*/, float /*v0*/,
                                     float /*u1*/, float /*v1*/)
    {
    }

    // Navigation bar, header pop-up, tutorial.
    virtual void HideNavBar() {}
    virtual void AttachNavBar(IQvnScreen* /*screen*/) {}
    // True when the bar is attached to the screen and performed its continue.
    virtual bool NavBarContinue(IQvnScreen* /*screen*/) { return false; }
    virtual void DismissHeaderPopup(IQvnScreen* /*except*/) {}
    virtual void RemoveHeaderPopup() {}
    virtual void StartTutorial(IQvnScreen* /*screen*/, CQvnUser* /*user*/) {}
};

// Null puts back the default that does nothing.
inline IQvnScreenFrame& QvnScreenFrame() { return TQvnPort<IQvnScreenFrame>::Get(); }
inline void QvnSetScreenFrame(IQvnScreenFrame* frame) { TQvnPort<IQvnScreenFrame>::Set(frame); }
