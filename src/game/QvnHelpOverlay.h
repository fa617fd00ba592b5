#pragma once
// The current screen's help overlay, as the assistant's "ShowOverlay" action
// asks for it. The interface installs it at start-up; until then there is no
// navigation bar and no overlay.
#include "core/QvnPort.h"

class IQvnHelpOverlay
{
public:
    virtual ~IQvnHelpOverlay() = default;

    // The current screen's help overlay shown from the navigation bar, or asked
    // to leave when it is shown; false when the bar does not follow the current screen.
    virtual bool ToggleCurrentScreenHelp() { return false; }
};

// Null puts back the default that does nothing.
inline IQvnHelpOverlay& QvnHelpOverlay() { return TQvnPort<IQvnHelpOverlay>::Get(); }
inline void QvnSetHelpOverlay(IQvnHelpOverlay* overlay) { TQvnPort<IQvnHelpOverlay>::Set(overlay); }
