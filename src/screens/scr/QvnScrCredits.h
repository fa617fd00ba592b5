#pragma once
// The credits: a column of headings, names, pictures and groups read from
// "data/credits.xml" that scrolls up over the credits background at 75
// pixels a second and goes back to the screen that pushed it once it has
// scrolled out, at the first click, or at Escape (Backspace, Delete).
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"

namespace pugi {
class xml_node;
}

class CQvnScrCredits : public CQvnUIScreen
{
public:
    CQvnScrCredits() : CQvnUIScreen(QvnScreenName::kCredits) {}
    // Scrolls the column; once its top has passed -(height + 50) it hides and the screen goes back, once.
    void FrameMove(float dt) override;
    void Init() override;
    // The column fades out over 0.25 s; the change completes when it has.
    void OnScreenExit(const tDoneFunction& done) override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_credits_1200"); }
    // The back keys leave as a click does: nobody waits for four minutes of names.
    bool OnBackKey() override;

    // The click catcher's handler (user data: the screen): back, unless a change is running.
    static void OnCreditsClick(CQvEUIElement* catcher, void* screen);
    // Adds the entries of the node to the column, each at its running height, which they grow.
    static void BuildEntries(CQvEUIElement* column, const pugi::xml_node& node, int depth = 0);

    // The scrolling column, made by each Init and owned by the screen's tree: it reads null once deleted.
    CQvEUIElementRef m_tScroll;
};
