#pragma once
// The header at the top of the management screens: the shared one, which
// follows the screens that show it with the user's next match, his cash and
// the screen's title, or a fixed set of screens' private title box.
#include <cstdint>

#include "club/QvnMoney.h"
#include "core/QvEString.h"
#include "ui/QvEUIFrame.h"

class CQvEUIIcon;
class CQvEUILabel;
class CQvnUIProgressCircle;

class CQvnUICabecera : public CQvEUIFrame
{
public:
    explicit CQvnUICabecera(bool isPrivate);
    // A shared header forgets itself as the shared one.
    ~CQvnUICabecera() override;

    // Gives the screen its header: a private one, the shared one moved to it,
    // or a new shared one that slides down into place.
    static void AttachToScreen(CQvEUIElement* screen, bool showCash);
    // The shared header slides out of view above the screen and is forgotten.
    static void Dismiss();
    // The shared header leaves its screen without being deleted, so that the
    // screen's rebuild takes it again.
    static void LeaveScreen();
    // Dismiss, unless the shared header stands on the screen.
    static void DismissUnlessOn(const CQvEUIElement* screen);
    // The performance circles show their clubs again.
    static void RefreshTeams();
    // The shared header, or null.
    static CQvnUICabecera* GetShared();
    // Whether the screen gets a private header, and its title.
    static bool IsPrivateScreen(const char* screenName);
    static CQvEString GetPrivateTitle(const char* screenName);

    // The shared header's cash follows the user's club.
    void FrameMove(float dt) override;

    bool IsPrivate() const { return m_bPrivate; }
    int64_t GetShownCash() const { return m_iShownCash; }
    CQvEUILabel* GetCashLabel() const { return m_pCashLabel; }
    CQvEUIIcon* GetCoinIcon() const { return m_pCoinIcon; }
    CQvEUILabel* GetTitleLabel() const { return m_pTitleLabel; }
    CQvnUIProgressCircle* GetCircle(bool home) const { return home ? m_pHomeCircle : m_pAwayCircle; }
    // The bar image behind the match, mirrored when the user plays away; null without a match.
    CQvEUIElement* GetBarImage() const { return m_pBarImage; }

private:
    void BuildPrivate(const char* screenName);
    void BuildShared(const char* screenName);
    void ShowCash(bool show);
    // The cash label's text and colour for the amount.
    void SetCash(int64_t cash);

    bool m_bPrivate;
    int64_t m_iShownCash = 0;
    CQvEUILabel* m_pCashLabel = nullptr;
    CQvEUIIcon* m_pCoinIcon = nullptr;
    CQvEUILabel* m_pTitleLabel = nullptr;
    // The title's text scale as its font gave it, before a long title is drawn smaller.
    float m_fTitleScale = 0.0f;
    CQvnUIProgressCircle* m_pHomeCircle = nullptr;
    CQvnUIProgressCircle* m_pAwayCircle = nullptr;
    CQvEUIElement* m_pBarImage = nullptr;
};
